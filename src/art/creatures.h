// Creatures: the game's characters and event characters, each drawn from a
// body plan (critter, bird, snail, fish, golem, ...) dressed with the kit's parts.
#pragma once

#include <string>
#include <vector>

#include "art/painter.h"
#include "art/recipe.h"

namespace cavetap::art {

const std::vector<std::string>& CreaturePlans();
void DrawCreature(const Recipe& recipe, Canvas& canvas);

}  // namespace cavetap::art
