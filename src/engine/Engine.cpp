/*
 * Runs the game frame by frame and owns the objects of the current screen. Registered builders
 * fill objects_, and each new component joins the lists that the steps of a frame walk through;
 * awake is held back while a build is under way. Within a frame, destroy and loadScene only record
 * a request, and endOfFrame carries it out, so passes can keep plain pointers. Destruction has two
 * stages: destroyNow runs the callbacks and marks, collectGarbage later frees. Screens must be
 * registered before startOn, which builds the first one ahead of the first frame.
 */
#include "engine/Engine.h"

#include "core/Check.h"

#include "core/Tags.h"
#include "engine/SceneRenderer.h"
#include "engine/Scheduler.h"
#include "engine/UI.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kd {

// The backend is checked first because the rest of the engine uses backend_ without testing it.
// Preferences and device services may be null here; their getters stop the program only when
// something asks for them.
Engine::Engine(const EngineDef& def)
    : backend_(def.backend), prefs_(def.preferences), device_(def.device), random_(def.seed) {
    if (!backend_) {
        std::fprintf(stderr, "engine: an Engine needs a backend\n");
        std::abort();
    }
    log_.setEcho(def.echoLog);
    scheduler_ = std::make_unique<Scheduler>(time_.time, time_.frameCount);
    physics_ = std::make_unique<PhysicsWorld>(*this);
    sceneRenderer_ = std::make_unique<SceneRenderer>(*this);
}

// Only roots are picked, since destroyNow goes down to the children itself. This happens in the
// destructor's body because destroyNow still needs scheduler_ and physics_.
Engine::~Engine() {
    // Tear down as a screen change would, kept-alive objects included, so every onDestroy runs.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (!objects_[i]->parent_ && !objects_[i]->destroyed_) destroyNow(*objects_[i]);
    collectGarbage();
}

// --- screens ---------------------------------------------------------------------------------------

void Engine::registerScreen(const std::string& name, ScreenBuilder builder) {
    // Must come before the assignment below, which inserts the name. Registering a name again
    // swaps the builder but keeps its position, so screen indices stay the same.
    if (!screens_.count(name)) screenOrder_.push_back(name);
    screens_[name] = std::move(builder);
}

bool Engine::startOn(const std::string& name) {
    if (!screens_.count(name)) {
        log_.write("engine: no screen named '" + name + "'");
        return false;
    }
    // Builds at once and destroys nothing first, unlike changeScreen. If the build asks for
    // another screen, that one is active on return, not `name`.
    buildScreen(name);
    followForwards();
    return true;
}

void Engine::loadScene(const std::string& name) {
    if (!screens_.count(name)) {
        log_.write("engine: no screen named '" + name + "'; staying on '" + activeScene_ + "'");
        return;
    }
    // Only one request is held, so the last valid one before the change wins.
    pendingScene_ = name;
}

void Engine::loadScene(int index) {
    if (index < 0 || index >= static_cast<int>(screenOrder_.size())) {
        log_.write("engine: no screen at position " + std::to_string(index) + "; staying on '" + activeScene_ + "'");
        return;
    }
    pendingScene_ = screenOrder_[static_cast<std::size_t>(index)];
}

int Engine::activeSceneIndex() const {
    auto it = std::find(screenOrder_.begin(), screenOrder_.end(), activeScene_);
    return it == screenOrder_.end() ? -1 : static_cast<int>(it - screenOrder_.begin());
}

void Engine::buildScreen(const std::string& name) {
    // Set before the builder runs, so builders and awakes already read the new screen's name.
    activeScene_ = name;
    time_.timeSinceLevelLoad = 0.0;
    // Objects from this index on belong to the new screen. With three kept-alive objects in the
    // list, first is 3 and the awake pass leaves those three alone.
    const std::size_t first = objects_.size();
    // While the counter is above zero, componentAdded and activationChanged awake nothing, so an
    // awake can look up objects the builder made after its own.
    ++deferAwake_;
    screens_.at(name)(*this);
    --deferAwake_;
    awakeCreatedSince(first);
}

