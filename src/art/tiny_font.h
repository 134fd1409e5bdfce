// A small font of our own (5x7 cells, capitals, digits and a few signs), drawn
// as rounded dots so the art sheet's captions are the same on every machine.
#pragma once

#include <string_view>

#include "art/painter.h"

namespace cavetap::art {

// Draws `text` with its top-left corner at `at`, each cell `cell` units high.
void DrawText(Canvas& canvas, std::string_view text, Vec2 at, float cell, Rgb colour);
float TextWidth(std::string_view text, float cell);

}  // namespace cavetap::art
