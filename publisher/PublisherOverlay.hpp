#pragma once
#include "engine/scene/Component.hpp"

namespace engine {
class Button;
}  // namespace engine

namespace menagerie {

/// A publisher screen drawn from its service's state: brought in line when enabled and after each
/// frame's updates, and again right after its one button acts, so a tap shows its effect in the
/// same frame rather than the next.
class PublisherOverlay : public engine::Behaviour {
public:
  void Awake() override;
  void OnEnable() override { Refresh(); }
  void LateUpdate() override { Refresh(); }
  /// Brings the screen in line with the service's state now.
  virtual void Refresh() = 0;

protected:
  /// The button listened to, read once at creation; null when the scene left it unset.
  virtual engine::Button* button() const = 0;
  /// What the button asks of the service.
  virtual void OnButton() = 0;

private:
  void OnClickButton();
};

}  // namespace menagerie
