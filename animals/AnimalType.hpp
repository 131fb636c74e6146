#pragma once
#include <cstdint>

#include "engine/scene/FieldTraits.hpp"

namespace menagerie {

/// The species key that matches animals to pens, by plain equality. Collection is the type of
/// every one-of-a-kind animal and of the collection pen; None and All mean nothing special.
enum class AnimalType : std::int32_t {
  None = 0, All = 1, Wolf = 2, Deer = 3, Flamingo = 4, RedPanda = 5, Sloth = 6, Peacock = 7,
  Fox = 8, Bear = 9, Elk = 10, Collection = 11, Otter = 12, Penguin = 13, WhiteTiger = 14,
  Lion = 15, Giraffe = 16, Elephant = 17, Rhino = 18, Zebra = 19, BlackPanther = 20,
  Tiger = 21, PolarBear = 22, ArcticFox = 23, Seal = 24, Reindeer = 25, Walrus = 26,
};

}  // namespace menagerie

template <>
struct engine::EnumNames<menagerie::AnimalType> {
  using T = menagerie::AnimalType;
  static constexpr std::pair<T, const char*> values[] = {
      {T::None, "None"}, {T::All, "All"}, {T::Wolf, "Wolf"}, {T::Deer, "Deer"}, {T::Flamingo, "Flamingo"},
      {T::RedPanda, "RedPanda"}, {T::Sloth, "Sloth"}, {T::Peacock, "Peacock"}, {T::Fox, "Fox"},
      {T::Bear, "Bear"}, {T::Elk, "Elk"}, {T::Collection, "Collection"}, {T::Otter, "Otter"},
      {T::Penguin, "Penguin"}, {T::WhiteTiger, "WhiteTiger"}, {T::Lion, "Lion"}, {T::Giraffe, "Giraffe"},
      {T::Elephant, "Elephant"}, {T::Rhino, "Rhino"}, {T::Zebra, "Zebra"}, {T::BlackPanther, "BlackPanther"},
      {T::Tiger, "Tiger"}, {T::PolarBear, "PolarBear"}, {T::ArcticFox, "ArcticFox"}, {T::Seal, "Seal"},
      {T::Reindeer, "Reindeer"}, {T::Walrus, "Walrus"}};
};
