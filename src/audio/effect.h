// EffectRecipe: how one sound effect is made: layers of notes played on
// voices, an echo, and the loudness it is finished at. RenderEffect makes it.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/clip.h"
#include "audio/voice.h"

namespace cavetap::audio {

// A feedback delay: each repeat `feedback` times the one before, `mix` of it heard.
struct Echo {
  double delay = 0;  // seconds (of an effect) or beats (of a tune); 0: no echo
  double feedback = 0;
  double mix = 0;
};

struct Layer {
  Voice voice;
  double at = 0;                     // seconds into the effect the first note starts
  std::vector<double> notes{440.0};  // Hz, one after another
  double step = 0;                   // seconds between the notes' starts
  std::uint32_t seed = 1;            // of the noise
};

struct EffectRecipe {
  double level = -12;  // dBFS, the average over the effect
  double peak = -3;    // dBFS, the most any sample reaches
  std::vector<Layer> layers;
  Echo echo;
};

Clip RenderEffect(const EffectRecipe& recipe);

}  // namespace cavetap::audio
