#pragma once

#include "engine/Backend.h"

#include <memory>
#include <string>

namespace kd {

class Log;

struct SdlBackendDef {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string title = "Kickdisc";
    // Where no thread may be started and the frames are paced from outside (a browser page, which calls each
    // frame when it is time to draw one): the sound device opens at the player's first press, touch or key
    // (pages may start sound only after a gesture), the backend never sleeps to pace a frame, and a frame
    // waits for no art still being painted (no other thread paints it meanwhile).
    bool singleThreaded = false;
};

// The desktop and phone backend: a resizable window letterboxed to 16:9, an accelerated renderer with
// the software renderer as fallback, SDL_mixer sound (its device opened on a thread of its own, so the first
// frames never wait for it), mouse, touch and keyboard. Null (and one log line) when no window can be opened.
std::unique_ptr<Backend> makeSdlBackend(const SdlBackendDef& def, Log& log);

// Opens `url` in the system's browser through SDL_OpenURL, as the SDL backend does: on Linux SDL
// starts xdg-open with the address as its one argument, on a phone the platform's own browser. False
// (and one "sdl: …" line) when it could not.
bool sdlOpenUrl(const std::string& url, Log& log);

} // namespace kd
