#pragma once
#include "core/AMenu.hpp"
#include "engine/scene/Object.hpp"

namespace engine {
class Button;
}

namespace menagerie {

/// The win screen: one button back to the home screen.
class MenuWin : public AMenu {
public:
  engine::Ref<engine::Button> bNext;

  static void Fields(engine::FieldList& f);
  void Start() override;

private:
  void OnClickNext();
};

/// The lose screen: one button back to the home screen.
class MenuLose : public AMenu {
public:
  engine::Ref<engine::Button> bRetry;

  static void Fields(engine::FieldList& f);
  void Start() override;

private:
  void OnClickRetry();
};

}  // namespace menagerie
