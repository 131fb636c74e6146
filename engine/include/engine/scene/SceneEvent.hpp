#pragma once
#include <string>
#include <vector>

#include "engine/scene/Event.hpp"
#include "engine/scene/FieldTraits.hpp"
#include "engine/scene/Object.hpp"

namespace engine {

class GameObject;

/// A parameterless event whose listeners can be authored in a scene file as
/// (object, component type, method name), the method being one the component type lists in its
/// `Methods`. Code may add listeners too (see `runtime`).
class SceneEvent {
public:
  struct Binding {
    Ref<GameObject> target;
    std::string component;
    std::string method;
  };

  /// Calls the authored bindings in order, then the code listeners. A binding whose object is
  /// gone, or lacks the component or method, is skipped with a warning.
  void Invoke() const;
  void AddBinding(Binding binding) { bindings_.push_back(std::move(binding)); }
  const std::vector<Binding>& bindings() const { return bindings_; }
  /// Removes code listeners and authored bindings alike.
  void RemoveAllListeners() {
    bindings_.clear();
    runtime.RemoveAllListeners();
  }

  Event<> runtime;

private:
  template <class, class> friend struct FieldTraits;
  std::vector<Binding> bindings_;
};

/// In a scene file: an array of {"target": "Path/To/Object", "component": "Type",
/// "method": "Name"}.
template <>
struct FieldTraits<SceneEvent> {
  static void Copy(SceneEvent& dst, const SceneEvent& src, const CopyContext& copy);
  static void Load(SceneEvent& dst, const nlohmann::json& j, FieldLoadContext& ctx);
};

}  // namespace engine
