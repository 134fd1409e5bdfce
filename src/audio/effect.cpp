/*
 * Renders an effect by first sizing one buffer for the latest-ending layer plus the echo's tail.
 * The layers' notes are then rendered into that dry buffer at their own start times. The echo
 * reads the dry sound and writes a wet copy, which MakeClip finishes at the recipe's level and
 * peak.
 */
#include "audio/effect.h"

#include <algorithm>
#include <cmath>

#include "audio/synth_math.h"

namespace cavetap::audio {

namespace {

constexpr double kEchoFloor = 0.001;  // an echo's repeats stop below -60 dB

std::size_t At(double seconds) { return static_cast<std::size_t>(seconds * kSampleRate); }

// Counts repeats until the level falls to the floor: mix 0.5 and feedback 0.5 give 10 repeats, so
// a 0.25 s delay adds 2.5 s. The cap of 64 bounds the tail when the feedback fades slowly or not
// at all.
std::size_t EchoTail(const Echo& echo) {
  if (echo.delay <= 0 || echo.feedback <= 0 || echo.mix <= 0) return 0;
  std::size_t repeats = 1;
  for (double level = echo.mix; level > kEchoFloor && repeats < 64; level *= echo.feedback) ++repeats;
  return At(echo.delay) * repeats;
}

}  // namespace

Clip RenderEffect(const EffectRecipe& recipe) {
  std::size_t length = 0;
  for (const Layer& layer : recipe.layers) {
    const double lastStart = layer.at + layer.step * static_cast<double>(layer.notes.size() - 1);
    length = std::max(length, At(lastStart) + NoteSamples(layer.voice, -1));
  }
  length += EchoTail(recipe.echo);
  std::vector<double> dry(length, 0.0);
  for (const Layer& layer : recipe.layers) {
    for (std::size_t n = 0; n < layer.notes.size(); ++n) {
      const auto seed = static_cast<std::uint32_t>(layer.seed + 7 * n);
      RenderNote(layer.voice, layer.notes[n], -1, seed, dry, At(layer.at + layer.step * static_cast<double>(n)), false);
    }
  }
  std::vector<double> wet = dry;
  if (const std::size_t delay = At(recipe.echo.delay); EchoTail(recipe.echo) > 0 && delay > 0) {
    std::vector<double> line(length, 0.0);
    for (std::size_t i = 0; i < length; ++i) {
      const double repeated = i >= delay ? line[i - delay] : 0.0;
      line[i] = dry[i] + recipe.echo.feedback * repeated;
      wet[i] = dry[i] + recipe.echo.mix * repeated;
    }
  }
  return MakeClip(std::move(wet), recipe.level, recipe.peak, false);
}

}  // namespace cavetap::audio
