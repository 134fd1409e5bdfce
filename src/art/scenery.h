// Scenery: the nine caves' backdrops (far wall, middle props, light toward the
// centre), their floors, the stage maps of the unlock celebration, and the buildings.
#pragma once

#include <string>
#include <vector>

#include "art/painter.h"
#include "art/recipe.h"

namespace cavetap::art {

const std::vector<std::string>& Themes();
const std::vector<std::string>& BuildingPlans();
void DrawBackdrop(const Recipe& recipe, Canvas& canvas);
void DrawFloor(const Recipe& recipe, Canvas& canvas);
void DrawMap(const Recipe& recipe, Canvas& canvas);
void DrawBuilding(const Recipe& recipe, Canvas& canvas);

}  // namespace cavetap::art
