// The interface's pictures: buttons, tabs, panels, sliders and frames (nine-slice
// where they stretch), icons and the small effects of the field.
#pragma once

#include <string>
#include <vector>

#include "art/painter.h"
#include "art/recipe.h"

namespace cavetap::art {

const std::vector<std::string>& IconNames();
const std::vector<std::string>& PanelStyles();
const std::vector<std::string>& EffectNames();
void DrawIcon(const Recipe& recipe, Canvas& canvas);
void DrawButton(const Recipe& recipe, Canvas& canvas);
void DrawPanel(const Recipe& recipe, Canvas& canvas);
void DrawEffect(const Recipe& recipe, Canvas& canvas);
// One icon centred at `at`, `size` units across, on any canvas (the buttons use it).
void PaintIcon(Canvas& canvas, const Palette& palette, const std::string& icon, Vec2 at, float size);

}  // namespace cavetap::art
