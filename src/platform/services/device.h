// Device facts and vibration: a short buzz where the device has a motor the page or program may use
// (navigator.vibrate in a phone's browser); elsewhere the calls do nothing.
#pragma once

namespace engine::Device {

// True when Vibrate can reach a vibration motor (the web build in a browser that has the API).
bool CanVibrate();
// Buzzes for milliseconds (clamped to 0..1000); does nothing where CanVibrate() is false.
void Vibrate(int milliseconds);

}  // namespace engine::Device
