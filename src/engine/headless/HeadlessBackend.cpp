/*
 * Provides a backend with no window, input or sound device, whose frames all last the same fixed
 * step. The constructor builds a chain of surface, SDL renderer and SdlRenderer, and the
 * destructor takes it down in reverse. A failed step is logged and leaves the backend usable
 * without pictures or text, while audio runs on a ClockedAudio either way.
 */
#include "engine/headless/HeadlessBackend.h"

#include "core/Printable.h"
#include "engine/Log.h"
#include "engine/audio/ClockedAudio.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#if KD_PNG_SCREENSHOTS
#include <SDL_image.h>
#endif
#include <SDL_ttf.h>

#include <algorithm>

namespace kd {

namespace {

constexpr const char* kTag = "headless";

// Draws with SDL's software renderer into a surface in memory: no display, no video subsystem.
class HeadlessBackend final : public Backend {
public:
    HeadlessBackend(const HeadlessBackendDef& def, Log& log);
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    void pollEvents(std::vector<InputEvent>&) override {}
    // The step comes from the definition and not from a real clock, so a run covers the same game
    // time however fast the machine is.
    float frameSeconds(int) override { return frameStep_; }
    // Null when rendering was not asked for or could not be set up, so callers have to check it.
    Renderer* renderer() override { return renderer_.get(); }
    AudioDevice& audio() override { return audio_; }
    bool headless() const override { return true; }
    // A headless run is a test or a tool: it never starts a browser, it only notes what it was asked.
    bool openUrl(const std::string& url) override {
        log_.write(std::string(kTag) + ": no browser here; not opening " + inQuotes(url, 200));
        return false;
    }

private:
    Log& log_;
    float frameStep_;
    // Which libraries started, so that the destructor shuts down only those.
    bool ttf_ = false, img_ = false;
    // Owned here as raw handles; sdlRenderer_ draws into surface_, and renderer_ draws through
    // sdlRenderer_.
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    ClockedAudio audio_;
};

HeadlessBackend::HeadlessBackend(const HeadlessBackendDef& def, Log& log) : log_(log), frameStep_(def.frameStep) {
    // Done before the early return, so sound can be mixed in a run that draws nothing.
    if (def.mixAudio) audio_.startMixing();
    if (!def.render) return;
    ttf_ = TTF_Init() == 0;
    if (!ttf_) log.warning(kTag, std::string("text is off, SDL_ttf did not start: ") + TTF_GetError());
#if KD_PNG_SCREENSHOTS
    // IMG_Init returns a mask of the formats it has ready, so the PNG bit is tested on its own.
    img_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
#endif
    surface_ =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(def.width, 1), std::max(def.height, 1), 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
    // Covers both failures: without a surface, sdlRenderer_ is still null from its initialiser.
    if (!sdlRenderer_) {
        log.warning(kTag, std::string("no off-screen renderer, frames are not drawn: ") + SDL_GetError());
        return;
    }
    renderer_ = std::make_unique<SdlRenderer>(SdlRendererDef{.renderer = sdlRenderer_,
                                                             .rectangles = def.rectangles,
                                                             .artWaitSeconds = def.artWaitSeconds,
                                                             .firstFrameWaitsForArt = def.firstFrameWaitsForArt,
                                                             .surfaceFormat = SDL_PIXELFORMAT_RGBA32,
                                                             .backdrops = def.backdrops},
                                              log);
}

HeadlessBackend::~HeadlessBackend() {
    // Must go first: left to the member destructors it would outlive the SDL renderer it was
    // given, because members are destroyed only after this body has run.
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
#if KD_PNG_SCREENSHOTS
    if (img_) IMG_Quit();
#endif
    if (ttf_) TTF_Quit();
}

} // namespace

// The backend keeps a reference to `log`, which therefore has to outlive it.
std::unique_ptr<Backend> makeHeadlessBackend(const HeadlessBackendDef& def, Log& log) {
    return std::make_unique<HeadlessBackend>(def, log);
}

} // namespace kd
