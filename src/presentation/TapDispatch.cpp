#include "presentation/TapDispatch.h"

#include "engine/Engine.h"

namespace kd {

std::optional<Vec2> releasedTapPoint(const Input& input) {
    if (input.touchCount() > 0) {
        const Touch first = input.getTouch(0);
        if (first.phase == TouchPhase::Ended) return first.position;
    }
    if (input.getMouseButtonUp(0)) return input.mousePosition();
    return std::nullopt;
}

Routine dispatchTap(Engine& engine, const TapTable& table, TapHit& last) {
    const std::optional<Vec2> point = releasedTapPoint(engine.input());
    if (!point) co_return;
    // A tap that a UI button took (a full-screen ad's panel, its close button) is not also a tap on the
    // 3-D object behind it.
    if (engine.buttonAt(*point)) co_return;
    const Camera* camera = engine.mainCamera();
    if (!camera) co_return;
    last.ray = camera->screenPointToRay(*point);
    last.hitInfo = engine.physics().raycast(last.ray);
    if (!last.hitInfo) co_return;
    const auto row = table.find(last.hitInfo->gameObject->name());
    if (row == table.end()) co_return;
    if (row->second.actions && !row->second.actions(*last.hitInfo->gameObject)) co_return;
    if (row->second.delay > 0.0f) co_await waitSeconds(row->second.delay);
    if (row->second.then) row->second.then();
}

} // namespace kd
