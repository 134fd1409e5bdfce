#include "audio/song.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "audio/synth_math.h"

namespace cavetap::audio {

namespace {

constexpr int kEchoRounds = 2;
// Bytes of rendered notes a track keeps for the times they sound again.
constexpr std::size_t kNoteBytesKept = std::size_t{4} << 20;  // the echo runs round the loop once unheard, so that its tail is there at the start

std::size_t StepSamples(const Song& song) {
  return static_cast<std::size_t>(std::lround(kSampleRate * 60.0 / song.tempo / song.stepsPerBeat));
}

double Octaves(double frequency, int octave) { return std::ldexp(frequency, octave); }

// Whether two frequencies are the same note in some octave.
bool SameNote(double a, double b) {
  const double semitones = 12.0 * Log2(a / b);
  const double rest = semitones - 12.0 * std::floor(semitones / 12.0);
  return rest < 0.25 || rest > 11.75;
}

// The melody's walk: where it is on the scale, moved a little at each note.
class Walk {
 public:
  Walk(const Song& song, const Track& track) : song_(song), track_(track), noise_(track.seed) {
    at_ = static_cast<int>(song.scale.size() / 2);
  }
  // The next note, or a negative number for a rest; `changing`: the chord changes at this step.
  double Next(const std::vector<double>& chord, bool changing) {
    if (song_.scale.empty()) return -1;
    if (!changing && track_.rest > 0 && noise_.Below(1000) < track_.rest * 1000) return -1;
    static constexpr int kMoves[] = {-2, -1, -1, 1, 1, 2, 0, -3, 3};
    at_ += kMoves[noise_.Below(std::size(kMoves))];
    const int last = static_cast<int>(song_.scale.size()) - 1;
    // At either end of the scale the walk turns back.
    if (at_ < 0) at_ = std::min(1, last);
    if (at_ > last) at_ = std::max(0, last - 1);
    if (changing) {
      // Land on the nearest note of the chord.
      for (int distance = 0; distance <= last; ++distance) {
        for (const int candidate : {at_ - distance, at_ + distance}) {
          if (candidate < 0 || candidate > last) continue;
          for (const double note : chord) {
            if (SameNote(song_.scale[candidate], note)) {
              at_ = candidate;
              return song_.scale[at_];
            }
          }
        }
      }
    }
    return song_.scale[at_];
  }

 private:
  const Song& song_;
  const Track& track_;
  Noise noise_;
  int at_ = 0;
};

// The notes a track plays, each distinct one made once and mixed in wherever
// it sounds. A long note is megabytes of samples: beyond a budget the note
// used longest ago is let go and made again if it comes back (the same
// samples, so the tune's bytes do not depend on the budget).
class NoteCache {
 public:
  NoteCache(const Track& track, double hold) : track_(track), hold_(hold) {}
  void Mix(double frequency, std::size_t start, std::vector<double>& loop) {
    auto found = notes_.find(frequency);
    if (found == notes_.end()) {
      const std::size_t samples = NoteSamples(track_.voice, hold_);
      while (!notes_.empty() && (notes_.size() + 1) * samples * sizeof(double) > kNoteBytesKept) {
        notes_.erase(std::min_element(notes_.begin(), notes_.end(),
                                      [](const auto& a, const auto& b) { return a.second.used < b.second.used; }));
      }
      Note note{std::vector<double>(samples, 0.0), 0};
      RenderNote(track_.voice, frequency, hold_, track_.seed, note.samples, 0, false);
      found = notes_.emplace(frequency, std::move(note)).first;
    }
    found->second.used = ++mixes_;
    const std::size_t n = loop.size();
    std::size_t at = start % n;
    for (const double sample : found->second.samples) {
      loop[at] += sample;
      if (++at == n) at = 0;
    }
  }

