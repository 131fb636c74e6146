#pragma once
#include <functional>

#include "engine/scene/Object.hpp"

namespace menagerie {

/// Implemented by the in-play HUD: the shortcut buttons a zone shows while the keeper stands in
/// it. Binding replaces the button's click listeners by one that runs `action` for `owner` (never
/// once the owner is destroyed); the binding stays when the button is hidden.
class ShortcutButtons {
public:
  virtual void ShowEnclosureButton(bool shown) = 0;
  virtual void OnClickEnclosureButton(const engine::Object& owner, std::function<void()> action) = 0;
  virtual void ShowSellerButton(bool shown) = 0;
  virtual void OnClickSellerButton(const engine::Object& owner, std::function<void()> action) = 0;

protected:
  ~ShortcutButtons() = default;
};

}  // namespace menagerie
