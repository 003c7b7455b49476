#pragma once

#include "engine/Backend.h"

#include <memory>

namespace kd {

class Log;

struct HeadlessBackendDef {
    float frameStep = 1.0f / 60.0f; // seconds per frame, fixed so runs repeat exactly
    bool render = true;             // draw into an off-screen surface (for screenshots)
    int width = 1280;               // off-screen surface size in pixels
    int height = 720;
    bool mixAudio = false;  // mix what plays into memory for AudioDevice::takeMixed (`--audio-out`)
    bool rectangles = true; // see SdlRendererDef::rectangles
    bool backdrops = true;  // see SdlRendererDef::backdrops
    // See SdlRendererDef::artWaitSeconds: by default every frame waits for all of its art, so a
    // screenshot shows the same picture however fast the art comes.
    double artWaitSeconds = -1.0;
    bool firstFrameWaitsForArt = false; // see SdlRendererDef::firstFrameWaitsForArt
};

// No window and no sound device: a fixed frame step, input only from what the engine is given, the same
// renderer as the window drawing into memory, and an audio device that keeps a clock per voice.
std::unique_ptr<Backend> makeHeadlessBackend(const HeadlessBackendDef& def, Log& log);

} // namespace kd