 private:
  struct Note {
    std::vector<double> samples;
    std::uint64_t used = 0;
  };
  const Track& track_;
  double hold_;
  std::map<double, Note> notes_;
  std::uint64_t mixes_ = 0;
};

// One track played chord by chord, so that a song can be made a slice at a time.
class TrackPlayer {
 public:
  TrackPlayer(const Song& song, const Track& track)
      : song_(song), track_(track), notes_(track, track.hold * 60.0 / song.tempo), walk_(song, track) {}
  // Plays the next chord; false when the track is over.
  bool PlayChord(std::vector<double>& loop) {
    if (repeat_ >= song_.repeats || song_.chords.empty()) return false;
    const std::size_t step = StepSamples(song_);
    const int stepsPerChord = song_.stepsPerBeat * song_.beatsPerChord;
    const std::size_t c = chord_;
    const auto& chord = song_.chords[c];
    for (int s = 0; s < stepsPerChord; ++s) {
      const std::size_t index = (repeat_ * song_.chords.size() + c) * stepsPerChord + s;
      if (track_.pattern[index % track_.pattern.size()] != 'x') continue;
      if (repeat_ < track_.from || repeat_ >= track_.to || chord.empty()) continue;
      const std::size_t start = index * step;
      switch (track_.role) {
        case Role::Chord:
          for (const double note : chord) notes_.Mix(Octaves(note, track_.octave), start, loop);
          break;
        case Role::Bass:
          notes_.Mix(Octaves(chord.front(), track_.octave), start, loop);
          break;
        case Role::Arpeggio:
          if (s == 0) arpeggio_ = 0;
          notes_.Mix(Octaves(chord[arpeggio_++ % chord.size()], track_.octave), start, loop);
          break;
        case Role::Melody:
          if (const double note = walk_.Next(chord, s == 0); note > 0) notes_.Mix(Octaves(note, track_.octave), start, loop);
          break;
      }
    }
    if (++chord_ == song_.chords.size()) {
      chord_ = 0;
      ++repeat_;
    }
    return repeat_ < song_.repeats;
  }

 private:
  const Song& song_;
  const Track& track_;
  NoteCache notes_;
  Walk walk_;
  std::size_t arpeggio_ = 0;
  int repeat_ = 0;
  std::size_t chord_ = 0;
};

// The echo, run round the loop until its state at the seam is what the loop leaves it.
void EchoRound(const Echo& echo, double tempo, std::vector<double>& loop) {
  const auto delay = static_cast<std::size_t>(std::lround(echo.delay * 60.0 / tempo * kSampleRate));
  if (delay == 0 || echo.mix <= 0 || delay >= loop.size()) return;
  const std::size_t n = loop.size();
  // The delay line holds what it took in over the last `delay` samples, round
  // the seam too; only the last round is heard, written over the dry loop.
  std::vector<double> line(delay, 0.0);
  std::size_t at = 0;
  for (int round = 0; round < kEchoRounds; ++round) {
    const bool heard = round == kEchoRounds - 1;
    for (std::size_t i = 0; i < n; ++i) {
      const double repeated = line[at];
      line[at] = loop[i] + echo.feedback * repeated;
      if (heard) loop[i] = loop[i] + echo.mix * repeated;
      if (++at == delay) at = 0;
    }
  }
}

// Takes out any offset from silence, round the loop likewise.
void RemoveOffset(std::vector<double>& loop) {
  double sum = 0;
  for (const double sample : loop) sum += sample;
  const double mean = loop.empty() ? 0.0 : sum / static_cast<double>(loop.size());
  for (double& sample : loop) sample -= mean;
}

}  // namespace

std::size_t SongSamples(const Song& song) {
  const std::size_t steps = song.chords.size() * static_cast<std::size_t>(song.repeats) *
                            static_cast<std::size_t>(song.beatsPerChord * song.stepsPerBeat);
  return steps * StepSamples(song);
}

struct SongMaker::Progress {
  explicit Progress(const Song& song) : song(song), loop(SongSamples(song), 0.0) {}
  Song song;
  std::vector<double> loop;
  std::size_t track = 0;
  std::optional<TrackPlayer> player;
};

SongMaker::SongMaker(const Song& song) : progress_(std::make_unique<Progress>(song)) {}
SongMaker::~SongMaker() = default;
SongMaker::SongMaker(SongMaker&&) noexcept = default;
SongMaker& SongMaker::operator=(SongMaker&&) noexcept = default;

bool SongMaker::Step() {
  if (!progress_) return true;
  Progress& p = *progress_;
  if (p.track < p.song.tracks.size()) {
    if (!p.player) p.player.emplace(p.song, p.song.tracks[p.track]);
    if (!p.player->PlayChord(p.loop)) {
      p.player.reset();
      ++p.track;
    }
    return false;
  }
  EchoRound(p.song.echo, p.song.tempo, p.loop);
  RemoveOffset(p.loop);
  clip_ = MakeClip(std::move(p.loop), p.song.level, p.song.peak, true);
  progress_.reset();
  return true;
}

Clip SongMaker::Take() {
  while (!Step()) {
  }
  return std::move(clip_);
}

Clip RenderSong(const Song& song) { return SongMaker(song).Take(); }

}  // namespace cavetap::audio
