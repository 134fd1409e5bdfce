// The game's sound as the device gets it: SDL's disk driver writes every
// sample it is given to a file, one channel of 16-bit samples, and the console
// waits for a known number of them (`listen`), so nothing here depends on how
// fast anything ran.
#include "desktop/sdl_audio.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "audio/sound_library.h"
#include "audio/synth_math.h"
#include "test_support.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

constexpr int kBelowCeiling = 29204;  // -1 dBFS of a 16-bit sample

struct Heard {
  std::vector<std::int16_t> samples;
  int Peak(std::size_t from = 0, std::size_t to = SIZE_MAX) const {
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::abs(int{samples[i]}));
    return peak;
  }
  std::size_t FirstSound() const {
    for (std::size_t i = 0; i < samples.size(); ++i) {
      if (samples[i] != 0) return i;
    }
    return samples.size();
  }
};

class DiskAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    file_ = std::filesystem::temp_directory_path() /
            ("cavetap-sound-" + std::to_string(::getpid()) + "-" + test->name() + ".raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "4", 1);  // milliseconds a buffer: faster than real time
  }
  void TearDown() override {
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    ::unsetenv("SDL_DISKAUDIODELAY");
    std::filesystem::remove(file_);
  }

  static std::unique_ptr<ConsoleDriver> Game() {
    ConsoleOptions options = testing::GameAt("2026-12-22T18:00:00");
    options.audio = true;
    return std::make_unique<ConsoleDriver>(options, testing::Data());
  }
  // A game past its first start, on the first cave, at these volumes (decibels).
  static std::unique_ptr<ConsoleDriver> GameAtVolumes(int music, int effects) {
    auto game = Game();
    Script(*game, "set FirstlangsChecks 2\nset GroundLevel 1\ncall Interface.SetBGMvolume " + std::to_string(music) +
                      "\ncall Interface.SetFXvolume " + std::to_string(effects) + "\nrestart 0\nsounds\nlog");
    return game;
  }
  // Closes the device (the driver writes out the last buffer) and reads what it got.
  Heard Close(std::unique_ptr<ConsoleDriver>& game) {
    game.reset();
    std::ifstream in(file_, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string raw = bytes.str();
    Heard heard;
    heard.samples.resize(raw.size() / 2);
    std::memcpy(heard.samples.data(), raw.data(), heard.samples.size() * 2);
    return heard;
  }

  std::filesystem::path file_;
};

TEST_F(DiskAudioTest, ATapIsHeardBelowTheCeiling) {
  auto game = GameAtVolumes(-80, 0);
  Script(*game, "listen 0.1\ntap 540 960\nlisten 0.3");
  const Heard heard = Close(game);
  EXPECT_GT(heard.Peak(), 3000) << "the tap was not heard";
  EXPECT_LT(heard.Peak(), kBelowCeiling);
}

TEST_F(DiskAudioTest, WithTheEffectsAtMinus80ATapIsSilence) {
  auto game = GameAtVolumes(-80, -80);
  const std::string out = Script(*game, "listen 0.1\ntap 540 960\nsounds\nlisten 0.3");
  EXPECT_NE(out.find("InstateManager.chainsd"), std::string::npos) << out;  // played, and not heard
  const Heard heard = Close(game);
  EXPECT_GT(heard.samples.size(), 0.4 * audio::kSampleRate);
  EXPECT_EQ(heard.Peak(), 0);
}

// The tune starts from its beginning at each launch, so two runs that differ
// only in the music's volume hear the same samples, one set scaled.
TEST_F(DiskAudioTest, MusicAtMinus6DecibelsHasHalfTheAmplitude) {
  std::vector<std::int16_t> loud, soft;
  for (const int volume : {0, -6}) {
    auto game = GameAtVolumes(volume, -80);
    Script(*game, "listen 1.2");
    const Heard heard = Close(game);
    // The tune begins at the start of a device buffer.
    const std::size_t start = heard.FirstSound() / SdlAudio::kBufferFrames * SdlAudio::kBufferFrames;
    ASSERT_GE(heard.samples.size(), start + audio::kSampleRate) << "a second of music was not written";
    (volume == 0 ? loud : soft).assign(heard.samples.begin() + start, heard.samples.begin() + start + audio::kSampleRate);
  }
  double loudSquares = 0, softSquares = 0;
  int largestError = 0;
  for (std::size_t i = 0; i < loud.size(); ++i) {
    loudSquares += static_cast<double>(loud[i]) * loud[i];
    softSquares += static_cast<double>(soft[i]) * soft[i];
    largestError = std::max(largestError, std::abs(soft[i] - static_cast<int>(std::lround(loud[i] * 0.501187))));
  }
  EXPECT_GT(loudSquares, 0);
  EXPECT_NEAR(std::sqrt(softSquares / loudSquares), 0.501, 0.005);
  EXPECT_LE(largestError, 1);
}

