#pragma once

#include "core/Types.h"
#include "engine/Component.h"

namespace kd {

struct Ray {
    Vec3 origin;
    Vec3 direction; // unit length
};

// A camera's view as it stands, read once: what a renderer projecting thousands of points a frame uses
// instead of walking the transform's parents and taking a tangent for each point. The sums are the
// camera's own, in the same order, so a point lands on exactly the same pixel either way.
struct CameraProjection {
    Vec3 position{0.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
    bool orthographic = false;
    float orthographicSize = 10.0f;
    float tanHalf = 1.0f;    // tangent of half the vertical field of view
    float insetScale = 1.0f; // Camera::shrinkForInset's factor, 1 without

    // View-space point: (right, up, depth), depth > 0 in front.
    Vec3 toView(const Vec3& world) const;
    // World point to (x, y, depth in front of the camera), as Camera::worldToScreenPoint.
    Vec3 toScreen(const Vec3& world) const;
};

// Looks along its object's forward axis (+z unrotated); screen right is its right axis, screen up its up
// axis. Screen points are reference-layout pixels (1280 × 720), origin bottom-left.
class Camera : public Component {
public:
    bool orthographic = false;
    float orthographicSize = 10.0f; // half the view height in world units
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color backgroundColor{0.1f, 0.12f, 0.15f, 1.0f};
    // Frames the view above the screen's bottom inset (Engine::bottomInset, an ad banner), shrunk about
    // the middle of the screen's top edge, so nothing it shows lies under the inset. Drawing still runs
    // to the screen's edges; pointer points map through the same frame.
    bool shrinkForInset = false;

    // Screen point plus a depth (world units in front of the camera) to a world point.
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    // World point to (x, y, depth in front of the camera).
    Vec3 worldToScreenPoint(const Vec3& world) const;
    Ray screenPointToRay(const Vec2& screen) const;

    // View-space point: (right, up, depth), depth > 0 in front.
    Vec3 toView(const Vec3& world) const;
    float aspect() const;
    // The view as it stands now; stale once the camera, its settings or the bottom inset change.
    CameraProjection projection() const;

private:
    // 1, or the factor the view shrinks by to keep clear of the bottom inset.
    float insetScale() const;
    // tan(fieldOfView / 2), worked out again only when the field of view changes.
    float tanHalf() const;

    mutable float tanFieldOfView_ = -1.0f; // the field of view tanHalf_ belongs to
    mutable float tanHalf_ = 0.0f;
};

} // namespace kd
