/*
 * Renders one note of a voice by adding its samples to a buffer the caller owns. For each sample
 * RenderNote takes the oscillator, plus a second one when the voice is detuned, shapes the sum
 * with the envelope, passes it through the low-pass and then the high-pass filter, and scales it.
 * Pitch bends and filter sweeps are worked out only every kControlStep samples. Oscillators and
 * filters live for a single call, so notes share nothing but the output buffer.
 */
#include "audio/voice.h"

#include <algorithm>
#include <cmath>

#include "audio/synth_math.h"

namespace cavetap::audio {

namespace {

constexpr double kRingOutSeconds = 0.01;
constexpr int kControlStep = 16;  // samples between updates of a sweeping filter or a bending pitch

// The correction that takes the step out of a saw or square (polyBLEP), which
// keeps the high notes free of aliasing.
double Blep(double t, double dt) {
  // Just after the wrap the result climbs from -1 to 0. The saw subtracts it, so its -1 there
  // becomes 0.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    // Just before the wrap it climbs from 0 to 1, which brings the saw's +1 down to 0, so both
    // sides of the jump meet.
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// A state-variable filter in its trapezoidal form: stable at any cutoff.
class Filter {
 public:
  void Tune(double cutoff, double q) {
    // The limit keeps turn at or below 0.245, so the cosine in the next line stays above 0.
    const double turn = std::min(cutoff, kSampleRate * 0.49) / (2.0 * kSampleRate);
    // This is tan(pi * cutoff / sample rate): the sine a quarter turn on is the cosine.
    const double g = Sine(turn) / Sine(turn + 0.25);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  // Returns the low-pass output; `high` gets the high-pass one.
  double Step(double in, double& high) {
    const double v3 = in - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    // The two states change only now, because v1 and v2 both need the old values.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    high = in - k_ * v1 - v2;
    return v2;
  }

 private:
  double k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// With attack 0.005, hold 0, decay 0.2 and curve 3, t = 0.105 is halfway down the fall: left is
// 0.5 and the level 0.125. An attack or decay of 0 is never divided by, as the comparisons before
// it already return or move on.
double EnvelopeAt(const Envelope& envelope, double hold, double t) {
  if (t < envelope.attack) return t / envelope.attack;
  t -= envelope.attack;
  if (t < hold) return 1.0;
  t -= hold;
  if (t >= envelope.decay) return 0.0;
  const double left = 1.0 - t / envelope.decay;
  double level = left;
  // (1 - u)^curve for a whole or half-whole curve, by repeated multiplication.
  const double curve = std::max(1.0, envelope.curve);
  const int whole = static_cast<int>(curve);
  for (int i = 1; i < whole; ++i) level *= left;
  // A curve of 2.5 gives left squared times its root; other fractions round down to the nearest
  // half.
  if (curve - whole >= 0.5) level *= std::sqrt(left);
  return level;
}

// One oscillator: its phases (one per partial) and what it makes.
class Oscillator {
 public:
  Oscillator(const Voice& voice, std::uint32_t seed) : voice_(voice), noise_(seed) {
    // There is at least one phase even without partials, since Next always takes phases_[0].
    phases_.assign(std::max<std::size_t>(1, voice.partials.size()), 0.0);
    partialSum_ = 0;
    for (const Partial& partial : voice.partials) partialSum_ += std::fabs(partial.gain);
  }

  double Next(double frequency) {
    const double dt = frequency / kSampleRate;
    double value = 0;
    double& phase = phases_[0];
    switch (voice_.wave) {
      case Wave::Sine:
        if (voice_.partials.empty()) {
          value = Sine(phase);
          break;
        }
        for (std::size_t i = 0; i < voice_.partials.size(); ++i) {
          value += voice_.partials[i].gain * Sine(phases_[i]);
          Advance(phases_[i], dt * voice_.partials[i].ratio);
        }
        // Returns past the shared Advance below, because the loop has already moved each phase,
        // the first included. Dividing by the sum of absolute gains keeps the mix within the range
        // of a single sine.
        return value / partialSum_;
      case Wave::Triangle:
        value = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        break;
      case Wave::Square: {
        double half = phase + 0.5;
        if (half >= 1.0) half -= 1.0;
        // The square jumps up at phase 0 and down at 0.5; half wraps exactly at the downward jump,
        // so the same correction serves both.
        value = (phase < 0.5 ? 1.0 : -1.0) + Blep(phase, dt) - Blep(half, dt);
        break;
      }
      case Wave::Saw:
        value = 2.0 * phase - 1.0 - Blep(phase, dt);
        break;
      case Wave::Noise:
        // Without a pitch, white noise; with one, held for each period, as the old chips did.
        if (frequency <= 0 || phase + dt >= 1.0 || first_) held_ = noise_.Signed();
        first_ = false;
        value = held_;
        break;
    }
    Advance(phase, dt);
    return value;
  }

 private:
  static void Advance(double& phase, double dt) {
    phase += dt;
    // Taking off all whole turns matters for high partials, whose step may exceed one turn: 2.2
    // becomes 0.2.
    if (phase >= 1.0) phase -= std::floor(phase);
  }

  const Voice& voice_;
  Noise noise_;
  std::vector<double> phases_;
  double partialSum_ = 1;
  double held_ = 0;
  bool first_ = true;
};

}  // namespace

// A negative hold means the envelope's own. The default envelope gives 0.215 s with the ring-out,
// or 9481 samples.
std::size_t NoteSamples(const Voice& voice, double hold) {
  const double seconds = voice.envelope.attack + (hold >= 0 ? hold : voice.envelope.hold) + voice.envelope.decay;
  return static_cast<std::size_t>((seconds + kRingOutSeconds) * kSampleRate);
}

void RenderNote(const Voice& voice, double frequency, double hold, std::uint32_t seed, std::vector<double>& out,
                std::size_t start, bool wrap) {
  // An empty buffer must leave here, since wrapping takes a remainder by its size.
  if (out.empty()) return;
  if (hold < 0) hold = voice.envelope.hold;
  const std::size_t length = NoteSamples(voice, hold);
  const double noteSeconds = voice.envelope.attack + hold + voice.envelope.decay;
  const double slideSeconds = voice.slideTime > 0 ? voice.slideTime : noteSeconds;
  // Two oscillators at half gain peak no higher than one at full gain.
  const double gain = DecibelsToAmplitude(voice.gain) * (voice.detune != 0 ? 0.5 : 1.0);
  const double detuneRatio = Exp2(voice.detune / 1200.0);
  const bool bending = voice.slide != 0 || voice.vibratoDepth != 0;
  // The sweep is in octaves, so it moves evenly to the ear: from 400 to 1600 Hz it is 2, and
  // halfway through the note the cutoff is 800 Hz.
  const double sweep = voice.lowpass > 0 && voice.lowpassTo > 0 ? Log2(voice.lowpassTo / voice.lowpass) : 0.0;

  Oscillator first(voice, seed), second(voice, seed + 1);
  Filter lowpass, highpass;
  if (voice.highpass > 0) highpass.Tune(voice.highpass, 0.707);
  double pitch = frequency;
  for (std::size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    if (bending && i % kControlStep == 0) {
      double semitones = voice.slide * std::min(1.0, t / slideSeconds);
      if (voice.vibratoDepth != 0) semitones += voice.vibratoDepth * Sine(voice.vibratoRate * t);
      pitch = frequency * Exp2(semitones / 12.0);
    }
    // Sample 0 always tunes, because an untuned filter has zero coefficients and would put out
    // silence.
    if (voice.lowpass > 0 && (i == 0 || (sweep != 0 && i % kControlStep == 0))) {
      const double u = std::min(1.0, t / noteSeconds);
      lowpass.Tune(voice.lowpass * Exp2(sweep * u), voice.resonance);
    }
    double value = first.Next(pitch);
    if (voice.detune != 0) value += second.Next(pitch * detuneRatio);
    value *= EnvelopeAt(voice.envelope, hold, t);
    double high = 0;
    if (voice.lowpass > 0) value = lowpass.Step(value, high);
    if (voice.highpass > 0) {
      highpass.Step(value, high);
      value = high;
    }
    std::size_t at = start + i;
    if (at >= out.size()) {
      if (!wrap) break;
      at %= out.size();
    }
    out[at] += gain * value;
  }
}

}  // namespace cavetap::audio
