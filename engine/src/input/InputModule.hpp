/*
 * Declares the state behind Input: handlers that write pending fields, and a FrameState that
 * BeginFrame fills from them. pressConsumed has no pending half; ConsumePress sets it directly on
 * the current frame.
 */
#pragma once
#include <glm/vec2.hpp>

#include <bitset>
#include <functional>

#include "engine/core/EngineModule.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/Keys.hpp"

namespace engine {

/// Holds the input state so Application::Reset forgets it. Events land in the pending half;
/// BeginFrame turns them into the frame's state.
class InputModule final : public EngineModule {
public:
  // Sizes the key bitsets, so Backspace must stay the highest value in Key; OnKey ignores a key
  // beyond it.
  static constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Backspace) + 1;

  static InputModule& Get();
  // May give null, which callers must handle.
  static InputModule* Existing() { return Modules::Find<InputModule>(); }

  ModuleOrder order() const override { return ModuleOrder::Input; }
  void BeginFrame() override;

  void OnPointer(glm::vec2 position, bool pressed);
  void OnPointerMove(glm::vec2 position);
  void OnKey(Key key, bool pressed);
  void SetObserver(std::function<void(const InputEvent&)> observer) { observer_ = std::move(observer); }

  struct FrameState {
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    bool held = false;
    bool down = false;
    bool up = false;
    bool pressConsumed = false;
    std::bitset<kKeyCount> keys, keysDown, keysUp;
  };
  const FrameState& frame() const { return frame_; }
  void ConsumePress() { frame_.pressConsumed = true; }

private:
  FrameState frame_;
  glm::vec2 pendingPosition_{0.0f};
  // Where the latest press began; moves and the release leave it alone.
  glm::vec2 pendingPressPosition_{0.0f};
  bool pendingHeld_ = false;
  bool pendingDown_ = false;
  bool pendingUp_ = false;
  std::bitset<kKeyCount> pendingKeys_, pendingKeysDown_, pendingKeysUp_;
  std::function<void(const InputEvent&)> observer_;
};

}  // namespace engine
