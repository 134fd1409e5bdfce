// Image: a picture widget, a sprite drawn with a tint colour.
#pragma once

#include <string>

#include "engine/color.h"
#include "engine/component.h"

namespace cavetap {

class Image : public Component {
 public:
  Image() = default;
  explicit Image(std::string initialSprite) : sprite(std::move(initialSprite)) {}

  std::string sprite;  // the picture's asset name
  Color color{};
  int sortingOrder = 0;  // higher draws on top
  bool raycastTarget = true;  // an interface picture keeps presses from what lies behind it
  // It only moves a little, all the time (an idle character): drawn a few times a second, not every frame.
  bool breathing = false;
};

}  // namespace cavetap