void Engine::awakeCreatedSince(std::size_t first) {
    // Objects may be added while others awake; those are awoken on creation, the index loop sees them too.
    for (std::size_t i = first; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        // An inactive object is passed over here and awakes when it is first shown, through
        // enableObjectTree. Visiting an object twice is harmless, as each component remembers
        // which calls it has had.
        if (!o.destroyed_ && o.activeInHierarchy()) awakeObject(o);
    }
}

// --- objects ---------------------------------------------------------------------------------------

GameObject* Engine::createObject(const std::string& name, GameObject* parent) {
    // Ids only count up and are not reused, so an old id cannot come to mean a newer object.
    auto object = std::make_unique<GameObject>(*this, nextId_++, name);
    GameObject* raw = object.get();
    objects_.push_back(std::move(object));
    byId_[raw->id()] = raw;
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
    }
    return raw;
}

void Engine::destroy(GameObject* object, float delaySeconds) {
    // Null and already destroyed objects are accepted and ignored.
    if (!object || object->destroyed_) return;
    // The deadline is in game time, so it does not come nearer under a cover or at a time scale of
    // zero. A negative delay counts as none.
    const double at = time_.time + std::max(0.0f, delaySeconds);
    // A negative destroyAt_ means no deadline, and the earliest deadline wins. At time 10, a delay
    // of 5 sets 15, a later call with 2 brings it down to 12, and one with 8 changes nothing.
    if (object->destroyAt_ < 0.0 || at < object->destroyAt_) object->destroyAt_ = at;
    pendingDestroys_ = true;
}

void Engine::registerResource(const std::string& name, ResourceBuilder builder) {
    resources_[name] = std::move(builder);
}

GameObject* Engine::instantiate(const std::string& name) {
    auto it = resources_.find(name);
    if (it == resources_.end()) {
        log_.warning("engine", "no resource named '" + name + "'");
        return nullptr;
    }
    // Like a screen, a resource is built whole before any of its components awakes.
    const std::size_t first = objects_.size();
    ++deferAwake_;
    GameObject* root = it->second(*this);
    --deferAwake_;
    // Inside a screen build the counter goes 1, 2, 1, so the awake pass is left to the outer
    // build. Called from an update it goes 0, 1, 0, and the new objects awake before this returns.
    if (deferAwake_ == 0) awakeCreatedSince(first);
    return root;
}

GameObject* Engine::find(const std::string& name) const {
    // Destroyed objects stay in the list until the next collection, so the look-ups have to test
    // the flag.
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Engine::findAny(const std::string& name) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->name() == name) return o.get();
    return nullptr;
}

GameObject* Engine::findWithTag(const std::string& tag) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->tag() == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Engine::requireWithTag(const std::string& tag) const {
    GameObject* o = findWithTag(tag);
    require(o != nullptr, "the screen '" + activeScene_ + "' has no object tagged \"" + tag + "\"");
    return o;
}

std::vector<GameObject*> Engine::findGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> found;
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->tag() == tag && o->activeInHierarchy()) found.push_back(o.get());
    return found;
}

GameObject* Engine::byId(std::uint64_t id) const {
    auto it = byId_.find(id);
    // The map keeps destroyed objects until collectGarbage, so the flag is what makes an id read
    // as null straight after destroyNow.
    return it == byId_.end() || it->second->destroyed_ ? nullptr : it->second;
}

// --- lifecycle -------------------------------------------------------------------------------------

void Engine::componentAdded(Component& c) {
    // Every component joins all the step lists; runStep finds out later which steps are empty for
    // it.
    components_.push_back(&c);
    updaters_.push_back(&c);
    lateUpdaters_.push_back(&c);
    drawers_.push_back(&c);
    unstarted_.push_back(&c);
    startsDue_ = true;
    GameObject& o = c.gameObject();
    // Outside a build, awake has run by the time this returns. The whole object is passed, but
    // components that are already awake do not awake again.
    if (deferAwake_ == 0 && o.activeInHierarchy()) awakeObject(o);
}

