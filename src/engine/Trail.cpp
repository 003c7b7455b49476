#include "engine/Engine.h"
#include "engine/Render.h"

#include <glm/gtx/norm.hpp>

namespace kd {

namespace {
// Below this step (world units) a new point adds nothing visible but would crowd the strip when the
// object rests.
constexpr float kMinStep = 1e-3f;
} // namespace

void TrailRenderer::lateUpdate() {
    const double now = engine().time().time;
    while (!points_.empty() && points_.front().time < now - static_cast<double>(time)) points_.pop_front();
    // An empty trail anchors where the object stands, so a kick from rest draws from the resting spot.
    const Vec3 position = transform().position();
    if (emitting && (points_.empty() || glm::length2(position - points_.back().position) > kMinStep * kMinStep))
        points_.push_back({position, now});
}

} // namespace kd
