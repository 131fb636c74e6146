#pragma once
#include "engine/audio/AudioClip.hpp"

#include <vector>

namespace engine {

/// The short effect clips, in AudioClip::BuiltIn order.
std::vector<AudioClip> SynthesiseEffects();
/// The background music loop.
AudioClip SynthesiseMusic();

}  // namespace engine