void Engine::awakeObject(GameObject& o) {
    startsDue_ = true;
    physics_->activationChanged(o);
    // The size is read on each pass because an awake may add components to this same object.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        // Tested for each component, since an earlier one's awake or onEnable may have hidden the
        // object.
        if (c.destroyed_ || !o.activeInHierarchy()) continue;
        if (!c.awoken_) {
            // Set before the call: if awake adds a component, awakeObject is entered again for
            // this object and must not repeat this awake.
            c.awoken_ = true;
            c.awake();
        }
        // Read after awake, which may have disabled the component or hidden its object.
        // enabledCalled_ keeps onEnable and onDisable strictly alternating.
        if (c.enabled_ && !c.enabledCalled_ && o.activeInHierarchy()) {
            c.enabledCalled_ = true;
            c.onEnable();
        }
    }
}

void Engine::activationChanged(GameObject& o, bool nowActive) {
    // Only showing is put off. Hiding during a build goes ahead, and components that have not
    // awoken get no onDisable from it.
    if (deferAwake_ > 0 && nowActive) return; // the build's awake pass will see it
    if (nowActive)
        enableObjectTree(o);
    else
        disableObjectTree(o);
}

void Engine::enableObjectTree(GameObject& o) {
    // An object switched on under a hidden parent stays asleep; showing the parent later walks
    // down to it.
    if (o.destroyed_ || !o.activeInHierarchy()) return;
    awakeObject(o);
    // A copy, because an awake or onEnable may change the child list during the walk. A child
    // switched off itself keeps its whole subtree asleep.
    const auto children = o.children_;
    for (GameObject* child : children)
        if (child->activeSelf()) enableObjectTree(*child);
}

// Makes no check that the object is active: activationChanged calls it once the object is already
// hidden, destroyNow while it still shows.
void Engine::disableObjectTree(GameObject& o) {
    physics_->activationChanged(o);
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            c.onDisable();
        }
        // Hiding an object stops what its components have scheduled. Disabling a single component
        // makes no such call in componentEnabledChanged.
        scheduler_->stopAll(&c, false);
    }
    const auto children = o.children_;
    for (GameObject* child : children)
        if (child->activeSelf()) disableObjectTree(*child);
}

void Engine::componentEnabledChanged(Component& c) {
    startsDue_ = true;
    // Before awake, or while hidden, nothing is sent; awakeObject reads enabled_ itself when the
    // object's turn comes.
    if (!c.awoken_ || !c.gameObject().activeInHierarchy()) return;
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.onEnable();
    } else if (!c.enabled_ && c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.onDisable();
    }
}

void Engine::destroyNow(GameObject& o) {
    if (o.destroyed_) return;
    // Comes first so that onDisable reaches the whole tree before any onDestroy in it.
    if (o.activeInHierarchy()) disableObjectTree(o);
    // A copy is needed, as each destroyed child removes itself from children_ while this object is
    // not yet marked. Children go first, so a parent's onDestroy finds them already destroyed.
    const auto children = o.children_;
    for (GameObject* child : children) destroyNow(*child);
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        scheduler_->stopAll(&c, true);
        // A component that never awoke gets no onDestroy, which keeps the two calls paired.
        if (c.awoken_ && !c.destroyed_) c.onDestroy();
        c.destroyed_ = true;
    }
    physics_->objectDestroyed(o);
    // Only a mark: the memory stays until collectGarbage, so loops over objects_ and the step
    // lists can carry on after a callback.
    o.destroyed_ = true;
    garbage_ = true;
    if (o.parent_ && !o.parent_->destroyed_) o.parent_->removeChild(&o);
}

