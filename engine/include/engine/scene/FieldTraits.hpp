#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/ComponentType.hpp"
#include "engine/scene/Object.hpp"

namespace engine {

class Component;
class GameObject;

/// What a field reader may ask of the scene-file loader. The loader tracks the JSON path for
/// error messages and resolves references once the whole file has been read.
class FieldLoadContext {
public:
  virtual ~FieldLoadContext() = default;
  /// Records that the value at the current JSON path is not what the field expects.
  virtual void Fail(std::string_view expected) = 0;
  virtual void PushKey(std::string_view key) = 0;
  virtual void PushIndex(std::size_t index) = 0;
  virtual void Pop() = 0;
  /// Calls `apply` with the object at `path` (relative to the file's root) once every object
  /// exists; a path that names nothing is an error.
  virtual void ResolveObject(std::string path, std::function<void(GameObject&)> apply) = 0;
  /// Offers the components of the object at `path` (only those of `typeName` when it is not
  /// empty) to `accept` until it returns true; none accepted is an error.
  virtual void ResolveComponent(std::string path, std::string typeName,
                                std::function<bool(Component&)> accept) = 0;
  /// The template at a resources path, loaded once; null (with the error recorded) when it is
  /// missing or refused.
  virtual GameObject* LoadTemplate(std::string_view resourcePath) = 0;
};

/// Names of an enum's values for scene files: specialise with a static `values` array of
/// {value, "Name"} pairs.
template <class E>
struct EnumNames;

/// The name scene files give `value`, or `fallback` for a value without one.
template <class E>
constexpr const char* EnumName(E value, const char* fallback) {
  for (const auto& [v, name] : EnumNames<E>::values)
    if (v == value) return name;
  return fallback;
}

template <class M, class = void>
struct FieldTraits;  // undefined: a field of an unsupported type does not compile

template <class M>
concept Field = requires(M& m, const M& c, const nlohmann::json& j, FieldLoadContext& ctx,
                         const CopyContext& copy) {
  FieldTraits<M>::Copy(m, c, copy);
  FieldTraits<M>::Load(m, j, ctx);
};

/// Both ends of what a numeric field accepts, included. A field listed without one accepts
/// whatever its type holds: any integer that fits, or any number finite in its floating type.
template <class M>
struct FieldRange {
  M min = std::numeric_limits<M>::lowest();
  M max = std::numeric_limits<M>::max();

