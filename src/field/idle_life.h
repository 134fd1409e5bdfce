// IdleLife: a character on the field that is alive while it waits: it
// breathes (a slow stretch up from its feet), blinks now and then and takes a
// little hop every few seconds. Each character keeps its own phase and pace, drawn from its number,
// so that no two move together, and everything follows the play clock, so the
// same moment of play looks the same every time. It marks its picture as
// breathing: the view draws it a few times a second rather than every frame,
// and only where it moved. While a panel covers the field it holds still and
// its picture stops breathing, so that nothing is drawn for it unseen.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/vec3.h"

namespace cavetap {

class Image;

// How a character breathes and hops, in seconds and world units.
struct IdleMotion {
  float breathSeconds = 2.6f;    // one breath, in and out
  float breathDepth = 0.04f;     // how far it stretches up at the top of a breath
  float hopEverySeconds = 7.0f;  // a hop about this often (each character a little faster or slower)
  float hopSeconds = 0.4f;       // off the ground this long
  float hopHeight = 0.25f;       // this high
  float blinkEverySeconds = 1.6f;  // a blink due this often; it comes only between breaths, about a third of them
  float blinkSeconds = 0.15f;      // eyes shut this long
};

class IdleLife : public Component {
 public:
  // `number` picks the phases; `feet` is how far below its centre it stands
  // (world units); `blink` is its picture with the eyes shut (none: it does
  // not blink); while `*covered` is true (a panel covers the field) it rests.
  IdleLife(std::int32_t number, float feet, std::string blink = {}, const bool* covered = nullptr);

  IdleMotion motion;

  void Start() override;
  void Update() override;

  // How far it is lifted and how it is scaled at `seconds` of play.
  struct Pose {
    float lift = 0;
    float scaleX = 1, scaleY = 1;
    bool eyesShut = false;
  };
  Pose PoseAt(double seconds) const;
  // Its picture with the eyes shut, or nothing.
  const std::string& blinkSprite() const { return blink_; }

 private:
  std::int32_t number_;
  // The fractions its paces and phases are drawn with, from its number: made
  // once, read every frame (by their salt, 1 to 6).
  std::array<double, 7> fractions_{};
  float feet_;
  std::string blink_;
  const bool* covered_;
  std::string open_;  // its picture with the eyes open
  Image* image_ = nullptr;
  Vec3 rest_{};
  Vec3 restScale_{1, 1, 1};
};

}  // namespace cavetap
