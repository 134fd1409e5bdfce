/*
 * Synthesises the game's sounds from their recipes and holds the results to measured limits on
 * level, length, edges and likeness. Most checks share one library, built on first use, and read
 * it without changing it. Other tests go round it: small recipes written here are parsed and
 * rendered to compare a hash of the WAV bytes, faulty ones are parsed for their error messages,
 * and the asset writer is run into a temporary folder whose files must equal the shared clips once
 * encoded.
 */
#include "audio/sound_library.h"

#include <cmath>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "audio/synth_math.h"
#include "audio/wav.h"
#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "scene/game_data.h"
#include "test_support.h"

namespace cavetap::audio {
namespace {

// Synthesis runs once, at the first call, and the tests of this process share the result. If it
// fails, the failure is reported in whichever test called first and an empty library is kept:
// later loops over it then check nothing, and at() throws.
const SoundLibrary& Library() {
  static const SoundLibrary library = [] {
    std::string error;
    auto made = SynthesiseSounds(GameData::DefaultFolder() / "sound", error);
    EXPECT_TRUE(made) << error;
    return made ? std::move(*made) : SoundLibrary{};
  }();
  return library;
}

// One sample counts as one moment in time, which holds because the clips have a single channel.
double Seconds(const Clip& clip) { return static_cast<double>(clip.samples.size()) / kSampleRate; }

// Walks the object and its children to any depth. The set keeps one copy of a name that several
// sources share.
void CollectClips(const GameObject& object, std::set<std::string>& clips) {
  for (const auto& component : object.components()) {
    // The cast gives null for components of other kinds, which are passed over.
    if (const auto* source = dynamic_cast<const AudioSource*>(component.get())) clips.insert(source->clip);
  }
  for (const auto& child : object.children()) CollectClips(*child, clips);
}

TEST(SoundLibrary, HasEveryClipTheSceneNames) {
  ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
  std::set<std::string> clips;
  for (const auto& root : game.engine().scene().roots()) CollectClips(*root, clips);
  // Guards the loop below: if the walk found no sources, that loop would pass without checking a
  // single clip.
  EXPECT_GE(clips.size(), 13u);
  for (const std::string& name : clips) EXPECT_TRUE(Library().contains(name)) << name;
  for (const char* tune : {"bgm1", "bgm2"}) EXPECT_TRUE(clips.contains(tune)) << tune;
}

TEST(SoundLibrary, EffectsAreShortCleanAndBelowTheCeiling) {
  for (const auto& [name, clip] : Library()) {
    // Looping clips are the music, which has limits of its own in a later test.
    if (clip.loops) continue;
    SCOPED_TRACE(name);
    const ClipLevels levels = MeasureClip(clip);
    // As amplitude ratios, -1 dB is about 0.89 and -12 dB about 0.25, so each effect's peak must
    // fall between those two.
    EXPECT_LT(levels.peakDb, -1.0);
    EXPECT_GT(levels.peakDb, -12.0);  // not silent, not lost under the music
    EXPECT_GT(levels.loudestDb, -26.0);
    EXPECT_LT(levels.loudestDb, -10.0);
    // The average of the wave must stay near zero; an offset would use up headroom without being
    // heard.
    EXPECT_LT(std::fabs(levels.dc), 0.001);
    EXPECT_GT(Seconds(clip), 0.03);
    EXPECT_LT(Seconds(clip), 2.5);
    // It starts and ends in silence: no click on either edge.
    EXPECT_EQ(clip.samples.front(), 0);
    EXPECT_EQ(clip.samples.back(), 0);
  }
}

TEST(SoundLibrary, TapIsTheShortestWithRoomAboveItsPeak) {
  const Clip& tap = Library().at("chain");
  // The loop also meets the tap itself, so the comparison has to allow equality.
  for (const auto& [name, clip] : Library()) EXPECT_LE(tap.samples.size(), clip.samples.size()) << name;
  // A stricter ceiling than the -1 dB set for effects in general: -4.5 dB is about 0.6 in
  // amplitude.
  EXPECT_LT(MeasureClip(tap).peakDb, -4.5);
}

TEST(SoundLibrary, MusicLoopsAMinuteOrMoreWithoutASeam) {
  for (const char* name : {"bgm1", "bgm2"}) {
    SCOPED_TRACE(name);
    const Clip& clip = Library().at(name);
    const ClipLevels levels = MeasureClip(clip);
    EXPECT_TRUE(clip.loops);
    EXPECT_GE(Seconds(clip), 60.0);
    EXPECT_LT(levels.peakDb, -3.0);
    // Each tune lies between -22 and -18 dB, so the two can differ by no more than 4 dB when one
    // follows the other.
    EXPECT_NEAR(levels.rmsDb, -20.0, 2.0);
    EXPECT_LT(std::fabs(levels.dc), 0.001);
    // The step across the seam is like any other step of the tune, and small.
    EXPECT_LE(levels.seamJump, levels.largestJump);
    // The comparison with the largest step would let a rough tune have a rough seam; this fixed
    // limit does not move with the tune.
    EXPECT_LT(levels.seamJump, 0.01);
    // Calm: no sudden step, and no moment much louder than the tune as a whole.
    EXPECT_LT(levels.largestJump, 0.05);
    // A difference in decibels is a ratio: 8 dB is about 2.5 times the amplitude. A tune at -20 dB
    // overall may have no moment at -12 dB or above.
    EXPECT_LT(levels.loudestDb - levels.rmsDb, 8.0);
  }
}

// Clips are told apart by ear when their waveforms are not alike: the
// correlation of any two effects, over their common start, stays low.
TEST(SoundLibrary, EffectsAreDistinct) {
  for (const auto& [a, first] : Library()) {
    for (const auto& [b, second] : Library()) {
      // Comparing the names skips a clip against itself and takes each pair once, not a second
      // time with the two swapped.
      if (a >= b || first.loops || second.loops) continue;
      const std::size_t n = std::min(first.samples.size(), second.samples.size());
      double both = 0, aa = 0, bb = 0;
      for (std::size_t i = 0; i < n; ++i) {
        both += static_cast<double>(first.samples[i]) * second.samples[i];
        aa += static_cast<double>(first.samples[i]) * first.samples[i];
        bb += static_cast<double>(second.samples[i]) * second.samples[i];
      }
      // Dividing by the energies of both clips takes loudness out: doubling one clip doubles both
      // the top and the root. A copy scores about 1, and so does a copy turned upside down, thanks
      // to fabs. The added 1 keeps two silent stretches from dividing zero by zero.
      EXPECT_LT(std::fabs(both) / std::sqrt(aa * bb + 1), 0.5) << a << " and " << b;
    }
  }
}

// A recipe that uses every part of the synthesiser, and the hash of its bytes:
// the same on every machine. If the synthesiser changes on purpose, so does this.
TEST(SoundLibrary, SynthesisGivesTheSameBytesEverywhere) {
  // One noise layer gives a seed and the other does not, so the noise used without a seed has to
  // repeat as well.
  const char* recipe = R"({
    "all": {"level": -12, "peak": -2, "echo": {"delay": 0.05, "feedback": 0.4, "mix": 0.3}, "layers": [
      {"wave": "sine", "note": "A4", "partials": [[1, 1], [2.76, 0.3]], "vibrato": [5, 0.2], "decay": 0.1},
      {"wave": "square", "notes": ["C5", "E5"], "step": 0.03, "slide": 5, "lowpass": 3000, "lowpass_to": 500, "decay": 0.08},
      {"wave": "saw", "note": 220, "detune": 9, "highpass": 400, "attack": 0.01, "hold": 0.02, "decay": 0.05, "curve": 2.5},
      {"wave": "triangle", "note": "Bb3", "decay": 0.1, "curve": 1},
      {"wave": "noise", "resonance": 3, "lowpass": 900, "decay": 0.05},
      {"wave": "noise", "note": "C6", "decay": 0.05, "seed": 9}]}})";
  std::string error;
  const auto effects = ParseEffects(recipe, error);
  ASSERT_TRUE(effects) << error;
  const std::string bytes = EncodeWav(RenderEffect(effects->at("all")));
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  // The cast matters: where char is signed, a byte such as 0xFF would be widened with ones and
  // flip the upper bits of the hash. The product wraps at 64 bits, which is well defined for
  // unsigned numbers and part of FNV-1a.
  for (const char byte : bytes) hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
  // Rendering again in the same process shows up state left over from the first render; the hash
  // below shows up differences between machines.
  EXPECT_EQ(bytes, EncodeWav(RenderEffect(effects->at("all"))));
  // Printed in hexadecimal, so that after an intended change the new value can be copied from the
  // failure.
  EXPECT_EQ(hash, 0x14f40fc5908ea4c9u) << std::hex << hash;
}

