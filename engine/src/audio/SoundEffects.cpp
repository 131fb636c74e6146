#include "audio/ClipSynthesis.hpp"
#include "audio/Synth.hpp"

#include <cstdint>

namespace engine {
namespace {

using synth::Envelope;
using synth::Mix;
using synth::MidiToHz;
using synth::NoiseBurst;
using synth::Note;
using synth::Partial;

// Effects are normalised a little below full scale so several can overlap before clipping.
constexpr double kEffectPeak = 0.8;

// Dense, buzzing sounds (a motor, a horn) are heard far louder than chimes of the same peak.
constexpr double kBuzzPeak = 0.55;

AudioClip Finish(const char* name, const Mix& mix, double peak = kEffectPeak) {
  return AudioClip(name, synth::kSampleRate, mix.ToPcm(peak));
}

// A bubble-like pop: a quick upward slide that dies away fast.
AudioClip Pop(const char* name, double fromHz, double toHz) {
  Mix mix(0.16, false);
  Note n;
  n.frequency = fromHz;
  n.glideTo = toHz;
  n.glideTime = 0.045;
  n.gate = 0.1;
  n.envelope = Envelope{0.002, 0.035, 0.05};
  n.partials = {{1.0, 1.0}, {2.0, 0.18, 30.0}};
  mix.Add(n);
  return Finish(name, mix);
}

AudioClip Click() {
  Mix mix(0.04, false);
  mix.Add(NoiseBurst{0.0, 0.03, 0.5, 0.003, 2500.0, 9000.0, 7});
  Note tick;
  tick.frequency = 1900.0;
  tick.gate = 0.012;
  tick.amplitude = 0.35;
  tick.envelope = Envelope{0.0008, 0.005, 0.015};
  mix.Add(tick);
  return Finish("Click", mix);
}

// The drawer's clunk followed by two bright bell strikes.
AudioClip CashRegister() {
  Mix mix(0.95, false);
  mix.Add(NoiseBurst{0.0, 0.06, 0.45, 0.012, 1200.0, 7000.0, 11});
  Note thunk;
  thunk.frequency = 190.0;
  thunk.glideTo = 120.0;
  thunk.glideTime = 0.05;
  thunk.gate = 0.04;
  thunk.amplitude = 0.35;
  thunk.envelope = Envelope{0.001, 0.02, 0.03};
  mix.Add(thunk);
  const std::vector<Partial> bell{{1.0, 1.0, 2.5}, {2.0, 0.5, 5.0}, {2.76, 0.35, 7.0},
                                  {5.4, 0.2, 12.0}, {8.93, 0.08, 20.0}};
  const double strikes[][2] = {{0.07, MidiToHz(91)}, {0.14, MidiToHz(96)}};
  for (const auto& [start, hz] : strikes) {
    Note ching;
    ching.start = start;
    ching.frequency = hz;
    ching.gate = 0.55;
    ching.amplitude = 0.3;
    ching.envelope = Envelope{0.001, 0.35, 0.2};
    ching.partials = bell;
    mix.Add(ching);
  }
  return Finish("CashRegister", mix);
}

// A quick rising major arpeggio that lands on a ringing chord.
AudioClip WinJingle() {
  Mix mix(1.5, false);
  const std::vector<Partial> chime{{1.0, 1.0}, {2.0, 0.3, 4.0}, {3.0, 0.18, 6.0}, {4.0, 0.08, 9.0}};
  const int run[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    Note n;
    n.start = 0.09 * i;
    n.frequency = MidiToHz(run[i]);
    n.gate = 0.12;
    n.amplitude = 0.3;
    n.envelope = Envelope{0.004, 0.25, 0.08};
    n.partials = chime;
    mix.Add(n);
  }
  for (int midi : {84, 88, 91, 96}) {
    Note n;
    n.start = 0.36;
    n.frequency = MidiToHz(midi);
    n.gate = 0.7;
    n.amplitude = 0.2;
    n.vibratoDepth = 0.004;
    n.vibratoRate = 5.5;
    n.vibratoDelay = 0.15;
    n.envelope = Envelope{0.006, 0.6, 0.35};
    n.partials = chime;
    mix.Add(n);
  }
  return Finish("WinJingle", mix);
}

// Three falling brassy steps and a long sagging last note.
AudioClip LoseSting() {
  Mix mix(1.9, false);
  std::vector<Partial> brass;
  for (int k = 1; k <= 6; ++k) brass.push_back({double(k), 1.0 / k, 1.5 * k});
  const int steps[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i) {
    Note n;
    n.start = 0.32 * i;
    n.frequency = MidiToHz(steps[i]);
    n.gate = 0.22;
    n.amplitude = 0.3;
    n.envelope = Envelope{0.025, 0.0, 0.08};
    n.partials = brass;
    mix.Add(n);
  }
  Note last;
  last.start = 0.96;
  last.frequency = MidiToHz(64);
  last.glideTo = MidiToHz(63.4);
  last.glideTime = 0.7;
  last.gate = 0.6;
  last.amplitude = 0.3;
  last.vibratoDepth = 0.012;
  last.vibratoRate = 6.0;
  last.vibratoDelay = 0.1;
  last.envelope = Envelope{0.03, 0.9, 0.3};
  last.partials = brass;
  mix.Add(last);
  return Finish("LoseSting", mix);
}

// Air rushing past: a band of noise that swells and sweeps upwards, over a faint rising tone.
AudioClip Swish() {
  Mix mix(0.42, false);
  const double bands[][3] = {{0.0, 900.0, 3500.0}, {0.05, 1600.0, 6000.0}, {0.1, 2800.0, 9500.0}};
  std::uint32_t seed = 21;
  for (const auto& [start, low, high] : bands) {
    // Long enough for the fall to reach silence before the burst ends.
    NoiseBurst air{start, 0.3, 0.45, 0.05, low, high, seed++};
    air.attack = 0.06;
    mix.Add(air);
  }
  Note whistle;
  whistle.frequency = 700.0;
  whistle.glideTo = 1400.0;
  whistle.glideTime = 0.2;
  whistle.gate = 0.14;
  whistle.amplitude = 0.06;
  whistle.envelope = Envelope{0.06, 0.0, 0.1};
  mix.Add(whistle);
  return Finish("Swish", mix);
}

// A bright little fanfare: a rising major run that lands on an octave chord with a shimmer.
AudioClip Fanfare() {
  Mix mix(1.2, false);
  const std::vector<Partial> brass{{1.0, 1.0}, {2.0, 0.55, 3.0}, {3.0, 0.35, 5.0}, {4.0, 0.18, 8.0}};
  const int run[] = {67, 72, 76};
  for (int i = 0; i < 3; ++i) {
    Note n;
    n.start = 0.08 * i;
    n.frequency = MidiToHz(run[i]);
    n.gate = 0.07;
    n.amplitude = 0.28;
    n.envelope = Envelope{0.006, 0.2, 0.05};
    n.partials = brass;
    mix.Add(n);
  }
  for (int midi : {79, 84, 88}) {
    Note n;
    n.start = 0.26;
    n.frequency = MidiToHz(midi);
    n.gate = 0.45;
    n.amplitude = 0.2;
    n.vibratoDepth = 0.006;
    n.vibratoRate = 6.0;
    n.vibratoDelay = 0.12;
    n.envelope = Envelope{0.01, 0.5, 0.3};
    n.partials = brass;
    mix.Add(n);
  }
  return Finish("Fanfare", mix);
}

// A small motor turning over and revving up: a low buzzing pitch that climbs, with a rattle.
AudioClip EngineRev() {
  Mix mix(0.9, false);
  std::vector<Partial> buzz;
  for (int k = 1; k <= 8; ++k) buzz.push_back({double(k), 1.0 / k, 0.5 * k});
  Note motor;
  motor.frequency = 48.0;
  motor.glideTo = 95.0;
  motor.glideTime = 0.45;
  motor.gate = 0.6;
  motor.amplitude = 0.4;
  motor.vibratoDepth = 0.08;
  motor.vibratoRate = 18.0;
  motor.envelope = Envelope{0.03, 0.0, 0.25};
  motor.partials = buzz;
  mix.Add(motor);
  for (int i = 0; i < 6; ++i)
    mix.Add(NoiseBurst{0.04 + 0.09 * i, 0.06, 0.12, 0.015, 150.0, 1200.0, std::uint32_t(31 + i)});
  return Finish("EngineRev", mix, kBuzzPeak);
}

// Two quick honks of a small car's horn, two notes a third apart sounding together.
AudioClip Horn() {
  Mix mix(0.5, false);
  std::vector<Partial> reed;
  for (int k = 1; k <= 7; k += 2) reed.push_back({double(k), 1.0 / k});
  for (double start : {0.0, 0.19}) {
    for (double hz : {MidiToHz(64), MidiToHz(68)}) {
      Note honk;
      honk.start = start;
      honk.frequency = hz;
      honk.gate = 0.11;
      honk.amplitude = 0.25;
      honk.envelope = Envelope{0.008, 0.0, 0.03};
      honk.partials = reed;
      mix.Add(honk);
    }
  }
  return Finish("Horn", mix, kBuzzPeak);
}

// Something opening up: a quick upward sweep of bell tones, the last one left to ring.
AudioClip Sparkle() {
  Mix mix(1.0, false);
  const std::vector<Partial> bell{{1.0, 1.0, 3.0}, {2.0, 0.4, 6.0}, {3.01, 0.2, 9.0}, {4.2, 0.1, 14.0}};
  const int run[] = {79, 83, 86, 91, 95};
  for (int i = 0; i < 5; ++i) {
    Note n;
    n.start = 0.05 * i;
    n.frequency = MidiToHz(run[i]);
    n.gate = i == 4 ? 0.4 : 0.08;
    n.amplitude = 0.22;
    n.envelope = Envelope{0.002, 0.25, 0.2};
    n.partials = bell;
    mix.Add(n);
  }
  return Finish("Sparkle", mix);
}

}  // namespace

std::vector<AudioClip> SynthesiseEffects() {
  std::vector<AudioClip> clips;
  clips.push_back(Pop("PopLow", 300.0, 520.0));
  clips.push_back(Pop("PopHigh", 620.0, 1050.0));
  // The item pops of piles: one taken into a carried pile, one coming off a pile.
  clips.push_back(Pop("Pop3", 480.0, 820.0));
  clips.push_back(Pop("Pop4", 900.0, 1500.0));
  clips.push_back(Click());
  clips.push_back(CashRegister());
  clips.push_back(WinJingle());
  clips.push_back(LoseSting());
  clips.push_back(Swish());
  clips.push_back(Fanfare());
  clips.push_back(EngineRev());
  clips.push_back(Horn());
  clips.push_back(Sparkle());
  return clips;
}

}  // namespace engine
