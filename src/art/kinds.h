// The kinds of picture the generator makes: for each, the knobs its recipes may
// set (with their types and choices), its default size and its drawing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "art/painter.h"
#include "art/recipe.h"

namespace cavetap::art {

// The generator's name in the cache keys; a hash of its code is added to it
// (generated/art_version.h), so any change of the drawing makes the pictures again.
inline constexpr std::string_view kGeneratorVersion = "cavetap-art-1";

struct Knob {
  enum class Type { Number, Colour, Flag, Choice, Choices, Text };
  std::string key;
  Type type;
  std::vector<std::string> choices;  // for Choice and Choices
  float min = 0, max = 0;            // for Number
};

using Drawing = void (*)(const Recipe&, Canvas&);

struct Kind {
  std::string name;
  int width, height;  // the default largest drawn size
  std::vector<Knob> knobs;
  Drawing draw;
};

const std::vector<Kind>& Kinds();
const Kind* FindKind(std::string_view name);

// Draws a checked recipe at its size.
Picture Generate(const Recipe& recipe);
// Draws it at another size (the art sheet's thumbnails); nine-slice borders scale with it.
Picture Generate(const Recipe& recipe, int width, int height);

}  // namespace cavetap::art
