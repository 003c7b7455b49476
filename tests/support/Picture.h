#pragma once

// A saved screenshot loaded back from disk, and its pixels as whole channel values, for the renderer's tests.

#include <SDL.h>
#include <SDL_image.h>

#include <ostream>
#include <string>

namespace kd::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
constexpr Rgb kRedPx{255, 0, 0}, kGreenPx{0, 255, 0}, kBluePx{0, 0, 255}, kBlackPx{0, 0, 0};

inline void PrintTo(const Rgb& c, std::ostream* os) { *os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// A saved screenshot loaded back from disk.
class Picture {
public:
    explicit Picture(const std::string& path) {
        const bool png = path.ends_with(".png");
        SDL_Surface* loaded = png ? IMG_Load(path.c_str()) : SDL_LoadBMP(path.c_str());
        if (!loaded) return;
        surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // Output pixel, origin top-left.
    Rgb at(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* surface_ = nullptr;
};

} // namespace kd::test
