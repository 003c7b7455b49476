#pragma once

#include "core/Types.h"

#include <cstdint>

namespace kd {

class GameObject;

// Position, rotation and scale of an object, local to its parent (the world when it has none).
// World values are read and written through the parent chain.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);

    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    // Product of the scales up the parent chain (rotation ignored).
    Vec3 lossyScale() const;

    // Local turn in degrees, applied about z, then x, then y.
    void setLocalEulerAngles(const Vec3& degrees);
    void setEulerAngles(const Vec3& degrees);
    Vec3 eulerAngles() const;
    // Turns by `degrees` about the object's own axes (self space) or the world's.
    void rotate(const Vec3& degrees, bool selfSpace = true);

    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

    Mat4 localToWorld() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    // The engine-wide number of the latest change to this transform or a parent's (re-parenting included):
    // a reader that keeps it knows whether anything moved since. Physics and followers compare it.
    std::uint64_t version() const;

private:
    void touch();

    GameObject& owner_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    std::uint64_t version_ = 1;
};

} // namespace kd
