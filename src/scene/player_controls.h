// The controls a player presses that no component keeps a field for: the gear,
// the stage arrows, the menu's daily button, the hide-all switch, the panels'
// close buttons, the language buttons, the found gem, the unlock buttons, the
// skill covers' buy and upgrade buttons, the event characters' unlocks and the
// shop's exchanges. Each is a button with its picture; the layout binds it.
#pragma once

namespace cavetap {

class SettingsPanel;
class GameTexts;
class Scene;

// Adds them to the assembled canvas; the hide-all switch goes on the overlay,
// a second canvas that the hide-all switch does not fade. The settings'
// language and tune buttons get the marks the shell shows on the ones in force.
void AddPlayerControls(Scene& scene, GameTexts& texts, SettingsPanel& settings);

}  // namespace cavetap