void Engine::collectGarbage() {
    if (!garbage_) return;
    garbage_ = false;
    const auto gone = [](const Component* c) { return c->destroyed_; };
    // The order matters: the lists hold plain pointers and the test reads the component, so they
    // are cleared before the objects are freed. The ids are likewise read before the last line
    // lets the objects go.
    std::erase_if(components_, gone);
    std::erase_if(updaters_, gone);
    std::erase_if(lateUpdaters_, gone);
    std::erase_if(drawers_, gone);
    std::erase_if(unstarted_, gone);
    for (auto& o : objects_)
        if (o->destroyed_) byId_.erase(o->id());
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
}

// --- services --------------------------------------------------------------------------------------

Preferences& Engine::prefs() const {
    if (!prefs_) {
        std::fprintf(stderr, "engine: this screen reads settings but the engine was given no preferences store\n");
        std::abort();
    }
    return *prefs_;
}

DeviceServices& Engine::device() const {
    if (!device_) {
        std::fprintf(stderr, "engine: this screen uses device services but the engine was given none\n");
        std::abort();
    }
    return *device_;
}

std::size_t Engine::runningRoutineCount() const { return scheduler_->runningCount(); }

void Engine::setBottomInset(float pixels) {
    // The finite test is needed because a NaN would pass through clamp, whose comparisons are
    // false for it. Infinity also becomes 0 rather than the upper limit.
    bottomInset_ = std::isfinite(pixels) ? std::clamp(pixels, 0.0f, static_cast<float>(kReferenceHeight) * 0.5f) : 0.0f;
}

void Engine::setListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->audio().setListenerVolume(listenerVolume_);
}

// Searched afresh on each call, so switching cameras takes effect at once. A tagged object without
// an enabled camera is passed over and the search goes on.
Camera* Engine::mainCamera() const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->tag() == tags::kMainCamera && o->activeInHierarchy())
            if (Camera* cam = o->getComponent<Camera>(); cam && cam->enabled()) return cam;
    return nullptr;
}

std::optional<Vec2> Engine::screenPointOf(const GameObject& object) const {
    if (const auto* rect = object.getComponent<RectTransform>()) return rect->worldRect().center();
    if (const Camera* cam = mainCamera()) return Vec2(cam->worldToScreenPoint(object.transform().position()));
    return std::nullopt;
}

namespace {

void collectButtons(const GameObject& o, std::vector<Button*>& out) {
    // The object's own flag is enough: callers start from an object active in the hierarchy, and
    // the walk enters only active children. Parents come before children, the order buttonAt
    // relies on.
    if (o.destroyed() || !o.activeSelf()) return;
    for (Button* b : o.getComponents<Button>()) out.push_back(b);
    for (GameObject* child : o.children()) collectButtons(*child, out);
}

} // namespace

Button* Engine::buttonAt(const Vec2& point, const GameObject* within) const {
    // The last match wins, and the earlier winner is passed in, so a canvas with no hit leaves it
    // standing. Disabled or non-interactable buttons are skipped and do not block those beneath.
    const auto topmost = [&point](const std::vector<Button*>& buttons, Button* top) {
        for (Button* b : buttons) {
            const auto* rect = b->gameObject().getComponent<RectTransform>();
            if (b->enabled() && b->interactable && rect && rect->worldRect().contains(point)) top = b;
        }
        return top;
    };
    std::vector<Button*> buttons;
    if (within) {
        if (!within->activeInHierarchy()) return nullptr;
        collectButtons(*within, buttons);
        return topmost(buttons, nullptr);
    }
    // Canvases in drawing order; the last button drawn under the point is the one on top.
    std::vector<Canvas*> canvases;
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy())
            if (Canvas* c = o->getComponent<Canvas>(); c && c->enabled()) canvases.push_back(c);
    // Stable, so canvases with equal sortOrder keep creation order. With buttons under the point
    // on canvases of order 0 and 5, the one on 5 is returned.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    Button* top = nullptr;
    for (Canvas* canvas : canvases) {
        buttons.clear();
        collectButtons(canvas->gameObject(), buttons);
        top = topmost(buttons, top);
    }
    return top;
}

