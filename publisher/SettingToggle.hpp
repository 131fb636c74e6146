#pragma once
#include <glm/vec4.hpp>

#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/FieldTraits.hpp"
#include "engine/scene/Object.hpp"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace menagerie {

enum class PlayerSetting { SoundEffects, Music, Vibration };

}  // namespace menagerie

template <>
struct engine::EnumNames<menagerie::PlayerSetting> {
  static constexpr std::pair<menagerie::PlayerSetting, const char*> values[] = {
      {menagerie::PlayerSetting::SoundEffects, "SoundEffects"},
      {menagerie::PlayerSetting::Music, "Music"},
      {menagerie::PlayerSetting::Vibration, "Vibration"}};
};

namespace menagerie {

/// One on/off switch of the settings panel: pressing it flips the stored setting through
/// SettingManager, and it always draws what is stored (track colour, knob side, label).
class SettingToggle : public engine::Behaviour {
public:
  PlayerSetting setting = PlayerSetting::SoundEffects;
  engine::Ref<engine::Button> bToggle;
  /// The switch's track, coloured onColor or offColor.
  engine::Ref<engine::Image> iTrack;
  /// The knob, moved to knobOnX or knobOffX (anchored x, canvas units).
  engine::Ref<engine::RectTransform> knob;
  engine::Ref<engine::Text> tState;
  glm::vec4 onColor{1.0f};
  glm::vec4 offColor{1.0f};
  float knobOnX = 0.0f;
  float knobOffX = 0.0f;
  std::string onText;
  std::string offText;

  static void Fields(engine::FieldList& f);

  /// The stored value of `setting` (false without a publisher root).
  bool isOn() const;

  void Awake() override;
  void OnEnable() override { Refresh(); }
  void LateUpdate() override { Refresh(); }
  void Refresh();

private:
  void OnClickToggle();
};

}  // namespace menagerie
