#include "engine/core/Device.hpp"

#include <emscripten.h>

namespace engine::Device {
namespace {

EM_JS(int, BrowserOnline, (), { return (typeof navigator === 'undefined' || navigator.onLine !== false) ? 1 : 0; });

// A phone's browser may refuse (no vibrator, no user gesture yet, a desktop browser): no matter.
EM_JS(void, BrowserVibrate, (int milliseconds), {
  if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate(milliseconds);
});

// Long enough to be felt as a knock, short enough not to buzz.
constexpr int kHeavyImpactMilliseconds = 40;

}  // namespace

bool NetworkAvailable() { return BrowserOnline() != 0; }

void HeavyImpact() { BrowserVibrate(kHeavyImpactMilliseconds); }

}  // namespace engine::Device