std::uint64_t Hash(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char byte : bytes) hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
  return hash;
}

// Likewise for the sequencer: every role, the loop's wrap and its echo.
TEST(SoundLibrary, TunesGiveTheSameBytesEverywhere) {
  // The song is kept short, with each chord lasting 2 beats at 150 a minute, or 0.8 seconds, so
  // that notes and echo still sound when the loop ends.
  const char* recipe = R"({"voices": {"pad": {"wave": "triangle", "detune": 6, "attack": 0.2, "decay": 0.5, "lowpass": 900},
                                      "pluck": {"wave": "sine", "partials": [[1, 1], [2.76, 0.1]], "decay": 0.4}},
    "songs": {"tune": {"tempo": 150, "beats_per_chord": 2, "repeats": 2, "echo": {"delay": 0.5, "feedback": 0.3, "mix": 0.3},
      "chords": [["C3", "E3", "G3"], ["A2", "C3", "E3"]], "scale": ["C4", "D4", "E4", "G4", "A4", "C5"],
      "tracks": [{"role": "chord", "voice": "pad", "hold": 1.5}, {"role": "bass", "voice": "pluck", "octave": -1},
                 {"role": "arpeggio", "voice": "pluck", "pattern": "x.", "octave": 1, "from": 1},
                 {"role": "melody", "voice": "pluck", "pattern": "xx.x", "rest": 0.3, "seed": 5}]}}})";
  std::string error;
  const auto songs = ParseSongs(recipe, error);
  ASSERT_TRUE(songs) << error;
  const Clip clip = RenderSong(songs->at("tune"));
  // The length is the song's own to the sample: tails and echo must fold back to the start and not
  // lengthen the clip, or the loop would lose its beat.
  EXPECT_EQ(clip.samples.size(), SongSamples(songs->at("tune")));
  EXPECT_EQ(Hash(EncodeWav(clip)), 0x17b43f25297900f7u) << std::hex << Hash(EncodeWav(clip));
}

