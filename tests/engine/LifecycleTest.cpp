// The lifecycle rules the game's components depend on: when awake, onEnable, start, update, lateUpdate,
// beforeDraw, onDisable and onDestroy run, and what hiding, disabling and destroying do to routines.

#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace kd::test {
namespace {

using Events = std::vector<std::string>;

// Writes every lifecycle call into a shared list, prefixed with its label.
class Probe : public Component {
public:
    // Probes keep a reference to one common list, so the order of calls across different objects
    // can be compared, not just the order within one.
    Probe(Events& events, std::string label) : events_(events), label_(std::move(label)) {}
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override {
        // Off by default, so the per-frame calls don't drown the one-time calls most tests
        // compare.
        if (logUpdates) note("update");
    }
    void lateUpdate() override {
        if (logUpdates) note("late");
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void note(const std::string& what) { events_.push_back(label_ + "." + what); }

    bool logUpdates = false;

private:
    Events& events_;
    std::string label_;
};

class Lifecycle : public EngineFixture {
protected:
    Events events;
};

// Follows one screen through three stages: the end of the build gives awake and enable, the first
// frame gives start, and a later setActive gives the hidden object its own awake and enable.
TEST_F(Lifecycle, BuildAwakesActiveObjectsInCreationOrderAndDefersInactiveOnes) {
    screen([&](Engine& e) {
        GameObject* a = e.createObject("a");
        a->addComponent<Probe>(events, "a1");
        a->addComponent<Probe>(events, "a2");
        GameObject* hidden = e.createObject("hidden");
        hidden->addComponent<Probe>(events, "h");
        // The object is hidden after its component was added, yet "h" gets no awake: what counts
        // is the state when the build ends, not when addComponent is called.
        hidden->setActive(false);
        e.createObject("b")->addComponent<Probe>(events, "b");
        // Nothing runs while the layout is still being built.
        EXPECT_TRUE(events.empty());
    });
    // Each component gets awake and enable as a pair before the next one's turn. a1 is therefore
    // already enabled when a2 awakes, and an awake can't count on later components having had
    // theirs.
    EXPECT_EQ(events, (Events{"a1.awake", "a1.enable", "a2.awake", "a2.enable", "b.awake", "b.enable"}));

    events.clear();
    // Two frames run but each start appears once.
    frames(2);
    EXPECT_EQ(events, (Events{"a1.start", "a2.start", "b.start"}));

    events.clear();
    // findAny is needed because find sees active objects only. Awake and enable run inside
    // setActive itself, before it returns; start waits for the next frame.
    engine->findAny("hidden")->setActive(true);
    EXPECT_EQ(events, (Events{"h.awake", "h.enable"}));
    frames(1);
    EXPECT_EQ(events, (Events{"h.awake", "h.enable", "h.start"}));
}

TEST_F(Lifecycle, StartRunsOnceJustBeforeTheFirstUpdateAndOnlyWhenShownAndEnabled) {
    Probe* onPanel = nullptr;
    Probe* disabled = nullptr;
    screen([&](Engine& e) {
        GameObject* panel = e.createObject("panel");
        panel->setActive(false);
        // The child is never hidden itself. It stays asleep because its parent is inactive.
        onPanel = e.createObject("child", panel)->addComponent<Probe>(events, "p");
        disabled = e.createObject("d")->addComponent<Probe>(events, "d");
        // Disabling holds back enable, start and the frame steps but not awake, so "d.awake" is
        // the one event of the first three frames.
        disabled->setEnabled(false);
    });
    onPanel->logUpdates = disabled->logUpdates = true;
    frames(3);
    // The disabled one awoke but neither started nor updated; the hidden one did nothing at all.
    EXPECT_EQ(events, (Events{"d.awake"}));

    events.clear();
    engine->findAny("panel")->setActive(true);
    // The disabled component has had its awake, so this adds only "d.enable", while the panel's
    // child above gets both awake and enable.
    disabled->setEnabled(true);
    frames(2);
    // Each step runs for all components before the next step begins: both starts, then both
    // updates, then both late updates. The second frame repeats the last four entries without the
    // starts.
    EXPECT_EQ(events, (Events{"p.awake", "p.enable", "d.enable", "p.start", "d.start", "p.update", "d.update", "p.late",
                              "d.late", "p.update", "d.update", "p.late", "d.late"}));
}

TEST_F(Lifecycle, ComponentAddedAtRunTimeAwakesAtOnceAndStartsNextFrame) {
    GameObject* o = nullptr;
    screen([&](Engine& e) { o = e.createObject("o"); });
    frames(1);
    // Outside a build, addComponent runs awake and enable before it returns. logUpdates can thus
    // be set only afterwards, but still in time for the first update.
    Probe* p = o->addComponent<Probe>(events, "late");
    EXPECT_EQ(events, (Events{"late.awake", "late.enable"}));
    p->logUpdates = true;
    frames(1);
    EXPECT_EQ(events, (Events{"late.awake", "late.enable", "late.start", "late.update", "late.late"}));
}

// A component that runs a counting routine, so a test can see whether it goes on.
class Ticker : public Component {
public:
    int ticks = 0;
    int calls = 0;
    // Sets two kinds of work going, which hiding treats differently: a routine that resumes every
    // frame and a single call after half a second.
    void start() override {
        startRoutine(tick());
        invoke([this] { ++calls; }, 0.5f);
    }

private:
    // Runs up to the first co_await within startRoutine, then once in each later frame. After
    // three frames ticks is 3: one from start and one each from frames two and three.
    Routine tick() {
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    }
};

TEST_F(Lifecycle, HidingStopsRoutinesButDisablingOnlyStopsTheFrameSteps) {
    Ticker* hidden = nullptr;
    Ticker* disabled = nullptr;
    Probe* probe = nullptr;
    screen([&](Engine& e) {
        GameObject* a = e.createObject("a");
        hidden = a->addComponent<Ticker>();
        probe = a->addComponent<Probe>(events, "a");
        disabled = e.createObject("b")->addComponent<Ticker>();
    });
    frames(3);
    const int before = hidden->ticks;
    ASSERT_GT(before, 1);

    engine->find("a")->setActive(false);
    // onDisable runs inside setActive, with no frame needed.
    EXPECT_EQ(events.back(), "a.disable");
    disabled->setEnabled(false);
    // Read after disabling, so any growth from here on comes from a routine whose component is
    // already disabled.
    const int disabledBefore = disabled->ticks;
    frames(5);
    EXPECT_EQ(hidden->ticks, before) << "a hidden object's routines stop";
    EXPECT_GT(disabled->ticks, disabledBefore) << "a disabled component's routines go on";

    // Showing the object again does not bring its stopped routine back.
    engine->findAny("a")->setActive(true);
    frames(3);
    EXPECT_EQ(hidden->ticks, before);
    // No "a.start" follows the enable, even after three frames. As the routine is begun in start,
    // which runs once in a component's life, work that must resume on showing has to be begun in
    // onEnable.
    EXPECT_EQ(events.back(), "a.enable");

    // Delayed calls survive hiding: both fire once half a second has passed.
    runFor(0.6);
    // Each count is exactly 1: the delayed call fires once and doesn't repeat.
    EXPECT_EQ(hidden->calls, 1);
    EXPECT_EQ(disabled->calls, 1);
}

// Checks an immediate destroy on a parent with a child, then a delayed one on an unrelated object.
TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndStopsEverything) {
    Ticker* ticker = nullptr;
    screen([&](Engine& e) {
        GameObject* parent = e.createObject("parent");
        parent->addComponent<Probe>(events, "parent");
        ticker = parent->addComponent<Ticker>();
        e.createObject("child", parent)->addComponent<Probe>(events, "child");
        e.createObject("later")->addComponent<Probe>(events, "later");
    });
    frames(2);
    GameObject* parent = engine->find("parent");
    // The handle turns false once its object is gone. The raw parent pointer gives no such sign
    // and must not be followed after the next frame.
    ObjectHandle handle(parent);
    events.clear();

    engine->destroy(parent);
    EXPECT_TRUE(handle) << "still there until the end of the frame";
    EXPECT_EQ(engine->find("parent"), parent);
    frames(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(engine->find("parent"), nullptr);
    EXPECT_EQ(engine->find("child"), nullptr);
    // Disabling goes from parent to child, destroying from child to parent, so a parent's
    // onDestroy runs after its children's. "later" stays out of the list because it isn't part of
    // the tree.
    EXPECT_EQ(events, (Events{"parent.disable", "child.disable", "child.destroy", "parent.destroy"}));
    // The parent's Ticker is the only component here that starts routines, so zero covers both its
    // endless loop and its delayed call.
    EXPECT_EQ(engine->runningRoutineCount(), 0u) << "routines and delayed calls of the dead are gone";

    GameObject* later = engine->find("later");
    // With a delay of 1.0 the object is still found after 0.9 seconds and gone after 1.1. The
    // margins keep the test from resting on the exact frame in which the delay ends.
    engine->destroy(later, 1.0f);
    runFor(0.9);
    EXPECT_NE(engine->find("later"), nullptr);
    runFor(0.2);
    EXPECT_EQ(engine->find("later"), nullptr);
    EXPECT_EQ(events.back(), "later.destroy");
}

TEST_F(Lifecycle, FrameRunsUpdatesThenRoutinesThenLateUpdates) {
    class Ordered : public Component {
    public:
        explicit Ordered(Events& e) : events(e) {}
        Events& events;
        void start() override { startRoutine(run()); }
        void update() override { events.push_back("update"); }
        void lateUpdate() override { events.push_back("late"); }
        // "first step" is written inside startRoutine, before the first update. Each nextFrame
        // then resumes between that frame's update and late update, so the two loop passes fall in
        // frames two and three, and frame one has no "routine" entry.
        Routine run() {
            events.push_back("first step");
            for (int i = 0; i < 2; ++i) {
                co_await nextFrame();
                events.push_back("routine");
            }
        }
    };
    screen([&](Engine& e) { e.createObject("o")->addComponent<Ordered>(events); });
    frames(3);
    EXPECT_EQ(events,
              (Events{"first step", "update", "late", "update", "routine", "late", "update", "routine", "late"}));
}

// What only the picture shows is placed after lateUpdate, on drawn frames only, under a cover too (where
// no update runs).
TEST_F(Lifecycle, BeforeDrawRunsAfterLateUpdateOnDrawnFramesOnlyCoveredOrNot) {
    class Drawn : public Component {
    public:
        explicit Drawn(Events& e) : events(e) {}
        Events& events;
        void lateUpdate() override { events.push_back("late"); }
        void beforeDraw() override { events.push_back("draw"); }
    };
    makeEngine(1, true);
    GameObject* layer = nullptr;
    screen([&](Engine& e) {
        e.createObject("o")->addComponent<Drawn>(events);
        layer = e.createObject("Cover");
    });
    frames(1);
    // The second argument makes this a drawn frame; the calls without it run the steps but draw
    // nothing.
    frames(1, true);
    // "o" is not part of the layer, so it lies under the cover and loses its late update from here
    // on.
    engine->cover(layer, {});
    frames(1, true);
    frames(1);
    // The four frames give "late", then "late" and "draw", then "draw" alone under the cover, then
    // nothing for the covered frame that isn't drawn.
    EXPECT_EQ(events, (Events{"late", "late", "draw", "draw"}));
}

// The engine stops calling a frame step that a component's class leaves to the base; every step that some
// class in the chain does declare runs every frame, also for components added while the frame runs.
TEST_F(Lifecycle, EachDeclaredFrameStepRunsEveryFrameWhereverTheClassChainDeclaresIt) {
    struct Counts {
        int updates = 0, lates = 0;
    };
    class UpdateOnly : public Component {
    public:
        explicit UpdateOnly(Counts& c) : counts(c) {}
        Counts& counts;
        void update() override { ++counts.updates; }
    };
    // Declares start but takes update from its base. A check that looked only at the most derived
    // class would miss that update and leave the count at 0.
    class Inherits : public UpdateOnly {
    public:
        using UpdateOnly::UpdateOnly;
        void start() override {}
    };
    class LateOnly : public Component {
    public:
        explicit LateOnly(Counts& c) : counts(c) {}
        Counts& counts;
        void lateUpdate() override { ++counts.lates; }
    };
    // Adds an UpdateOnly to its object in its third update: that one starts and updates from the next frame.
    class Spawner : public Component {
    public:
        // The Spawner hands its tally on and counts its own updates in seen, so spawned.updates
        // holds only the calls of the component it adds.
        explicit Spawner(Counts& c) : counts(c) {}
        Counts& counts;
        int seen = 0;
        void update() override {
            // Testing for exactly 3 adds one component; a test for 3 or more would add another in
            // every later frame.
            if (++seen == 3) gameObject().addComponent<UpdateOnly>(counts);
        }
    };
    Counts direct, inherited, late, spawned;
    screen([&](Engine& e) {
        GameObject* o = e.createObject("o");
        o->addComponent<UpdateOnly>(direct);
        o->addComponent<Inherits>(inherited);
        o->addComponent<LateOnly>(late);
        o->addComponent<Spawner>(spawned);
    });
    frames(6);
    EXPECT_EQ(direct.updates, 6);
    EXPECT_EQ(inherited.updates, 6);
    EXPECT_EQ(late.lates, 6);
    EXPECT_EQ(late.updates, 0);
    EXPECT_EQ(spawned.updates, 3) << "added in frame 3, updating in frames 4 to 6";
}

TEST_F(Lifecycle, KeptAliveObjectsSurviveAScreenChange) {
    engine->registerScreen("First", [&](Engine& e) {
        GameObject* keeper = e.createObject("keeper");
        keeper->addComponent<Probe>(events, "keeper");
        // The mark is set on the keeper alone. Its child survives as part of its tree, while
        // "local" has no such parent and goes.
        keeper->setKeepAlive(true);
        e.createObject("child", keeper)->addComponent<Probe>(events, "keeperChild");
        e.createObject("local")->addComponent<Probe>(events, "local");
    });
    engine->registerScreen("Second", [&](Engine& e) { e.createObject("fresh")->addComponent<Probe>(events, "fresh"); });
    ASSERT_TRUE(engine->startOn("First"));
    frames(1);
    events.clear();

    // Only records the request. Builders and the removal of old objects run at the end of the
    // frame, so code after this call still works on the old screen.
    engine->loadScene("Second");
    EXPECT_EQ(engine->activeSceneName(), "First") << "the change waits for the end of the frame";
    frames(1);
    EXPECT_EQ(engine->activeSceneName(), "Second");
    // The old screen's objects are disabled and destroyed before the new builder's objects awake.
    // The keeper and its child write nothing, so to them the change is not visible, and "fresh"
    // has no start yet because no frame has run on its screen.
    EXPECT_EQ(events, (Events{"local.disable", "local.destroy", "fresh.awake", "fresh.enable"}));
    EXPECT_NE(engine->find("keeper"), nullptr);
    EXPECT_NE(engine->find("child"), nullptr);
    EXPECT_EQ(engine->find("local"), nullptr);
    // The keeper was created before "fresh" and look-ups go by creation order, so it is found
    // first.
    EXPECT_EQ(engine->findObjectOfType<Probe>()->gameObject().name(), "keeper");
    // The count restarts with the change and is exactly zero, as no frame has passed on the new
    // screen.
    EXPECT_EQ(engine->time().timeSinceLevelLoad, 0.0);

    // Unknown screens and positions are refused with a line in the log; the screen stays.
    engine->loadScene("Nowhere");
    // Positions count from 0 in the order of registration: "First" is 0 and "Second" is 1, so 7
    // names nothing.
    engine->loadScene(7);
    frames(1);
    EXPECT_EQ(engine->activeSceneName(), "Second");
    EXPECT_TRUE(engine->log().contains("no screen named 'Nowhere'"));
    EXPECT_TRUE(engine->log().contains("no screen at position 7"));

    engine->loadScene(0);
    frames(1);
    EXPECT_EQ(engine->activeSceneName(), "First");
    EXPECT_EQ(engine->activeSceneIndex(), 0);
}

// A screen that asks for another while it is built forwards: no frame runs on it, whether the builder or
// a component's awake asks, on a start and on a change; two screens that forward to each other cannot
// stall a frame.
TEST_F(Lifecycle, AScreenThatAsksForAnotherWhileItIsBuiltForwardsBeforeAnyFrame) {
    class ForwardOnAwake : public Probe {
    public:
        using Probe::Probe;
        // The base call comes first so that "f.awake" is in the list before the request is made.
        void awake() override {
            Probe::awake();
            engine().loadScene("Target");
        }
    };
    engine->registerScreen("Target", [&](Engine& e) { e.createObject("target")->addComponent<Probe>(events, "t"); });
    // This builder makes no objects, so its visit leaves no events; the one below leaves those of
    // "f".
    engine->registerScreen("ByBuilder", [&](Engine& e) { e.loadScene("Target"); });
    engine->registerScreen("ByAwake",
                           [&](Engine& e) { e.createObject("fwd")->addComponent<ForwardOnAwake>(events, "f"); });
    engine->registerScreen("Home", [](Engine&) {});
    for (const char* forwarder : {"ByBuilder", "ByAwake"}) {
        SCOPED_TRACE(forwarder);
        events.clear();
        ASSERT_TRUE(engine->startOn(forwarder));
        // No frame has run since startOn, so the forward was followed inside that call.
        EXPECT_EQ(engine->activeSceneName(), "Target");
        EXPECT_EQ(engine->find("fwd"), nullptr);

        // Moves to a neutral screen so that the second half tests a change and not a start. The
        // list is cleared afterwards, which drops the events of the old Target leaving.
        engine->loadScene("Home");
        frames(1);
        events.clear();
        engine->loadScene(forwarder);
        frames(1);
        EXPECT_EQ(engine->activeSceneName(), "Target");
        // The frame before this one made the change at its end; this one is the first on Target
        // and gives "t.start".
        frames(1);
        // Being forwarded doesn't skip the clean-up: "f" goes through disable and destroy before
        // "t" awakes. What it never gets is a start.
        const Events wanted =
            std::string(forwarder) == "ByAwake"
                ? Events{"f.awake", "f.enable", "f.disable", "f.destroy", "t.awake", "t.enable", "t.start"}
                : Events{"t.awake", "t.enable", "t.start"};
        EXPECT_EQ(events, wanted) << "the forwarding screen never starts";
    }

    engine->registerScreen("PingA", [](Engine& e) { e.loadScene("PingB"); });
    engine->registerScreen("PingB", [](Engine& e) { e.loadScene("PingA"); });
    ASSERT_TRUE(engine->startOn("PingA"));
    frames(3);
    // Either name will do, because where the chain of forwards is cut off is not laid down. The
    // point is that startOn and the three frames return at all.
    EXPECT_TRUE(engine->activeSceneName() == "PingA" || engine->activeSceneName() == "PingB");
}

TEST_F(Lifecycle, LookUpsSeeActiveObjectsInCreationOrder) {
    screen([&](Engine& e) {
        for (const char* name : {"u0", "u1", "u2", "u3"}) e.createObject(name)->setTag("Player");
        // A second "u1" with another tag shows which of two objects with the same name a look-up
        // returns.
        e.createObject("u1")->setTag("Opponent");
    });
    engine->find("u2")->setActive(false);
    std::vector<std::string> names;
    // "u2" keeps its tag but is left out while inactive, and the rest come in creation order.
    for (GameObject* o : engine->findGameObjectsWithTag("Player")) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"u0", "u1", "u3"}));
    EXPECT_EQ(engine->findWithTag("Opponent")->name(), "u1");
    EXPECT_EQ(engine->find("u1")->tag(), "Player") << "the first of two by name";
    EXPECT_EQ(engine->find("u2"), nullptr);
    EXPECT_NE(engine->findAny("u2"), nullptr);

    // Renaming is seen at once.
    engine->find("u0")->setName("keeper");
    // The old name must stop matching as well as the new one start, so a name index would have to
    // drop the old entry on setName.
    EXPECT_EQ(engine->find("u0"), nullptr);
    EXPECT_EQ(engine->find("keeper")->tag(), "Player");
}

