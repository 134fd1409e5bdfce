// LayoutBook: the look of the interface as data (data/layout.jsonc), so that a
// designer changes it without recompiling. Each entry names an object by its
// path from a scene root ("Canvas/Menu/Build") or from a template's root
// ("Intro/Next"); a segment may hold "{n}", which matches a number and stands
// for it in the entry's binding ("Canvas/BuildPanel/CavePage/Building{n}/Buy"
// bound to "Buildbutton[{n}].PurchaseBuild"). An entry gives the object's
// rectangle, its label's font size and alignment, the operation its button
// calls, a picture behind it, how its panel moves (or which panel it moves
// with), or that it is a scrolling page of rows. Entries apply in the file's order, so a later one for the
// same object wins. The whole book is checked against the scene at start, once
// for each layout, data and program (see LayoutMark).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/component.h"
#include "toolkit/label.h"
#include "toolkit/rect_transform.h"

namespace cavetap {

class GameObject;
class Scene;

// How a panel that opens by its animator's "open" comes and goes.
enum class PanelMotion { None, SlideUp, SlideLeft, Pop };

struct RowList {
  float rowHeight = 180;
  float gap = 10;
  float padding = 10;  // above the first row and below the last
};

// A segment of an entry's path with its hole found once, when the book is read:
// the text before and after a "{n}" (digits) or "{name}" (any characters).
struct PathSegment {
  enum class Hole { None, Number, Name };
  std::string before;  // the whole segment when it has no hole
  std::string after;
  Hole hole = Hole::None;
};

struct LayoutEntry {
  std::string path;
  std::vector<std::string> segments;  // the path cut at its slashes
  std::vector<PathSegment> pattern;   // the same segments, ready to match names
  std::optional<Placement> rect;
  std::optional<float> fontSize;
  std::optional<HorizontalAlign> horizontal;
  std::optional<VerticalAlign> vertical;
  std::optional<bool> wrap;
  std::optional<std::string> language;
  std::optional<Color> color;        // the label's text colour
  std::optional<std::string> bind;
  std::optional<std::string> image;  // a picture added behind an object that has none
  std::optional<Color> tint;         // the added picture's colour
  std::optional<bool> hit;           // whether its picture keeps presses from what lies behind
  std::optional<PanelMotion> motion;
  bool dim = false;                  // a dialog: the screen behind it darkens
  bool optional = false;             // the game may have removed it (and what lies under it)
  bool pulse = false;                // it grows and shrinks to catch the eye
  bool cover = false;                // its picture covers it whole at its own shape, cut at the edges
  bool waits = false;                // a dialog that waits, hidden, while another dialog lies over it
  std::optional<RowList> list;
  std::optional<int> order;          // drawn among its siblings by this, then by their order in the scene
  std::optional<int> span;           // a row of a list that is this many rows tall
  std::optional<std::array<float, 4>> inset;  // the label's text kept this far inside: left, top, right, bottom
  std::optional<std::string> with;   // the path of a moving panel it comes and goes with
  std::vector<std::string> without;  // the paths of moving panels it hides under
  std::vector<PathSegment> withPattern;                  // `with`, ready to match names
  std::vector<std::vector<PathSegment>> withoutPatterns;  // each of `without`, ready to match names
};

// What the view keeps on an object beyond its widgets; it goes with the object.
class LayoutLook : public Component {
 public:
  PanelMotion motion = PanelMotion::None;
  bool dim = false;
  std::optional<RowList> list;
  int order = 0;
  int span = 1;
  bool pulse = false;
  bool cover = false;
  bool waits = false;
  std::array<float, 4> inset{};  // the label's margin inside the object: left, top, right, bottom
  // A panel that moves (a pointer into it shows only while the panel does, and moves as it moves).
  const GameObject* with = nullptr;
  // Moving panels it lies under: it shows only while they are away.
  std::vector<const GameObject*> without;
  // The view's own state: how far the panel is shown (0 gone, 1 in place),
  // and how far a scrolling page is scrolled, in reference pixels.
  float shown = -1;  // not yet seen
  Point2 moved{};    // how far its motion moves it now, reference pixels
  float scroll = 0;
  float scrollSpeed = 0;
};

class LayoutBook {
 public:
  static std::optional<LayoutBook> Parse(const std::string& text, std::string& error);
  // Reads the file; errors name it.
  static std::optional<LayoutBook> Load(const std::filesystem::path& file, std::string& error);
  // data/layout.jsonc under the game's data folder.
  static std::filesystem::path DefaultFile(const std::filesystem::path& dataFolder);

  // Lays out a freshly started scene, and checks it unless the book is taken as
  // checked: every entry must name an object, every button must end up bound,
  // and every binding must name an operation that the scene's inspector (or,
  // inside a template, the template's own components) offers. The first
  // problem, naming the file and the entry. What every object gets is the same
  // either way.
  std::optional<std::string> Apply(Scene& scene) const { return Apply(scene, !checked_); }
  // The same, checked only with `check`.
  std::optional<std::string> Apply(Scene& scene, bool check) const;
  // From now on Apply lays out without checking: the book passed its checks
  // against this game's data on this program before (this run checked it, or
  // the player's cache says so), and they would give the same answer again.
  void TakeAsChecked() { checked_ = true; }
  bool checked() const { return checked_; }
  // Lays out a copy of a template just placed (its root keeps the template's name).
  void ApplyToPlaced(GameObject& root) const;
  // The objects of the scene's roots whose entries give their label a language
  // ("lang"), with that language: what Apply will set, known before it runs.
  std::map<const GameObject*, std::string> Languages(Scene& scene) const;

  // Reference pixels per size unit of a label.
  float textScale() const { return textScale_; }
  // A world sprite's size in world units, by the longest matching name prefix.
  Point2 WorldSize(std::string_view sprite) const;
  const std::vector<LayoutEntry>& entries() const { return entries_; }
  const std::string& fileName() const { return fileName_; }
  // A digest of the text the book was read from.
  std::uint64_t digest() const { return digest_; }

 private:
  // What each class of component met is, of the kinds an entry sets.
  class Kinds;

  // Applies the entries that start with `first` to the tree under `root`;
  // with `check`, also reports entries that name nothing and buttons without bindings.
  // `buttons`, when given, are the buttons under `root`, found before.
  std::optional<std::string> ApplyUnder(GameObject& root, std::string_view first, bool check, Kinds& kinds,
                                        const class Inspector* operations, const class Inspector* fallback,
                                        const std::vector<const class Button*>* buttons = nullptr) const;
  // The first of the buttons without a binding, as a problem.
  std::optional<std::string> Unbound(const std::vector<const class Button*>& buttons) const;

  // Whether an optional entry covers the path: the object may be gone.
  bool MayBeGone(std::string_view path) const;

  // The indices of the entries whose first segment matches `first` (a root's
  // or a template's name), in the file's order; `merged` holds them when the
  // entries of several first segments match.
  std::span<const std::size_t> EntriesFor(std::string_view first, std::vector<std::size_t>& merged) const;

  std::string fileName_ = "layout.jsonc";
  std::uint64_t digest_ = 0;
  bool checked_ = false;
  float textScale_ = 1;
  std::vector<LayoutEntry> entries_;
  // The entries by the first segment of their path (its text, as written), each in the file's order.
  struct FirstSegment {
    std::string text;
    PathSegment pattern;
    std::vector<std::size_t> entries;
  };
  std::vector<FirstSegment> byFirst_;
  std::vector<std::pair<std::string, Point2>> worldSizes_;
};

// The path of an object from its scene root, its names joined by "/".
std::string ObjectPath(const GameObject& object);

}  // namespace cavetap
