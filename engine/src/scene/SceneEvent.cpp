/*
 * Runs, copies and loads the bindings of a scene event, each of which names a target object, a
 * component type and a method. Names are looked up at every Invoke, so a binding holds no pointer
 * to a component. Loading checks component and method against the registry and fills in the target
 * later through a callback.
 */
#include "engine/scene/SceneEvent.hpp"

#include "engine/core/Debug.hpp"
#include "engine/scene/GameObject.hpp"
#include "scene/CallbackGuard.hpp"

namespace engine {

// Bindings run first, in list order, then the runtime listeners. A missing target is skipped
// silently, a missing component or method with a warning, and the remaining bindings still run.
void SceneEvent::Invoke() const {
  // A binding may change the list (a menu rebinding itself): run on a copy.
  const std::vector<Binding> bindings = bindings_;
  for (const Binding& b : bindings) {
    GameObject* target = b.target.get();
    if (!target) continue;
    Component* found = nullptr;
    for (const auto& c : target->components())
      if (c->IsAlive() && c->type().name == b.component) {
        // With several components of the same type, the first live one gets the call.
        found = c.get();
        break;
      }
    if (!found) {
      Debug::LogWarning("Scene event: '{}' has no component '{}'", target->name(), b.component);
      continue;
    }
    auto method = found->type().methods.find(b.method);
    if (method == found->type().methods.end()) {
      Debug::LogWarning("Scene event: component '{}' has no bindable method '{}'", b.component, b.method);
      continue;
    }
    CallbackGuard::Run(found, [&] { method->second(*found); });
  }
  runtime.Invoke();
}

void FieldTraits<SceneEvent>::Copy(SceneEvent& dst, const SceneEvent& src, const CopyContext& copy) {
  dst.RemoveAllListeners();
  for (const auto& b : src.bindings()) {
    SceneEvent::Binding mapped = b;
    // The target is copied with the copy context, while the two names are taken over unchanged.
    FieldTraits<Ref<GameObject>>::Copy(mapped.target, b.target, copy);
    dst.AddBinding(std::move(mapped));
  }
}

// A bad entry is reported under its index and skipped; the others still load.
void FieldTraits<SceneEvent>::Load(SceneEvent& dst, const nlohmann::json& j, FieldLoadContext& ctx) {
  dst.RemoveAllListeners();
  if (!j.is_array()) return ctx.Fail(R"(an array of {"target", "component", "method"})");
  for (std::size_t i = 0; i < j.size(); ++i) {
    const auto& e = j[i];
    ctx.PushIndex(i);
    const bool ok = e.is_object() && e.contains("target") && e["target"].is_string() &&
                    e.contains("component") && e["component"].is_string() && e.contains("method") &&
                    e["method"].is_string();
    if (!ok) {
      ctx.Fail(R"({"target": "Path", "component": "Type", "method": "Name"})");
      ctx.Pop();
      continue;
    }
    const std::string component = e["component"].get<std::string>();
    const std::string method = e["method"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Find(component);
    if (!type) {
      ctx.Fail("a registered component type for \"component\"");
    } else if (!type->methods.contains(method)) {
      ctx.Fail("a method that component '" + component + "' lets scene events call");
    } else {
      dst.AddBinding({nullptr, component, method});
      // Stored as an index because later AddBinding calls can move the bindings. It is not i:
      // starting from an empty list, entry 1 becomes binding 0 if entry 0 failed.
      const std::size_t index = dst.bindings().size() - 1;
      auto* event = &dst;
      // The callback keeps a pointer to the event, so the event must stay in place until targets
      // are resolved.
      ctx.ResolveObject(e["target"].get<std::string>(), [event, index](GameObject& o) {
        event->bindings_[index].target = &o;
      });
    }
    ctx.Pop();
  }
}

}  // namespace engine
