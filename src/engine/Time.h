#pragma once

namespace kd {

// The clocks a frame hands to components. All "game time" is scaled by timeScale; the physics step is
// fixed. Written by the engine's frame loop only.
struct Time {
    float deltaTime = 0.0f;          // seconds of game time this frame (scaled)
    float unscaledDeltaTime = 0.0f;  // seconds this frame took, before scaling, capped at kMaxDelta
    double time = 0.0;               // seconds of game time since start
    double unscaledTime = 0.0;       // seconds of frames since start, unscaled
    double timeSinceLevelLoad = 0.0; // seconds of game time since the screen was built
    float timeScale = 1.0f;          // 0 freezes game time, routines and physics
    float fixedDeltaTime = 0.02f;    // seconds per physics step
    int targetFrameRate = 60;        // frames per second the desktop window aims at
    int sleepTimeout = -1;           // screen sleep timeout in seconds; -1 = never sleep
    long frameCount = 0;             // frames run so far; the current frame's number while it runs

    static constexpr float kMaxDelta = 1.0f / 3.0f;
};

} // namespace kd