  bool Contains(M value) const { return value >= min && value <= max; }
  /// "an integer from 1 to 64", "a number from 0 to 4096".
  std::string Expected() const {
    return fmt::format("{} from {} to {}", std::is_integral_v<M> ? "an integer" : "a number", min, max);
  }
};

namespace detail {

/// The JSON number as an M when it is of M's kind and within `range`; nothing otherwise. Read
/// through 64-bit values first so that a number too large for M is refused, never wrapped, and a
/// double beyond float's range never becomes an infinite float.
template <class M>
std::optional<M> ReadNumber(const nlohmann::json& j, const FieldRange<M>& range) {
  if constexpr (std::is_integral_v<M>) {
    if (!j.is_number_integer()) return std::nullopt;
    if (j.is_number_unsigned()) {
      const auto wide = j.get<std::uint64_t>();
      if (wide > static_cast<std::uint64_t>(std::numeric_limits<M>::max())) return std::nullopt;
    } else {
      const auto wide = j.get<std::int64_t>();
      if (wide < static_cast<std::int64_t>(std::numeric_limits<M>::lowest()) ||
          (wide > 0 && static_cast<std::uint64_t>(wide) > static_cast<std::uint64_t>(std::numeric_limits<M>::max())))
        return std::nullopt;
    }
    const M value = j.get<M>();
    if (!range.Contains(value)) return std::nullopt;
    return value;
  } else {
    if (!j.is_number()) return std::nullopt;
    const double wide = j.get<double>();
    if (!(wide >= static_cast<double>(range.min) && wide <= static_cast<double>(range.max))) return std::nullopt;
    return static_cast<M>(wide);
  }
}

}  // namespace detail

template <class M>
struct FieldTraits<M, std::enable_if_t<std::is_arithmetic_v<M>>> {
  static void Copy(M& dst, const M& src, const CopyContext&) { dst = src; }
  static void Load(M& dst, const nlohmann::json& j, FieldLoadContext& ctx) { Load(dst, j, ctx, FieldRange<M>{}); }
  static void Load(M& dst, const nlohmann::json& j, FieldLoadContext& ctx, const FieldRange<M>& range) {
    if constexpr (std::is_same_v<M, bool>) {
      if (!j.is_boolean()) return ctx.Fail("a boolean");
      dst = j.get<bool>();
    } else if (const std::optional<M> value = detail::ReadNumber(j, range)) {
      dst = *value;
    } else {
      ctx.Fail(range.Expected());
    }
  }
};

template <>
struct FieldTraits<std::string> {
  static bool IsSet(const std::string& value) { return !value.empty(); }
  static void Copy(std::string& dst, const std::string& src, const CopyContext&) { dst = src; }
  static void Load(std::string& dst, const nlohmann::json& j, FieldLoadContext& ctx) {
    if (!j.is_string()) return ctx.Fail("a string");
    dst = j.get<std::string>();
  }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Copy(E& dst, const E& src, const CopyContext&) { dst = src; }
  static void Load(E& dst, const nlohmann::json& j, FieldLoadContext& ctx) {
    std::string expected = "one of";
    for (const auto& [value, name] : EnumNames<E>::values) {
      if (j.is_string() && j.get<std::string>() == name) {
        dst = value;
        return;
      }
      expected += std::string(" \"") + name + "\"";
    }
    ctx.Fail(expected);
  }
};

/// Vectors and colours are arrays of numbers; a four-component value may omit its last number
/// (a colour's alpha then reads as 1).
template <glm::length_t N, class T, glm::qualifier Q>
struct FieldTraits<glm::vec<N, T, Q>> {
  using V = glm::vec<N, T, Q>;
  static void Copy(V& dst, const V& src, const CopyContext&) { dst = src; }
  static void Load(V& dst, const nlohmann::json& j, FieldLoadContext& ctx) {
    const std::size_t n = j.is_array() ? j.size() : 0;
    const bool sizeOk = n == static_cast<std::size_t>(N) || (N == 4 && n == 3);
    bool numbers = sizeOk;
    for (std::size_t i = 0; numbers && i < n; ++i) numbers = j[i].is_number();
    if (!numbers) return ctx.Fail(fmt_expected());
    V v(T(1));
    for (std::size_t i = 0; i < n; ++i) v[static_cast<glm::length_t>(i)] = j[i].get<T>();
    dst = v;
  }
  static std::string fmt_expected() { return "an array of " + std::to_string(N) + " numbers"; }
};

template <class T>
struct FieldTraits<Ref<T>> {
  static bool IsSet(const Ref<T>& ref) { return static_cast<bool>(ref); }
  static void Copy(Ref<T>& dst, const Ref<T>& src, const CopyContext& copy) {
    T* source = src.get();
    dst = source ? static_cast<T*>(dynamic_cast<T*>(copy.Map(source))) : nullptr;
  }
  /// `null`, `{"ref": "Path/To/Object"}` (with `"component": "Type"` for a component), or
  /// `{"template": "Resource/Path"}`.
  static void Load(Ref<T>& dst, const nlohmann::json& j, FieldLoadContext& ctx);
};

/// Fields whose value can be left unset, so they can be listed with kRequired.
template <class M>
concept RequirableField = Field<M> && requires(const M& value) {
  { FieldTraits<M>::IsSet(value) } -> std::same_as<bool>;
};

template <Field M>
struct FieldTraits<std::vector<M>> {
  /// Not empty, and every element set where elements can be unset.
  static bool IsSet(const std::vector<M>& values) {
    if (values.empty()) return false;
    if constexpr (RequirableField<M>)
      for (const M& value : values)
        if (!FieldTraits<M>::IsSet(value)) return false;
    return true;
  }
  static void Copy(std::vector<M>& dst, const std::vector<M>& src, const CopyContext& copy) {
    dst.resize(src.size());
    for (std::size_t i = 0; i < src.size(); ++i) FieldTraits<M>::Copy(dst[i], src[i], copy);
  }
  static void Load(std::vector<M>& dst, const nlohmann::json& j, FieldLoadContext& ctx) {
    if (!j.is_array()) return ctx.Fail("an array");
    // Sized before reading so deferred references can point at stable elements.
    dst.clear();
    dst.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      ctx.PushIndex(i);
      FieldTraits<M>::Load(dst[i], j[i], ctx);
      ctx.Pop();
    }
  }
};

template <class C, class M>
FieldList& FieldList::operator()(const char* name, M C::*member, std::type_identity_t<FieldRange<M>> range) {
  static_assert(std::is_arithmetic_v<M> && !std::is_same_v<M, bool>, "only numbers have a range");
  FieldInfo info;
  info.name = name;
  info.copy = [member](Component& dst, const Component& src, const CopyContext&) {
    static_cast<C&>(dst).*member = static_cast<const C&>(src).*member;
  };
  info.load = [member, range](Component& dst, const nlohmann::json& j, FieldLoadContext& ctx) {
    FieldTraits<M>::Load(static_cast<C&>(dst).*member, j, ctx, range);
  };
  type_.fields.push_back(std::move(info));
  return *this;
}

template <class C, class M>
FieldList& FieldList::operator()(const char* name, M C::*member, Required) {
  static_assert(RequirableField<M>, "only references, lists and texts can be required");
  (*this)(name, member);
  type_.fields.back().unset = [member](const Component& c) {
    return !FieldTraits<M>::IsSet(static_cast<const C&>(c).*member);
  };
  return *this;
}

template <class C, class M>
FieldList& FieldList::operator()(const char* name, M C::*member) {
  static_assert(Field<M>, "this field type cannot be authored in scene files");
  FieldInfo info;
  info.name = name;
  info.copy = [member](Component& dst, const Component& src, const CopyContext& copy) {
    FieldTraits<M>::Copy(static_cast<C&>(dst).*member, static_cast<const C&>(src).*member, copy);
  };
  info.load = [member](Component& dst, const nlohmann::json& j, FieldLoadContext& ctx) {
    FieldTraits<M>::Load(static_cast<C&>(dst).*member, j, ctx);
  };
  type_.fields.push_back(std::move(info));
  return *this;
}

}  // namespace engine
