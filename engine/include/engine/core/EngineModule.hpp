#pragma once
#include <memory>
#include <vector>

namespace engine {

/// Where each engine module runs within every hook of the frame, first to last. The one place
/// that orders the modules: a new module takes its slot here.
enum class ModuleOrder : int {
  Data,        ///< scene switches first, so a frame never mixes two scenes
  Input,       ///< pointer, keys and the joystick
  Ui,          ///< UI events, which mark the presses they take as consumed in Input
  WorldTap,    ///< taps on the world, for presses the UI did not take
  Navigation,  ///< agents move before the physics step sees them
  Physics,     ///< bodies, triggers and their callbacks
  Tween,       ///< after the coroutine phase
  Render,      ///< draws what the frame left
  Passive,     ///< state kept until Application::Reset that takes no part in the frame
};

/// A part of the engine that takes part in the frame loop (physics, navigation, input, render).
/// Modules register themselves when first used and stay until Application::Reset.
class EngineModule {
public:
  virtual ~EngineModule() = default;
  /// Its slot in the frame (see ModuleOrder); modules of one slot run in registration order.
  virtual ModuleOrder order() const = 0;
  /// At the start of each frame, before any fixed step (input, UI events).
  virtual void BeginFrame() {}
  /// After FixedUpdate of all components, once per fixed step (navigation, physics, triggers).
  virtual void FixedStep(float dt) { (void)dt; }
  /// After the frame's fixed steps, before Update: poses that move in fixed steps are drawn
  /// between their last two (see Time::fixedStepFraction).
  virtual void AfterFixedSteps() {}
  /// After the coroutine phase, before LateUpdate (tweens).
  virtual void AfterUpdate() {}
  /// After LateUpdate and the end-of-frame destruction (rendering).
  virtual void EndFrame() {}
  /// After every module's EndFrame, once the frame is drawn (scene switches asked for during it).
  virtual void AfterDraw() {}
  /// Application::Reset is tearing everything down; the module is deleted right after.
  virtual void Shutdown() {}
};

/// The modules of the running engine, in frame order. Modules register on first use; the frame
/// loop calls them and Application::Reset removes them all.
class Modules {
public:
  /// Takes ownership of `module`.
  static void Add(std::unique_ptr<EngineModule> module);
  /// The registered module of type M, or nullptr.
  template <class M>
  static M* Find() {
    for (auto* m : All())
      if (auto* found = dynamic_cast<M*>(m)) return found;
    return nullptr;
  }
  /// The registered module of type M, made and registered first if there is none.
  template <class M>
  static M& Obtain() {
    if (auto* found = Find<M>()) return *found;
    auto made = std::make_unique<M>();
    M& ref = *made;
    Add(std::move(made));
    return ref;
  }
  /// Sorted by order(); a module registered during a hook joins from the next hook on.
  static const std::vector<EngineModule*>& All();
  /// Calls Shutdown on each module, then deletes them all.
  static void RemoveAll();
};

}  // namespace engine
