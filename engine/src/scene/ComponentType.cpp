/*
 * Keeps the table of component types and an index of them by name. A new type gets its number from
 * its place in the table; adding it to the registry is a separate step that makes it findable by
 * name.
 */
#include "engine/scene/ComponentType.hpp"

#include <cstdlib>
#include <deque>

#include "engine/core/Debug.hpp"

namespace engine {
namespace {

std::deque<ComponentType>& Types() {
  static std::deque<ComponentType> types;  // stable addresses
  return types;
}

// Built on first call, so types can register from other static initialisers. The transparent
// comparison lets Find search with a string_view without building a string.
std::map<std::string, const ComponentType*, std::less<>>& ByName() {
  static std::map<std::string, const ComponentType*, std::less<>> byName;
  return byName;
}

}  // namespace

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

namespace detail {

std::string ShortTypeName(std::string_view qualified) {
  std::string_view s = qualified;
  // Template arguments go first, as they may hold "::" themselves: "a::Box<b::C>" becomes
  // "a::Box", then "Box".
  if (auto lt = s.find('<'); lt != std::string_view::npos) s = s.substr(0, lt);
  if (auto colon = s.rfind("::"); colon != std::string_view::npos) s = s.substr(colon + 2);
  return std::string(s);
}

ComponentType& NewComponentType(std::string name) {
  auto& types = Types();
  if (types.size() >= 0xffff) {
    Debug::LogError("Too many component types (the limit is 65535)");
    std::abort();
  }
  ComponentType& t = types.emplace_back();
  t.name = std::move(name);
  // The index is the position in the deque, which TypeAt relies on; entries must not be removed or
  // reordered.
  t.index = static_cast<std::uint16_t>(types.size() - 1);
  return t;
}

const ComponentType& TypeAt(std::uint16_t index) { return Types()[index]; }

}  // namespace detail

void ComponentRegistry::Add(const ComponentType& type) {
  // Adding the same type twice is silent; a different type under a taken name is not stored.
  auto [it, inserted] = ByName().emplace(type.name, &type);
  if (!inserted && it->second != &type) {
    Debug::LogError("Two component types share the name '{}'; scene files will use the first", type.name);
  }
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  auto it = ByName().find(name);
  return it == ByName().end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
  std::vector<const ComponentType*> out;
  for (auto& [name, type] : ByName()) out.push_back(type);
  return out;
}

}  // namespace engine
