#include "field/idle_life.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "toolkit/image.h"

namespace cavetap {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// The heights a breath passes through, from resting to full.
constexpr int kBreathSteps = 3;

// A fraction in [0, 1) from a number and a salt, the same on every machine.
double Fraction(std::uint32_t number, std::uint32_t salt) {
  std::uint32_t h = (number + 1) * 2654435761u ^ (salt * 2246822519u);
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return static_cast<double>(h % 10000u) / 10000.0;
}

}  // namespace

IdleLife::IdleLife(std::int32_t number, float feet, std::string blink, const bool* covered)
    : number_(number), feet_(feet), blink_(std::move(blink)), covered_(covered) {
  for (std::uint32_t salt = 1; salt < fractions_.size(); ++salt) {
    fractions_[salt] = Fraction(static_cast<std::uint32_t>(number_), salt);
  }
}

void IdleLife::Start() {
  rest_ = object().localPosition;
  restScale_ = object().localScale;
  image_ = object().Get<Image>();
  if (image_ != nullptr) {
    image_->breathing = true;
    open_ = image_->sprite;
  }
  Update();
}

IdleLife::Pose IdleLife::PoseAt(double seconds) const {
  const std::array<double, 7>& f = fractions_;
  Pose pose;
  // A breath: a little taller, then back, each at its own pace and phase. It
  // rises in a few steps of height only, so that the picture is drawn at a few
  // sizes that are made once, not at a new one every frame.
  const double breathPeriod = motion.breathSeconds * (0.85 + 0.3 * f[1]);
  const double breath = std::sin(kTwoPi * (seconds / breathPeriod + f[2]));
  const double level = std::round((breath + 1) / 2 * (kBreathSteps - 1)) / (kBreathSteps - 1);
  pose.scaleY = static_cast<float>(1 + motion.breathDepth * level);
  // A hop now and then: up and down in an arc, at its own rhythm, stretched at the top of a breath.
  const double hopPeriod = motion.hopEverySeconds * (0.75 + 0.5 * f[3]);
  const double into = std::fmod(seconds + hopPeriod * f[4], hopPeriod);
  if (into < motion.hopSeconds) {
    pose.lift = static_cast<float>(motion.hopHeight * std::sin(3.141592653589793 * into / motion.hopSeconds));
    pose.scaleY = 1 + motion.breathDepth;
  }
  // A blink, only while it rests between breaths (never in the air): the shut
  // eyes are drawn at one size only.
  const double blinkPeriod = motion.blinkEverySeconds * (0.7 + 0.6 * f[5]);
  pose.eyesShut = pose.scaleY == 1 && pose.lift == 0 &&
                  std::fmod(seconds + blinkPeriod * f[6], blinkPeriod) < motion.blinkSeconds;
  return pose;
}

void IdleLife::Update() {
  if (engine().options().unseen) return;  // a pose only shows
  // Under a panel nothing of it shows: it holds its pose, and the view need not draw it.
  const bool resting = covered_ != nullptr && *covered_;
  if (image_ != nullptr) image_->breathing = !resting;
  if (resting) return;
  const Pose pose = PoseAt(engine().time().Now());
  // Scaled from its feet, so that a breath never lifts it off the ground.
  const float grown = feet_ * restScale_.y * (pose.scaleY - 1);
  object().localPosition = {rest_.x, rest_.y + pose.lift + grown, rest_.z};
  object().localScale = {restScale_.x * pose.scaleX, restScale_.y * pose.scaleY, restScale_.z};
  if (image_ != nullptr && !blink_.empty()) image_->sprite = pose.eyesShut ? blink_ : open_;
}

}  // namespace cavetap
