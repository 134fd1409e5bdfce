// The game's own icon: a character at the mouth of a cave beside a heap of
// gold, on a rounded tile, drawn at any size from 16 pixels up.
#pragma once

#include "art/painter.h"
#include "art/recipe.h"

namespace cavetap::art {

// The recipe carries a creature's knobs (its character) and the tile's colour.
void DrawEmblem(const Recipe& recipe, Canvas& canvas);

}  // namespace cavetap::art
