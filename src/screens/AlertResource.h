#pragma once

namespace kd {

class Engine;
class GameAssets;

namespace resources {
// A short pop-up for a refused action. Its root has a RectTransform and no canvas: parent it to the
// screen's "Canvas" without keeping world placement, and destroy it after kAlertSeconds.
inline constexpr const char* kAlert = "Alert";
// The child whose Text carries the message.
inline constexpr const char* kAlertText = "AlertText";
inline constexpr const char* kAlertDefaultMessage = "Pick two different teams";
inline constexpr float kAlertSeconds = 2.0f;
} // namespace resources

// Registers the "Alert" resource.
void registerAlertResource(Engine& engine, GameAssets& assets);

} // namespace kd
