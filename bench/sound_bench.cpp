// Synthesising the game's sounds: every clip, each tune and the effects
// alone, and what opening the sound device costs a launch. The peer is copying the same number of
// samples, the least any way of making them could cost.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "audio/sound_library.h"
#include "audio/synth_math.h"
#include "desktop/sdl_audio.h"
#include "engine/log.h"
#include "scene/game_data.h"

namespace {

const cavetap::audio::SoundRecipes& Recipes() {
  static const auto recipes = [] {
    std::string error;
    auto loaded = cavetap::audio::LoadSoundRecipes((cavetap::GameData::DefaultFolder() / "sound").string(), error);
    if (!loaded) std::abort();
    return *loaded;
  }();
  return recipes;
}

void BM_SynthesiseEverySound(benchmark::State& state) {
  std::size_t samples = 0;
  for (auto _ : state) {
    const auto library = cavetap::audio::Synthesise(Recipes());
    samples = 0;
    for (const auto& [name, clip] : library) samples += clip.samples.size();
    benchmark::DoNotOptimize(samples);
  }
  state.counters["seconds_of_sound"] = static_cast<double>(samples) / cavetap::audio::kSampleRate;
}
BENCHMARK(BM_SynthesiseEverySound)->Unit(benchmark::kMillisecond);

void BM_SynthesiseSong(benchmark::State& state, const char* name) {
  const auto& song = Recipes().songs.at(name);
  for (auto _ : state) benchmark::DoNotOptimize(cavetap::audio::RenderSong(song));
}
BENCHMARK_CAPTURE(BM_SynthesiseSong, bgm1, "bgm1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseSong, bgm2, "bgm2")->Unit(benchmark::kMillisecond);

void BM_SynthesiseEffects(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& [name, recipe] : Recipes().effects) benchmark::DoNotOptimize(cavetap::audio::RenderEffect(recipe));
  }
}
BENCHMARK(BM_SynthesiseEffects)->Unit(benchmark::kMillisecond);

// What a launch pays for its sound: the device opened (SDL's dummy driver
// here) and the effects made; then until the tunes are ready as well.
void BM_OpenSoundDevice(benchmark::State& state) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  cavetap::Log log;
  const bool untilTunes = state.range(0) != 0;
  for (auto _ : state) {
    auto audio = cavetap::SdlAudio::Open(cavetap::GameData::DefaultFolder() / "sound", log);
    if (!audio) {
      state.SkipWithError("no sound device");
      break;
    }
    if (untilTunes) audio->WaitUntilReady();
    state.PauseTiming();
    audio.reset();
    state.ResumeTiming();
  }
  ::unsetenv("SDL_AUDIODRIVER");
}
BENCHMARK(BM_OpenSoundDevice)->ArgName("with_tunes")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The peer: copying every sample of every clip once.
void BM_CopyEverySample(benchmark::State& state) {
  const auto library = cavetap::audio::Synthesise(Recipes());
  for (auto _ : state) {
    for (const auto& [name, clip] : library) {
      auto copy = clip.samples;
      benchmark::DoNotOptimize(copy.data());
    }
  }
}
BENCHMARK(BM_CopyEverySample)->Unit(benchmark::kMillisecond);

}  // namespace
