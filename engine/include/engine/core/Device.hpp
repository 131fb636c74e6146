#pragma once

namespace engine::Device {

/// Whether the device has a network: on the desktop any interface other than loopback is up, in
/// the browser the browser says it is online.
bool NetworkAvailable();

/// One strong, short haptic pulse where the device has a vibrator the program may use (a phone's
/// browser, through its vibrate call); nothing elsewhere.
void HeavyImpact();

}  // namespace engine::Device
