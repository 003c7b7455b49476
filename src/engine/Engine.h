#pragma once

#include "core/Check.h"
#include "core/DeviceServices.h"
#include "core/Preferences.h"
#include "engine/Backend.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Time.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace kd {

class Button;
class SceneRenderer;
class Scheduler;

// Builds one screen's objects (its layout); registered by name in list order.
using ScreenBuilder = std::function<void(Engine&)>;
// Builds a named resource (a prefab) and returns its root object.
using ResourceBuilder = std::function<GameObject*(Engine&)>;

struct EngineDef {
    Backend* backend = nullptr;         // required
    Preferences* preferences = nullptr; // required by any screen that reads settings
    DeviceServices* device = nullptr;
    std::uint32_t seed = 1;
    bool echoLog = true;
};

// The engine: owns the objects of the current screen and the kept-alive ones, and runs frames.
class Engine {
public:
    explicit Engine(const EngineDef& def);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- screens ---------------------------------------------------------------------------------
    void registerScreen(const std::string& name, ScreenBuilder builder);
    // Builds `name` now (before the first frame); false when no such screen.
    bool startOn(const std::string& name);
    // Requests a screen change at the end of this frame; an unknown name logs one line and stays. Asked
    // while a screen is being built (by its builder or a component's awake), it forwards: the new screen
    // replaces that one before any frame runs on it.
    void loadScene(const std::string& name);
    void loadScene(int index);
    const std::string& activeSceneName() const { return activeScene_; }
    int activeSceneIndex() const;
    const std::vector<std::string>& screenNames() const { return screenOrder_; }

    // --- objects ---------------------------------------------------------------------------------
    GameObject* createObject(const std::string& name, GameObject* parent = nullptr);
    // Destroyed at the end of this frame, or once `delaySeconds` of game time have passed.
    void destroy(GameObject* object, float delaySeconds = 0.0f);
    void registerResource(const std::string& name, ResourceBuilder builder);
    // Builds the named resource now; null (and one log line) when there is none.
    GameObject* instantiate(const std::string& name);

    // Look-ups over active objects of the screen and the kept-alive ones, in creation order.
    GameObject* find(const std::string& name) const;
    GameObject* findWithTag(const std::string& tag) const;
    // The first active object with `tag`; a screen without one is a layout fault and stops the program.
    GameObject* requireWithTag(const std::string& tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag) const;
    // Including inactive objects.
    GameObject* findAny(const std::string& name) const;
    template <class T> T* findObjectOfType() const {
        for (const auto& o : objects_)
            if (!o->destroyed() && o->activeInHierarchy())
                if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    GameObject* byId(std::uint64_t id) const;

    // --- the frame -------------------------------------------------------------------------------
    // Runs one frame (see the block comment in Engine.cpp). `render` draws it through the backend.
    void frame(bool render = true);
    // Events to add to the next frame, on top of the backend's (input scripts, tests).
    void queueInput(const InputEvent& e) { queued_.push_back(e); }
    // The events the last frame ran on, for recording.
    const std::vector<InputEvent>& lastFrameEvents() const { return frameEvents_; }
    bool quitRequested() const { return input_.quitRequested(); }

    // --- services --------------------------------------------------------------------------------
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    void log(const std::string& line) { log_.write(line); }
    PhysicsWorld& physics() { return *physics_; }
    // How far game time has run from the last physics step towards the next, in steps (0 … 1): drawing
    // shows the bodies that moved this far between where they stood before and after that step.
    float physicsBlend() const;
    // Routines and delayed calls started and neither finished nor stopped, over every component.
    std::size_t runningRoutineCount() const;
    AudioDevice& audio() { return backend_->audio(); }
    Backend& backend() { return *backend_; }
    Preferences& prefs() const;
    DeviceServices& device() const;
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);

    // The active camera tagged "MainCamera", or null.
    Camera* mainCamera() const;
    // The UI element last pressed, null when the last press hit none.
    GameObject* currentSelection() const { return selection_.get(); }
    void setCurrentSelection(GameObject* object) { selection_ = ObjectHandle(object); }
    // Reference-pixel point of an object: a UI element's rect centre, else its world position seen
    // through the main camera.
    std::optional<Vec2> screenPointOf(const GameObject& object) const;
    // Topmost interactable button under a point, or null; with `within`, only buttons of that object's tree.
    Button* buttonAt(const Vec2& point, const GameObject* within = nullptr) const;