void Engine::cover(GameObject* layer, std::function<void()> onBack) {
    cover_ = ObjectHandle(layer);
    coverBack_ = std::move(onBack);
}

void Engine::uncover() {
    cover_ = {};
    coverBack_ = {};
}

bool Engine::covered() const {
    const GameObject* layer = cover_.get();
    // Hiding the layer lifts the cover without a call to uncover, but the handle and back handler
    // remain, so showing the layer again covers the screen again.
    return layer && layer->activeInHierarchy();
}

// --- the frame -------------------------------------------------------------------------------------

// One frame of the game.
//   in:    the backend's device events plus queued ones (scripts, tests); the backend's frame length
//   keeps: time, the physics accumulator, the pointer capture, the pressed button, pending clicks
//   does: input → start() → fixed physics steps → pointer events → update() → routines and delayed
//         calls → lateUpdate() → on a drawn frame, beforeDraw() and render → destroys, then a requested
//         screen change (and the forwards its build asks for). Under a cover only its buttons and its
//         back key run (and beforeDraw, which only places what is drawn), and no game time passes;
//         frame time still does, so whatever covers the screen can count it down.
void Engine::frame(bool render) {
    std::vector<InputEvent> events = gatherEvents();
    // Read once, so that a cover put up or taken down during the frame changes nothing until the
    // next one.
    const GameObject* layer = covered() ? cover_.get() : nullptr;

    const float raw = backend_->frameSeconds(time_.targetFrameRate);
    // A negative frame length counts as zero and a long one is cut to kMaxDelta.
    time_.unscaledDeltaTime = std::min(std::max(raw, 0.0f), Time::kMaxDelta);
    // A 0.02 s frame at time scale 0.5 gives 0.01 s of game time. A negative scale counts as zero,
    // so game time never runs backwards.
    time_.deltaTime = layer ? 0.0f : time_.unscaledDeltaTime * std::max(time_.timeScale, 0.0f);
    time_.time += time_.deltaTime;
    time_.unscaledTime += time_.unscaledDeltaTime;
    time_.timeSinceLevelLoad += time_.deltaTime;

    // Has to read the events before the next line moves them away.
    input_.beginFrame(events);
    frameEvents_ = std::move(events);
    backend_->audio().advance(time_.unscaledDeltaTime);

    if (layer) {
        runPointer(layer);
        runCoveredKeys();
    } else {
        runStarts();
        runPhysics();
        runPointer(nullptr);
        runStep(Step::Update);
        scheduler_->resumeDue();
        runStep(Step::LateUpdate);
    }
    if (render)
        if (Renderer* r = backend_->renderer()) {
            // Under a cover too: a run that drew nothing before it has left these behind.
            runStep(Step::BeforeDraw);
            sceneRenderer_->render(*r);
        }
    // Comes after drawing, so an object destroyed in this frame is still seen in it.
    endOfFrame();
    ++time_.frameCount;
}

std::vector<InputEvent> Engine::gatherEvents() {
    std::vector<InputEvent> events;
    // A scripted click presses on one frame and releases on the next, as a finger would.
    for (const std::string& name : pendingClicks_) {
        // Looked up again because the object may have moved since the press. If it is gone, the
        // release is still sent, at the last pointer position, so the button does not stay held.
        GameObject* o = find(name);
        auto at = o ? screenPointOf(*o) : std::nullopt;
        events.push_back(InputEvent{InputEvent::Kind::MouseUp, at.value_or(input_.mousePosition()), 0, {}, {}});
    }
    pendingClicks_.clear();
    backend_->pollEvents(events);
    for (InputEvent& e : queued_) {
        if (e.kind != InputEvent::Kind::Click) {
            events.push_back(std::move(e));
            continue;
        }
        GameObject* o = find(e.name);
        auto at = o ? screenPointOf(*o) : std::nullopt;
        if (!at) {
            log_.warning("input", "no active object named '" + e.name + "' to click");
            continue;
        }
        // Queued clicks become plain mouse events here, which is also how lastFrameEvents reports
        // them. A click queued for frame 10 moves and presses in frame 10 and releases in frame
        // 11.
        events.push_back(InputEvent{InputEvent::Kind::MouseMove, *at, 0, {}, {}});
        events.push_back(InputEvent{InputEvent::Kind::MouseDown, *at, 0, {}, {}});
        pendingClicks_.push_back(e.name);
    }
    queued_.clear();
    return events;
}

