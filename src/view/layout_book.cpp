/*
 * Turns a JSON text of settings, keyed by object path, into entries and writes them onto the
 * objects of a scene. Parse checks the settings and cuts each path into segments, in which a hole
 * such as {n} stands for part of a name, and groups the entries by first segment. Apply lays out
 * the copies placed by templates and then the scene's roots; ApplyUnder does the matching for one
 * of them, with ApplyEntry setting the components. File order is kept throughout, because a later
 * entry overrides an earlier one. With checking on, the first problem comes back as a message.
 */
#include "view/layout_book.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/digest.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/json_data.h"
#include "engine/scene.h"
#include "engine/text_file.h"
#include "toolkit/button.h"
#include "toolkit/image.h"

namespace cavetap {
namespace {

// Kept in the file's order, so that a later entry for an object wins over an earlier one.
using Json = nlohmann::ordered_json;

// The readers from here to ReadEntry refuse a bad value by throwing Failure; `where` carries the
// entry's path and the setting, so that the message leads to the place in the file.
float Number(const Json& value, const std::string& where) {
  if (!value.is_number()) throw Failure{where + " must be a number"};
  return value.get<float>();
}

std::vector<float> Numbers(const Json& value, std::size_t count, const std::string& where) {
  if (!value.is_array() || value.size() != count) {
    throw Failure{where + " must be a list of " + std::to_string(count) + " numbers"};
  }
  std::vector<float> numbers;
  for (const Json& item : value) numbers.push_back(Number(item, where));
  return numbers;
}

std::string Text(const Json& value, const std::string& where) {
  if (!value.is_string()) throw Failure{where + " must be a text"};
  return value.get<std::string>();
}

Color HexColor(const std::string& text, const std::string& where) {
  auto digit = [&](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw Failure{where + " must be #RRGGBB or #RRGGBBAA"};
  };
  // The length is tested before anything is indexed: it makes text[0] valid and leaves whole pairs
  // of digits after the '#'.
  if (text.size() != 7 && text.size() != 9) throw Failure{where + " must be #RRGGBB or #RRGGBBAA"};
  if (text[0] != '#') throw Failure{where + " must be #RRGGBB or #RRGGBBAA"};
  std::uint8_t channels[4] = {255, 255, 255, 255};
  // The steps i = 1, 3, 5, 7 halve to the channels 0, 1, 2, 3. "#FF8000" gives 255, 128 and 0 and
  // stops there, so alpha keeps its 255.
  for (std::size_t i = 1; i < text.size(); i += 2) {
    channels[i / 2] = static_cast<std::uint8_t>(digit(text[i]) * 16 + digit(text[i + 1]));
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

// There are three ways to place an object, tried in this order: "rect", then "fill", then the
// separate anchor, pivot, pos and size. The first one present decides, and settings of the later
// ways are then not read. What is not set here keeps Placement's defaults.
Placement ReadRect(const Json& entry, const std::string& where) {
  Placement rect;
  if (entry.contains("rect")) {
    // [x, y, width, height] from the parent's top left.
    const auto r = Numbers(entry["rect"], 4, where + " rect");
    rect.position = {r[0], r[1]};
    rect.size = {r[2], r[3]};
  } else if (entry.contains("fill")) {
    // The parent's rectangle less [left, top, right, bottom], or all of it.
    rect.anchorMax = {1, 1};
    rect.size = {0, 0};
    if (!entry["fill"].is_boolean()) {
      const auto inset = Numbers(entry["fill"], 4, where + " fill");
      rect.position = {inset[0], inset[1]};
      // With the anchors at the parent's corners, size is what is added to the parent's own size,
      // hence the minus. Insets of [10, 20, 30, 40] give the position 10, 20 and the size -40,
      // -60.
      rect.size = {-(inset[0] + inset[2]), -(inset[1] + inset[3])};
    }
  } else {
    if (entry.contains("anchor")) {
      const Json& anchor = entry["anchor"];
      // Two numbers put both anchors on one point, four give the minimum and maximum corners.
      // Anything else also goes to the second branch, where Numbers refuses it.
      if (anchor.is_array() && anchor.size() == 2) {
        const auto a = Numbers(anchor, 2, where + " anchor");
        rect.anchorMin = rect.anchorMax = {a[0], a[1]};
      } else {
        const auto a = Numbers(anchor, 4, where + " anchor");
        rect.anchorMin = {a[0], a[1]};
        rect.anchorMax = {a[2], a[3]};
      }
    }
    if (entry.contains("pivot")) {
      const auto p = Numbers(entry["pivot"], 2, where + " pivot");
      rect.pivot = {p[0], p[1]};
    }
    if (entry.contains("pos")) {
      const auto p = Numbers(entry["pos"], 2, where + " pos");
      rect.position = {p[0], p[1]};
    }
    if (entry.contains("size")) {
      const auto p = Numbers(entry["size"], 2, where + " size");
      rect.size = {p[0], p[1]};
    }
  }
  return rect;
}

// Checks one entry's settings and keeps them. A setting that is left out stays unset in the
// result, which is how ApplyEntry knows to leave that part of the object alone.
LayoutEntry ReadEntry(const std::string& path, const Json& entry) {
  const std::string where = path;
  if (!entry.is_object()) throw Failure{where + " must be an object of settings"};
  static const char* const kKnown[] = {"rect", "fill", "anchor", "pivot", "pos", "size", "font", "align", "valign",
                                       "wrap", "lang", "bind", "image", "tint", "hit", "motion", "dim", "list",
                                       "order", "color", "span", "optional", "pulse", "inset", "cover", "waits",
                                       "with", "without"};
  // An unknown name is refused rather than passed over, so that a misspelt setting cannot go
  // unnoticed. A new setting must be added to this list as well as read below.
  for (const auto& [key, value] : entry.items()) {
    bool known = false;
    for (const char* name : kKnown) known = known || key == name;
    if (!known) throw Failure{where + ": unknown setting \"" + key + "\""};
  }
  LayoutEntry result;
  result.path = path;
  if (entry.contains("rect") || entry.contains("fill") || entry.contains("anchor") || entry.contains("pos") ||
      entry.contains("size") || entry.contains("pivot")) {
    result.rect = ReadRect(entry, where);
  }
  if (entry.contains("font")) result.fontSize = Number(entry["font"], where + " font");
  if (entry.contains("align")) {
    const std::string align = Text(entry["align"], where + " align");
    if (align == "left") result.horizontal = HorizontalAlign::Left;
    else if (align == "center") result.horizontal = HorizontalAlign::Center;
    else if (align == "right") result.horizontal = HorizontalAlign::Right;
    else throw Failure{where + " align must be left, center or right"};
  }
  if (entry.contains("valign")) {
    const std::string align = Text(entry["valign"], where + " valign");
    if (align == "top") result.vertical = VerticalAlign::Top;
    else if (align == "middle") result.vertical = VerticalAlign::Middle;
    else if (align == "bottom") result.vertical = VerticalAlign::Bottom;
    else throw Failure{where + " valign must be top, middle or bottom"};
  }
  if (entry.contains("wrap")) {
    if (!entry["wrap"].is_boolean()) throw Failure{where + " wrap must be true or false"};
    result.wrap = entry["wrap"].get<bool>();
  }
  if (entry.contains("color")) {
    result.color = HexColor(Text(entry["color"], where + " color"), where + " color");
  }
  if (entry.contains("lang")) result.language = Text(entry["lang"], where + " lang");
  if (entry.contains("bind")) {
    result.bind = Text(entry["bind"], where + " bind");
    // Only the form is tested here, as no scene is known yet; whether the operation exists is
    // found out by ApplyUnder when it checks.
    if (result.bind->find('.') == std::string::npos) throw Failure{where + " bind must be TARGET.OPERATION"};
  }
  if (entry.contains("image")) result.image = Text(entry["image"], where + " image");
  if (entry.contains("tint")) result.tint = HexColor(Text(entry["tint"], where + " tint"), where + " tint");
  if (entry.contains("hit")) {
    if (!entry["hit"].is_boolean()) throw Failure{where + " hit must be true or false"};
    result.hit = entry["hit"].get<bool>();
  }
  if (entry.contains("motion")) {
    const std::string motion = Text(entry["motion"], where + " motion");
    if (motion == "slide") result.motion = PanelMotion::SlideUp;
    else if (motion == "slide-left") result.motion = PanelMotion::SlideLeft;
    else if (motion == "pop") result.motion = PanelMotion::Pop;
    else if (motion == "none") result.motion = PanelMotion::None;
    else throw Failure{where + " motion must be slide, slide-left, pop or none"};
  }
  if (entry.contains("dim")) {
    if (!entry["dim"].is_boolean()) throw Failure{where + " dim must be true or false"};
    result.dim = entry["dim"].get<bool>();
  }
  if (entry.contains("list")) {
    const Json& list = entry["list"];
    if (!list.is_object()) throw Failure{where + " list must be {\"row\": N, \"gap\": N, \"padding\": N}"};
    RowList rows;
    if (list.contains("row")) rows.rowHeight = Number(list["row"], where + " list row");
    if (list.contains("gap")) rows.gap = Number(list["gap"], where + " list gap");
    if (list.contains("padding")) rows.padding = Number(list["padding"], where + " list padding");
    // Tested after all three are read, so it holds for the row height in use, whether it came from
    // the file or from RowList's default.
    if (rows.rowHeight <= 0) throw Failure{where + " list row must be above 0"};
    result.list = rows;
  }
  if (entry.contains("order")) {
    if (!entry["order"].is_number_integer()) throw Failure{where + " order must be a whole number"};
    result.order = entry["order"].get<int>();
  }
  if (entry.contains("inset")) {
    const auto m = Numbers(entry["inset"], 4, where + " inset");
    for (const float side : m) {
      // Written as a negation so that a value that compares with nothing, NaN, would be refused
      // too.
      if (!(side >= 0)) throw Failure{where + " inset must be four numbers of 0 or more"};
    }
    result.inset = std::array<float, 4>{m[0], m[1], m[2], m[3]};
  }
  if (entry.contains("pulse")) {
    if (!entry["pulse"].is_boolean()) throw Failure{where + " pulse must be true or false"};
    result.pulse = entry["pulse"].get<bool>();
  }
  if (entry.contains("waits")) {
    if (!entry["waits"].is_boolean()) throw Failure{where + " waits must be true or false"};
    result.waits = entry["waits"].get<bool>();
  }
  if (entry.contains("cover")) {
    if (!entry["cover"].is_boolean()) throw Failure{where + " cover must be true or false"};
    result.cover = entry["cover"].get<bool>();
  }
  if (entry.contains("optional")) {
    if (!entry["optional"].is_boolean()) throw Failure{where + " optional must be true or false"};
    result.optional = entry["optional"].get<bool>();
  }
  if (entry.contains("with")) result.with = Text(entry["with"], where + " with");
  if (entry.contains("without")) {
    // One panel's path, or a list of them.
    const Json& panels = entry["without"];
    if (panels.is_array()) {
      for (const Json& panel : panels) result.without.push_back(Text(panel, where + " without"));
    } else {
      result.without.push_back(Text(panels, where + " without"));
    }
  }
  if (entry.contains("span")) {
    // The type is tested first, since get<int> would quietly cut 1.5 down to 1.
    if (!entry["span"].is_number_integer() || entry["span"].get<int>() < 1) {
      throw Failure{where + " span must be a whole number of rows, at least 1"};
    }
    result.span = entry["span"].get<int>();
  }
  return result;
}

// Cuts a path at its slashes into views of the caller's text, which must outlive them. There is
// always at least one part: an empty path gives one empty segment, so callers may use front()
// without a test.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    const std::size_t slash = std::min(path.find('/', at), path.size());
    parts.push_back(path.substr(at, slash - at));
    at = slash + 1;
  }
  return parts;
}

// Splits a segment around its one hole: "Slot{n}Icon" becomes "Slot" before and "Icon" after, with
// a hole for digits. "{n}" is looked for first, and "{name}" only if there is none; any further
// hole in the segment stays as plain text.
PathSegment ReadSegment(std::string_view segment) {
  PathSegment read;
  std::size_t hole = segment.find("{n}");
  std::size_t holeLength = 3;
  read.hole = PathSegment::Hole::Number;
  if (hole == std::string_view::npos && (hole = segment.find("{name}")) != std::string_view::npos) {
    holeLength = 6;
    read.hole = PathSegment::Hole::Name;
  }
  if (hole == std::string_view::npos) {
    read.hole = PathSegment::Hole::None;
    read.before = std::string(segment);
    return read;
  }
  read.before = std::string(segment.substr(0, hole));
  read.after = std::string(segment.substr(hole + holeLength));
  return read;
}

// The path of a moving panel, ready to match names; its first segment names its root as it is written.
std::vector<PathSegment> ReadPanelPath(std::string_view path) {
  std::vector<PathSegment> pattern;
  for (const std::string_view segment : SplitPath(path)) pattern.push_back(ReadSegment(segment));
  pattern.front() = PathSegment{std::string(SplitPath(path).front()), "", PathSegment::Hole::None};
  return pattern;
}

// Whether `name` matches the segment; a "{n}" in it takes the digits into
// `number`, a "{name}" any run of characters (a view into `name`).
bool SegmentMatches(const PathSegment& segment, std::string_view name, std::string_view& number) {
  // Without a hole the name must be equal, and `number` is left as it was, so what an earlier
  // segment took is carried further down the path.
  if (segment.hole == PathSegment::Hole::None) return segment.before == name;
  const std::string_view before = segment.before, after = segment.after;
  // The hole must take at least one character, and the text before and after may not overlap in
  // the name. "Row{n}" therefore refuses "Row", while "Row12" passes and yields "12".
  if (name.size() <= before.size() + after.size()) return false;
  if (!name.starts_with(before) || !name.ends_with(after)) return false;
  const std::string_view digits = name.substr(before.size(), name.size() - before.size() - after.size());
  if (segment.hole == PathSegment::Hole::Number) {
    for (const char c : digits) {
      if (c < '0' || c > '9') return false;
    }
  }
  number = digits;
  return true;
}

std::string Substitute(std::string text, std::string_view number) {
  for (const std::string_view hole : {std::string_view("{n}"), std::string_view("{name}")}) {
    for (std::size_t at = text.find(hole); at != std::string::npos; at = text.find(hole, at)) {
      text.replace(at, hole.size(), number);
      // The search goes on behind the inserted text, so a replacement that itself holds the hole's
      // text cannot keep this loop running. "Shop.Buy{n}" with "3" becomes "Shop.Buy3".
      at += number.size();
    }
  }
  return text;
}

// Gives the object what the entry says, looking up (through `kinds`) only the
// components the entry sets; `with` and `without` are the moving panels the
// entry names, found before. The object's button, when the entry binds one.
template <typename Kinds>
Button* ApplyEntry(const LayoutEntry& entry, GameObject& object, std::string_view number, GameObject* with,
                   const std::vector<const GameObject*>& without, Kinds& kinds) {
  if (entry.rect) {
    auto* rect = kinds.template Get<RectTransform>(object);
    if (rect == nullptr) rect = &object.Add<RectTransform>();
    // The whole placement is replaced: an entry that sets only "pos" also puts anchors, pivot and
    // size back to Placement's defaults. The slice through Placement& leaves the rest of the
    // RectTransform untouched.
    static_cast<Placement&>(*rect) = *entry.rect;
  }
  if (entry.fontSize || entry.horizontal || entry.vertical || entry.wrap || entry.language || entry.color) {
    // Text settings on an object without a label are passed over, with or without checking.
    if (auto* label = kinds.template Get<Label>(object)) {
      if (entry.fontSize) label->fontSize = *entry.fontSize;
      if (entry.horizontal) label->horizontal = *entry.horizontal;
      if (entry.vertical) label->vertical = *entry.vertical;
      if (entry.wrap) label->wrap = *entry.wrap;
      if (entry.language) label->language = *entry.language;
      if (entry.color) label->color = *entry.color;
    }
  }
  Button* button = nullptr;
  if (entry.bind) {
    button = kinds.template Get<Button>(object);
    // The binding takes the text that the path's hole matched, so one entry can bind a whole row
    // of numbered buttons, each to its own operation.
    if (button != nullptr) button->operation = Substitute(*entry.bind, number);
  }
  if (entry.image || entry.hit) {
    auto* image = kinds.template Get<Image>(object);
    // A picture is added only where the object has none, so laying the object out twice does not
    // add a second one. The tint goes with the added picture; an image that was there before keeps
    // its color.
    if (entry.image && image == nullptr) {
      image = &object.Add<Image>(*entry.image);
      if (entry.tint) image->color = *entry.tint;
    }
    if (entry.hit && image != nullptr) image->raycastTarget = *entry.hit;
  }
  if (entry.motion || entry.dim || entry.list || entry.order || entry.span || entry.pulse || entry.inset ||
      entry.cover || entry.waits || entry.with || !entry.without.empty()) {
    auto* look = kinds.template Get<LayoutLook>(object);
    if (look == nullptr) look = &object.Add<LayoutLook>();
    if (entry.motion) look->motion = *entry.motion;
    // The flags dim, pulse, cover and waits add up over the entries that reach an object: an entry
    // without them does not clear what an earlier one turned on. The other settings here are
    // overwritten by the later entry.
    look->dim = look->dim || entry.dim;
    if (entry.list) look->list = entry.list;
    if (entry.order) look->order = *entry.order;
    if (entry.span) look->span = *entry.span;
    look->pulse = look->pulse || entry.pulse;
    look->cover = look->cover || entry.cover;
    look->waits = look->waits || entry.waits;
    if (entry.inset) look->inset = *entry.inset;
    // A null panel leaves the earlier value in place, so an entry without "with" does not undo
    // another's.
    if (with != nullptr) look->with = with;
    if (!without.empty()) look->without = without;
  }
  return button;
}

// Every object under `root` (itself included) that the path's segments after the first match.
template <typename Found>
void Match(GameObject& node, const std::vector<PathSegment>& parts, std::size_t depth, std::string_view number,
           Found& found) {
  // `depth` is the index of the next segment to match against the children; once all are used up,
  // the node itself is the object meant.
  if (depth == parts.size()) {
    found(node, number);
    return;
  }
  for (const auto& child : node.children()) {
    // Each child starts from the parent's text, so what one sibling's name gave does not leak into
    // the next. With holes in several segments the deepest one wins: "Page{n}/Row{n}" on
    // Page2/Row7 passes on "7".
    std::string_view taken = number;
    if (SegmentMatches(parts[depth], child->name(), taken)) Match(*child, parts, depth + 1, taken, found);
  }
}

// The objects that the first segments of entries' paths lead to from one
// root, while those segments hold no hole: found once for all the entries
// that begin alike (most share their first few segments), in the order Match
// meets them.
class Prefixes {
 public:
  explicit Prefixes(GameObject& root) : root_{&root} {}

