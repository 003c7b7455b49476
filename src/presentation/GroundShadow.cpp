#include "presentation/GroundShadow.h"

#include "engine/GameObject.h"

namespace kd {

void GroundShadow::follow() {
    const GameObject* piece = gameObject().parent();
    if (!piece) return;
    const Vec3 at = piece->transform().position();
    transform().setPosition(Vec3{at.x + offset.x, at.y + offset.y, height});
    // The turn that undoes the piece's is the same as last time while the piece slides without turning
    // (and costs a division and a square root a frame for every piece that moves).
    const Quat turn = piece->transform().rotation();
    if (!turned_ || turn != pieceTurn_ || transform().localRotation() != shadowTurn_) {
        // Unturned in the world: the piece's turn undone. Its turn is a unit quaternion, so the conjugate
        // undoes it, without the divisions of a general inverse.
        transform().setLocalRotation(glm::conjugate(turn));
        pieceTurn_ = turn;
        shadowTurn_ = transform().localRotation();
        turned_ = true;
    }
    followed_ = transform().version();
}

} // namespace kd
