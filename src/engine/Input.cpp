/*
 * Turns each frame's events into held state plus edges that last one frame. beginFrame clears the
 * old edges and ages the touches, then plays the events in order. Mouse buttons and the first
 * finger both go through press and release, which set an edge only when the held state changes.
 * Held buttons and keys persist across frames until released.
 */
#include "engine/Input.h"

#include <algorithm>

namespace kd {

bool Input::getMouseButton(int b) const { return b >= 0 && b < kButtons && held_[b]; }
bool Input::getMouseButtonDown(int b) const { return b >= 0 && b < kButtons && down_[b]; }
bool Input::getMouseButtonUp(int b) const { return b >= 0 && b < kButtons && up_[b]; }

void Input::press(int button, Vec2 at) {
    mouse_ = at;
    // The position is taken even when the button is out of range.
    if (button < 0 || button >= kButtons) return;
    if (!held_[button]) down_[button] = true;
    held_[button] = true;
}

void Input::release(int button, Vec2 at) {
    mouse_ = at;
    if (button < 0 || button >= kButtons) return;
    // A press and release in one frame leave both edges set and the button not held.
    if (held_[button]) up_[button] = true;
    held_[button] = false;
}

void Input::touch(const InputEvent& e) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.id; });
    if (it == touches_.end()) {
        touches_.push_back(Touch{e.id, e.position, e.phase});
    } else {
        it->position = e.position;
        // Keep a began edge visible for the whole frame even if the finger also moved.
        if (!(it->phase == TouchPhase::Began && e.phase == TouchPhase::Moved)) it->phase = e.phase;
    }
    // The first finger doubles as the left mouse button.
    const bool primary = touches_.front().fingerId == e.id;
    // Once the first finger has left the list, the next one becomes primary. Its moves steer the
    // mouse, but button 0 stays up, as only a Began presses it.
    if (!primary) return;
    switch (e.phase) {
    case TouchPhase::Began: press(0, e.position); break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled: release(0, e.position); break;
    default: mouse_ = e.position; break;
    }
}

void Input::beginFrame(const std::vector<InputEvent>& events) {
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    keysDown_.clear();
    keysUp_.clear();
    // Lifted fingers leave; the rest stand still until an event says otherwise.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    // Must precede the events, so that a Began seen in touch belongs to this frame.
    for (auto& t : touches_) t.phase = TouchPhase::Stationary;

    for (const InputEvent& e : events) {
        switch (e.kind) {
        case InputEvent::Kind::MouseDown: press(e.id, e.position); break;
        case InputEvent::Kind::MouseUp: release(e.id, e.position); break;
        case InputEvent::Kind::MouseMove: mouse_ = e.position; break;
        case InputEvent::Kind::Touch: touch(e); break;
        case InputEvent::Kind::KeyDown:
            // A repeated KeyDown for a held key gives no new edge.
            if (!keysHeld_.count(e.name)) keysDown_.insert(e.name);
            keysHeld_.insert(e.name);
            break;
        case InputEvent::Kind::KeyUp:
            // erase returns 0 for a key that was not held, so a stray KeyUp leaves no edge.
            if (keysHeld_.erase(e.name)) keysUp_.insert(e.name);
            break;
        case InputEvent::Kind::Quit: quit_ = true; break;
        case InputEvent::Kind::Click: break; // resolved into a press and a release by the engine
        }
    }
}

} // namespace kd
