// Label: a text widget. Its text may carry rich-text markup (<size=23>,
// <color=#FFDC00>, <b>); a renderer draws it inside the label's rectangle,
// wrapped at its width and aligned as the layout says; the game only sets it.
#pragma once

#include <string>

#include "engine/color.h"
#include "engine/component.h"

namespace cavetap {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

class Label : public Component {
 public:
  Label() = default;
  explicit Label(std::string initial) : text(std::move(initial)) {}

  std::string text;
  // While not empty, drawn in place of `text`: the same text on its way to it,
  // such as a counter rolling up to its new value. The text itself stays as set.
  std::string shown;
  // While not empty, drawn in place of `text` when `text` does not fit the
  // label's box even at the smallest size: the same thing said shorter (a
  // price "88T" for "88,000,000,000,000"). The text itself stays as set.
  std::string compact;
  float fontSize = 30;
  Color color{};
  HorizontalAlign horizontal = HorizontalAlign::Center;
  VerticalAlign vertical = VerticalAlign::Middle;
  bool wrap = true;
  // A language code ("ko", "zh-Hant"): the text keeps that language's glyph
  // forms whatever language the game is in. Empty: the game's language.
  std::string language;
};

}  // namespace cavetap
