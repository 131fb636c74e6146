#include "audio/Synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A smooth 0..1 rise with flat ends, so envelopes neither step nor kink.
double SmoothRise(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return x * x * (3.0 - 2.0 * x);
}

// Used for noise, whose bursts are short enough to afford the exponential per sample.
double EnvelopeAt(const Envelope& e, double gate, double t) {
  double level = e.attack > 0.0 ? SmoothRise(t / e.attack) : 1.0;
  if (e.decay > 0.0 && t > e.attack) level *= std::exp(-(t - e.attack) / e.decay);
  if (t > gate) level *= 1.0 - SmoothRise((t - gate) / e.release);
  return level;
}

double FrequencyAt(const Note& n, double t) {
  double f = n.frequency;
  if (n.glideTo > 0.0) {
    double x = n.glideTime > 0.0 ? std::min(t / n.glideTime, 1.0) : 1.0;
    f = n.frequency * std::pow(n.glideTo / n.frequency, x);
  }
  if (n.vibratoDepth > 0.0 && t > n.vibratoDelay) {
    double v = t - n.vibratoDelay;
    f *= 1.0 + n.vibratoDepth * std::min(v, 1.0) * std::sin(kTwoPi * n.vibratoRate * v);
  }
  return f;
}

}  // namespace

double MidiToHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

Mix::Mix(double seconds, bool loop)
    : samples_(static_cast<std::size_t>(std::lround(std::max(seconds, 0.0) * kSampleRate)), 0.0f),
      loop_(loop) {}

void Mix::Accumulate(long index, double value) {
  const long size = static_cast<long>(samples_.size());
  if (size == 0) return;
  if (loop_) {
    // Notes are far shorter than a loop, so wrapping rarely takes more than one step.
    while (index >= size) index -= size;
    while (index < 0) index += size;
  }
  if (index < 0 || index >= size) return;
  samples_[static_cast<std::size_t>(index)] += static_cast<float>(value);
}

void Mix::Add(const Note& note) {
  Envelope envelope = note.envelope;
  envelope.release = std::max(envelope.release, 0.001);
  std::vector<Partial> partials = note.partials;
  if (partials.empty()) partials.push_back(Partial{});

  // Each partial is a unit phasor turned by a fixed step per sample, with its level falling by a
  // fixed factor: far cheaper than a sine and an exponential per sample, and exact enough in
  // double precision over a note's length.
  struct Voice {
    double cos = 1.0, sin = 0.0, stepCos = 1.0, stepSin = 0.0, level, fall;
  };
  std::vector<Voice> voices;
  for (const Partial& p : partials) {
    voices.push_back(Voice{.level = p.amplitude, .fall = std::exp(-p.decay / kSampleRate)});
  }
  auto tune = [&](double hz) {
    for (std::size_t k = 0; k < voices.size(); ++k) {
      const double angle = kTwoPi * partials[k].ratio * hz / kSampleRate;
      voices[k].stepCos = std::cos(angle);
      voices[k].stepSin = std::sin(angle);
    }
  };
  // A sliding or wavering pitch is retuned every few samples; in between it holds, which is
  // far below what can be heard.
  constexpr long kRetuneEvery = 16;
  const bool steady = note.glideTo <= 0.0 && note.vibratoDepth <= 0.0;
  tune(note.frequency);

  const long first = std::lround(note.start * kSampleRate);
  const long count = std::lround((note.gate + envelope.release) * kSampleRate);
  const long attackEnd = std::lround(envelope.attack * kSampleRate);
  const double decayFall = envelope.decay > 0.0 ? std::exp(-1.0 / (envelope.decay * kSampleRate)) : 1.0;
  double decayLevel = 1.0;
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    if (!steady && i % kRetuneEvery == 0) tune(FrequencyAt(note, t));
    double level = decayLevel;
    if (i < attackEnd) level *= SmoothRise(t / envelope.attack);
    else decayLevel *= decayFall;
    if (t > note.gate) level *= 1.0 - SmoothRise((t - note.gate) / envelope.release);

    double wave = 0.0;
    for (Voice& v : voices) {
      wave += v.level * v.sin;
      const double c = v.cos * v.stepCos - v.sin * v.stepSin;
      v.sin = v.cos * v.stepSin + v.sin * v.stepCos;
      v.cos = c;
      v.level *= v.fall;
    }
    Accumulate(first + i, note.amplitude * level * wave);
  }
}

void Mix::Add(const NoiseBurst& noise) {
  const long first = std::lround(noise.start * kSampleRate);
  const long count = std::lround(noise.length * kSampleRate);
  // One-pole smoothing coefficients for the two band edges.
  const double high = 1.0 - std::exp(-kTwoPi * noise.highCut / kSampleRate);
  const double low = 1.0 - std::exp(-kTwoPi * noise.lowCut / kSampleRate);
  std::uint32_t state = noise.seed ? noise.seed : 1u;
  double belowHigh = 0.0, belowLow = 0.0;
  const Envelope shape{noise.attack, noise.decay, 0.002};
  const double gate = std::max(noise.length - shape.release, 0.0);
  for (long i = 0; i < count; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const double white = static_cast<double>(state) / 2147483648.0 - 1.0;
    belowHigh += high * (white - belowHigh);
    belowLow += low * (belowHigh - belowLow);
    const double t = static_cast<double>(i) / kSampleRate;
    Accumulate(first + i, noise.amplitude * EnvelopeAt(shape, gate, t) * (belowHigh - belowLow));
  }
}

std::vector<std::int16_t> Mix::ToPcm(double peak) const {
  float loudest = 0.0f;
  for (float s : samples_) loudest = std::max(loudest, std::abs(s));
  const double scale = loudest > 0.0f ? std::clamp(peak, 0.0, 1.0) / loudest : 0.0;
  std::vector<std::int16_t> pcm(samples_.size());
  std::transform(samples_.begin(), samples_.end(), pcm.begin(), [scale](float s) {
    return static_cast<std::int16_t>(std::clamp(std::lround(s * scale * 32767.0), -32767L, 32767L));
  });
  return pcm;
}

}  // namespace engine::synth
