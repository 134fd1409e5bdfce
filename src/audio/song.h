// Song: a background tune as data, and the small sequencer that plays it
// into a seamless loop. A song is a chord progression played a few times over;
// each track plays one role over it on a voice, on the steps its pattern marks.
// Every note that rings past the end of the loop is heard at its start, and the
// echo runs round the loop, so the seam is as smooth as any other moment.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/clip.h"
#include "audio/effect.h"
#include "audio/voice.h"

namespace cavetap::audio {

enum class Role {
  Chord,     // every note of the chord
  Bass,      // the chord's first note
  Arpeggio,  // the chord's notes one after another, upwards
  Melody,    // a walk over the scale that lands on the chord's notes where the chord changes
};

struct Track {
  Role role = Role::Chord;
  Voice voice;
  std::string pattern = "x";  // one character a step, repeated: 'x' a note, '.' none
  int octave = 0;             // octaves above (or below) the notes of the chord or scale
  double hold = 0;            // beats each note is held before its release
  int from = 0;               // the first time through the progression the track plays in
  int to = 1 << 20;           // and the one after its last
  std::uint32_t seed = 1;     // the melody's choices
  double rest = 0;            // the chance that the melody skips a marked step
};

struct Song {
  double tempo = 72;       // beats a minute
  int stepsPerBeat = 2;
  int beatsPerChord = 8;
  int repeats = 1;         // times through the progression in one loop
  std::vector<std::vector<double>> chords;  // Hz, lowest first
  std::vector<double> scale;                // Hz, lowest first: the melody's notes
  std::vector<Track> tracks;
  Echo echo;               // the delay in beats
  double level = -20;      // dBFS
  double peak = -6;        // dBFS
};

// The loop's length in samples: a whole number of steps.
std::size_t SongSamples(const Song& song);
Clip RenderSong(const Song& song);

// A song made a small step at a time (one chord of one track a step, then the
// echo and the levels), for a thread that must not stall: the same clip as RenderSong.
class SongMaker {
 public:
  explicit SongMaker(const Song& song);
  ~SongMaker();
  SongMaker(SongMaker&&) noexcept;
  SongMaker& operator=(SongMaker&&) noexcept;
  // One step; true once the clip is made.
  bool Step();
  // The clip, made to the end first if it is not yet.
  Clip Take();

 private:
  struct Progress;
  std::unique_ptr<Progress> progress_;
  Clip clip_;
};

}  // namespace cavetap::audio
