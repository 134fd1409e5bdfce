// StretchLinear: a part of a picture stretched (or shrunk) into a part of
// another with bilinear filtering, the same bytes SDL_SoftStretchLinear gives,
// but a large one is spread over the cores in bands of rows (each row depends
// on its own position alone, so the bands never change the result).
#pragma once

#include <SDL.h>

namespace cavetap {

// Both pictures hold 32-bit pixels of four 8-bit channels (each channel is
// filtered on its own); `from` must lie inside `source` and `to` inside
// `target`. False, and nothing drawn, when they do not.
bool StretchLinear(const SDL_Surface& source, const SDL_Rect& from, SDL_Surface& target, const SDL_Rect& to);

}  // namespace cavetap
