#pragma once

#include "core/Types.h"

#include <set>
#include <string>
#include <vector>

namespace kd {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f}; // reference-layout pixels, origin bottom-left
    TouchPhase phase = TouchPhase::Began;
};

// One thing that happened to the device, as a backend or an input script reports it.
// Positions are pixels of the 1280 × 720 reference layout, origin bottom-left.
struct InputEvent {
    enum class Kind { MouseDown, MouseMove, MouseUp, Touch, KeyDown, KeyUp, Click, Quit };
    Kind kind = Kind::MouseMove;
    Vec2 position{0.0f};
    int id = 0; // mouse button, or touch finger
    TouchPhase phase = TouchPhase::Began;
    std::string name; // key name ("escape", "space", "a", …) or, for Click, the object's name
};

// This frame's input state: held buttons and keys, and the edges (went down / went up this frame).
// A touch also drives the mouse (finger 0 is the left button), as on a phone.
class Input {
public:
    Vec2 mousePosition() const { return mouse_; }
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;

    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch getTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }

    bool getKey(const std::string& name) const { return keysHeld_.count(name) > 0; }
    bool getKeyDown(const std::string& name) const { return keysDown_.count(name) > 0; }
    bool getKeyUp(const std::string& name) const { return keysUp_.count(name) > 0; }

    // Turns this frame's events into state. Called by the engine once per frame, first thing.
    void beginFrame(const std::vector<InputEvent>& events);
    bool quitRequested() const { return quit_; }

private:
    void press(int button, Vec2 at);
    void release(int button, Vec2 at);
    void touch(const InputEvent& e);

    static constexpr int kButtons = 3;
    Vec2 mouse_{0.0f};
    bool held_[kButtons] = {};
    bool down_[kButtons] = {};
    bool up_[kButtons] = {};
    std::vector<Touch> touches_;
    std::set<std::string> keysHeld_, keysDown_, keysUp_;
    bool quit_ = false;
};

} // namespace kd