    // --- run state -------------------------------------------------------------------------------
    // What outlives a screen (the choices made on the team screen, the shoot-out's counts, …) lives in
    // plain objects that whoever starts the run owns: the program one set, each test fixture its own, so
    // a fresh run is a fresh set and nothing needs resetting. The run hands each part over once, before
    // its first screen is built; a component asks for its part by type, and one that reads it every
    // frame asks once, in awake, and keeps the reference (the part outlives every screen of this
    // engine). A part never handed over is a fault of the run's set-up and stops the program, naming it.
    template <class Part> void attachRunState(Part& part) { runState_[std::type_index(typeid(Part))] = &part; }
    template <class Part> Part& runState() const {
        const auto found = runState_.find(std::type_index(typeid(Part)));
        require(found != runState_.end(), std::string("the run hands the engine no ") + typeid(Part).name());
        return *static_cast<Part*>(found->second);
    }

    // --- a full-screen cover (an ad over the whole screen) -------------------------------------------
    // While `layer` is up (alive and active), the screen under it stands still: no game time, physics,
    // starts, updates, routines or delayed calls, and none of its objects hears the pointer or a key.
    // Presses reach only the buttons of `layer`, and the back key (Escape, on release) calls `onBack`. A
    // frame that begins covered stays so to its end, so the tap or key that takes the cover down reaches
    // nothing underneath.
    void cover(GameObject* layer, std::function<void()> onBack);
    void uncover();
    bool covered() const;

    // Reference pixels along the bottom of the screen that something drawn over every screen covers (an
    // ad banner), 0 … half the layout's height. Boxes and cameras that make room for it keep clear of it.
    void setBottomInset(float pixels);
    float bottomInset() const { return bottomInset_; }

private:
    // What objects and components tell the engine about themselves.
    friend class GameObject;
    friend class Component;
    friend class Transform;
    void componentAdded(Component& c);
    // A new value each call, for Transform::version: later changes always read larger.
    std::uint64_t nextTransformVersion() { return ++transformVersions_; }
    void activationChanged(GameObject& object, bool nowActive);
    void componentEnabledChanged(Component& c);
    Scheduler& scheduler() { return *scheduler_; }

    void buildScreen(const std::string& name);
    void awakeCreatedSince(std::size_t firstIndex);
    void awakeObject(GameObject& object);
    void enableObjectTree(GameObject& object);
    void disableObjectTree(GameObject& object);
    void runStarts();
    void runPhysics();
    // Presses and releases; under a cover (`cover` set) only on its buttons.
    void runPointer(const GameObject* cover);
    void runCoveredKeys();
    enum class Step { Update, LateUpdate, BeforeDraw };
    void runStep(Step step);
    void endOfFrame();
    void changeScreen();
    void followForwards();
    void destroyNow(GameObject& object);
    void collectGarbage();
    std::vector<InputEvent> gatherEvents();

    Backend* backend_;
    Preferences* prefs_;
    DeviceServices* device_;
    Log log_;
    Time time_;
    Input input_;
    Random random_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<SceneRenderer> sceneRenderer_;

    std::map<std::string, ScreenBuilder> screens_;
    std::vector<std::string> screenOrder_;
    std::map<std::string, ResourceBuilder> resources_;
    std::string activeScene_;
    std::optional<std::string> pendingScene_;
    int deferAwake_ = 0; // > 0 while a screen or resource is being built

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_; // creation order
    // The components whose update() or lateUpdate() does something, and those not started yet, each in
    // creation order. A component leaves the first two when the base class's empty step runs for it, the
    // third once started; destroyed ones leave all three with the garbage.
    std::vector<Component*> updaters_, lateUpdaters_, drawers_, unstarted_;
    bool updatersLeft_ = false; // an empty step ran: drop it from its list after the pass
    bool startsDue_ = false;    // something that lets a component start changed since the last pass
    std::map<std::uint64_t, GameObject*> byId_;
    std::uint64_t nextId_ = 1;
    std::uint64_t transformVersions_ = 1;
    bool pendingDestroys_ = false;
    bool garbage_ = false; // an object was destroyed since the last collection

    std::vector<InputEvent> queued_;
    std::vector<InputEvent> frameEvents_;
    std::vector<std::string> pendingClicks_; // released on the frame after their press
    ObjectHandle captured_;                  // object holding the pointer since the press
    ObjectHandle pressedButton_;
    ObjectHandle selection_;
    ObjectHandle cover_;
    std::function<void()> coverBack_;
    double physicsAccumulator_ = 0.0;
    static constexpr int kMaxPhysicsSteps = 50;
    static constexpr int kMaxForwards = 4;
    float listenerVolume_ = 1.0f;
    float bottomInset_ = 0.0f;
    std::unordered_map<std::type_index, void*> runState_; // not owned
};

} // namespace kd
