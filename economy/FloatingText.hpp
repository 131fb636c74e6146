#pragma once
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "engine/scene/Component.hpp"
#include "engine/scene/Object.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace menagerie {

/// A world-space label that pops up over something in the park ("+125" over a pile being
/// cashed in, over a bill picked up), then rises, fades out and removes itself. Its motion is
/// authored on the template; the label is the first text under it.
class FloatingText final : public engine::Behaviour {
public:
  /// Metres above the point it is shown for.
  float height = 1.5f;
  /// Seconds the label takes to swell from nothing to its size when shown.
  float popSeconds = 0.15f;
  /// Metres it rises once released, over riseSeconds.
  float rise = 1.2f;
  float riseSeconds = 0.9f;
  /// Seconds of fading to transparent at the end of the rise.
  float fadeSeconds = 0.35f;

  static void Fields(engine::FieldList& f);

  /// A copy of `prefab` (which must carry a FloatingText) shown at `at` with `text`; null, with
  /// one error naming the template, when it carries none.
  static FloatingText* Show(const engine::GameObject& prefab, glm::vec3 at, const std::string& text);
  /// Shows `text` and lets it go at once: the usual floating amount.
  static void Pop(const engine::GameObject& prefab, glm::vec3 at, const std::string& text);

  /// The label of an amount earned: "+125".
  static std::string Gain(std::int64_t amount);

  void SetText(const std::string& text);
  const std::string& text() const;
  /// Starts the rise and fade; the object is destroyed when they end. Later calls do nothing.
  void Release();

  void Awake() override;

private:
  engine::Ref<engine::Text> label_;
  bool released_ = false;
};

}  // namespace menagerie
