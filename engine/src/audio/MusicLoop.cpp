#include "audio/ClipSynthesis.hpp"
#include "audio/Synth.hpp"

#include <array>

namespace engine {
namespace {

using synth::Envelope;
using synth::Mix;
using synth::MidiToHz;
using synth::Note;
using synth::Partial;

// Eight bars at 120 beats a minute: a 16-second loop. The progression ends on the dominant so
// the jump back to the first bar sounds like a resolution rather than a restart.
constexpr double kBeat = 0.5;
constexpr double kBar = 4 * kBeat;
constexpr int kBars = 8;
// The music sits under the effects.
constexpr double kMusicPeak = 0.6;

struct Chord {
  int bass;
  std::array<int, 3> voices;
};

// C  G  Am  Em  F  C  F  G
constexpr std::array<Chord, kBars> kChords{{
    {36, {60, 64, 67}},
    {43, {59, 62, 67}},
    {45, {60, 64, 69}},
    {40, {59, 64, 67}},
    {41, {60, 65, 69}},
    {36, {60, 64, 67}},
    {41, {60, 65, 69}},
    {43, {59, 62, 67}},
}};

struct MelodyNote {
  int bar;
  int eighth;  // position in the bar
  int length;  // in eighths
  int midi;
};

constexpr MelodyNote kMelody[] = {
    {0, 0, 2, 76}, {0, 2, 2, 79}, {0, 4, 1, 76}, {0, 5, 1, 74}, {0, 6, 2, 72},
    {1, 0, 4, 74}, {1, 4, 2, 71}, {1, 6, 2, 74},
    {2, 0, 2, 72}, {2, 2, 2, 76}, {2, 4, 2, 81}, {2, 6, 2, 79},
    {3, 0, 4, 79}, {3, 4, 2, 76}, {3, 6, 2, 71},
    {4, 0, 2, 69}, {4, 2, 2, 72}, {4, 4, 2, 77}, {4, 6, 1, 76}, {4, 7, 1, 74},
    {5, 0, 4, 76}, {5, 4, 1, 79}, {5, 5, 1, 76}, {5, 6, 2, 72},
    {6, 0, 2, 77}, {6, 2, 2, 81}, {6, 4, 2, 79}, {6, 6, 2, 77},
    {7, 0, 4, 74}, {7, 4, 2, 71}, {7, 6, 2, 74},
};

// Warm sustained chord, two slightly detuned voices per note for a gentle chorus.
void AddPad(Mix& mix, double barStart, const Chord& chord) {
  for (int midi : chord.voices) {
    for (double detune : {-0.06, 0.06}) {
      Note n;
      n.start = barStart;
      n.frequency = MidiToHz(midi + detune);
      n.gate = kBar - 0.1;
      n.amplitude = 0.035;
      n.envelope = Envelope{0.45, 0.0, 0.6};
      n.partials = {{1.0, 1.0}, {2.0, 0.25}, {3.0, 0.06}};
      mix.Add(n);
    }
  }
}

// Round plucked bass on beats one and three: root, then the fifth above it.
void AddBass(Mix& mix, double barStart, const Chord& chord) {
  const int notes[] = {chord.bass, chord.bass + 7};
  for (int i = 0; i < 2; ++i) {
    Note n;
    n.start = barStart + 2 * kBeat * i;
    n.frequency = MidiToHz(notes[i]);
    n.gate = 2 * kBeat - 0.08;
    n.amplitude = 0.22;
    n.envelope = Envelope{0.012, 0.6, 0.12};
    n.partials = {{1.0, 1.0}, {2.0, 0.35, 3.0}, {3.0, 0.1, 6.0}};
    mix.Add(n);
  }
}

// Soft marimba-like broken chord in eighths, up and down through the chord.
void AddArpeggio(Mix& mix, double barStart, const Chord& chord) {
  const int pattern[] = {0, 1, 2, 1, 0, 1, 2, 1};
  for (int i = 0; i < 8; ++i) {
    Note n;
    n.start = barStart + i * kBeat / 2;
    n.frequency = MidiToHz(chord.voices[pattern[i]] + 12);
    n.gate = kBeat / 2;
    n.amplitude = i % 2 == 0 ? 0.07 : 0.05;
    n.envelope = Envelope{0.004, 0.12, 0.15};
    n.partials = {{1.0, 1.0}, {4.0, 0.12, 25.0}};
    mix.Add(n);
  }
}

// A breathy, ocarina-like lead.
void AddMelody(Mix& mix) {
  for (const MelodyNote& m : kMelody) {
    Note n;
    n.start = m.bar * kBar + m.eighth * kBeat / 2;
    n.frequency = MidiToHz(m.midi);
    n.gate = m.length * kBeat / 2 - 0.03;
    n.amplitude = 0.16;
    n.vibratoDepth = 0.003;
    n.vibratoRate = 5.0;
    n.vibratoDelay = 0.2;
    n.envelope = Envelope{0.035, 1.6, 0.18};
    n.partials = {{1.0, 1.0}, {2.0, 0.12}, {3.0, 0.05}};
    mix.Add(n);
  }
}

}  // namespace

AudioClip SynthesiseMusic() {
  // A looping mix: the tails of the last bar's notes fold onto the start.
  Mix mix(kBars * kBar, true);
  for (int bar = 0; bar < kBars; ++bar) {
    const double start = bar * kBar;
    AddPad(mix, start, kChords[bar]);
    AddBass(mix, start, kChords[bar]);
    AddArpeggio(mix, start, kChords[bar]);
  }
  AddMelody(mix);
  return AudioClip("Music", synth::kSampleRate, mix.ToPcm(kMusicPeak));
}

}  // namespace engine
