/*
 * Turns payments into motion on the interface: rising numbers, coins in flight and a gold counter
 * that rolls. The public calls only record a flight or a roll with its start time and then call
 * Run(), which keeps a single Animate() sequence going for all three. Each frame that sequence
 * works out every position, alpha and counter value afresh from the play time since the start, so
 * a late frame skips ahead instead of drifting. Flights live in fixed arrays whose index also
 * picks the pooled object, and the sequence ends once no flight is live and no roll is under way.
 * Squash stands apart and runs its own short sequence on the spark.
 */
#include "field/feedback.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "lang/game_texts.h"
#include "toolkit/canvas_group.h"
#include "toolkit/image.h"
#include "toolkit/label.h"

namespace cavetap {
namespace {

// Both curves run from 0 to 1. EaseOut starts fast and slows down (0.875 at t = 0.5), while Smooth
// is slow at both ends (0.5 at t = 0.5).
float EaseOut(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }
float Smooth(float t) { return t * t * (3 - 2 * t); }

// The colours of a number and of its shadow: a pale gold, a critical tap's a warm orange.
constexpr Color kNumberColour{0xFF, 0xF1, 0xB8, 255};
constexpr Color kCriticalColour{0xFF, 0xA8, 0x3C, 255};
constexpr Color kShadowColour{0x2A, 0x14, 0x04, 220};
constexpr float kNumberFont = 34, kCriticalFont = 48;
constexpr Point2 kNumberBox{480, 100}, kCriticalBox{640, 140};
constexpr float kNumberRise = 150, kCriticalRise = 210;
constexpr float kAboveFinger = 50;  // a number starts this far above the finger, where it is seen
constexpr float kCoinSize = 64;

}  // namespace

// ---- The spark ----

void Squash::Start() { StartSequence(Play()); }

// Finds the pair of keys around the current age and blends between them. At 0.03 s that is 0.6 of
// the way from the first key to the second: 1.05 wide, and 0.98 high, which rounds to 1.0. The
// strength is read anew each frame, so a value set after the spark was made still counts.
Task Squash::Play() {
  // Wide and flat at once, tall and thin a moment later, then itself: whole
  // steps of a twentieth, so that the few sizes drawn are kept as pictures.
  struct Key {
    double at;
    float x, y;
  };
  static constexpr Key kKeys[] = {{0, 1.35f, 0.65f}, {0.05, 0.85f, 1.2f}, {0.11, 1.05f, 0.95f}, {0.16, 1, 1}};
  const double start = engine().time().Now();
  for (;;) {
    const double age = engine().time().Now() - start;
    std::size_t k = 0;
    while (k + 1 < std::size(kKeys) && kKeys[k + 1].at <= age) ++k;
    // Past the last key there is no next one to blend towards, so this must come before kKeys[k +
    // 1] is read.
    if (k + 1 >= std::size(kKeys)) break;
    const float t = static_cast<float>((age - kKeys[k].at) / (kKeys[k + 1].at - kKeys[k].at));
    const auto step = [](float v) { return std::round(v * 20) / 20; };
    const float x = step(kKeys[k].x + (kKeys[k + 1].x - kKeys[k].x) * t);
    const float y = step(kKeys[k].y + (kKeys[k + 1].y - kKeys[k].y) * t);
    object().localScale = {x * strength, y * strength, 1};
    co_await NextFrame();
  }
  // The last frame inside the loop may fall short of the final key, so the resting size is written
  // out exactly.
  object().localScale = {strength, strength, 1};
}

// ---- Numbers ----

Point2 Feedback::ToReference(Vec3 screenPoint) const {
  const ScreenSize screen = engine().screen();
  const ScreenSize reference{};
  const ViewportRect view = camera != nullptr ? camera->viewport : ViewportRect{};
  const float wide = view.width * static_cast<float>(screen.width);
  const float high = view.height * static_cast<float>(screen.height);
  // An empty view would divide by zero below; the middle of the interface stands in for it.
  if (wide <= 0 || high <= 0) return {static_cast<float>(reference.width) / 2, static_cast<float>(reference.height) / 2};
  // The camera's view may cover only part of the screen, so its offset comes off first. With a
  // view starting at 0.1 and 0.8 wide on a screen of 1000 pixels, pixel 500 gives (500 - 100) /
  // 800 = 0.5.
  const float across = (screenPoint.x - view.x * static_cast<float>(screen.width)) / wide;
  const float up = (screenPoint.y - view.y * static_cast<float>(screen.height)) / high;
  return {across * static_cast<float>(reference.width), (1 - up) * static_cast<float>(reference.height)};
}

namespace {
// Works from the outermost parent inwards, each placement resolved inside its parent's rectangle.
// An object without a RectTransform passes its parent's rectangle on unchanged.
Rect LaidOut(const GameObject& object) {
  const ScreenSize reference{};
  const Rect parent = object.parent() != nullptr
                          ? LaidOut(*object.parent())
                          : Rect{0, 0, static_cast<float>(reference.width), static_cast<float>(reference.height)};
  const auto* placement = object.Get<RectTransform>();
  return placement != nullptr ? placement->Place(parent) : parent;
}
}  // namespace

Point2 Feedback::CentreOf(const GameObject& object) { return LaidOut(object).Center(); }

// The first idle slot wins; with none idle, the number born earliest is cut short and reused. The
// slot is not marked as taken here: ShowNumber does that.
Feedback::Flight& Feedback::FreeNumber() {
  Flight* oldest = &numberFlights_[0];
  for (Flight& flight : numberFlights_) {
    if (!flight.live) return flight;
    if (flight.born < oldest->born) oldest = &flight;
  }
  return *oldest;
}

void Feedback::Place(GameObject& object, Point2 at) {
  if (auto* rect = object.Get<RectTransform>()) rect->position = at;
}

// The flight must be an element of numberFlights_, since its address gives the slot, and its
// `from` must be set beforehand, since the object is placed there at once.
void Feedback::ShowNumber(Flight& flight, const std::string& text, bool critical) {
  const std::size_t slot = static_cast<std::size_t>(&flight - numberFlights_.data());
  flight.live = true;
  flight.born = engine().time().Now();
  flight.seconds = critical ? kCriticalSeconds : kNumberSeconds;
  // Slots 0 to 4 get lanes -2 to 2 and the pattern then repeats, so slot 7 gets lane 0. A critical
  // number rises straight.
  flight.lane = critical ? 0 : static_cast<int>(slot % 5) - 2;  // neighbours drift apart
  flight.bend = {0, critical ? kCriticalRise : kNumberRise};
  GameObject* object = numbers[slot];
  if (object == nullptr) return;
  object->SetActive(true);
  // Size, alpha, font and colour are all written again because the pooled object still carries
  // those of its previous number.
  if (auto* rect = object->Get<RectTransform>()) rect->size = critical ? kCriticalBox : kNumberBox;
  if (auto* group = object->Get<CanvasGroup>()) group->alpha = 1;
  auto dress = [&](Label* label, Color colour) {
    if (label == nullptr) return;
    label->text = text;
    label->fontSize = critical ? kCriticalFont : kNumberFont;
    label->color = colour;
    label->wrap = false;
  };
  dress(numberTexts[slot], critical ? kCriticalColour : kNumberColour);
  if (GameObject* shadow = object->FindChild("Shadow")) dress(shadow->Get<Label>(), kShadowColour);
  Place(*object, flight.from);
  Run();
}

void Feedback::TapPaid(Vec3 screenPoint, std::int64_t gold, bool critical) {
  if (gold <= 0) return;
  Flight& flight = FreeNumber();
  const Point2 finger = ToReference(screenPoint);
  // Reference pixels count downwards from the top, so subtracting moves the number up.
  flight.from = {finger.x, finger.y - kAboveFinger};
  ShowNumber(flight, std::string("+").append(FormatGold(gold, texts)), critical);
}

void Feedback::Announce(Point2 at, const std::string& text) {
  if (text.empty()) return;
  Flight& flight = FreeNumber();
  flight.from = at;
  ShowNumber(flight, text, false);
  // ShowNumber has just given the flight its slot's lane; clearing it afterwards makes an
  // announcement rise straight.
  flight.lane = 0;
}

void Feedback::StepNumbers(double now) {
  for (std::size_t i = 0; i < numberFlights_.size(); ++i) {
    Flight& flight = numberFlights_[i];
    if (!flight.live) continue;
    GameObject* object = numbers[i];
    const float t = static_cast<float>((now - flight.born) / flight.seconds);
    if (t >= 1 || object == nullptr) {
      flight.live = false;
      if (object != nullptr) object->SetActive(false);
      continue;
    }
    // The sideways drift is even while the rise slows down. Halfway through, an ordinary number in
    // lane 2 is 22 to the right and 150 * 0.875 = 131.25 up.
    Place(*object, {flight.from.x + static_cast<float>(flight.lane) * 22 * t, flight.from.y - flight.bend.y * EaseOut(t)});
    // Opaque for the first 55% of its life, then fading evenly: at t = 0.775 the alpha is 0.5.
    if (auto* group = object->Get<CanvasGroup>()) group->alpha = t < 0.55f ? 1.0f : 1 - (t - 0.55f) / 0.45f;
  }
}

int Feedback::numbersShown() const {
  return static_cast<int>(std::count_if(numberFlights_.begin(), numberFlights_.end(), [](const Flight& f) { return f.live; }));
}

// ---- Coins ----

void Feedback::CoinsFrom(Point2 from, Counter to) {
  const double now = engine().time().Now();
  const Point2 target = to == Counter::Gold ? goldAt : gemAt;
  for (std::size_t i = 0; i < coinFlights_.size(); ++i) {
    Flight& flight = coinFlights_[i];
    // Every coin is taken over, even one still flying, so a second payout restarts them all from
    // the new place.
    flight.live = true;
    // Births lie in the future for all but the first coin. The tenth leaves after 0.45 s and lands
    // at 1.05 s.
    flight.born = now + kCoinStagger * static_cast<double>(i);
    flight.seconds = kCoinSeconds;
    flight.from = from;
    flight.to = target;
    // Each coin bows out its own way before it turns to the counter.
    const float spread = static_cast<float>(static_cast<int>((i * 7) % 11) - 5);
    // This is the control point of the curve in StepCoins, which pulls the path without lying on
    // it. The spread takes ten different values from -5 to 5, so the pull reaches up to 225 to
    // either side. From y = 600 to a target at 41 its height is 41 + 195.65 - 120 = 116.65.
    flight.bend = {from.x + spread * 45, std::min(from.y, target.y) + (from.y - target.y) * 0.35f - 120};
    if (GameObject* coin = coins[i]) {
      if (auto* picture = coin->Get<Image>()) picture->sprite = to == Counter::Gold ? "icon_gold" : "icon_gem_red";
      if (auto* rect = coin->Get<RectTransform>()) rect->size = {kCoinSize, kCoinSize};
      // Hidden until its own start comes; StepCoins shows it then.
      coin->SetActive(false);
    }
  }
  Run();
}

void Feedback::CoinsFromPointer(Counter to) {
  const Vec3 pointer = engine().input().pointerPosition();
  const ScreenSize reference{};
  // A pointer at exactly (0, 0) is taken as no pointer at all.
  const bool pressed = pointer.x != 0 || pointer.y != 0;
  CoinsFrom(pressed ? ToReference(pointer)
                    : Point2{static_cast<float>(reference.width) / 2, static_cast<float>(reference.height) / 2},
            to);
}

void Feedback::StepCoins(double now) {
  for (std::size_t i = 0; i < coinFlights_.size(); ++i) {
    Flight& flight = coinFlights_[i];
    if (!flight.live) continue;
    GameObject* coin = coins[i];
    const float t = static_cast<float>((now - flight.born) / flight.seconds);
    if (t >= 1 || coin == nullptr) {
      flight.live = false;
      if (coin != nullptr) coin->SetActive(false);
      continue;
    }
    // The coin stays live while it waits, which keeps Animate() from ending before it has left.
    if (t < 0) continue;  // not off yet
    coin->SetActive(true);
    // A quadratic curve: at s = 0.5 the start, the bend and the target weigh 0.25, 0.5 and 0.25.
    const float s = Smooth(t), u = 1 - s;
    Place(*coin, {u * u * flight.from.x + 2 * u * s * flight.bend.x + s * s * flight.to.x,
                  u * u * flight.from.y + 2 * u * s * flight.bend.y + s * s * flight.to.y});
  }
}

int Feedback::coinsShown() const {
  return static_cast<int>(std::count_if(coinFlights_.begin(), coinFlights_.end(), [](const Flight& f) { return f.live; }));
}

// ---- The counter ----

void Feedback::CounterWritten(std::int64_t gold, std::int64_t income,
                              const std::function<std::string(std::int64_t)>& textFor) {
  if (counter == nullptr) return;
  const std::int64_t from = shownGold_;
  const bool known = counterKnown_;
  counterKnown_ = true;
  shownGold_ = gold;
  std::int64_t rise = 0;
  // The first write never rolls, as there is no earlier value to start from. Nor does a fall, a
  // difference too wide for 64 bits, or a rise within one tick's income: at an income of 100,
  // going from 1000 to 1100 shows at once, while 1500 rolls.
  const bool rolls = known && !__builtin_sub_overflow(gold, from, &rise) && rise > std::max<std::int64_t>(income, 0);
  if (!rolls) {
    counter->shown.clear();
    rollEnd_ = 0;
    return;
  }
  rollFrom_ = from;
  rollTo_ = gold;
  rollText_ = textFor;
  rollStart_ = engine().time().Now();
  rollEnd_ = rollStart_ + kRollSeconds;
  counter->shown = rollText_(from);
  // Put back to the value on display, so that a write arriving in mid-roll measures its rise, and
  // starts any new roll, from what the player sees.
  shownGold_ = from;
  Run();
}

void Feedback::StepRoll(double now) {
  if (rollEnd_ <= 0 || counter == nullptr) return;
  if (now >= rollEnd_ || !rollText_) {
    counter->shown.clear();
    shownGold_ = rollTo_;
    rollEnd_ = 0;
    return;
  }
  const float t = static_cast<float>((now - rollStart_) / (rollEnd_ - rollStart_));
  // The difference can be wider than a signed 64-bit number holds; a long double carries it.
  const long double span = static_cast<long double>(rollTo_) - static_cast<long double>(rollFrom_);
  const long double at = static_cast<long double>(rollFrom_) + span * static_cast<long double>(EaseOut(t));
  // A roll only ever goes upwards, so the bounds are in the order std::clamp needs. From 1000 to
  // 2000, half the time gives 1875.
  const std::int64_t value = std::clamp(static_cast<std::int64_t>(std::floor(at)), rollFrom_, rollTo_);
  shownGold_ = value;
  counter->shown = rollText_(value);
}

// ---- The sequence ----

void Feedback::Run() {
  // A running sequence picks up new flights on its next step; a second one would only repeat the
  // work. Callers record their flight or roll before calling, or the sequence could find nothing
  // to do and end.
  if (animating_) return;
  StartSequence(Animate());
}

Task Feedback::Animate() {
  animating_ = true;
  for (;;) {
    const double now = engine().time().Now();
    StepNumbers(now);
    StepCoins(now);
    StepRoll(now);
    // Checked after the steps, so whatever finished in this frame has already been hidden or
    // cleared.
    if (numbersShown() == 0 && coinsShown() == 0 && !rolling()) break;
    co_await NextFrame();
  }
  animating_ = false;
}

void Feedback::Expose(Inspector& inspector) {
  auto target = inspector.Expose("Feedback", *this);
  // Builds the setter for a value that can only be read: it changes nothing and answers with a
  // message.
  auto readOnly = [](const char* name) {
    return [name](std::string_view) -> std::optional<std::string> { return std::string(name) + " is what is shown"; };
  };
  target.Link("camera", camera).Link("texts", texts).Widget("counter", counter);
  target.Widgets("numbers", std::span<GameObject* const>(numbers))
      .Widgets("numberTexts", std::span<Label* const>(numberTexts))
      .Widgets("coins", std::span<GameObject* const>(coins));
  target.Value("numbersShown", {[this] { return std::to_string(numbersShown()); }, readOnly("numbersShown")})
      .Value("coinsShown", {[this] { return std::to_string(coinsShown()); }, readOnly("coinsShown")})
      .Value("rolling", {[this] { return std::string(rolling() ? "true" : "false"); }, readOnly("rolling")})
      .Value("shownGold", {[this] { return std::to_string(shownGold_); }, readOnly("shownGold")})
      .Value("running", {[this] { return std::to_string(runningSequences()); }, readOnly("running")});
}

}  // namespace cavetap
