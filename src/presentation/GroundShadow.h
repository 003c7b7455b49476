#pragma once

#include "core/Types.h"
#include "engine/Component.h"
#include "engine/Transform.h"

#include <cstdint>

namespace kd {

// Keeps a shadow on the ground under its parent piece: at the parent's x–y plus a fixed offset away from
// the light, at a fixed height, never turning. A plain child would swing its offset round as the piece
// spins.
class GroundShadow : public Component {
public:
    Vec2 offset{0.0f};     // world units, away from the light
    float height = -0.01f; // world z, just in front of the pitch

    void onEnable() override { follow(); }
    // Only the picture shows it, so only on a drawn frame, and only when the piece (or the shadow itself)
    // moved since the last follow; where it stands is the same whichever frames it skipped.
    void beforeDraw() override {
        if (transform().version() != followed_) follow();
    }

private:
    void follow();
    std::uint64_t followed_ = 0; // the transform's version after the last follow
    // The piece's world turn and the shadow's local one after the last turn set, once one was.
    bool turned_ = false;
    Quat pieceTurn_{1.0f, 0.0f, 0.0f, 0.0f};
    Quat shadowTurn_{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace kd
