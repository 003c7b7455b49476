#include "engine/Paths.h"

#include <SDL.h>

namespace kd {

std::string userDataFolder() {
    // SDL picks the platform's own place (~/.local/share on Linux, the app sandbox on phones).
    char* path = SDL_GetPrefPath("Kickdisc", "kickdisc");
    if (!path) return {};
    std::string folder = path;
    SDL_free(path);
    return folder;
}

} // namespace kd