TEST(SoundLibrary, MathHoldsToItsOwnTables) {
  EXPECT_NEAR(Sine(0.25), 1.0, 1e-9);
  EXPECT_NEAR(Sine(-0.25), -1.0, 1e-9);
  // Sine takes its phase in turns, not radians, and whole turns drop out: 3.125 is the same as
  // 0.125.
  EXPECT_NEAR(Sine(3.125), std::sin(2 * 3.14159265358979 * 0.125), 1e-6);
  EXPECT_NEAR(Exp2(-3.5), std::exp2(-3.5), 1e-14);
  EXPECT_NEAR(Log2(10), std::log2(10), 1e-12);
  EXPECT_NEAR(DecibelsToAmplitude(-6), 0.501187, 1e-6);
  EXPECT_DOUBLE_EQ(*NoteFrequency("A4"), 440.0);
  // Four semitones above A4: 440 * 2^(4/12) = 554.365. Bb2 below is one semitone above A2: 110 *
  // 2^(1/12) = 116.541.
  EXPECT_NEAR(*NoteFrequency("C#5"), 554.365, 1e-3);
  EXPECT_NEAR(*NoteFrequency("Bb2"), 116.541, 1e-3);
  // Refused in turn: nothing at all, a letter that is no note, no octave, an octave too high, two
  // sharps, a small letter and a digit too many.
  for (const char* bad : {"", "H4", "A", "A9", "C##4", "c4", "A44"}) EXPECT_FALSE(NoteFrequency(bad)) << bad;
}

