#pragma once

#include "engine/Component.h"
#include "engine/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace kd {

class Engine;

// A thing on a screen: a name, a tag, an active flag, a transform, child objects and components.
// Objects are made with Engine::createObject and owned by the engine; destroy them with Engine::destroy.
class GameObject {
public:
    GameObject(Engine& engine, std::uint64_t id, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(const std::string& tag) const { return tag_ == tag; }

    bool activeSelf() const { return active_; }
    // Active itself and every parent active.
    bool activeInHierarchy() const;
    // Showing runs awake/onEnable as needed; hiding runs onDisable and stops the components' routines.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    // Re-parents; with `keepWorld` the world position, rotation and scale stay as they are.
    void setParent(GameObject* parent, bool keepWorld = true);
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* findChild(const std::string& name) const;
    GameObject* root();

    template <class T, class... Args> T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        attach(std::move(component));
        return raw;
    }

    template <class T> T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
        return nullptr;
    }

    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) found.push_back(t);
        return found;
    }

    // Searches this object and then its children, depth first.
    template <class T> T* getComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (GameObject* child : children_)
            if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Kept-alive objects (and their children) survive screen changes.
    void setKeepAlive(bool keep) { keepAlive_ = keep; }
    bool keepAlive() const { return keepAlive_; }

    Engine& engine() const { return engine_; }
    std::uint64_t id() const { return id_; }
    bool destroyed() const { return destroyed_; }

private:
    friend class Engine;

    void attach(std::unique_ptr<Component> component);
    void removeChild(GameObject* child);

    Engine& engine_;
    std::uint64_t id_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool keepAlive_ = false;
    bool destroyed_ = false;
    double destroyAt_ = -1.0;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// A reference to an object that can tell when the object has been destroyed.
class ObjectHandle {
public:
    ObjectHandle() = default;
    explicit ObjectHandle(GameObject* object);
    GameObject* get() const;
    explicit operator bool() const { return get() != nullptr; }

private:
    Engine* engine_ = nullptr;
    std::uint64_t id_ = 0;
};

} // namespace kd
