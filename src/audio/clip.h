// Clip: a finished sound, as the game plays it and writes it out: 16-bit
// samples, one channel, at the synthesiser's rate. MakeClip turns raw samples
// into one at its loudness; MeasureClip says how loud a clip is.
#pragma once

#include <cstdint>
#include <vector>

namespace cavetap::audio {

struct Clip {
  std::vector<std::int16_t> samples;
  bool loops = false;  // music: its end runs on into its start
};

// Scales `samples` so that their average (RMS) level is `levelDb`, unless that
// would put the peak above `peakDb`, when the peak sits at `peakDb`. The
// average of a loop is over all of it; of an effect, over its loudest tenth of
// a second, which is how loud it sounds. An effect loses any offset from
// silence and ends in a short fade, so it never stops on a step.
Clip MakeClip(std::vector<double> samples, double levelDb, double peakDb, bool loops);

struct ClipLevels {
  double peakDb = 0;    // the largest sample, in decibels of full scale
  double rmsDb = 0;     // the average level over the clip
  double loudestDb = 0; // the average level over its loudest tenth of a second: how loud it sounds
  double dc = 0;        // the mean, as a fraction of full scale
  double seamJump = 0;  // of a loop: the step from its last sample to its first, as a fraction of full scale
  double largestJump = 0;  // the largest step between neighbouring samples inside the clip, likewise
};
ClipLevels MeasureClip(const Clip& clip);

}  // namespace cavetap::audio