  // What segments 1 to depth - 1 of the entry lead to (none of them with a hole).
  const std::vector<GameObject*>& Under(const LayoutEntry& entry, std::size_t depth) {
    // The first segment was matched by the caller, so it leads to the root itself. This also keeps
    // the depth - 2 below from wrapping round.
    if (depth <= 1) return root_;
    std::size_t length = depth - 2;  // the slashes between the segments
    for (std::size_t i = 0; i < depth; ++i) length += entry.segments[i].size();
    // The key is the path up to the end of the segment before `depth`: for "Shop/List/Row{n}" at
    // depth 2 the length is 0 + 4 + 4, and one more gives the nine characters of "Shop/List". It
    // is a view into the entry's path, so the book's entries must outlive this object.
    const std::string_view prefix = std::string_view(entry.path).substr(0, length + 1);
    if (const auto known = found_.find(prefix); known != found_.end()) return known->second;
    std::vector<GameObject*> reached;
    const std::string& name = entry.pattern[depth - 1].before;
    // The recursion stores the shorter prefixes on its way, so entries that share only a beginning
    // reuse that much.
    for (GameObject* parent : Under(entry, depth - 1)) {
      for (const auto& child : parent->children()) {
        if (child->name() == name) reached.push_back(child.get());
      }
    }
    // An empty result is stored too, so a parent that is not there is searched for once. An
    // unordered_map keeps its values in place as it grows, so lists already handed out stay valid.
    // The tree must not gain or lose objects while they are in use.
    return found_.emplace(prefix, std::move(reached)).first->second;
  }

