/*
 * Shows a label by instantiating a template, whose Awake finds the text and starts the swelling,
 * and only then setting the words. Release starts the rise, the delayed fade and the timed removal
 * together. A label from Show stays until Release is called, while Pop does both at once.
 */
#include "economy/FloatingText.hpp"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Debug.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Text.hpp"

namespace menagerie {

void FloatingText::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("height", &FloatingText::height)("popSeconds", &FloatingText::popSeconds)("rise", &FloatingText::rise)(
      "riseSeconds", &FloatingText::riseSeconds)("fadeSeconds", &FloatingText::fadeSeconds);
}

FloatingText* FloatingText::Show(const engine::GameObject& prefab, glm::vec3 at, const std::string& text) {
  if (!prefab.GetComponent<FloatingText>()) {
    engine::Debug::LogError("floating text \"{}\": the template has no FloatingText; \"{}\" is not shown",
                            prefab.name(), text);
    return nullptr;
  }
  const float lift = prefab.GetComponent<FloatingText>()->height;
  // glm takes w first, so this is the identity rotation.
  engine::GameObject& made =
      engine::Instantiate(prefab, at + glm::vec3(0.0f, lift, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  FloatingText* shown = made.GetComponent<FloatingText>();
  shown->SetText(text);
  return shown;
}

void FloatingText::Pop(const engine::GameObject& prefab, glm::vec3 at, const std::string& text) {
  if (FloatingText* shown = Show(prefab, at, text)) shown->Release();
}

void FloatingText::Awake() {
  if (engine::Text* found = GetComponentInChildren<engine::Text>(true)) label_ = *found;
  engine::Transform& at = transform();
  // The authored scale is read before it is zeroed, since it is the size the tween must grow back
  // to.
  const glm::vec3 size = at.localScale();
  at.SetLocalScale(glm::vec3(0.0f));
  engine::Tweens::Scale(at, size, popSeconds).SetEase(engine::EaseType::OutBack);
}

std::string FloatingText::Gain(std::int64_t amount) {
  // Built by appending: GCC 12 misjudges the length of `"+" + std::to_string(...)` and warns of
  // an overflow that cannot happen.
  return std::string("+").append(std::to_string(amount));
}

void FloatingText::SetText(const std::string& text) {
  if (label_) label_->SetText(text);
}

const std::string& FloatingText::text() const {
  // Gives the returned reference something lasting to point to when there is no label.
  static const std::string none;
  return label_ ? label_->text : none;
}

void FloatingText::Release() {
  if (released_) return;
  released_ = true;
  engine::Transform& at = transform();
  engine::Tweens::Move(at, at.position() + glm::vec3(0.0f, rise, 0.0f), riseSeconds);
  if (engine::Text* shown = label_.get()) {
    // Keeps the colour and takes only alpha to 0, so the text does not darken as it fades.
    const glm::vec4 clear(glm::vec3(shown->color), 0.0f);
    // The delay makes fade and rise end together: with 0.9 and 0.35 seconds the fade starts at
    // 0.55. A fade longer than the rise starts at once and is cut off by the removal.
    engine::Tweens::Color(*shown, [shown] { return shown->color; }, [shown](glm::vec4 c) { shown->color = c; }, clear,
                          fadeSeconds)
        .SetDelay(std::max(riseSeconds - fadeSeconds, 0.0f));
  }
  // Held as a Ref, which reads empty if the object is destroyed before the delay ends.
  engine::Ref<engine::GameObject> self = gameObject();
  engine::Tweens::Delay(gameObject(), riseSeconds, [self] {
    if (self) engine::Destroy(*self);
  });
}

}  // namespace menagerie
