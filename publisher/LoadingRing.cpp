/*
 * Sets each dot's alpha from the unscaled clock alone, so no animation state is kept between
 * frames and a skipped frame cannot put the ring out of step.
 */
#include "publisher/LoadingRing.hpp"

#include <cmath>

#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Image.hpp"

namespace menagerie {

void LoadingRing::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("dots", &LoadingRing::dots)("turnSeconds", &LoadingRing::turnSeconds)("dimAlpha", &LoadingRing::dimAlpha);
}

void LoadingRing::Update() {
  if (dots.empty() || !(turnSeconds > 0.0f)) return;
  const double turns = engine::Time::unscaledTime() / static_cast<double>(turnSeconds);
  const double count = static_cast<double>(dots.size());
  for (std::size_t i = 0; i < dots.size(); ++i) {
    engine::Image* dot = dots[i].get();
    if (!dot) continue;
    // How far behind the light this dot is, 0 (lit now) to just under 1 (lit next).
    const double behind = std::fmod(turns - static_cast<double>(i) / count + count, 1.0);
    // With 4 dots, 2.25 turns and a dimAlpha of 0.2, dot 1 is 0 behind and gets alpha 1, dot 0 is
    // 0.25 behind and gets 0.8, and dot 2 is 0.75 behind and gets 0.4.
    dot->color.a = dimAlpha + (1.0f - dimAlpha) * static_cast<float>(1.0 - behind);
  }
}

}  // namespace menagerie
