/*
 * Accepts the offer and keeps neither pointer, null or not.
 */
#include "desktop/page_hooks.h"

namespace cavetap {

void OfferToPage(Engine*, SceneView*) {}

}  // namespace cavetap