// Each buffer moves from the old gain to the new one sample by sample, a tune
// fades in over its first buffer and a stopped one out over one, so neither a
// volume turned mid-tune nor a tune that starts, stops or gives way to the
// other steps more than the tunes themselves do (a cut would step by the whole
// height of the wave).
TEST_F(DiskAudioTest, TurningTheMusicAndChangingTunesMakeNoClick) {
  auto game = GameAtVolumes(0, -80);
  ASSERT_EQ(Ask(*game, "playing Interface.loopbgm1"), "true");
  std::string turns = "listen 2";
  for (int i = 0; i < 6; ++i) {
    turns += "\ncall Interface.SetBGMvolume -80\nframes 1\nlisten 0.1\ncall Interface.SetBGMvolume 0\nframes 1\nlisten 0.1";
  }
  const std::string heardBeforeTheChange = Script(*game, turns);
  const std::size_t change = std::stoul(heardBeforeTheChange.substr(heardBeforeTheChange.rfind('\n', heardBeforeTheChange.size() - 2) + 1));
  Script(*game, "call Interface.Bgmkind2\nframes 1\nlisten 0.5\ncall Interface.Bgmkind1\nframes 1\nlisten 0.5");
  ASSERT_EQ(Ask(*game, "playing Interface.loopbgm1"), "true");
  const Heard heard = Close(game);
  ASSERT_LT(heard.FirstSound(), heard.samples.size());
  std::string error;
  const auto library = audio::SynthesiseSounds(GameData::DefaultFolder() / "sound", error);
  ASSERT_TRUE(library) << error;
  const double tuneStep = 32767 * std::max(audio::MeasureClip(library->at("bgm1")).largestJump,
                                           audio::MeasureClip(library->at("bgm2")).largestJump);
  // The tune's first sample is a tiny part of its wave.
  EXPECT_LE(std::abs(heard.samples[heard.FirstSound()]), 64);
  int step = 0, stepInChange = 0;
  std::size_t silences = 0;
  for (std::size_t i = 1; i < heard.samples.size(); ++i) {
    int& largest = i < change ? step : stepInChange;
    largest = std::max(largest, std::abs(heard.samples[i] - heard.samples[i - 1]));
    silences += i < change && heard.samples[i] == 0 && heard.samples[i - 1] != 0;
  }
  EXPECT_GE(silences, 6u) << "the music was not turned down";
  // A ramp from silence to full adds at most 1/1024th of a sample to a step;
  // while one tune gives way to the other, both steps add.
  EXPECT_LE(step, tuneStep + 40);
  EXPECT_LE(stepInChange, 2 * tuneStep + 64);
}

TEST_F(DiskAudioTest, AFirstStartIsSilentUntilTheSoundIsTurnedOn) {
  auto game = Game();
  const std::string before = Ask(*game, "listen 0.5");
  EXPECT_EQ(Script(*game, "call LocalManage.LanguageEn\nwait 3\nvolume"), "1\n");
  Script(*game, "listen 0.5");
  const Heard heard = Close(game);
  const std::size_t silentUntil = std::stoul(before);
  ASSERT_GT(silentUntil, 0.4 * audio::kSampleRate);
  EXPECT_EQ(heard.Peak(0, silentUntil), 0) << "heard before the intro began";
  EXPECT_GT(heard.Peak(silentUntil), 1000) << "the music did not begin with the intro";
  EXPECT_LT(heard.Peak(silentUntil), kBelowCeiling);
}

// Forty taps in forty frames come faster than any player's (the console's
// frames take no time): they do not pile up into a roar.
TEST_F(DiskAudioTest, ABurstOfTapsNeitherClipsNorStacks) {
  auto game = GameAtVolumes(-80, 0);
  Script(*game, "listen 0.1");
  for (int i = 0; i < 40; ++i) Script(*game, "tap 540 960");
  Script(*game, "listen 0.3");
  const Heard heard = Close(game);
  EXPECT_GT(heard.Peak(), 3000);
  EXPECT_LT(heard.Peak(), kBelowCeiling);
}

TEST_F(DiskAudioTest, WithoutADeviceTheGameGoesOnSilentWithOneWarning) {
  ::setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
  auto game = Game();
  const std::string log = Script(*game, "log");
  const auto warning = log.find("warning:");
  EXPECT_EQ(warning, log.find("warning: No sound: there is no audio device")) << log;
  EXPECT_EQ(log.find("warning:", warning + 1), std::string::npos) << log;
  // The game goes on: it plays, and what it played is known, unheard.
  Script(*game, "set FirstlangsChecks 2\nset GroundLevel 1\nrestart 0\nsounds\ntap 540 960");
  EXPECT_EQ(Ask(*game, "sounds"), "InstateManager.chainsd");
  EXPECT_EQ(Script(*game, "log").find("warning:"), std::string::npos);
  EXPECT_EQ(Ask(*game, "listen 1").rfind("error: there is no sound device", 0), 0u);
}

TEST(ConsoleListen, NeedsASoundDeviceAndASensibleTime) {
  ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
  EXPECT_EQ(Script(game, "listen 1"),
            "error: there is no sound device to listen to (the console plays sound with --audio, where a device "
            "opens)\n");
  EXPECT_EQ(Script(game, "listen 61"), "error: listen takes 0 to 60 seconds\n");
  EXPECT_EQ(Script(game, "listen -1"), "error: listen takes 0 to 60 seconds\n");
}

}  // namespace
}  // namespace cavetap
