/*
 * Keeps the object tree linked from both ends and tells the engine when an object's effective
 * active state flips. setActive and setParent share one pattern: sample activeInHierarchy, make
 * the change, sample again, and report only a difference. Tree links are plain pointers, while
 * components are owned here. ObjectHandle stores an id and looks it up on each get.
 */
#include "engine/GameObject.h"

#include "engine/Engine.h"

#include <algorithm>

namespace kd {

GameObject::GameObject(Engine& engine, std::uint64_t id, std::string name)
    : engine_(engine), id_(id), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    const bool was = activeInHierarchy();
    active_ = active;
    const bool now = activeInHierarchy();
    // Under a hidden parent both samples are false, so the flag changes without a report.
    if (was != now && !destroyed_) engine_.activationChanged(*this, now);
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return; // would make a cycle
    // World values must be read before the links change, since they depend on the parent chain.
    const Vec3 pos = transform_.position();
    const Quat rot = transform_.rotation();
    const Vec3 scale = transform_.lossyScale();
    const bool was = activeInHierarchy();
    if (parent_) parent_->removeChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        const Vec3 ps = parent_ ? parent_->transform().lossyScale() : Vec3{1.0f};
        // World scale 2 under parent scale -4 gives 2 / 4 * -1 = -0.5. The floor prevents division
        // by zero; a zero parent axis gives 0.
        transform_.setLocalScale(scale / glm::max(glm::abs(ps), Vec3{1e-6f}) * glm::sign(ps));
    } else {
        transform_.setLocalPosition(transform_.localPosition()); // bump the version
    }
    const bool now = activeInHierarchy();
    if (was != now && !destroyed_) engine_.activationChanged(*this, now);
}

GameObject* GameObject::findChild(const std::string& name) const {
    for (GameObject* c : children_)
        if (c->name_ == name && !c->destroyed_) return c;
    return nullptr;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void GameObject::attach(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    // Taken before the move, which leaves the pointer null.
    Component& c = *component;
    components_.push_back(std::move(component));
    engine_.componentAdded(c);
}

void GameObject::removeChild(GameObject* child) { std::erase(children_, child); }

ObjectHandle::ObjectHandle(GameObject* object)
    : engine_(object ? &object->engine() : nullptr), id_(object ? object->id() : 0) {}

GameObject* ObjectHandle::get() const { return engine_ ? engine_->byId(id_) : nullptr; }

} // namespace kd
