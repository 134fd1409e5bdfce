// Voice: one instrument of the synthesiser, in the manner of the classic game
// sound chips: an oscillator (sine with partials, triangle, square, saw or
// noise), an envelope, a pitch slide and vibrato, a low-pass and a high-pass
// filter. RenderNote plays one note of it into a buffer of samples.
#pragma once

#include <cstdint>
#include <vector>

namespace cavetap::audio {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Envelope {
  double attack = 0.005;  // seconds from silence to full
  double hold = 0;        // seconds at full
  double decay = 0.2;     // seconds from full back to silence
  double curve = 3;       // the fall's shape: 1 a straight line, higher falls faster at first
  double Length() const { return attack + hold + decay; }
};

struct Partial {
  double ratio = 1;  // times the note's frequency
  double gain = 1;   // amplitude relative to the first partial
};

struct Voice {
  Wave wave = Wave::Sine;
  double gain = 0;  // decibels
  Envelope envelope;
  std::vector<Partial> partials;  // of a sine; empty: the fundamental alone
  double slide = 0;               // semitones the pitch moves over the note's first `slideTime`
  double slideTime = 0;           // seconds; 0: the whole envelope
  double vibratoRate = 0;         // Hz
  double vibratoDepth = 0;        // semitones
  double detune = 0;              // cents: a second oscillator this far above, for width
  double lowpass = 0;             // Hz at the start; 0: none
  double lowpassTo = 0;           // Hz at the end of the note; 0: as at the start
  double resonance = 0.707;       // the low-pass filter's Q
  double highpass = 0;            // Hz; 0: none
};

// Adds one note of `voice` at `frequency` Hz (ignored by white noise) to
// `out`, starting at sample `start`; `hold` overrides the envelope's hold when
// it is not negative. With `wrap`, samples past the end go to the start (a loop).
void RenderNote(const Voice& voice, double frequency, double hold, std::uint32_t seed, std::vector<double>& out,
                std::size_t start, bool wrap);

// The samples a note of `voice` lasts with `hold`, its filters' ring-out included.
std::size_t NoteSamples(const Voice& voice, double hold);

}  // namespace cavetap::audio
