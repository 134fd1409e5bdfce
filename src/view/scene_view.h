// SceneView: the game scene as a player sees and touches it. It lays out each
// new scene from the layout book (and each copy a template places), draws it
// through the scene renderer, and routes the pointer: a press goes to the
// topmost control under it (a button takes it when the pointer goes down and
// up on that same enabled button), a drag on a scrolling page scrolls it and
// presses nothing, a slider follows the pointer while held, and only a press
// that no control takes reaches the play field as the game's input (a drag
// that began on a panel or a button may still be a swipe there). Pointer
// positions are output pixels from the top left.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/vec3.h"
#include "view/layout_mark.h"
#include "view/scene_renderer.h"

namespace cavetap {

class Engine;
class FontBook;
class LayoutBook;
class SpriteBank;

class SceneView {
 public:
  SceneView(Engine& engine, const LayoutBook& layout, FontBook& fonts, SDL_Renderer* renderer,
            SpriteBank* sprites = nullptr);

  // Lays out the live scene if it is new since the last call; a problem of the layout, or nothing.
  std::optional<std::string> Sync();
  // From now on the layout is checked only when `file` holds no mark that it
  // passed its checks against this game's data (`dataDigest`, see GameData)
  // on this program, and checks that pass leave that mark there (a mark that
  // cannot be written is only logged); once it passed, this view checks it no
  // more. Without a mark, every new scene is checked.
  void KeepLayoutMark(std::filesystem::path file, std::uint64_t dataDigest);
  // Walks the scene; `seconds` of play passed since the last walk. True when the picture changed.
  bool Prepare(float seconds);
  void Draw() { renderer_.Draw(); }
  // Serves another game from now on, keeping the pictures and texts made so
  // far: its first walk lays out its scene and its first drawing draws all.
  void Rebind(Engine& engine);

  void PointerDown(float x, float y, double time);
  void PointerMove(float x, float y, double time);
  void PointerUp(float x, float y, double time);
  void Wheel(float x, float y, float notches);
  bool holding() const { return gesture_.mode != Mode::None; }
  // Whether a page was still coasting after a fling at the last walk.
  bool coasting() const { return coasting_; }

  struct ShownButton {
    std::string path;
    std::string operation;
    float x = 0, y = 0;  // the centre, output pixels from the top left
  };
  // Every button drawn, enabled and not covered, in drawing order.
  std::vector<ShownButton> Buttons() const;
  // Presses the button (or slider, at its middle) at PATH the way a player does; a reason when it cannot be pressed.
  std::optional<std::string> Press(std::string_view path);

  SceneRenderer& renderer() { return renderer_; }
  const HitTarget* TopAt(float x, float y) const;

 private:
  enum class Mode { None, Field, Button, Slider, Page, Blocked };
  struct Gesture {
    Mode mode = Mode::None;
    GameObject* object = nullptr;
    LayoutLook* page = nullptr;
    Rect rect;
    float startX = 0, startY = 0, lastY = 0, startScroll = 0;
    double lastTime = 0;
    float velocity = 0;
    float caughtSpeed = 0;  // the page's coasting speed when the press caught it
    bool dragging = false;
  };

  void Invoke(GameObject& button);
  // A drag that began on a panel or on a button it did not press, and not on a
  // list: the field may take it as a swipe (the way off a locked cave's cover).
  void HandDragToField(const Gesture& gesture, float x, float y);
  void MoveSlider(float x);
  Vec3 ToScreen(float x, float y) const;
  int Language() const;

  Engine* engine_;
  const LayoutBook& layout_;
  // The mark of the layout's checks against this game and where it is kept; none: no mark is kept.
  std::optional<LayoutMark> mark_;
  std::filesystem::path markFile_;
  bool passed_ = false;  // the layout passed its checks against this game: the mark says so, or this view checked it
  SceneRenderer renderer_;
  Gesture gesture_;
  const Scene* laidOut_ = nullptr;
  bool coasting_ = false;
};

}  // namespace cavetap
