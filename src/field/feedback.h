// Feedback: what the field shows so that every payment is seen the moment it
// is made. A tap leaves a number rising from the finger and fading ("+1,250",
// in the player's number style; a critical tap's is larger and warmer); a big
// payout sends a handful of coins (or gems) flying to the status panel; and the
// gold counter rolls up to the value the status panel was just given instead
// of jumping there. The numbers and coins are a fixed pool of hidden objects:
// at most kNumbers numbers are in the air at once (a new one takes the place
// of the oldest), and once the last has gone nothing runs. All motion follows
// play time, so a picture taken at the same moment is the same picture.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/vec3.h"
#include "toolkit/rect_transform.h"

namespace cavetap {

class Camera;
class CanvasGroup;
class GameObject;
class Image;
class Label;
class GameTexts;

// A spark's quick squash: flattened wide at once, stretched tall, then itself.
class Squash : public Component {
 public:
  float strength = 1;  // the spark's size; a critical tap's is larger
  void Start() override;

 private:
  Task Play();
};

class Feedback : public Component {
 public:
  static constexpr int kNumbers = 24;  // the most numbers in the air at once
  static constexpr int kCoins = 10;    // the coins of one payout
  static constexpr float kNumberSeconds = 0.8f;
  static constexpr float kCriticalSeconds = 1.1f;
  static constexpr float kCoinSeconds = 0.6f;
  static constexpr float kCoinStagger = 0.05f;
  static constexpr float kRollSeconds = 0.45f;

  enum class Counter { Gold, Gems };

  // Set when the scene is assembled: the pool, the coins and the status panel.
  Camera* camera = nullptr;
  GameTexts* texts = nullptr;
  std::array<GameObject*, kNumbers> numbers{};      // each with its text and that text's shadow ("Shadow")
  std::array<Label*, kNumbers> numberTexts{};
  std::array<GameObject*, kCoins> coins{};      // each with a picture
  Label* counter = nullptr;
  Point2 goldAt{59, 41};  // reference pixels of the gold and gem icons in the status panel
  Point2 gemAt{59, 89};

  // A tap at `screenPoint` (pixels from the bottom left) paid `gold`.
  void TapPaid(Vec3 screenPoint, std::int64_t gold, bool critical);
  // A short text rising from a place of the interface (reference pixels), such as what a video paid.
  void Announce(Point2 at, const std::string& text);
  // Coins fly from `from` (reference pixels) to the gold or the gem counter.
  void CoinsFrom(Point2 from, Counter to = Counter::Gold);
  // The same from where the pointer last was (the button that paid), else from the middle.
  void CoinsFromPointer(Counter to = Counter::Gold);
  // The status panel was just written with `gold` (whose text `textFor` makes for
  // any value). A rise beyond one tick's income rolls; anything else is shown at once.
  void CounterWritten(std::int64_t gold, std::int64_t income, const std::function<std::string(std::int64_t)>& textFor);

  // The middle of an interface object as laid out in its parents (reference pixels), panels in place.
  static Point2 CentreOf(const GameObject& object);
  // Screen pixels (from the bottom left) as reference pixels of the interface (from the top left).
  Point2 ToReference(Vec3 screenPoint) const;
  int numbersShown() const;
  int coinsShown() const;
  bool rolling() const { return rollEnd_ > 0; }

  void Expose(Inspector& inspector) override;

 private:
  struct Flight {
    bool live = false;
    double born = 0;
    float seconds = 0;
    Point2 from, to, bend;
    int lane = 0;
  };

  Flight& FreeNumber();
  void ShowNumber(Flight& flight, const std::string& text, bool critical);
  void Place(GameObject& object, Point2 at);
  void Run();
  void StepNumbers(double now);
  void StepCoins(double now);
  void StepRoll(double now);
  Task Animate();

  std::array<Flight, kNumbers> numberFlights_{};
  std::array<Flight, kCoins> coinFlights_{};
  std::function<std::string(std::int64_t)> rollText_;
  std::int64_t rollFrom_ = 0, rollTo_ = 0, shownGold_ = 0;
  bool counterKnown_ = false;
  double rollStart_ = 0, rollEnd_ = 0;
  bool animating_ = false;
};

}  // namespace cavetap
