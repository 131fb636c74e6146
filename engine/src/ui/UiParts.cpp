/*
 * Sorts an object's live components into UI kinds. RoleOf turns a component's class into a set of
 * bits and caches them by class index, so the dynamic casts run once per class, and Of and
 * IsGraphic then only test bits. Those bits also vouch for the static casts that follow.
 */
#include "ui/UiParts.hpp"

#include <vector>

#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {
namespace {

enum Role : std::uint8_t {
  // Set on a class already examined, so one without a UI role reads 1 and not the 0 of an unseen
  // class.
  kKnown = 1,
  kRect = 2,
  kGroup = 4,
  kSelectable = 8,
  kScroll = 16,
  kMask = 32,
  kLayout = 64,
  kGraphic = 128,
};

// What each component class is to the UI, worked out by casting once per class: classes live
// for the whole program, so the table does too.
std::uint8_t RoleOf(const Component& c) {
  static std::vector<std::uint8_t> roles;
  const std::size_t index = c.type().index;
  if (index >= roles.size()) roles.resize(index + 1, 0);
  std::uint8_t& role = roles[index];
  if (!(role & kKnown)) {
    role = kKnown;
    if (dynamic_cast<const RectTransform*>(&c)) role |= kRect;
    if (dynamic_cast<const CanvasGroup*>(&c)) role |= kGroup;
    if (dynamic_cast<const Selectable*>(&c)) role |= kSelectable;
    if (dynamic_cast<const ScrollRect*>(&c)) role |= kScroll;
    if (dynamic_cast<const Mask*>(&c)) role |= kMask;
    if (dynamic_cast<const LayoutGroup*>(&c)) role |= kLayout;
    if (dynamic_cast<const Graphic*>(&c)) role |= kGraphic;
  }
  return role;
}

template <class T>
void TakeFirst(T*& slot, Component& c) {
  // The static cast holds because the caller has tested T's bit. A filled slot is kept, so the
  // first in component order wins.
  if (!slot) slot = static_cast<T*>(&c);
}

}  // namespace

UiParts UiParts::Of(const GameObject& object) {
  UiParts parts;
  for (const auto& owned : object.components()) {
    Component& c = *owned;
    if (!c.IsAlive()) continue;
    const std::uint8_t role = RoleOf(c);
    // Separate tests, since a class carrying several bits fills several slots.
    if (role & kRect) TakeFirst(parts.rect, c);
    if (role & kGroup) TakeFirst(parts.group, c);
    if (role & kSelectable) TakeFirst(parts.selectable, c);
    if (role & kScroll) TakeFirst(parts.scroll, c);
    if (role & kMask) TakeFirst(parts.mask, c);
    if (role & kLayout) TakeFirst(parts.layout, c);
    if (role & kGraphic) parts.hasGraphic = true;
  }
  return parts;
}

bool UiParts::IsGraphic(const Component& c) {
  return c.IsAlive() && (RoleOf(c) & kGraphic);
}

}  // namespace engine
