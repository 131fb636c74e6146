/*
 * Loads animator parameters and clip rules from JSON. Each loader insists on an object, refuses
 * keys it does not know, then reads the members through the field traits of their own types.
 * Problems go to the load context, with the key pushed around the read so that a report can tell
 * where it arose. An optional key that is missing leaves its member as it was.
 */
#include <cmath>

#include "engine/anim/AnimatorTypes.hpp"

namespace engine {
namespace {

// Reads `key` of object `j` into `dst` when present; false when it is missing and required.
template <class T>
bool ReadKey(const nlohmann::json& j, const char* key, T& dst, FieldLoadContext& ctx, bool required) {
  const auto it = j.find(key);
  if (it == j.end()) {
    if (required) ctx.Fail(std::string("an object with \"") + key + "\"");
    return !required;
  }
  ctx.PushKey(key);
  FieldTraits<T>::Load(dst, *it, ctx);
  ctx.Pop();
  // True means the key was present and handed on, not that its value was good.
  return true;
}

// Every key of `j` is one of `known`; the first other key is reported.
bool OnlyKeys(const nlohmann::json& j, std::initializer_list<const char*> known, const char* shape,
              FieldLoadContext& ctx) {
  for (const auto& [key, value] : j.items()) {
    bool ok = false;
    for (const char* k : known) ok = ok || key == k;
    if (ok) continue;
    ctx.PushKey(key);
    ctx.Fail(std::string("no such key in ") + shape);
    ctx.Pop();
    return false;
  }
  return true;
}

}  // namespace

void FieldTraits<AnimatorParameter>::Load(AnimatorParameter& dst, const nlohmann::json& j,
                                          FieldLoadContext& ctx) {
  constexpr const char* kShape = R"({"name": "Speed", "type": "Float", "value": 0})";
  if (!j.is_object()) return ctx.Fail(kShape);
  if (!OnlyKeys(j, {"name", "type", "value"}, kShape, ctx)) return;
  // The type comes before the value because it decides how the value is read; without a type key,
  // the one already in dst is used.
  if (!ReadKey(j, "name", dst.name, ctx, true) || !ReadKey(j, "type", dst.type, ctx, false)) return;
  const auto value = j.find("value");
  if (value == j.end()) return;
  ctx.PushKey("value");
  switch (dst.type) {
    case AnimatorParameterType::Bool: {
      bool b = false;
      FieldTraits<bool>::Load(b, *value, ctx);
      dst.value = b ? 1.0f : 0.0f;
      break;
    }
    case AnimatorParameterType::Int: {
      int i = 0;
      FieldTraits<int>::Load(i, *value, ctx);
      dst.value = static_cast<float>(i);
      break;
    }
    case AnimatorParameterType::Float:
      FieldTraits<float>::Load(dst.value, *value, ctx);
      if (!std::isfinite(dst.value)) ctx.Fail("a finite number");
      break;
    case AnimatorParameterType::Trigger:
      // Even a value of 0 is refused, since Declare would ignore it for a trigger.
      ctx.Fail("no value: a trigger starts unset");
      break;
  }
  ctx.Pop();
}

void FieldTraits<AnimatorClipRule>::Load(AnimatorClipRule& dst, const nlohmann::json& j,
                                         FieldLoadContext& ctx) {
  constexpr const char* kShape =
      R"({"clip": "Walk", "parameter": "Speed", "condition": "Greater", "threshold": 0.1, "duration": 0.6, )"
      R"("transition": 0.2})";
  if (!j.is_object()) return ctx.Fail(kShape);
  if (!OnlyKeys(j, {"clip", "parameter", "condition", "threshold", "duration", "transition"}, kShape, ctx))
    return;
  if (!ReadKey(j, "clip", dst.clip, ctx, true) || !ReadKey(j, "parameter", dst.parameter, ctx, true) ||
      !ReadKey(j, "condition", dst.condition, ctx, false) ||
      !ReadKey(j, "threshold", dst.threshold, ctx, false) || !ReadKey(j, "duration", dst.duration, ctx, false))
    return;
  if (!ReadKey(j, "transition", dst.transition, ctx, false)) return;
  // Tested only when the key is written: a negative transition already in dst is how TransitionOf
  // recognises a rule that uses the animator's default, so it has to pass.
  if (j.contains("transition") && dst.transition < 0.0f) {
    ctx.PushKey("transition");
    ctx.Fail("0 or more seconds");
    ctx.Pop();
  }
}

}  // namespace engine
