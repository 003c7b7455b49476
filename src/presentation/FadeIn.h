#pragma once

#include "engine/Component.h"

#include <vector>

namespace kd {

class MeshRenderer;
class TextMesh;

// Fades its object and everything under it in from clear each time it is shown, over `seconds` of real
// time, so a panel opened in a paused match still eases in although game time stands still. Only the
// colours' alpha changes: nothing moves, and what a ray finds stays where it is.
class FadeIn : public Component {
public:
    float seconds = 0.2f;

    void awake() override;
    void onEnable() override;
    void update() override;

private:
    void apply();

    // Each piece with the alpha it was built with.
    std::vector<std::pair<MeshRenderer*, float>> meshes_;
    std::vector<std::pair<TextMesh*, float>> texts_;
    float t_ = 1.0f;
};

} // namespace kd
