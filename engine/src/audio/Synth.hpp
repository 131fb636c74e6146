#pragma once
#include <cstdint>
#include <vector>

// The small additive synthesiser the built-in clips are made with. Everything is computed from
// the note lists alone (noise comes from fixed seeds), so a clip is the same on every run.
namespace engine::synth {

inline constexpr int kSampleRate = 44100;

/// Amplitude shape of a note; times in seconds.
struct Envelope {
  /// Smooth rise from silence, so a note never starts with a step.
  double attack = 0.005;
  /// Time constant of the exponential fall after the attack; 0 holds the level.
  double decay = 0.0;
  /// Smooth fade to exact silence once the gate closes.
  double release = 0.05;
};

/// One sine component of a note: frequency ratio to the note's pitch, relative amplitude and an
/// extra exponential decay rate (per second), so bright partials can die away first.
struct Partial {
  double ratio = 1.0;
  double amplitude = 1.0;
  double decay = 0.0;
};

struct Note {
  double start = 0.0;  // s
  double gate = 0.1;   // s held before the release
  double frequency = 440.0;
  /// When positive, the pitch slides exponentially to this frequency over glideTime seconds.
  double glideTo = 0.0;
  double glideTime = 0.0;
  /// Vibrato as a fraction of the frequency; it fades in over a second after vibratoDelay.
  double vibratoDepth = 0.0;
  double vibratoRate = 5.0;
  double vibratoDelay = 0.0;
  double amplitude = 0.5;
  Envelope envelope;
  /// Empty: a pure sine at the note's pitch.
  std::vector<Partial> partials;
};

/// A band of white noise with a fast rise and an exponential fall (clicks, mechanisms).
struct NoiseBurst {
  double start = 0.0;
  double length = 0.05;
  double amplitude = 0.3;
  double decay = 0.01;
  /// Pass band in Hz, made of two one-pole filters.
  double lowCut = 500.0;
  double highCut = 6000.0;
  std::uint32_t seed = 1;
  /// Rise from silence in seconds: short for a click, long for a swish of air.
  double attack = 0.0005;
};

double MidiToHz(double midiNote);

/// Float samples at kSampleRate, summed from notes and noise.
class Mix {
public:
  /// In a loop, whatever runs past the end is wrapped to the start, so the sound repeats
  /// without a seam; otherwise it is cut at the end.
  Mix(double seconds, bool loop);

  void Add(const Note& note);
  void Add(const NoiseBurst& noise);
  /// Scales the mix so its loudest sample reaches `peak` (of full scale) and converts it to
  /// 16-bit PCM. A silent mix stays silent.
  std::vector<std::int16_t> ToPcm(double peak) const;

private:
  void Accumulate(long index, double value);

  std::vector<float> samples_;
  bool loop_;
};

}  // namespace engine::synth
