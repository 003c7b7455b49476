#pragma once

#include "engine/Backend.h"

#include <filesystem>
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

// The desktop and phone backend: a resizable window letterboxed to 16:9, drawn by the renderer that
// chooseWindowRenderer names (wherever there is a GPU the accelerated one, with the software renderer as
// fallback), SDL_mixer sound (its device opened on a thread of its own, so the first frames never wait for
// it), mouse, touch and keyboard. Null (and one log line) when no window can be opened.
std::unique_ptr<Backend> makeSdlBackend(const SdlBackendDef& def, Log& log);

// How the window's frames are drawn: by SDL's accelerated renderer (OpenGL, GLES, Direct3D, Metal) or by
// its software renderer straight into the window's own pixels.
enum class WindowRenderer { Accelerated, Software };

// The renderer for a window of SDL's `videoDriver` ("x11", "android", …) on a machine whose device files
// are in `devices` (/dev): on X11 without a GPU device there, OpenGL could only rasterise in software as
// well, after loading its compiler (about 100 ms, most of a first frame), so the software renderer draws
// instead. Everywhere else the accelerated renderer is tried first; when SDL_RENDER_DRIVER names a driver
// (`driverAsked`), SDL takes that one.
WindowRenderer chooseWindowRenderer(const std::string& videoDriver, bool driverAsked,
                                    const std::filesystem::path& devices);

// Opens `url` in the system's browser through SDL_OpenURL, as the SDL backend does: on Linux SDL
// starts xdg-open with the address as its one argument, on a phone the platform's own browser. False
// (and one "sdl: …" line) when it could not.
bool sdlOpenUrl(const std::string& url, Log& log);

} // namespace kd
