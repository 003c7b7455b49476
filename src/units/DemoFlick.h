#pragma once

#include "core/Types.h"
#include "engine/Component.h"

namespace kd {

class AudioSource;
class MeshRenderer;
class Rigidbody;

// Slingshot control for one disc: press on it, drag back, release. The disc is pushed opposite the
// drag with a strength that follows the drag's length; an arrow shows where it will go while aiming.
class DemoFlick : public Component {
public:
    struct Settings {
        float minDrag = 0.75f;       // world units; shorter drags are cancelled
        float maxDrag = 3.0f;        // world units; longer drags count as this long
        float impulsePerUnit = 5.0f; // impulse per world unit of drag
        float arrowGap = 0.12f;      // between the disc's rim and the arrow's tail, world units
        float arrowBase = 0.6f;      // arrow length at the shortest drag, world units
        float arrowPerUnit = 1.25f;  // extra arrow length per unit of drag
        float arrowWidth = 0.95f;
        float aimDepth = 10.0f; // pointer depth from the camera onto the pieces' plane
    };
    Settings settings;
    // Children made by the screen: the aim arrow and the ring under the disc while it is held. Either
    // may be null.
    MeshRenderer* arrow = nullptr;
    MeshRenderer* ring = nullptr;

    void start() override;
    void onMouseDown() override;
    void onMouseDrag() override;
    void onMouseUp() override;

    bool aiming() const { return pressed_; }

private:
    // From the disc to the pointer on the pieces' plane, world units; zero without a camera.
    Vec2 dragVector() const;
    void showAim(const Vec2& drag);
    void hideArrow();
    void hideAim();

    Rigidbody* body_ = nullptr;
    float radius_ = 0.0f;
    AudioSource* kick_ = nullptr;
    bool pressed_ = false;
};

} // namespace kd