 private:
  std::vector<GameObject*> root_;
  std::unordered_map<std::string_view, std::vector<GameObject*>> found_;
};

template <typename Visit>
void EachObject(GameObject& root, Visit& visit) {
  visit(root);
  for (const auto& child : root.children()) EachObject(*child, visit);
}

// The copies that templates placed under `node` (itself included), each laid
// out by `place`; with `buttons`, also every button met on the way.
template <typename Place, typename Kinds>
void LayOutPlaced(GameObject& node, Place& place, std::vector<const Button*>* buttons, Kinds& kinds) {
  // The copy is laid out before its children are visited, so a copy nested inside it comes later
  // and its own template's entries win over those of the outer one.
  if (!node.templateName().empty()) place(node);
  if (buttons != nullptr) {
    if (const auto* button = kinds.template Get<Button>(node)) buttons->push_back(button);
  }
  for (const auto& child : node.children()) LayOutPlaced(*child, place, buttons, kinds);
}

}  // namespace

// Asking an object for a component of a class (GameObject::Get) casts each of
// its components in turn, and a cast that fails walks the bases of the
// component's class: laying out a scene of thousands of objects asked for
// tens of thousands. What a component is depends on its class alone, so each
// class met is asked once, for every kind an entry sets.
class LayoutBook::Kinds {
 public:
  // The object's first component of class T, as GameObject::Get finds it.
  template <typename T>
  T* Get(const GameObject& object) {
    for (const auto& component : object.components()) {
      // The cast is made only when the bits say it will succeed, which saves the costly failing
      // casts.
      if ((Of(*component) & Bit<T>()) != 0) return dynamic_cast<T*>(component.get());
    }
    return nullptr;
  }

