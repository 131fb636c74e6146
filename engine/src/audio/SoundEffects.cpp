#include "audio/ClipSynthesis.hpp"
#include "audio/Synth.hpp"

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

AudioClip Finish(const char* name, const Mix& mix) {
  return AudioClip(name, synth::kSampleRate, mix.ToPcm(kEffectPeak));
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
  return clips;
}

}  // namespace engine
