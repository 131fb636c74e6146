#pragma once
#include <functional>

namespace engine {
class Object;
}

namespace menagerie {

/// Implemented by the in-play HUD: the jeep button, shown while a jeep carrying the keeper stands
/// in its parking area, so the parking below the HUD can offer the way out.
class JeepButtonDisplay {
public:
  /// Shows the button and makes `onClick` its only click listener; once `owner` is destroyed the
  /// button does nothing instead of calling into it.
  virtual void ShowJeepButton(const engine::Object& owner, std::function<void()> onClick) = 0;
  virtual void HideJeepButton() = 0;

protected:
  ~JeepButtonDisplay() = default;
};

}  // namespace menagerie
