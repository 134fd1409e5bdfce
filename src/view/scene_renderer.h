// SceneRenderer: draws the live scene over an SDL renderer (accelerated in the
// window, the software renderer in tests and screenshots). It is retained:
// each frame it walks the scene into a list of drawing steps, and only when
// that list differs from the last one does it draw anything, and then only
// the rectangles where the two lists differ (the old and new places of every
// step that changed, see view/damage.h), over what it drew before: on the
// software renderer straight over the output, which keeps its pixels, else
// into a frame texture of its own that is then copied out. A frame drawn in
// part is the same, pixel for pixel, as one drawn whole. Each label's
// picture is made again only when its text, size, colour or box changes.
// World sprites are drawn first, by sorting order, through the camera; then
// the interface, children after parents in sibling order, with canvas-group
// alpha multiplied down the tree; inactive objects and their children are
// skipped. The camera's viewport places the 9:16 picture; the rest of the
// output is black. The same walk lists the controls a pointer can hit. What
// lies under an opaque picture over the whole output is neither made nor
// drawn; a label's picture is made after the walk, once it is known to show.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/color.h"
#include "engine/parallel.h"
#include "toolkit/rect_transform.h"
#include "view/damage.h"
#include "view/fonts.h"
#include "view/rich_text.h"

namespace cavetap {

class Button;
class GameObject;
class LayoutBook;
class LayoutLook;
class Scene;
class Slider;
class SpriteBank;

// Something the pointer can meet, in output pixels, in drawing order (the
// last one that contains a point is on top).
struct HitTarget {
  enum class Kind { Blocker, Button, Slider, Page };
  Kind kind = Kind::Blocker;
  GameObject* object = nullptr;
  Rect rect;          // output pixels, cut to what is seen
  bool enabled = true;  // a button or slider that takes presses
  LayoutLook* page = nullptr;  // the scrolling page it lies on, if any
  Rect pageRect;      // that page's rectangle
};

class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, FontBook& fonts, const LayoutBook& layout, SpriteBank* sprites = nullptr);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Walks the scene for the output's size; `seconds` is the play time since
  // the last walk (panel motion and scrolling move by it). True when the
  // picture differs from the one drawn last.
  bool Prepare(Scene& scene, int language, float seconds);
  // Starts reading the pictures of the scene's world (the cave's backdrop, its
  // floor, buildings and characters) on another thread, for the next walk to
  // take: a new scene's first picture need not wait for them. On another, it
  // opens the faces the scene's shown labels are set in, in `language` or in
  // the language `languages` gives a label's object (faces open one at a
  // time, a millisecond each: the language choice sets texts in five), and
  // draws their texts' glyphs ahead until the texts are set.
  void ReadAhead(const Scene& scene, int language = 0,
                 const std::map<const GameObject*, std::string>& languages = {});
  // Draws the prepared list.
  void Draw();
  // The picture the software renderer draws into, when the caller holds it
  // (null: none, or another renderer): a large picture drawn one to one is
  // then blitted into it on all cores, rather than by the renderer on one.
  void DrawStraightInto(SDL_Surface* output) { straightOutput_ = inPlace_ ? output : nullptr; }
  // Draws the prepared list without its texts, all of it: what lies under
  // each text, to measure how the text stands out. The next Draw draws all again.
  void DrawWithoutTexts();
  // The texts of the prepared list: the label, where its text is drawn
  // (output pixels), its smallest size (output pixels), how faded it is drawn
  // and whether a dialog's darkening lies over it.
  struct DrawnText {
    const GameObject* label = nullptr;
    SDL_FRect rect{};
    float smallest = 0;
    float alpha = 1;
    bool dimmed = false;
    // Each colour its text is set in, with the smallest size set in it.
    std::vector<std::pair<Color, float>> inks;
  };
  std::vector<DrawnText> DrawnTexts() const;
  // Drops every picture made so far (the next frame remakes what it needs).
  void Forget();
  // The next Draw draws the whole picture (the output was lost or uncovered).
  void Invalidate() { drewOnce_ = false; }
  // Draws another game from now on, as a new renderer would: what pulses starts
  // its breath over and the next Draw draws all; the pictures made so far stay.
  void StartOver() {
    pulseClock_ = 0;
    drewOnce_ = false;
  }
  // The rectangles the last Draw drew, output pixels; empty when it drew nothing.
  const std::vector<SDL_Rect>& drawnRects() const { return damage_.rects(); }

  const std::vector<HitTarget>& targets() const { return targets_; }
  // The 9:16 picture's place in the output and output pixels per reference pixel.
  const Rect& picture() const { return picture_; }
  const Rect& output() const { return output_; }
  float scale() const { return scale_; }
  // Something moves that wants every frame: a panel sliding, a list coasting.
  bool animating() const { return animating_; }
  // Something only breathes (a pulsing tutorial arrow): a few frames a second show it.
  bool pulsing() const { return pulsing_; }
  // Whether the last Prepare found more changed than the places of what pulses.
  bool changedBeyondBreath() const { return changedBeyondBreath_; }
  std::size_t labelTextures() const { return labels_.size(); }
  // Bytes of pixels kept for labels and for pictures (at their drawn sizes, and at their own).
  std::size_t labelBytes() const { return labelBytes_; }
  std::size_t pictureBytes() const { return sizedBytes_ + sourceBytes_; }
  // The labels drawn by the last walk whose text does not fit their box even at the smallest size.
  std::vector<const GameObject*> Overflowing() const;
  // A label drawn by the last walk, with the style its text was set in.
  struct LabelSetting {
    const GameObject* object = nullptr;
    float size = 0;  // the label's text size in output pixels
    TextStyle style;
  };
  std::vector<LabelSetting> LabelSettings() const;

  // Step kinds of the drawing list.
  struct Step {
    enum class Kind : std::uint8_t { Fill, Card, Picture, Text, Clip, Unclip };
    Kind kind = Kind::Fill;
    SDL_FRect rect{};
    Color color{};
    const void* key = nullptr;  // the picture: a label's or a sprite's entry
    std::uint64_t version = 0;
    bool breathing = false;      // drawn inside something that pulses: only its place moves
    friend bool SameButPlace(const Step& a, const Step& b) {
      return a.kind == b.kind && a.color == b.color && a.key == b.key && a.version == b.version;
    }
    friend bool operator==(const Step& a, const Step& b) {
      return SameButPlace(a, b) && a.rect.x == b.rect.x && a.rect.y == b.rect.y && a.rect.w == b.rect.w &&
             a.rect.h == b.rect.h;
    }
  };

 private:
  struct LabelPicture;
  struct SpritePicture;
  class TextureCanvas;
  struct Walk;
  // Where a step lands: the clip it is drawn under and the pixels it can touch there.
  struct Placed {
    SDL_Rect clip{};
    SDL_Rect bounds{};
  };

  // The dialogs shown (dimming what lies behind them) under `node`, in drawing order.
  void CollectDialogs(const GameObject& node, std::vector<const GameObject*>& shown) const;
  void WalkWorld(Scene& scene);
  void WalkInterface(GameObject& node, const Rect& parent, float alpha, bool interactable, bool blocks, Walk& walk);
  void AddLabel(GameObject& object, const Rect& rect, float alpha, Walk& walk);
  // A label's text as runs to set, the sizes in its tags made output pixels.
  std::vector<TextRun> Runs(const std::string& text, float size, Color color) const;
  // How a picture without nine-slice borders fills its rectangle: stretched to
  // it, at its own shape as large as fits inside, or at its own shape covering it whole.
  enum class Fit { Stretch, KeepAspect, Cover };
  void AddSprite(const std::string& sprite, Color tint, const Rect& rect, float alpha, Fit fit = Fit::KeepAspect);
  void AddSlider(const Slider& slider, const Rect& rect, float alpha);
  SpritePicture& Sprite(const std::string& name);
  SDL_Texture* NameTexture(SpritePicture& sprite);
  void DrawCard(const SDL_FRect& rect, Color color, float radius);
  void DrawPicture(SpritePicture& sprite, const SDL_FRect& rect, Color color);
  // Blits a texture of `to`'s size into the straight output within the clip,
  // on all cores, as the renderer would; false where it may not (nothing is drawn then).
  bool BlitStraight(SDL_Texture* texture, const SDL_Rect& to);
  SDL_Texture* SizedPicture(SpritePicture& sprite, int width, int height, Color tint);
  // The picture at its own size, read from the bank unless it was read lately; null if it cannot be.
  SDL_Surface* Source(SpritePicture& sprite);
  void KeepSource(SpritePicture& sprite, SDL_Surface* surface);
  // Waits for the pictures read ahead and keeps them as sources.
  void TakeReadAhead();
  void OpenFacesAhead(const Scene& scene, int language, const std::map<const GameObject*, std::string>& languages);
  // Waits for the faces being opened ahead: until then nothing else may use the fonts.
  void TakeOpenedFaces();
  // Makes the pictures the steps from `begin` to `end` draw at sizes not made
  // yet, on all cores, for the drawing to take, while this thread runs `beside`.
  void MakeAhead(std::size_t begin, std::size_t end, const std::function<void()>& beside);
  SDL_Texture* TakeMadeAhead(const SpritePicture& sprite, int width, int height, Color tint, bool& opaque);
  // Makes the pictures of the texts whose steps lie from `begin` to `end` and puts the steps where their ink is.
  void MakeTexts(std::size_t begin, std::size_t end);
  // Sets those texts that wait to be made, the texts of each set of fonts
  // they share on a thread of its own, where there is more than one such set
  // or `evenOneGroup` (the textures are made after, on the renderer's thread).
  // Safe beside the work on pictures.
  void SetTexts(std::size_t begin, std::size_t end, bool evenOneGroup = false);
  // Sets one label's text for MakeTexts to take; it uses only the fonts of its face.
  void SetText(LabelPicture& picture) const;
  // The last step that draws a picture over the whole output, unclipped and not faded; kNoStep if none.
  static constexpr std::size_t kNoStep = static_cast<std::size_t>(-1);
  std::size_t CoverCandidate() const;
  // Whether that step's picture hides all that lies under it (every pixel covered); makes it if need be.
  bool Covers(const Step& step);
  // Makes what the walk's steps need (the texts, and on a first picture the
  // pictures) and drops what is not seen.
  void FinishSteps();
  // Lets go of pictures beyond their budgets, the ones seen longest ago first.
  void Trim();
  SDL_FRect Output(const Rect& reference) const;
  void PlaceSteps(std::vector<Placed>& placed) const;
  bool DrawnOneToOne(const Step& step) const;
  void FindDamage();
  void DrawArea(const SDL_Rect& area);
  void DrawStep(const Step& step);

  SDL_Renderer* renderer_;
  FontBook& fonts_;
  const LayoutBook& layout_;
  SpriteBank* sprites_;
  SDL_Texture* round_ = nullptr;  // a white rounded square, drawn nine-sliced
  SDL_Texture* shade_ = nullptr;  // white fading to clear downwards, the light from the top
  std::unordered_map<const void*, std::unique_ptr<LabelPicture>> labels_;
  std::unordered_map<std::string, std::unique_ptr<SpritePicture>> spriteCache_;
  std::vector<Step> steps_;
  std::vector<Step> drawn_;
  std::vector<Placed> placed_;       // of steps_
  std::vector<Placed> drawnPlaced_;  // of drawn_
  Damage damage_;
  // Where the picture is kept between frames.
  enum class Keeping { Output, Frame, Nowhere };
  Keeping keeping_ = Keeping::Nowhere;
  bool inPlace_ = false;  // textures are pictures in memory, drawn into in place (the software renderer)
  SDL_Surface* straightOutput_ = nullptr;  // see DrawStraightInto
  SDL_Rect clip_{};                        // where the drawing is clipped now
  SDL_Texture* frame_ = nullptr;
  int frameWidth_ = 0, frameHeight_ = 0;
  std::uint64_t versions_ = 0;  // every label picture made gets a new one
  struct KeptSource {
    SpritePicture* sprite = nullptr;
    SDL_Surface* surface = nullptr;
    std::size_t bytes = 0;
    std::uint64_t used = 0;
  };
  std::vector<KeptSource> sources_;
  struct MadeAhead {
    const SpritePicture* sprite = nullptr;
    int width = 0, height = 0;
    Color tint{};
    SDL_Texture* texture = nullptr;
    std::uint64_t walk = 0;  // the walk it was made for
    bool opaque = false;     // every pixel covered
  };
  // The walk's texts: their steps, pictures and boxes, until their pictures are made.
  struct PendingText {
    std::size_t step = 0;
    LabelPicture* picture = nullptr;
    SDL_FRect box{};
  };
  std::vector<PendingText> texts_;
  // Pictures being read ahead, with what the reading gives (null: it could not be read).
  std::vector<std::pair<SpritePicture*, SDL_Surface*>> readAhead_;
  std::unique_ptr<Ahead> reading_;
  std::unique_ptr<Ahead> opening_;  // faces opened ahead
  std::shared_ptr<std::atomic<bool>> drawingAhead_;  // their glyphs drawn ahead until this goes false
  std::vector<MadeAhead> madeAhead_;
  std::size_t sourceBytes_ = 0;  // of sources_
  std::size_t sizedBytes_ = 0;   // of the sprites' sized pictures
  std::size_t labelBytes_ = 0;   // of the labels' pictures
  std::vector<HitTarget> targets_;
  std::vector<const GameObject*> waiting_;  // dialogs hidden under another until it goes
  Rect picture_;
  Rect output_;
  float scale_ = 1;
  float seconds_ = 0;
  float pulseClock_ = 0;
  int language_ = 0;
  std::uint64_t walks_ = 0;
  bool animating_ = false;
  bool pulsing_ = false;
  bool changedBeyondBreath_ = true;
  bool drewOnce_ = false;
  bool covered_ = false;  // the walk's first step is a picture that hides every pixel of the output
  bool drawTexts_ = true;
};

}  // namespace cavetap