 private:
  template <typename T>
  static constexpr unsigned Bit() {
    // Each kind has a bit of its own, as a component's class may be several kinds at once. A type
    // that is not listed stops the build at the assertion; a new kind needs a line here and one in
    // Of.
    if constexpr (std::is_same_v<T, RectTransform>) return 1;
    else if constexpr (std::is_same_v<T, Label>) return 2;
    else if constexpr (std::is_same_v<T, Button>) return 4;
    else if constexpr (std::is_same_v<T, Image>) return 8;
    else {
      static_assert(std::is_same_v<T, LayoutLook>);
      return 16;
    }
  }
  unsigned Of(const Component& component) {
    // The key is the address of the class's type_info. The new value 0 is filled in just below, on
    // the first meeting only. Should a class have two such objects, it would merely be asked
    // twice, with the same answer.
    const auto [known, added] = kinds_.try_emplace(&typeid(component), 0);
    if (added) {
      known->second = (dynamic_cast<const RectTransform*>(&component) != nullptr ? Bit<RectTransform>() : 0) |
                      (dynamic_cast<const Label*>(&component) != nullptr ? Bit<Label>() : 0) |
                      (dynamic_cast<const Button*>(&component) != nullptr ? Bit<Button>() : 0) |
                      (dynamic_cast<const Image*>(&component) != nullptr ? Bit<Image>() : 0) |
                      (dynamic_cast<const LayoutLook*>(&component) != nullptr ? Bit<LayoutLook>() : 0);
    }
    return known->second;
  }

