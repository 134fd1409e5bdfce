/*
 * Ties the engine's live scene to the renderer and turns pointer events into button operations,
 * slider values, page scrolling or play field input. Sync lays out a new scene, Prepare then walks
 * it, and the pointer methods look up what they hit in the targets of that walk. PointerDown
 * settles a mode in gesture_ that PointerMove and PointerUp follow until the release, so a press
 * keeps its owner even when the pointer leaves it. Gestures and targets hold raw pointers into the
 * scene, which is why a new scene or engine clears the gesture.
 */
#include "view/scene_view.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/scene.h"
#include "toolkit/button.h"
#include "toolkit/slider.h"
#include "view/layout_book.h"
#include "view/view_constants.h"

namespace cavetap {

SceneView::SceneView(Engine& engine, const LayoutBook& layout, FontBook& fonts, SDL_Renderer* renderer,
                     SpriteBank* sprites)
    : engine_(&engine), layout_(layout), renderer_(renderer, fonts, layout, sprites) {}

void SceneView::Rebind(Engine& engine) {
  // The layout book and the renderer stay. The mark goes, so KeepLayoutMark has to be called again
  // before Sync if the new game is to have one.
  engine_ = &engine;
  // Another game may be made from other data.
  mark_.reset();
  markFile_.clear();
  passed_ = false;
  laidOut_ = nullptr;
  gesture_ = {};
  coasting_ = false;
  renderer_.StartOver();
}

// A problem is returned once: the scene counts as laid out before Apply runs, so the next call
// returns nothing for the same scene.
std::optional<std::string> SceneView::Sync() {
  if (!engine_->running()) {
    laidOut_ = nullptr;
    return std::nullopt;
  }
  Scene& scene = engine_->scene();
  // A scene is new when its canvas carries no layout yet (a reload may reuse the old address).
  GameObject* canvas = nullptr;
  for (const auto& root : scene.roots()) {
    if (root->name() == "Canvas") canvas = root.get();
  }
  // Either sign is enough; a scene without a canvas is told apart by its address alone.
  const bool fresh = laidOut_ != &scene || (canvas != nullptr && canvas->Get<LayoutLook>() == nullptr);
  if (!fresh) return std::nullopt;
  laidOut_ = &scene;
  // A press still held belongs to the former scene. Dropping it makes the coming moves and the
  // release do nothing.
  gesture_ = {};
  // The cave's pictures are read, and the labels' faces opened, while the interface is laid out.
  const LayoutBook& book = layout_;
  renderer_.ReadAhead(scene, Language(), book.Languages(scene));
  if (canvas != nullptr) canvas->Add<LayoutLook>();
  if (!passed_ && mark_ && mark_->HeldBy(markFile_)) passed_ = true;
  const bool check = !book.checked() && !passed_;
  if (auto problem = book.Apply(scene, check)) return problem;
  if (check && mark_) {
    passed_ = true;
    if (auto unkept = mark_->Keep(markFile_)) {
      engine_->log().Warning("The mark that the layout passed its checks cannot be kept (" + *unkept +
                             "); the next launch checks it again.");
    }
  }
  // Every copy a template places from now on.
  scene.OnPlaced([&book](GameObject& root) { book.ApplyToPlaced(root); });
  return std::nullopt;
}

// The mark is made from both digests, of the layout and of the data. Sync reads the file, so this
// call touches no disk state of its own.
void SceneView::KeepLayoutMark(std::filesystem::path file, std::uint64_t dataDigest) {
  mark_ = LayoutMark::For(layout_.digest(), dataDigest);
  markFile_ = std::move(file);
}

// Read from the store at each call, so a changed setting shows at the next walk. A missing value,
// another type or a number outside 0 to 9 gives 0: 9 stays 9, while 10 and -1 become 0.
int SceneView::Language() const {
  const StoredValue* value = engine_->store().Find("unusystems");
  const auto* number = value != nullptr ? std::get_if<std::int32_t>(value) : nullptr;
  return number != nullptr && *number >= 0 && *number < 10 ? *number : 0;
}

bool SceneView::Prepare(float seconds) {
  // Cleared first, so that an engine that is not running never reports a coasting page.
  coasting_ = false;
  if (!engine_->running()) return false;
  const bool changed = renderer_.Prepare(engine_->scene(), Language(), seconds);
  // The targets were made by this walk, so their pages are alive.
  coasting_ = std::any_of(renderer_.targets().begin(), renderer_.targets().end(),
                          [](const HitTarget& target) { return target.page != nullptr && target.page->scrollSpeed != 0; });
  return changed;
}

const HitTarget* SceneView::TopAt(float x, float y) const {
  const auto& targets = renderer_.targets();
  // Later targets are drawn over earlier ones, so the search runs from the back. The pointer
  // returned leads into the renderer's own list and should not be kept past the next walk.
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    if (it->rect.Contains({x, y})) return &*it;
  }
  return nullptr;
}

