#pragma once

#include "engine/Component.h"

namespace kd {

class Rigidbody;

// Turns the ball's picture as it rolls: physics only turns a body about z, so a sliding texture would
// give the ball away as a sticker. Sits on the mesh object, a child of the body.
class BallRoll : public Component {
public:
    float radius = 0.45f; // world units

    void start() override;
    void lateUpdate() override;

private:
    Rigidbody* body_ = nullptr;
};

} // namespace kd
