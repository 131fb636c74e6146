#pragma once
#include <string_view>

namespace menagerie {

/// The sound effects of the game's own moments, by the effect names Config/publisher.json maps
/// to clips.
inline constexpr const char* CATCH_EFFECT = "Catch";
inline constexpr const char* CASH_EFFECT = "Cash";
inline constexpr const char* LEVEL_UP_EFFECT = "LevelUp";
inline constexpr const char* UNLOCK_EFFECT = "Unlock";
inline constexpr const char* JEEP_START_EFFECT = "JeepStart";
inline constexpr const char* JEEP_HORN_EFFECT = "JeepHorn";
inline constexpr const char* PRESS_EFFECT = "Press";

/// Plays `effect` at full volume through the publisher's sound manager (registry slot KLMANAGER),
/// when there is one, with
/// the game's usual 0.03 s throttle. With `varyPitch` the pitch is drawn from 0.9..1.1, so an
/// effect heard many times in a row (catches, cash) does not sound mechanical.
void PlayFeedback(std::string_view effect, bool varyPitch = false);

}  // namespace menagerie
