#pragma once
#include <cstdint>
#include <utility>

#include "engine/scene/FieldTraits.hpp"

namespace menagerie {

/// The timed boosts a rewarded advertisement grants the keeper.
enum class BoostType : std::int32_t { None = 0, Speed = 1, Catch = 2 };

}  // namespace menagerie

template <>
struct engine::EnumNames<menagerie::BoostType> {
  using T = menagerie::BoostType;
  static constexpr std::pair<T, const char*> values[] = {{T::None, "None"}, {T::Speed, "Speed"}, {T::Catch, "Catch"}};
};

namespace menagerie {

constexpr const char* BoostName(BoostType type) { return engine::EnumName(type, "None"); }

}  // namespace menagerie
