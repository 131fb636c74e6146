/*
 * Raises and reports stale references. The throwing side either logs and aborts the process, when
 * an environment variable asks for it, or throws an exception that the guard catches around the
 * running callback and passes to the report. Both ways build the same message from the referenced
 * type and the current caller.
 */
#include "scene/CallbackGuard.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Debug.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Event.hpp"
#include "engine/scene/GameObject.hpp"

namespace engine {
namespace {

std::string ReadableName(const std::type_info& type) {
  int status = 0;
  // The demangler returns a malloc'd buffer, so it needs free rather than delete. On failure the
  // raw mangled name is used.
  const std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // "engine::Transform" reads as "Transform"; the game's own types carry no namespace.
  constexpr std::string_view kEngine = "engine::";
  if (name.starts_with(kEngine)) name.erase(0, kEngine.size());
  return name;
}

std::string Describe(const Object* caller) {
  // A null caller fails both casts and reaches the last line.
  if (const auto* c = dynamic_cast<const Component*>(caller))
    return fmt::format("'{}' ({})", c->gameObject().name(), c->type().name);
  if (const auto* o = dynamic_cast<const GameObject*>(caller)) return fmt::format("'{}'", o->name());
  return "no component (engine code outside any component callback)";
}

std::string Message(const std::type_info& type, bool empty, const Object* caller) {
  return fmt::format("Stale reference: {} Ref<{}> was dereferenced in a callback of {}",
                     empty ? "an empty" : "a destroyed", ReadableName(type), Describe(caller));
}

bool AbortOnStaleRef() {
  // Exactly "1" turns this on; unset, empty or "true" leaves it off.
  const char* flag = std::getenv("MENAGERIE_ABORT_ON_STALE_REF");
  return flag && std::string_view(flag) == "1";
}

}  // namespace

void ThrowStaleRef(const std::type_info& type, bool empty) {
  if (AbortOnStaleRef()) {
    Debug::LogError("{}; stopping here as MENAGERIE_ABORT_ON_STALE_REF=1 asks",
                    Message(type, empty, CallbackGuard::current()));
    std::abort();
  }
  throw StaleReference(type, empty);
}

void CallbackGuard::Report(const StaleReference& fault, const Object* caller) {
  Debug::LogError("{}; that callback was abandoned", Message(fault.type(), fault.empty(), caller));
}

namespace detail {

void RunListener(const Object* listener, void (*call)(const void*), const void* context) {
  // A listener without an object is charged to the callback that raised the event, or to none
  // outside callbacks.
  CallbackGuard::Run(listener ? listener : CallbackGuard::current(), [&] { call(context); });
}

}  // namespace detail
}  // namespace engine
