#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Object;
class GameObject;
class FieldLoadContext;
template <class M>
struct FieldRange;

/// Maps objects of a template tree to their copies while a template is instantiated, so that
/// references inside the template point into the copy.
class CopyContext {
public:
  void Add(const Object* source, Object* copy) { map_[source] = copy; }
  /// The copy of `source`, or `source` itself when it lies outside the copied tree.
  Object* Map(const Object* source) const {
    auto it = map_.find(source);
    return it == map_.end() ? const_cast<Object*>(source) : it->second;
  }

private:
  std::unordered_map<const Object*, Object*> map_;
};

/// One authored field of a component type: how to copy it from a template and how to read it
/// from a scene file.
struct FieldInfo {
  std::string name;
  std::function<void(Component& copy, const Component& source, const CopyContext&)> copy;
  std::function<void(Component& target, const nlohmann::json& value, FieldLoadContext&)> load;
  /// Only for a field listed with kRequired: true when the component's value leaves it unset.
  std::function<bool(const Component&)> unset;
};

/// Marks a field its component cannot do without, so every file that holds the component must
/// set it: a reference that names something, a list that is not empty (and whose references all
/// name something), a text that is not empty. Loading does not enforce it, since code may still
/// fill such a field on a copy; the data check (DataCheck.hpp) reports each one a file leaves unset.
struct Required {};
inline constexpr Required kRequired{};

/// Everything the engine knows about one component class. One instance per class, made on first
/// use and kept for the program's life.
struct ComponentType {
  /// Bits of the lifecycle hooks the class overrides; the frame loop only calls those.
  enum Hook : unsigned { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };

  std::string name;
  std::function<std::unique_ptr<Component>()> create;  ///< null for abstract classes
  std::vector<FieldInfo> fields;
  std::map<std::string, std::function<void(Component&)>, std::less<>> methods;
  unsigned hooks = 0;
  /// The class overrides OnTriggerStay: physics queues stays only for pairs that reach one.
  bool triggerStay = false;
  bool isTransform = false;
  std::uint16_t index = 0;  ///< position in the engine's table of types

  const FieldInfo* FindField(std::string_view fieldName) const;
};

/// Collects the authored fields of a component class; the class lists them once in
/// `static void Fields(FieldList&)`, calling its base class's `Fields` first.
class FieldList {
public:
  explicit FieldList(ComponentType& type) : type_(type) {}
  template <class C, class M>
  FieldList& operator()(const char* name, M C::*member);
  /// A numeric field whose authored value must lie in `range` (FieldTraits.hpp), like a count
  /// that sizes what the component allocates; a file with a value outside it is refused.
  template <class C, class M>
  FieldList& operator()(const char* name, M C::*member, std::type_identity_t<FieldRange<M>> range);
  /// A field the component needs set (see Required).
  template <class C, class M>
  FieldList& operator()(const char* name, M C::*member, Required);

private:
  ComponentType& type_;
};

/// Collects the parameterless methods scene files may bind to scene events, listed once in
/// `static void Methods(MethodList&)`.
class MethodList {
public:
  explicit MethodList(ComponentType& type) : type_(type) {}
  template <class C>
  MethodList& operator()(const char* name, void (C::*method)()) {
    type_.methods[name] = [method](Component& c) { (static_cast<C&>(c).*method)(); };
    return *this;
  }

private:
  ComponentType& type_;
};

namespace detail {
template <class T>
constexpr std::string_view RawTypeName() {
  std::string_view f = __PRETTY_FUNCTION__;
  auto start = f.find("T = ") + 4;
  auto end = f.find_first_of(";]", start);
  return f.substr(start, end - start);
}
/// The class name without namespaces or template arguments.
std::string ShortTypeName(std::string_view qualified);
ComponentType& NewComponentType(std::string name);
const ComponentType& TypeAt(std::uint16_t index);
}  // namespace detail

template <class T>
const ComponentType& TypeOf();

/// Component types that scene files may name. Each type is registered once, by name.
class ComponentRegistry {
public:
  template <class T>
  static void Register() { Add(TypeOf<T>()); }
  static const ComponentType* Find(std::string_view name);
  static std::vector<const ComponentType*> All();

private:
  static void Add(const ComponentType& type);
};

}  // namespace engine