// Scales to engine pixels and turns y to count from the bottom. With an output of 1000 by 2000 and
// a screen of 500 by 1000, (250, 500) becomes (125, 750). An output without size scales by 1.
Vec3 SceneView::ToScreen(float x, float y) const {
  // The game's screen is the output counted in the engine's own pixels.
  const Rect& output = renderer_.output();
  const ScreenSize screen = engine_->screen();
  const float across = output.width > 0 ? static_cast<float>(screen.width) / output.width : 1;
  const float up = output.height > 0 ? static_cast<float>(screen.height) / output.height : 1;
  return {x * across, (output.height - y) * up, 0};
}

void SceneView::PointerDown(float x, float y, double time) {
  gesture_ = {};
  gesture_.startX = x;
  gesture_.startY = gesture_.lastY = y;
  gesture_.lastTime = time;
  const HitTarget* top = TopAt(x, y);
  // The black bars beside the picture are not the game's: a press there does nothing.
  if (top == nullptr && !renderer_.picture().Contains({x, y})) {
    gesture_.mode = Mode::Blocked;
    return;
  }
  if (top == nullptr) {
    gesture_.mode = Mode::Field;
    const Vec3 at = ToScreen(x, y);
    engine_->input().Press(at.x, at.y);
    return;
  }
  gesture_.object = top->object;
  gesture_.rect = top->rect;
  gesture_.page = top->page;
  // Drags are measured from this scroll position, not added up move by move.
  if (gesture_.page != nullptr) gesture_.startScroll = gesture_.page->scroll;
  switch (top->kind) {
    // A disabled control blocks the press but keeps its page, so a list can still be dragged by
    // it.
    case HitTarget::Kind::Button: gesture_.mode = top->enabled ? Mode::Button : Mode::Blocked; break;
    case HitTarget::Kind::Slider:
      gesture_.mode = top->enabled ? Mode::Slider : Mode::Blocked;
      // The knob jumps to the pointer at once; this needs the object and rectangle stored above.
      if (top->enabled) MoveSlider(x);
      break;
    case HitTarget::Kind::Page: gesture_.mode = Mode::Page; break;
    case HitTarget::Kind::Blocker: gesture_.mode = Mode::Blocked; break;
  }
  if (gesture_.page != nullptr) {
    // A press stops a coasting page. Its speed is kept so that PointerUp can add it to a fling.
    gesture_.caughtSpeed = gesture_.page->scrollSpeed;
    gesture_.page->scrollSpeed = 0;
  }
}

void SceneView::PointerMove(float x, float y, double time) {
  if (gesture_.mode == Mode::None) return;
  if (gesture_.mode == Mode::Field) {
    const Vec3 at = ToScreen(x, y);
    engine_->input().MoveTo(at.x, at.y);
    return;
  }
  if (gesture_.mode == Mode::Slider) {
    MoveSlider(x);
    return;
  }
  LayoutLook* page = gesture_.page;
  if (page == nullptr) return;
  const float scale = std::max(0.001f, renderer_.scale());
  // The threshold is in reference pixels: at scale 0.5, 12 of them are 6 output pixels. Once set,
  // dragging stays set even if the pointer comes back.
  if (!gesture_.dragging && std::fabs(y - gesture_.startY) > kDragThreshold * scale) gesture_.dragging = true;
  if (!gesture_.dragging) return;
  // At scale 0.5, a page at 100 dragged up by 50 output pixels goes to 100 + 50 / 0.5 = 200.
  page->scroll = gesture_.startScroll - (y - gesture_.startY) / scale;
  const double passed = time - gesture_.lastTime;
  // Events with the same time would divide by zero, so they move the page but leave the velocity
  // alone.
  if (passed > 0) {
    const float speed = static_cast<float>(-(y - gesture_.lastY) / scale / passed);
    // A little smoothing, so one uneven event does not fling the page.
    gesture_.velocity = 0.6f * speed + 0.4f * gesture_.velocity;
  }
  gesture_.lastY = y;
  gesture_.lastTime = time;
}

void SceneView::PointerUp(float x, float y, double time) {
  // The release counts as a last move. A pause before it slows the fling: a velocity of 1000 with
  // no further movement becomes 400.
  PointerMove(x, y, time);
  const Gesture gesture = gesture_;
  // Cleared before anything is invoked, so holding() is already false while the game's operation
  // runs.
  gesture_ = {};
  switch (gesture.mode) {
    case Mode::Field: {
      const Vec3 at = ToScreen(x, y);
      engine_->input().Release(at.x, at.y);
      break;
    }
    case Mode::Button:
      if (!gesture.dragging) {
        const HitTarget* top = TopAt(x, y);
        // Looked up again because the targets may have changed since the press; the button must
        // still be on top and enabled.
        if (top != nullptr && top->object == gesture.object && top->kind == HitTarget::Kind::Button && top->enabled) {
          Invoke(*gesture.object);
        } else if (gesture.page == nullptr) {
          HandDragToField(gesture, x, y);
        }
        break;
      }
      // A press on a button that became a drag ends as a page drag. Dragging is set only where
      // there is a page.
      [[fallthrough]];
    case Mode::Page:
    case Mode::Blocked:
      if (gesture.mode == Mode::Blocked && gesture.page == nullptr) HandDragToField(gesture, x, y);
      if (gesture.dragging && gesture.page != nullptr) {
        // A fling on a page still coasting the same way adds to its speed: flings in a row cross a long list.
        float speed = gesture.velocity;
        // A positive product means the same direction: 2000 on a caught 3000 gives 5000, while a
        // fling the other way starts from its own speed.
        if (speed * gesture.caughtSpeed > 0) speed += gesture.caughtSpeed;
        gesture.page->scrollSpeed = std::clamp(speed, -kMostScrollSpeed, kMostScrollSpeed);
        // Set here so that coasting() is right before the next walk.
        coasting_ = gesture.velocity != 0;
      }
      break;
    default: break;
  }
}