// Only components not started yet, and only after something that can let one start: one was added,
// awoke (its object was shown) or was enabled. Those added by a start() wait for the next frame.
void Engine::runStarts() {
    if (!startsDue_) return;
    // Cleared before the pass, so a change made by a start() raises it again for the next frame.
    startsDue_ = false;
    const std::size_t count = unstarted_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = unstarted_[i];
        // Components that are not ready stay in the list; awaking or enabling them later raises
        // startsDue_ and brings them back here.
        if (c->destroyed_ || c->started_ || !c->awoken_ || !c->enabled_) continue;
        if (!c->gameObject().activeInHierarchy()) continue;
        c->started_ = true;
        c->start();
    }
    std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
}

void Engine::runPhysics() {
    physicsAccumulator_ += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    if (step <= 0.0) return;
    // The cap keeps a long stall from turning into a burst of steps.
    int steps = 0;
    // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over; another 0.05
    // makes 0.06 and runs three. The small tolerance stops rounding from putting off a step that
    // is due.
    while (physicsAccumulator_ + 1e-9 >= step && steps < kMaxPhysicsSteps) {
        physics_->step(static_cast<float>(step));
        physicsAccumulator_ -= step;
        ++steps;
    }
    // At the cap the remaining time is dropped, so physics falls behind game time instead of
    // catching up over later frames.
    if (steps == kMaxPhysicsSteps) physicsAccumulator_ = 0.0;
}

float Engine::physicsBlend() const {
    const double step = time_.fixedDeltaTime;
    if (step <= 0.0) return 1.0f;
    // With 0.015 left of a 0.02 step this gives 0.75. The clamp also covers the slightly negative
    // remainder that the tolerance in runPhysics can leave.
    return static_cast<float>(std::clamp(physicsAccumulator_ / step, 0.0, 1.0));
}

namespace {

template <class Fn> void sendToObject(GameObject& o, Fn fn) {
    if (o.destroyed() || !o.activeInHierarchy()) return;
    // The size is read again each time, as a handler may add components to the object.
    for (std::size_t i = 0; i < o.components().size(); ++i) {
        Component& c = *o.components()[i];
        if (!c.destroyed() && c.enabled()) fn(c);
    }
}

} // namespace

void Engine::runPointer(const GameObject* cover) {
    const Vec2 p = input_.mousePosition();
    if (input_.getMouseButtonDown(0)) {
        // Buttons come before the world: the ray is cast only when no button is under the pointer,
        // and not at all under a cover.
        if (Button* b = buttonAt(p, cover)) {
            b->pressed_ = true;
            pressedButton_ = ObjectHandle(&b->gameObject());
            selection_ = pressedButton_;
        } else {
            selection_ = {};
            if (Camera* cam = cover ? nullptr : mainCamera())
                if (auto hit = physics_->raycast(cam->screenPointToRay(p))) {
                    captured_ = ObjectHandle(hit->gameObject);
                    sendToObject(*hit->gameObject, [](Component& c) { c.onMouseDown(); });
                }
        }
    } else if (input_.getMouseButton(0) && !cover) {
        // Tied to the press by an else, so dragging begins on the frame after it. The handle is
        // asked each time because the object may have been destroyed meanwhile.
        if (GameObject* o = captured_.get()) sendToObject(*o, [](Component& c) { c.onMouseDrag(); });
    }
    // Tested apart from the press, so a press and release arriving in one frame still make a full
    // click.
    if (input_.getMouseButtonUp(0)) {
        if (GameObject* o = pressedButton_.get())
            if (Button* b = o->getComponent<Button>()) {
                b->pressed_ = false;
                // Clicks only if the release is over the button that was pressed; sliding off, or
                // the button being disabled in between, cancels it.
                if (buttonAt(p, cover) == b) b->click();
            }
        pressedButton_ = {};
        // A press held from before the cover ends unheard, as on a screen change: its release was
        // made over the cover, not on the object.
        if (GameObject* o = cover ? nullptr : captured_.get()) sendToObject(*o, [](Component& c) { c.onMouseUp(); });
        captured_ = {};
    }
}

