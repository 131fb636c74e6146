#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <utility>

#include "engine/scene/FieldTraits.hpp"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

template <>
struct EnumNames<AnimatorParameterType> {
  static constexpr std::pair<AnimatorParameterType, const char*> values[] = {
      {AnimatorParameterType::Float, "Float"},
      {AnimatorParameterType::Int, "Int"},
      {AnimatorParameterType::Bool, "Bool"},
      {AnimatorParameterType::Trigger, "Trigger"}};
};

/// A parameter as authored: `{"name": "Speed", "type": "Float", "value": 0}` ("value" may be left
/// out; a Bool's value is true or false, a Trigger has none).
struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float value = 0.0f;  ///< a Bool's value reads as 0 or 1
};

/// How a clip rule compares its parameter with its threshold. `If`/`IfNot` test a Bool, or a
/// Trigger being set; the numeric tests read a Bool as 0 or 1.
enum class AnimatorCondition { Greater, Less, Equals, NotEqual, If, IfNot };

template <>
struct EnumNames<AnimatorCondition> {
  static constexpr std::pair<AnimatorCondition, const char*> values[] = {
      {AnimatorCondition::Greater, "Greater"}, {AnimatorCondition::Less, "Less"},
      {AnimatorCondition::Equals, "Equals"},   {AnimatorCondition::NotEqual, "NotEqual"},
      {AnimatorCondition::If, "If"},           {AnimatorCondition::IfNot, "IfNot"}};
};

/// "Play `clip` while `parameter` meets `condition` against `threshold`", as authored:
/// `{"clip": "Walk", "parameter": "Speed", "condition": "Greater", "threshold": 0.1,
/// "transition": 0.25}`. A rule on a Trigger plays its clip once, for `duration` seconds, and
/// consumes the trigger.
struct AnimatorClipRule {
  std::string clip;
  std::string parameter;
  AnimatorCondition condition = AnimatorCondition::Greater;
  float threshold = 0.0f;
  float duration = 0.6f;  ///< seconds a one-shot clip plays
  /// Seconds the pose takes to blend into this rule's clip; below 0 (the default): the animator's
  /// defaultTransition.
  float transition = -1.0f;
};

template <>
struct FieldTraits<AnimatorParameter> {
  static void Copy(AnimatorParameter& dst, const AnimatorParameter& src, const CopyContext&) { dst = src; }
  static void Load(AnimatorParameter& dst, const nlohmann::json& j, FieldLoadContext& ctx);
};

template <>
struct FieldTraits<AnimatorClipRule> {
  static void Copy(AnimatorClipRule& dst, const AnimatorClipRule& src, const CopyContext&) { dst = src; }
  static void Load(AnimatorClipRule& dst, const nlohmann::json& j, FieldLoadContext& ctx);
};

}  // namespace engine