TEST(SoundRecipes, BadEntriesAreRefusedByName) {
  // Messages count layers from 1, so the first in the list is "layer 1". The expected text is a
  // part of the message, not the whole.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"tap": {"layers": []}})", "tap needs a list of layers"},
      {R"({"tap": {"layers": [{"wave": "organ"}]}})", "tap layer 1 wave must be sine, triangle, square, saw or noise"},
      {R"({"tap": {"layers": [{"note": "H2"}]}})", "tap layer 1 note must be a note"},
      {R"({"tap": {"layers": [{"decay": -1}]}})", "tap layer 1 decay must be from 0.001 to 20"},
      {R"({"tap": {"layers": [{"dekay": 1}]}})", "tap layer 1 has an unknown field \"dekay\""},
      {R"({"tap": {"peak": 0, "layers": [{}]}})", "tap peak must be from -40 to -1"},
      {R"({"tap": {"layers": [{"partials": [[1, 2]]}]}})", "tap layer 1 partials must be"},
      {R"({"tap": {"layers": [{"lowpass_to": 300}]}})", "tap layer 1 lowpass_to needs a lowpass"},
      {R"({"tap": {"echo": {"delay": 5}, "layers": [{}]}})", "tap echo delay must be from 0 to 1"},
      {R"({"tap": )", "not valid JSON"},
  };
  for (const auto& [text, message] : cases) {
    // A fresh string for each case, so that a message left from the case before cannot satisfy the
    // search.
    std::string error;
    EXPECT_FALSE(ParseEffects(text, error)) << text;
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
  // The case with slide 99 has no songs at all: voices are checked even when nothing plays them.
  const std::pair<const char*, const char*> songs[] = {
      {R"({"songs": {"tune": {"chords": [["C3"]], "tracks": [{"voice": "x"}]}}})", "tune track 1 voice names no voice"},
      {R"({"voices": {"v": {}}, "songs": {"tune": {"chords": [["C3"]], "tracks": [{"voice": "v", "pattern": "x-"}]}}})",
       "tune track 1 pattern must be made of x"},
      {R"({"voices": {"v": {}}, "songs": {"tune": {"chords": [["C3"]], "tracks": [{"voice": "v", "role": "melody"}]}}})",
       "melody needs the song's scale"},
      {R"({"voices": {"v": {"slide": 99}}, "songs": {}})", "voice v slide must be from -48 to 48"},
      {R"({"songs": {"tune": {"tempo": 10, "chords": [["C3"]], "tracks": []}}})", "tune tempo must be from 30 to 200"},
  };
  for (const auto& [text, message] : songs) {
    std::string error;
    EXPECT_FALSE(ParseSongs(text, error)) << text;
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

TEST(SoundAssets, WritesEveryClipAsSixteenBitWav) {
  // The process number keeps test runs going on at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("cavetap-sounds-" + std::to_string(::getpid()));
  std::string error;
  ASSERT_TRUE(WriteSoundAssets(GameData::DefaultFolder(), dir, error)) << error;
  for (const auto& [name, clip] : Library()) {
    std::ifstream file(dir / (name + ".wav"), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const std::string wav = bytes.str();
    // A 44-byte header and two bytes for each sample. This is fatal, because the lines below index
    // into the header.
    ASSERT_EQ(wav.size(), 44 + 2 * clip.samples.size()) << name;
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(wav[22], 1);   // one channel
    EXPECT_EQ(wav[34], 16);  // 16 bits
    // The writer synthesises from the data folder by itself, so equality here also means that two
    // separate syntheses agree.
    EXPECT_EQ(wav, EncodeWav(clip));
  }
  std::filesystem::remove_all(dir);
  // The folder does not exist, so the first recipe file to be read is the one named.
  EXPECT_FALSE(WriteSoundAssets("/nonexistent", dir, error));
  EXPECT_NE(error.find("effects.jsonc cannot be read"), std::string::npos) << error;
}

}  // namespace
}  // namespace cavetap::audio
