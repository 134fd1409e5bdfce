// Label: a text widget. Its text may carry rich-text markup (<size=23>,
// <color=#FFDC00>, <b>); a renderer draws it, the game only sets it.
#pragma once

#include <string>

#include "engine/color.h"
#include "engine/component.h"

namespace cavetap {

class Label : public Component {
 public:
  Label() = default;
  explicit Label(std::string initial) : text(std::move(initial)) {}

  std::string text;
  float fontSize = 30;
  Color color{};
};

}  // namespace cavetap
