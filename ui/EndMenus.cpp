/*
 * Wires the single button of the win screen and of the lose screen to the same exit: each asks
 * GameLink for the Home state, which is requested once the interstitial step is over. Neither
 * click handler hides its own screen.
 */
#include "ui/EndMenus.hpp"

#include "engine/ui/Button.hpp"
#include "ui/GameLink.hpp"

namespace menagerie {

void MenuWin::Fields(engine::FieldList& f) {
  AMenu::Fields(f);
  f("bNext", &MenuWin::bNext);
}

void MenuWin::Start() {
  if (bNext) bNext->onClick.runtime.AddListener(this, &MenuWin::OnClickNext);
}

void MenuWin::OnClickNext() { GameLink::LeaveScreenFor(klManager(), Game::States::Home); }

void MenuLose::Fields(engine::FieldList& f) {
  AMenu::Fields(f);
  f("bRetry", &MenuLose::bRetry);
}

void MenuLose::Start() {
  if (bRetry) bRetry->onClick.runtime.AddListener(this, &MenuLose::OnClickRetry);
}

void MenuLose::OnClickRetry() { GameLink::LeaveScreenFor(klManager(), Game::States::Home); }

}  // namespace menagerie