void Engine::runCoveredKeys() {
    if (!input_.getKeyUp("escape")) return;
    // The handler may take the cover down, and with it this function object.
    if (auto back = coverBack_) back();
}

void Engine::runStep(Step step) {
    std::vector<Component*>& list = step == Step::Update       ? updaters_
                                    : step == Step::LateUpdate ? lateUpdaters_
                                                               : drawers_;
    // The base step says so when a component has none; such components leave the list.
    const auto empty = [step](const Component* c) {
        return step == Step::Update ? c->noUpdate_ : step == Step::LateUpdate ? c->noLateUpdate_ : c->noBeforeDraw_;
    };
    // Fixed before the pass, so components added by a step are not visited in it.
    const std::size_t count = list.size();
    bool emptyStepRan = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c->destroyed_ || !c->started_ || !c->enabled_) continue;
        if (!c->gameObject().activeInHierarchy()) continue;
        if (step == Step::Update)
            c->update();
        else if (step == Step::LateUpdate)
            c->lateUpdate();
        else
            c->beforeDraw();
        // Asked after the call, because only running the base step reveals that it is empty. Each
        // component therefore gets at least one call per step.
        emptyStepRan |= empty(c);
    }
    // Done after the loop, since removing entries during it would shift the indices and skip
    // components.
    if (emptyStepRan) std::erase_if(list, empty);
}

void Engine::endOfFrame() {
    if (pendingDestroys_) {
        // Cleared first so that a destroy() made from an onDestroy is kept. A deadline still
        // ahead, say 12 at time 10, raises it again and the objects are looked through next frame.
        pendingDestroys_ = false;
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            GameObject& o = *objects_[i];
            if (o.destroyed_ || o.destroyAt_ < 0.0) continue;
            if (o.destroyAt_ <= time_.time)
                destroyNow(o);
            else
                pendingDestroys_ = true;
        }
    }
    if (pendingScene_) {
        changeScreen();
        followForwards();
        if (Renderer* r = backend_->renderer()) r->screenOpened();
        // changeScreen has already collected the garbage, including what the destroys above left.
        return;
    }
    collectGarbage();
}

void Engine::changeScreen() {
    // Copied and cleared before the build, so a loadScene made during it counts as a new request
    // for followForwards to find.
    const std::string next = *pendingScene_;
    pendingScene_.reset();
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        // keepAlive_ is read on roots only: a kept root keeps its whole tree, and a child goes or
        // stays with its root.
        if (!o.destroyed_ && !o.parent_ && !o.keepAlive_) destroyNow(o);
    }
    collectGarbage();
    // A press begun on the old screen must not reach the new one, even when the object holding it
    // was kept alive.
    captured_ = {};
    pressedButton_ = {};
    selection_ = {};
    buildScreen(next);
}

// Does nothing when the build made no request. Two screens forwarding to each other are changed
// four times here, and pendingScene_ is still set on return.
void Engine::followForwards() {
    // A screen that asks for another while it is being built (a forward) is replaced at once, so no frame
    // is shown of it. The cap keeps two screens that forward to each other from stalling the frame; the
    // request left over is served at the end of the next frame.
    for (int hop = 0; pendingScene_ && hop < kMaxForwards; ++hop) changeScreen();
}

} // namespace kd
