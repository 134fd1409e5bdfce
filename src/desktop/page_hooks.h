// PageHooks: what a web page may ask of the running game, for its tests and
// its own buttons: the buttons on screen and the saved values. The desktop's
// window offers nothing (its tests drive the console).
#pragma once

namespace cavetap {

class Engine;
class SceneView;

// The window's game and view, offered while the window is open; nothing once it closes.
void OfferToPage(Engine* engine, SceneView* view);

}  // namespace cavetap
