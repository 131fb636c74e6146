#pragma once
#include <cstdint>

#include "engine/scene/FieldTraits.hpp"

namespace menagerie {

/// Kinds of stackable items. Every item of this game is Money; on a stack All takes any item.
enum class ResourceType : std::int32_t { None = 0, All = 1, Money = 2 };

/// Who a stack belongs to, stamped on the items that land in it. Only the keeper's stack has an
/// owner in this game; the others are kept so saved scene values keep their meaning.
enum class Owner : std::int32_t { None = 0, Player = 1, Cart = 2, Factory = 3, Truck = 4, ReceiverCart = 5 };

}  // namespace menagerie

template <>
struct engine::EnumNames<menagerie::ResourceType> {
  using T = menagerie::ResourceType;
  static constexpr std::pair<T, const char*> values[] = {{T::None, "None"}, {T::All, "All"}, {T::Money, "Money"}};
};

template <>
struct engine::EnumNames<menagerie::Owner> {
  using T = menagerie::Owner;
  static constexpr std::pair<T, const char*> values[] = {{T::None, "None"},   {T::Player, "Player"},
                                                         {T::Cart, "Cart"},   {T::Factory, "Factory"},
                                                         {T::Truck, "Truck"}, {T::ReceiverCart, "ReceiverCart"}};
};