TEST_F(Lifecycle, ResourcesAreBuiltWholeBeforeTheyAwake) {
    // Each awake sees the sibling component added after it.
    class NeedsSibling : public Component {
    public:
        bool sawSibling = false;
        void awake() override { sawSibling = gameObject().getComponent<Ticker>() != nullptr; }
    };
    engine->registerResource("Alert", [](Engine& e) {
        GameObject* root = e.createObject("Alert");
        // Added before the Ticker on purpose. If awake ran inside addComponent, as it does for a
        // component added at run time, the sibling would not exist yet and sawSibling would stay
        // false. instantiate holds every awake back until the builder has returned its root.
        root->addComponent<NeedsSibling>();
        root->addComponent<Ticker>();
        return root;
    });
    screen([](Engine&) {});
    GameObject* alert = engine->instantiate("Alert");
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->getComponent<NeedsSibling>()->sawSibling);
    // An unknown name gives a null pointer and a line in the log, so callers have to check the
    // result before using it.
    EXPECT_EQ(engine->instantiate("Missing"), nullptr);
    EXPECT_TRUE(engine->log().contains("no resource named 'Missing'"));
}

TEST_F(Lifecycle, ComponentTypeNamesAreReadable) {
    GameObject* o = nullptr;
    screen([&](Engine& e) { o = e.createObject("o"); });
    // Ticker sits in an unnamed namespace inside kd::test, yet its type name is the bare class
    // name without any of those qualifiers, just as for the engine's own AudioSource.
    EXPECT_EQ(o->addComponent<Ticker>()->typeName(), "Ticker");
    EXPECT_EQ(o->addComponent<AudioSource>()->typeName(), "AudioSource");
}

} // namespace
} // namespace kd::test
