/*
 * Holds 16-bit samples with their rate, and looks up built-in clips by name in a library
 * synthesised on first use.
 */
#include "engine/audio/AudioClip.hpp"

#include "audio/ClipSynthesis.hpp"

#include <utility>

namespace engine {
namespace {

// Built once and never changed, so pointers from Find and the span from BuiltIn stay valid until
// static destruction.
const std::vector<AudioClip>& Library() {
  static const std::vector<AudioClip> clips = [] {
    std::vector<AudioClip> all = SynthesiseEffects();
    all.push_back(SynthesiseMusic());
    return all;
  }();
  return clips;
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {}

// In seconds: 8000 samples at 16000 Hz give 0.5.
float AudioClip::duration() const {
  if (sampleRate_ <= 0) return 0.0f;
  return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_);
}

const AudioClip* AudioClip::Find(std::string_view name) {
  for (const AudioClip& clip : Library()) {
    if (clip.name() == name) return &clip;
  }
  return nullptr;
}

std::span<const AudioClip> AudioClip::BuiltIn() { return Library(); }

}  // namespace engine
