// SdlAudio: the desktop's sound device, over SDL2_mixer. It makes every clip
// of the game's sound recipes once (the effects at once, the longer music once
// MakeTunes says so, one tune after the other (TuneMaking), each starting when ready), plays voices on mixer channels with
// the gain of their bus applied to each sample: a ramp across one buffer when
// it changes, so a slider never crackles, and likewise a tune fades in over
// its first buffer and every stopped voice fades out over one, so nothing
// starts or stops with a click. It keeps bursts in hand: an effect
// starts at most once in kMinGapSeconds of sound (more often it would only
// sound louder, and a frame that asks twice gets one), and at most
// kVoicesPerClip voices of one clip sound together (the oldest fades out).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/sound_library.h"
#include "desktop/tune_making.h"
#include "engine/audio_playback.h"
#include "engine/log.h"

struct Mix_Chunk;

namespace cavetap {

class SdlAudio final : public AudioPlayback {
 public:
  static constexpr int kMixChannels = 16;    // voices at once, the first two for music
  static constexpr int kMusicChannels = 2;   // one tune, and the one it crosses to
  static constexpr int kVoicesPerClip = 2;
  static constexpr double kMinGapSeconds = 0.05;
  static constexpr int kStopMs = 60;  // a stopped voice ends this long after (silent after one buffer)
  static constexpr int kBufferFrames = 1024;

  // Opens the sound device (SDL's choice, or $SDL_AUDIODRIVER) for the clips
  // of `soundFolder`. Nothing, with one warning in `log`, when there is no
  // device or the sounds cannot be made: the game then goes on silent.
  static std::unique_ptr<SdlAudio> Open(const std::filesystem::path& soundFolder, Log& log);
  ~SdlAudio() override;

  Voice Play(const std::string& clip, Bus bus, bool loop) override;
  void Stop(Voice voice) override;
  void StopAll() override;
  void SetGains(double music, double effects) override;
  void Commit() override;

  // Sample frames the device has played since it opened (one channel, kSampleRate a second).
  std::uint64_t framesPlayed() const { return framesPlayed_.load(); }
  // Starts making the tunes (the window calls it once its first picture is
  // up, so that the launch does not wait for them); later calls do nothing.
  void MakeTunes();
  // Waits until every clip is made (starting the tunes first if need be), then starts whatever was waiting for one.
  void WaitUntilReady();

 private:
  struct Sound {
    std::vector<std::int16_t> samples;  // the chunk plays from these
    Mix_Chunk* chunk = nullptr;
  };
  struct Request {
    Voice voice = 0;
    std::string clip;
    Bus bus = Bus::Effects;
    bool loop = false;
    bool stop = false;
  };
  // What one mixer channel plays, and the gain the audio thread applies to it.
  struct Channel {
    Voice voice = 0;
    std::string clip;
    std::uint64_t started = 0;  // the order voices started in
    std::atomic<float>* target = nullptr;
    float current = 0;
    std::atomic<bool> stopping{false};  // its gain goes to silence
  };

  SdlAudio(Log& log, audio::SoundRecipes recipes);
  void AddSounds(audio::SoundLibrary library);
  void CollectTunes(bool wait);
  void Start(const Request& request);
  void StopVoice(Voice voice);
  void FadeOut(int channel);
  int FreeChannel(Bus bus);
  static void ApplyGain(int channel, void* stream, int length, void* channelState);
  static void CountFrames(void* self, std::uint8_t* stream, int length);

  Log& log_;
  std::map<std::string, Sound, std::less<>> sounds_;
  std::map<std::string, audio::Song> songs_;              // the tunes' recipes, until MakeTunes
  std::unique_ptr<TuneMaking> music_;                     // the tunes, while they are being made
  std::set<std::string, std::less<>> comingTunes_;      // and their names
  std::vector<Request> requests_;           // asked for since the last commit
  std::vector<Request> waiting_;            // plays of tunes not yet made
  std::set<std::string, std::less<>> unknown_;  // clips already warned about
  std::map<std::string, std::uint64_t, std::less<>> lastStarts_;  // of each effect, in frames played
  std::array<Channel, kMixChannels> channels_{};
  std::atomic<float> musicGain_{1}, effectsGain_{1};
  std::atomic<std::uint64_t> framesPlayed_{0};
  Voice nextVoice_ = 1;
  std::uint64_t starts_ = 0;
};

// The sound device for the game, its clips made from `dataFolder`/sound: what
// the window passes as its engine's audio service. Nothing (silence, one
// warning in the log) when there is no device.
std::unique_ptr<AudioPlayback> OpenDesktopAudio(const std::filesystem::path& dataFolder, Log& log);

}  // namespace cavetap
