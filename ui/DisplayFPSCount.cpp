/*
 * Looks its label up once in Awake, then writes the publisher's frame rate in Update, rounded to
 * the nearest whole number: 59.6 reads "60".
 */
#include "ui/DisplayFPSCount.hpp"

#include <cmath>
#include <string>

#include "engine/ui/Text.hpp"

namespace menagerie {

void DisplayFPSCount::Awake() {
  KLBehaviour::Awake();
  _textFPS = GetComponentInChildren<engine::Text>(true);
}

void DisplayFPSCount::Update() {
  KLManager* facade = klManager();
  if (!_textFPS || !facade) return;
  _textFPS->SetText(std::to_string(std::lround(facade->analyticsManager().GetFps())));
}

}  // namespace menagerie
