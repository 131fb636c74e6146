/*
 * Plays a named sound effect through the publisher's sound manager, or does nothing when the
 * KLMANAGER slot is empty.
 */
#include "core/Feedback.hpp"

#include "core/Game.hpp"
#include "core/KLBehaviour.hpp"
#include "engine/core/Random.hpp"
#include "publisher/KLManager.hpp"
#include "publisher/SoundManager.hpp"

namespace menagerie {

namespace {
constexpr float kPitchSpread = 0.1f;
}  // namespace

void PlayFeedback(std::string_view effect, bool varyPitch) {
  KLManager* publisher = KLBehaviour::KLMANAGER.get();
  if (!publisher) return;
  // The spread of 0.1 lies around 1, the pitch used when no variation is asked.
  const float pitch = varyPitch ? engine::Random::Range(1.0f - kPitchSpread, 1.0f + kPitchSpread) : 1.0f;
  publisher->soundManager().PlayEffect(effect, 1.0f, pitch, "", Game::FEEDBACK_DELTA);
}

}  // namespace menagerie
