// AudioPlayback: what makes the engine's sounds heard, such as the desktop's
// sound device. During a frame the engine asks it to start and stop voices;
// at the frame's end it sets the gains and commits, so that everything a frame
// asked for starts together, at the gains of that moment. Without one the
// game is silent, as in the console and the tests.
#pragma once

#include <cstdint>
#include <string>

namespace cavetap {

class AudioPlayback {
 public:
  enum class Bus { Music, Effects };
  using Voice = std::uint64_t;  // 0: no voice

  virtual ~AudioPlayback() = default;

  // A new voice playing `clip` (once, or over and over) on `bus`, from the next commit.
  virtual Voice Play(const std::string& clip, Bus bus, bool loop) = 0;
  // Stops a voice at the next commit (with a fade short enough not to notice, long enough not to click).
  virtual void Stop(Voice voice) = 0;
  virtual void StopAll() = 0;
  // The amplitude of each bus, 0 silent to 1 full, from the next commit.
  virtual void SetGains(double music, double effects) = 0;
  virtual void Commit() = 0;
};

}  // namespace cavetap
