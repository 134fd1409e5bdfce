/*
 * Drives the audio output through an engine whose playback is swapped for one that logs each
 * request as a line of text, then compares that log with the expected lines. The fixture installs
 * this playback before launching, so the log opens with the launch's own gains and commit. Reading
 * the log empties it, so a test takes or drops what came earlier before it compares what follows.
 * The last tests use a mixer or an AudioOut on its own, without an engine.
 */
#include "engine/audio_out.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio_mixer.h"
#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "test_support.h"

namespace cavetap {
namespace {

// A playback that writes down what it is asked, a line per call.
class ListeningPlayback : public AudioPlayback {
 public:
  explicit ListeningPlayback(std::vector<std::string>& calls) : calls_(calls) {}
  Voice Play(const std::string& clip, Bus bus, bool loop) override {
    // The number is written before it is raised below, so the logged line carries the same voice
    // that the caller gets back.
    calls_.push_back("play " + clip + (bus == Bus::Music ? " music" : " effects") + (loop ? " loop" : "") + " #" +
                     std::to_string(next_));
    return next_++;
  }
  void Stop(Voice voice) override { calls_.push_back("stop #" + std::to_string(voice)); }
  void StopAll() override { calls_.push_back("stop all"); }
  void SetGains(double music, double effects) override {
    char text[64];
    // Three decimals hide float rounding, so the gains can be compared as exact text.
    std::snprintf(text, sizeof text, "gains %.3f %.3f", music, effects);
    calls_.push_back(text);
  }
  void Commit() override { calls_.push_back("commit"); }

 private:
  std::vector<std::string>& calls_;
  // Counts from 1 because 0 is the voice AudioOut::Start gives when there is no playback.
  Voice next_ = 1;
};

struct Sources {
  AudioSource* tap = nullptr;
  AudioSource* music = nullptr;
};

class AudioOutTest : public ::testing::Test {
 protected:
  AudioOutTest() {
    // The builder runs again when the scene is reloaded, so sources then points at the new scene's
    // components.
    engine = testing::MakeEngine([this](Scene& scene) {
      GameObject& root = scene.CreateObject("Sounds");
      sources.tap = &root.AddChild("Tap").Add<AudioSource>("chain");
      sources.music = &root.AddChild("Track1").Add<AudioSource>("bgm1");
      sources.music->loop = true;
      sources.music->bus = AudioPlayback::Bus::Music;
    });
    engine->audio().SetPlayback(std::make_unique<ListeningPlayback>(calls));
    engine->Launch();
  }
  std::vector<std::string> Calls() { return std::exchange(calls, {}); }

  // Declared before the engine and so destroyed after it: the playback inside the engine keeps a
  // reference to this vector.
  std::vector<std::string> calls;
  std::unique_ptr<Engine> engine;
  Sources sources;
};

TEST_F(AudioOutTest, AFramesSoundsStartTogetherAtItsEndAfterTheGains) {
  EXPECT_EQ(Calls(), (std::vector<std::string>{"gains 1.000 1.000", "commit"}));
  sources.tap->Play();
  sources.music->Play();
  engine->mixer().SetFloat("musicvolume", -6);
  engine->audio().SetVolume(0.5f);
  // Plays reach the playback at once, but the mixer and volume changes send nothing until the
  // frame ends.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"play chain effects #1", "play bgm1 music loop #2"}));
  engine->RunFrame();
  // Music is -6 dB, or 10^(-6/20) = 0.501, times the volume 0.5, giving 0.251; effects have no
  // mixer value and stay at 1.0 x 0.5.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"gains 0.251 0.500", "commit"}));
  EXPECT_EQ(engine->audio().TakePlays(), (std::vector<std::string>{"Tap", "Track1"}));
}

TEST_F(AudioOutTest, ALoopStopsWhenStoppedReplayedOrGone) {
  sources.music->Play();
  sources.music->Play();  // starts over: the first voice goes
  sources.music->Stop();
  sources.music->Stop();  // nothing left to stop
  sources.music->Play();
  // Drops three plays of the loop, voices #1 to #3, of which only #3 still sounds.
  Calls();
  sources.tap->Play();
  engine->LoadScene(0);  // the old scene's loop ends with it; the one-shot plays out
  engine->RunFrame();
  const auto calls = Calls();
  EXPECT_EQ(calls.front(), "play chain effects #4");
  // The stop comes from the reload during the frame, so only its presence is checked, not its
  // place among the frame's other calls.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "stop #3"), calls.end());
  engine->Quit();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"stop all", "gains 1.000 1.000", "commit"}));
}

TEST_F(AudioOutTest, ReplayingALoopStopsTheVoiceBeforeIt) {
  Calls();
  sources.music->Play();
  sources.music->Play();
  sources.music->Stop();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"play bgm1 music loop #1", "stop #1", "play bgm1 music loop #2", "stop #2"}));
  EXPECT_FALSE(sources.music->isPlaying());
}

TEST(AudioMixer, VolumesInDecibelsAreAmplitudes) {
  // Amplitude is 10^(dB/20), so -20 gives 0.1. From -80 down it is cut to exactly zero, above 0 dB
  // it is held at 1, and NaN counts as silence.
  const std::pair<float, double> cases[] = {{0, 1.0},        {-6, 0.501187}, {-20, 0.1},  {-40, 0.01}, {-79.9f, 0.000101},
                                            {-80, 0.0},      {-200, 0.0},    {12, 1.0},   {NAN, 0.0}};
  for (const auto& [decibels, amplitude] : cases) {
    EXPECT_NEAR(AudioMixer::Amplitude(decibels), amplitude, 1e-6) << decibels;
  }
  AudioMixer mixer;
  EXPECT_EQ(mixer.Gain("fxvolume"), 1.0);  // never set: full
  mixer.SetFloat("fxvolume", -80);
  EXPECT_EQ(mixer.Gain("fxvolume"), 0.0);
}

TEST(AudioOut, KeepsOnlyTheNewestPlaysUntilReadAndNoneWhenNobodyReads) {
  AudioOut out;
  // Five names too many are recorded, so tap0 to tap4 fall out and tap5 is the oldest left.
  for (std::size_t i = 0; i < AudioOut::kKeptPlays + 5; ++i) out.Record("tap" + std::to_string(i));
  const auto plays = out.TakePlays();
  ASSERT_EQ(plays.size(), AudioOut::kKeptPlays);
  EXPECT_EQ(plays.front(), "tap5");
  EXPECT_EQ(plays.back(), "tap" + std::to_string(AudioOut::kKeptPlays + 4));
  EXPECT_TRUE(out.TakePlays().empty());
  out.KeepPlays(false);
  // Recorded while keeping is off, so it is dropped at once and does not turn up after keeping is
  // switched on again.
  out.Record("tap");
  EXPECT_TRUE(out.TakePlays().empty());
  out.KeepPlays(true);
  out.Record("tap");
  EXPECT_EQ(out.TakePlays(), std::vector<std::string>{"tap"});
}

TEST(AudioOut, WithoutAPlaybackEverySoundIsSilentAndStillRecorded) {
  AudioOut out;
  // Voice 0 stands for no sound, and stopping it below must be harmless.
  EXPECT_EQ(out.Start("chain", AudioPlayback::Bus::Effects, false), 0u);
  out.Stop(0);
  out.StopAll();
  out.Commit(AudioMixer());
  out.Record("Tap");
  EXPECT_EQ(out.TakePlays(), std::vector<std::string>{"Tap"});
}

}  // namespace
}  // namespace cavetap
