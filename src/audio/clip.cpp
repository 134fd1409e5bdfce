/*
 * Turns raw samples into a 16-bit clip at a set loudness, and measures finished clips. MakeClip
 * treats the offset and the ending of an effect before it measures anything, so that its single
 * scale factor fits the samples it writes. LoudestRms serves both directions, so an effect is set
 * and measured by the same yardstick.
 */
#include "audio/clip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/synth_math.h"

namespace cavetap::audio {

namespace {

constexpr double kFadeSeconds = 0.004;
constexpr double kFullScale = 32767.0;

constexpr double kLevelWindowSeconds = 0.1;
constexpr double kOffsetPole = 0.9985;  // the offset remover lets through what is above about 10 Hz

// The average level of the loudest `window` samples (all of them when there are fewer).
double LoudestRms(const std::vector<double>& samples, std::size_t window) {
  if (samples.empty()) return 0.0;
  window = std::min(window, samples.size());
  double sum = 0;
  for (std::size_t i = 0; i < window; ++i) sum += samples[i] * samples[i];
  double loudest = sum;
  for (std::size_t i = window; i < samples.size(); ++i) {
    // Slides the window on by one sample without summing it afresh: 0, 3, 4 with a window of 2
    // gives 9, then 25.
    sum += samples[i] * samples[i] - samples[i - window] * samples[i - window];
    loudest = std::max(loudest, sum);
  }
  return std::sqrt(std::max(0.0, loudest) / static_cast<double>(window));
}

// Takes out any offset from silence, which a speaker would only hear as a thump.
void RemoveOffset(std::vector<double>& samples) {
  double previousIn = 0, previousOut = 0;
  for (double& sample : samples) {
    // A steady input of 1 comes out as 1, 0.9985, 0.997 and so on toward 0.
    const double out = sample - previousIn + kOffsetPole * previousOut;
    previousIn = sample;
    previousOut = out;
    sample = out;
  }
}

}  // namespace

Clip MakeClip(std::vector<double> samples, double levelDb, double peakDb, bool loops) {
  Clip clip;
  clip.loops = loops;
  // A loop skips both steps, since a fade at its end would be heard as a dip at the join.
  if (!loops) {
    RemoveOffset(samples);
    const std::size_t fade = std::min(samples.size(), static_cast<std::size_t>(kFadeSeconds * kSampleRate));
    for (std::size_t i = 0; i < fade; ++i) {
      // Counts back from the last sample, which becomes exactly 0.
      samples[samples.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    }
  }
  double peak = 0;
  for (const double sample : samples) peak = std::max(peak, std::fabs(sample));
  const double rms = LoudestRms(samples, loops ? samples.size() : static_cast<std::size_t>(kLevelWindowSeconds * kSampleRate));
  double scale = rms > 0 ? DecibelsToAmplitude(levelDb) / rms : 0.0;
  // With a target level of 0.1 and an average of 0.02 the scale is 5; a peak of 0.3 would reach
  // 1.5, so a limit of 0.5 lowers the scale to about 1.67.
  if (peak * scale > DecibelsToAmplitude(peakDb)) scale = DecibelsToAmplitude(peakDb) / peak;
  clip.samples.reserve(samples.size());
  for (const double sample : samples) {
    // The clamp keeps the value within 16 bits even if peakDb lies above full scale.
    clip.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(sample * scale, -1.0, 1.0) * kFullScale)));
  }
  return clip;
}

ClipLevels MeasureClip(const Clip& clip) {
  ClipLevels levels;
  const auto& s = clip.samples;
  if (s.empty()) return levels;
  int peak = 0, jump = 0;
  double sum = 0, squares = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    sum += s[i];
    squares += static_cast<double>(s[i]) * s[i];
    if (i > 0) jump = std::max(jump, std::abs(s[i] - s[i - 1]));
  }
  const double count = static_cast<double>(s.size());
  levels.peakDb = AmplitudeToDecibels(peak / kFullScale);
  levels.rmsDb = AmplitudeToDecibels(std::sqrt(squares / count) / kFullScale);
  levels.dc = sum / count / kFullScale;
  // These stay in 16-bit units, hence the division by kFullScale below.
  std::vector<double> scaled(s.begin(), s.end());
  levels.loudestDb = AmplitudeToDecibels(
      LoudestRms(scaled, static_cast<std::size_t>(kLevelWindowSeconds * kSampleRate)) / kFullScale);
  levels.seamJump = std::abs(s.back() - s.front()) / kFullScale;
  levels.largestJump = jump / kFullScale;
  return levels;
}

}  // namespace cavetap::audio
