#pragma once

namespace menagerie {

/// Makes the screens, the HUD, the level-up popup and the frame-rate label nameable in scene
/// files (and core's types below them). Safe to call more than once.
void RegisterUiGameComponents();

}  // namespace menagerie
