/*
 * Works the angle out afresh from total time: 2 s at speed 40 gives 80 degrees.
 */
#include "presentation/Rotator.h"

#include "engine/Engine.h"

namespace kd {

void Rotator::update() {
    const double angle = engine().time().time * speed * dir;
    transform().setEulerAngles(Vec3{0.0f, 180.0f, static_cast<float>(angle)});
}

} // namespace kd