void SceneView::HandDragToField(const Gesture& gesture, float x, float y) {
  // Only the horizontal ends are passed, in engine pixels. No least distance is asked here, so
  // even a press that did not move is handed on.
  engine_->input().DragOverControls(ToScreen(gesture.startX, gesture.startY).x, ToScreen(x, y).x);
}

void SceneView::Wheel(float x, float y, float notches) {
  const HitTarget* top = TopAt(x, y);
  if (top == nullptr || top->page == nullptr) return;
  // A notch moves a list by one of its rows, so that a long list is crossed in a few turns of the wheel.
  const float step = top->page->list ? top->page->list->rowHeight + top->page->list->gap : kWheelStep;
  // With rows of 100 and a gap of 10, two notches lower the scroll by 220.
  top->page->scroll -= notches * step;
  top->page->scrollSpeed = 0;
}

void SceneView::MoveSlider(float x) {
  auto* slider = gesture_.object != nullptr ? gesture_.object->Get<Slider>() : nullptr;
  if (slider == nullptr || gesture_.rect.width <= 0) return;
  // Past either end the slider stays at its limit. A track from 100, 400 wide, pressed at 200
  // gives 0.25, which is 2.5 on a range of 0 to 10.
  const float t = std::clamp((x - gesture_.rect.x) / gesture_.rect.width, 0.0f, 1.0f);
  slider->Move(slider->minValue + t * (slider->maxValue - slider->minValue));
}

void SceneView::Invoke(GameObject& object) {
  const auto* button = object.Get<Button>();
  if (button == nullptr || button->operation.empty() || !engine_->running()) return;
  // The name is looked up at each press, since what the scene offers can change. A member that is
  // not an operation is treated as missing.
  const Inspector::Member* member = engine_->scene().inspector().Find(button->operation);
  const auto* operation = member != nullptr ? std::get_if<Inspector::Operation>(member) : nullptr;
  if (operation == nullptr) {
    engine_->log().Warning("The button " + ObjectPath(object) + " is bound to " + button->operation +
                          ", which the game does not offer now.");
    return;
  }
  if (auto refused = (*operation)(std::nullopt)) {
    engine_->log().Warning("The button " + ObjectPath(object) + ": " + *refused);
  }
}

std::vector<SceneView::ShownButton> SceneView::Buttons() const {
  std::vector<ShownButton> shown;
  const Rect& picture = renderer_.picture();
  for (const HitTarget& target : renderer_.targets()) {
    if (target.kind != HitTarget::Kind::Button || !target.enabled) continue;
    const Point2 centre = target.rect.Center();
    if (!picture.Contains(centre)) continue;
    const HitTarget* top = TopAt(centre.x, centre.y);
    if (top == nullptr || top->object != target.object) continue;
    shown.push_back({ObjectPath(*target.object), target.object->Get<Button>()->operation, centre.x, centre.y});
  }
  return shown;
}

std::optional<std::string> SceneView::Press(std::string_view path) {
  const HitTarget* found = nullptr;
  for (const HitTarget& target : renderer_.targets()) {
    const bool control = target.kind == HitTarget::Kind::Button || target.kind == HitTarget::Kind::Slider;
    // The search does not stop at the first match, so of several controls with one path the last
    // drawn is taken.
    if (control && ObjectPath(*target.object) == path) found = &target;
  }
  if (found == nullptr) return std::string(path) + " is not a button on screen (hidden, closed or scrolled away)";
  if (!found->enabled) return std::string(path) + " is disabled";
  const Point2 centre = found->rect.Center();
  if (!renderer_.picture().Contains(centre)) return std::string(path) + " is off screen";
  const HitTarget* top = TopAt(centre.x, centre.y);
  if (top == nullptr || top->object != found->object) {
    return std::string(path) + " is covered by " + (top != nullptr ? ObjectPath(*top->object) : std::string("?"));
  }
  // Equal times keep any velocity out of the gesture. A nothing returned below means the press was
  // delivered; an operation that refuses is only logged by Invoke.
  PointerDown(centre.x, centre.y, 0);
  PointerUp(centre.x, centre.y, 0);
  return std::nullopt;
}

}  // namespace cavetap
