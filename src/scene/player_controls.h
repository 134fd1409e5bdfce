// The controls a player presses that no component keeps a field for: the gear,
// the stage arrows, the menu's daily button, the hide-all switch, the panels'
// close buttons, the language buttons, the found gem, the unlock buttons, the
// skill covers' buy and upgrade buttons, the event characters' unlocks and the
// shop's exchanges. Each is a button with its picture; the layout binds it.
#pragma once

namespace cavetap {

class LocalManage;
class Scene;

// Adds them to the assembled canvas; the hide-all switch goes on the overlay,
// a second canvas that the hide-all switch does not fade.
void AddPlayerControls(Scene& scene, LocalManage& texts);

}  // namespace cavetap