  std::unordered_map<const std::type_info*, unsigned> kinds_;
};

// Walks from the object up to its root and puts each parent's name in front, so that messages show
// a path in the form used by the entries.
std::string ObjectPath(const GameObject& object) {
  std::string path = object.name();
  for (const GameObject* node = object.parent(); node != nullptr; node = node->parent()) {
    path = node->name() + "/" + path;
  }
  return path;
}

std::filesystem::path LayoutBook::DefaultFile(const std::filesystem::path& dataFolder) {
  return dataFolder / "layout.jsonc";
}

std::optional<LayoutBook> LayoutBook::Parse(const std::string& text, std::string& error) {
  return ReadJson<Json>(text, error, [&text](const Json& json) {
    if (!json.is_object()) throw Failure{"the file is not a JSON object"};
    LayoutBook book;
    Digest read;
    // The digest is taken over the raw text, so an edit to a comment or a space counts as a change
    // as well.
    read.Add(text);
    book.digest_ = read.value();
    if (json.contains("textScale")) book.textScale_ = Number(json["textScale"], "textScale");
    if (book.textScale_ <= 0) throw Failure{"textScale must be above 0"};
    if (json.contains("world")) {
      if (!json["world"].is_object()) throw Failure{"world must map sprite names to sizes"};
      for (const auto& [prefix, size] : json["world"].items()) {
        const auto s = Numbers(size, 2, "world " + prefix);
        book.worldSizes_.emplace_back(prefix, Point2{s[0], s[1]});
      }
    }
    if (!json.contains("objects") || !json["objects"].is_object()) throw Failure{"objects must map paths to settings"};
    for (const auto& [path, entry] : json["objects"].items()) {
      LayoutEntry& read = book.entries_.emplace_back(ReadEntry(path, entry));
      for (const std::string_view segment : SplitPath(path)) {
        read.segments.emplace_back(segment);
        read.pattern.push_back(ReadSegment(segment));
      }
      if (read.with) read.withPattern = ReadPanelPath(*read.with);
      for (const std::string& panel : read.without) read.withoutPatterns.push_back(ReadPanelPath(panel));
      // Groups hold indexes, which stay right while entries_ grows and when the book is moved.
      // Entries are added in file order, so the indexes rise within each group.
      const std::size_t index = book.entries_.size() - 1;
      // Groups are told apart by the segment as written: "Row{n}" and "Row1" make two groups
      // although both fit an object named Row1. EntriesFor brings such groups together again.
      const auto group = std::find_if(book.byFirst_.begin(), book.byFirst_.end(), [&](const FirstSegment& first) {
        return first.text == read.segments.front();
      });
      if (group != book.byFirst_.end()) {
        group->entries.push_back(index);
      } else {
        book.byFirst_.push_back({read.segments.front(), read.pattern.front(), {index}});
      }
    }
    return book;
  });
}

std::optional<LayoutBook> LayoutBook::Load(const std::filesystem::path& file, std::string& error) {
  std::string problem;
  const auto content = ReadTextFile(file, problem);
  if (!content) {
    error = file.string() + " " + problem;
    return std::nullopt;
  }
  auto book = Parse(*content, error);
  if (!book) {
    error = file.string() + ": " + error;
    return std::nullopt;
  }
  // Parse knows only the text, so the name is added here; the messages of Apply begin with it.
  book->fileName_ = file.string();
  return book;
}

bool LayoutBook::MayBeGone(std::string_view path) const {
  for (const LayoutEntry& entry : entries_) {
    if (!entry.optional) continue;
    // An optional entry also excuses what lies beneath it. The slash is tested so that "Shop/Ad"
    // covers "Shop/Ad/Icon" but not "Shop/Adverts". Paths are compared as written, holes included.
    if (path == entry.path || (path.starts_with(entry.path) && path.substr(entry.path.size()).starts_with("/"))) {
      return true;
    }
  }
  return false;
}

Point2 LayoutBook::WorldSize(std::string_view sprite) const {
  Point2 size{1, 1};
  std::size_t longest = 0;
  for (const auto& [prefix, value] : worldSizes_) {
    // The longest prefix wins wherever it stands in the file: with "gem" and "gem_big", the sprite
    // "gem_big_red" takes the size of the second. The >= lets an empty prefix, of length 0,
    // replace the default of 1 by 1.
    if (sprite.starts_with(prefix) && prefix.size() >= longest) {
      longest = prefix.size();
      size = value;
    }
  }
  return size;
}

// Gives the indexes of the entries whose first segment fits the name. When one group fits, the
// result looks straight into the book and nothing is copied; when several do, it looks into
// `merged`, which the caller must keep alive as long as the result.
std::span<const std::size_t> LayoutBook::EntriesFor(std::string_view first, std::vector<std::size_t>& merged) const {
  std::span<const std::size_t> chosen;
  bool several = false;
  for (const FirstSegment& group : byFirst_) {
    std::string_view ignored;
    if (!SegmentMatches(group.pattern, first, ignored)) continue;
    if (chosen.empty() && !several) {
      chosen = group.entries;
      continue;
    }
    // Runs at the second fitting group only, to bring over the first one, which had been used
    // without a copy.
    if (!several) merged.assign(chosen.begin(), chosen.end());
    several = true;
    merged.insert(merged.end(), group.entries.begin(), group.entries.end());
  }
  if (!several) return chosen;
  // Sorting the indexes restores the file's order across the groups: 0, 3 and 1, 2 become 0, 1, 2,
  // 3. Without it a later entry could be applied before an earlier one and lose.
  std::sort(merged.begin(), merged.end());
  return merged;
}

// Lays out one root with the entries that fit `first`, in file order. Without `check` it passes
// over what it cannot find and returns nothing. With `check` it returns at the first entry with a
// problem, leaving the entries after it unapplied. `buttons` may be null; the root is then
// searched for them here.
std::optional<std::string> LayoutBook::ApplyUnder(GameObject& root, std::string_view first, bool check, Kinds& kinds,
                                                  const Inspector* operations, const Inspector* fallback,
                                                  const std::vector<const Button*>* buttons) const {
  Prefixes prefixes(root);
  // The moving panels an entry shows with or without: objects of the same root.
  const auto panelAt = [&](const std::vector<PathSegment>& pattern) -> GameObject* {
    GameObject* panel = nullptr;
    std::string_view ignored;
    if (SegmentMatches(pattern.front(), root.name(), ignored)) {
      // If several objects fit, the last one met is taken. A path that begins with another root's
      // name finds nothing, as the first segment must equal this root's name.
      auto taken = [&](GameObject& found, std::string_view) { panel = &found; };
      Match(root, pattern, 1, "", taken);
    }
    return panel;
  };
  std::vector<std::size_t> merged;
  for (const std::size_t index : EntriesFor(first, merged)) {
    const LayoutEntry& entry = entries_[index];
    std::string_view number;
    // The result needs no test, since EntriesFor gives only entries that fit; the call is made for
    // the text of a hole in the first segment, from which Match starts.
    SegmentMatches(entry.pattern.front(), first, number);
    GameObject* with = entry.with ? panelAt(entry.withPattern) : nullptr;
    std::vector<const GameObject*> without;
    for (std::size_t i = 0; i < entry.without.size(); ++i) {
      // Without checking, a panel that is not found keeps its place in the list as null and is
      // handed on that way.
      without.push_back(panelAt(entry.withoutPatterns[i]));
      if (check && without.back() == nullptr) {
        return fileName_ + ": " + entry.path + ": without " + entry.without[i] + " names no object";
      }
    }
    if (check && entry.with && with == nullptr) {
      return fileName_ + ": " + entry.path + ": with " + *entry.with + " names no object";
    }
    bool any = false;
    std::optional<std::string> problem;
    auto found = [&](GameObject& object, std::string_view taken) {
      any = true;
      const Button* button = ApplyEntry(entry, object, taken, with, without, kinds);
      // Objects after the first problem are still laid out, but its message is kept. The tests
      // come after ApplyEntry because they need the operation with the hole already filled in.
      if (!check || problem || !entry.bind) return;
      if (button == nullptr) {
        problem = fileName_ + ": " + entry.path + ": " + ObjectPath(object) + " is not a button, so it cannot be bound";
        return;
      }
      const std::string& operation = button->operation;
      // The object's own operations are asked first, then the fallback. A template tried out apart
      // from the scene needs both: its components are in the first, the scene's in the second.
      const Inspector::Member* member = operations != nullptr ? operations->Find(operation) : nullptr;
      if (member == nullptr && fallback != nullptr) member = fallback->Find(operation);
      if (member == nullptr || !std::holds_alternative<Inspector::Operation>(*member)) {
        problem = fileName_ + ": " + entry.path + ": " + operation + " is not an operation of the game";
      }
    };
    // Counts the leading segments without a hole, whose objects Prefixes finds once for all
    // entries. For "Shop/List/Row{n}/Icon" depth stops at 2, and Match goes on from each List with
    // "Row{n}". A path without holes is used up here, so Match reports the node at once.
    std::size_t depth = 1;
    while (depth < entry.pattern.size() && entry.pattern[depth].hole == PathSegment::Hole::None) ++depth;
    for (GameObject* node : prefixes.Under(entry, depth)) Match(*node, entry.pattern, depth, number, found);
    if (problem) return problem;
    // An entry that reaches nothing is a problem unless it, or an entry above it, is marked
    // optional.
    if (check && !any && !MayBeGone(entry.path)) return fileName_ + ": " + entry.path + " names no object of the scene";
  }
  if (!check) return std::nullopt;
  if (buttons == nullptr) {
    std::vector<const Button*> found;
    auto visit = [&](GameObject& object) {
      if (const auto* button = kinds.Get<Button>(object)) found.push_back(button);
    };
    // The tree is walked after the entries have been applied, so the bindings they gave are
    // already in place.
    EachObject(root, visit);
    return Unbound(found);
  }
  return Unbound(*buttons);
}

std::optional<std::string> LayoutBook::Unbound(const std::vector<const Button*>& buttons) const {
  for (const Button* button : buttons) {
    // The operation is read only now, through the pointer, so a button collected before the layout
    // shows the binding it has received since. The buttons must still exist.
    if (button->operation.empty()) {
      return fileName_ + ": the button " + ObjectPath(button->object()) + " has no binding (add \"bind\" to its entry)";
    }
  }
  return std::nullopt;
}

// Lays out the whole scene. The order matters: copies first, by their own names, then the roots,
// so that an entry written with the full path from a root wins over the template's for the same
// setting. With `check` the same work is done, with tests before, during and after it, and the
// first problem is returned.
std::optional<std::string> LayoutBook::Apply(Scene& scene, bool check) const {
  Kinds kinds;
  auto place = [&](GameObject& copy) { ApplyUnder(copy, copy.name(), false, kinds, nullptr, nullptr); };
  if (!check) {
    for (const auto& root : scene.roots()) LayOutPlaced(*root, place, nullptr, kinds);
    for (const auto& root : scene.roots()) ApplyUnder(*root, root->name(), false, kinds, nullptr, nullptr);
    return std::nullopt;
  }
  // Every entry must name a scene root or a template.
  for (const FirstSegment& group : byFirst_) {
    // One test serves the whole group, as its entries share their first segment; the message names
    // the first of them.
    bool known = scene.templates().Find(group.text) != nullptr;
    for (const auto& root : scene.roots()) known = known || root->name() == group.text;
    if (!known) return fileName_ + ": " + entries_[group.entries.front()].path + " names no object of the scene";
  }
  // Copies that templates placed while the scene started are laid out first, so
  // that their buttons are bound; the same walk finds each root's buttons (the
  // entries add none), to be checked once the root is laid out.
  std::vector<std::vector<const Button*>> buttons(scene.roots().size());
  for (std::size_t i = 0; i < scene.roots().size(); ++i) LayOutPlaced(*scene.roots()[i], place, &buttons[i], kinds);
  for (std::size_t i = 0; i < scene.roots().size(); ++i) {
    const auto& root = scene.roots()[i];
    // The buttons were collected in the walk above, under the same index as the root, so both
    // loops must go over the roots in the same order.
    if (auto problem = ApplyUnder(*root, root->name(), true, kinds, &scene.inspector(), nullptr, &buttons[i])) {
      return problem;
    }
  }
  // Each template is built once, apart from the scene, to check what its copies will be.
  std::optional<std::string> problem;
  scene.templates().ForEach([&](const Template& source) {
    // The walk over the templates goes on after a problem; the rest are passed over so that the
    // first message is kept.
    if (problem) return;
    // Each template gets a scene of its own that lasts for this one step, so building it adds no
    // objects to the real scene.
    Scene scratch(scene.engine());
    GameObject& root = scratch.CreateObject(source.name);
    if (source.build) source.build(root);
    // The components offer their operations to the scratch scene's inspector, where bindings to
    // parts of the copy itself are then found. The real scene's inspector is only read, as the
    // fallback.
    auto expose = [&](GameObject& object) {
      for (const auto& component : object.components()) component->Expose(scratch.inspector());
    };
    EachObject(root, expose);
    problem = ApplyUnder(root, source.name, true, kinds, &scratch.inspector(), &scene.inspector());
  });
  return problem;
}

// Collects the language set by entries for objects under the scene's roots, without changing the
// scene. Objects are listed whether or not they have a label, and those with no language of their
// own are absent.
std::map<const GameObject*, std::string> LayoutBook::Languages(Scene& scene) const {
  std::map<const GameObject*, std::string> languages;
  for (const LayoutEntry& entry : entries_) {
    if (!entry.language) continue;
    for (const auto& root : scene.roots()) {
      std::string_view number;
      if (!SegmentMatches(entry.pattern.front(), root->name(), number)) continue;
      // Assigning lets a later entry replace an earlier one for the same object, just as
      // ApplyEntry does with the label.
      auto found = [&](GameObject& object, std::string_view) { languages[&object] = *entry.language; };
      Match(*root, entry.pattern, 1, number, found);
    }
  }
  return languages;
}

// Lays out a single placed copy without checks. The entries are chosen by the root's name, so it
// must have its final name before the call. Copies nested inside are reached only by entries that
// begin with this root, not by those of their own templates.
void LayoutBook::ApplyToPlaced(GameObject& root) const {
  Kinds kinds;
  ApplyUnder(root, root.name(), false, kinds, nullptr, nullptr);
}

}  // namespace cavetap
