#include "engine/sdl/SdlBackend.h"

#include "engine/Log.h"
#include "engine/audio/DeferredAudio.h"
#include "engine/render/Letterbox.h"
#include "engine/render/SdlRenderer.h"
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#if KD_PNG_SCREENSHOTS
#include <SDL_image.h>
#endif
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <system_error>

namespace kd {

namespace {

constexpr const char* kTag = "sdl";

std::string lowerKeyName(const SDL_Keysym& key) {
    // A phone's back key does what escape does on a desktop.
    if (key.scancode == SDL_SCANCODE_AC_BACK) return "escape";
    std::string name = SDL_GetKeyName(key.sym);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::optional<int> buttonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return std::nullopt;
    }
}

class SdlBackend final : public Backend {
public:
    explicit SdlBackend(Log& log) : log_(log) {}
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool open(const SdlBackendDef& def);

    void pollEvents(std::vector<InputEvent>& out) override;
    float frameSeconds(int targetFrameRate) override;
    Renderer* renderer() override { return renderer_.get(); }
    AudioDevice& audio() override { return *audio_; }
    bool headless() const override { return false; }
    bool openUrl(const std::string& url) override { return sdlOpenUrl(url, log_); }

private:
    bool openRenderer();
    Letterbox windowBox() const;
    void touch(const SDL_TouchFingerEvent& e, const Letterbox& box, std::vector<InputEvent>& out);

    Log& log_;
    bool sdl_ = false, ttf_ = false, img_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    bool vsync_ = false;
    bool singleThreaded_ = false; // in a page: no thread for the sound device, no sleep, no wait for art
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<AudioDevice> audio_;
    DeferredAudio* deferredAudio_ = nullptr; // audio_, as what it is
    Uint64 lastCounter_ = 0;
    struct {
        int frames = 0;
        double seconds = 0.0;
    } vsyncCheck_; // frame time over the last run of targetFrameRate frames
    // Slot i holds the SDL finger reported to the game as finger i; freed slots are reused lowest first.
    std::vector<std::optional<SDL_FingerID>> fingers_;
};

bool SdlBackend::open(const SdlBackendDef& def) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log_.write(std::string("sdl: cannot start video (") + SDL_GetError() + ")");
        return false;
    }
    sdl_ = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(def.width, 1), std::max(def.height, 1), flags);
    if (!window_) {
        log_.write(std::string("sdl: cannot open a window (") + SDL_GetError() + ")");
        return false;
    }
    if (!openRenderer()) return false;

    ttf_ = TTF_Init() == 0;
    if (!ttf_) log_.warning(kTag, std::string("text is off, SDL_ttf did not start: ") + TTF_GetError());
#if KD_PNG_SCREENSHOTS
    img_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
#endif
    singleThreaded_ = def.singleThreaded;
    renderer_ =
        std::make_unique<SdlRenderer>(SdlRendererDef{.renderer = sdlRenderer_,
                                                     .presentsToWindow = true,
                                                     .artWaitSeconds = singleThreaded_ ? 0.0 : kWindowArtWaitSeconds,
                                                     .firstFrameWaitsForArt = true},
                                      log_);

    // The device opens while the first frames are drawn: a missing one costs SDL a wait for its hot-plug
    // thread, and a sound server may be slow to answer.
    auto audio = std::make_unique<DeferredAudio>(
        [onThread = !singleThreaded_] {
            DeferredAudio::Opened opened;
            opened.device = SdlAudio::open(opened.note);
            // SDL frees a thread's own data (its error text) only for threads it started itself.
            if (onThread) SDL_TLSCleanup();
            return opened;
        },
        [this](const std::string& line) { log_.write(line); },
        singleThreaded_ ? DeferredAudio::Start::WhenAsked : DeferredAudio::Start::OnThread);
    deferredAudio_ = audio.get();
    audio_ = std::move(audio);
    return true;
}

bool SdlBackend::openRenderer() {
    std::string why;
    const char* videoDriver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool software =
        chooseWindowRenderer(videoDriver ? videoDriver : "", asked && *asked, "/dev") == WindowRenderer::Software;
    if (software) {
        // Left to itself SDL would load OpenGL to decide how to show the window's pixels; the window
        // system's own shared-memory images are what it would choose for a software OpenGL anyway.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!sdlRenderer_) why = SDL_GetError();
        // SDL marks it vsynced, but the window's shared-memory images go out at once: frameSeconds paces
        // the frames from the first one, not only once it has seen a second of them run too fast.
        if (sdlRenderer_) SDL_RenderSetVSync(sdlRenderer_, 0);
    }
    if (!sdlRenderer_) {
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdlRenderer_) why = SDL_GetError();
    }
    if (!sdlRenderer_ && !software) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer_) {
        log_.write(std::string("sdl: cannot create a renderer (") + SDL_GetError() + ")");
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdlRenderer_, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    const bool accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    std::string line = std::string("sdl: renderer ") + info.name + " (" +
                       (accelerated ? "accelerated" : "not accelerated") + (vsync_ ? ", vsync)" : ")");
    if (software && !accelerated) line += ", as there is no GPU device (OpenGL would draw in software too)";
    if (!why.empty()) line += std::string(", the ") + (software ? "software" : "accelerated") + " one failed: " + why;
    log_.write(line);
    return true;
}

SdlBackend::~SdlBackend() {
    // Everything that holds SDL objects goes before the subsystems it came from.
    audio_.reset();
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
#if KD_PNG_SCREENSHOTS
    if (img_) IMG_Quit();
#endif
    if (ttf_) TTF_Quit();
    if (sdl_) SDL_Quit();
}

Letterbox SdlBackend::windowBox() const {
    // Events come in window coordinates, which differ from output pixels on high-DPI screens; the box
    // has the same proportions in both.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return Letterbox::fit(w, h);
}

void SdlBackend::touch(const SDL_TouchFingerEvent& e, const Letterbox& box, std::vector<InputEvent>& out) {
    if (e.touchId == SDL_MOUSE_TOUCHID) return; // a mouse pretending to be a finger; the mouse is reported
    auto slot = std::find(fingers_.begin(), fingers_.end(), std::optional<SDL_FingerID>(e.fingerId));
    InputEvent ev;
    ev.kind = InputEvent::Kind::Touch;
    if (e.type == SDL_FINGERDOWN) {
        if (slot == fingers_.end()) {
            slot = std::find(fingers_.begin(), fingers_.end(), std::nullopt);
            if (slot == fingers_.end()) slot = fingers_.insert(fingers_.end(), std::nullopt);
            *slot = e.fingerId;
        }
        ev.phase = TouchPhase::Began;
    } else {
        if (slot == fingers_.end()) return; // went down before we were watching
        ev.phase = e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
    }
    ev.id = static_cast<int>(slot - fingers_.begin());
    if (ev.phase == TouchPhase::Ended) slot->reset();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    ev.position = box.toReference(e.x * static_cast<float>(w), e.y * static_cast<float>(h));
    out.push_back(ev);
}

void SdlBackend::pollEvents(std::vector<InputEvent>& out) {
    const Letterbox box = windowBox();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (singleThreaded_ && (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN || e.type == SDL_KEYDOWN))
            deferredAudio_->openNow();
        InputEvent ev;
        switch (e.type) {
        case SDL_QUIT:
            ev.kind = InputEvent::Kind::Quit;
            out.push_back(ev);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const auto button = buttonIndex(e.button.button);
            if (e.button.which == SDL_TOUCH_MOUSEID || !button) break;
            ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
            ev.id = *button;
            ev.position = box.toReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            out.push_back(ev);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            ev.kind = InputEvent::Kind::MouseMove;
            ev.position = box.toReference(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            out.push_back(ev);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: touch(e.tfinger, box, out); break;
        case SDL_RENDER_DEVICE_RESET: renderer_->dropDeviceTextures(); break;
        case SDL_RENDER_TARGETS_RESET: renderer_->dropBackdrop(); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) break;
            ev.name = lowerKeyName(e.key.keysym);
            if (ev.name.empty()) break;
            ev.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            out.push_back(ev);
            break;
        default: break;
        }
    }
}

float SdlBackend::frameSeconds(int targetFrameRate) {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const double target = targetFrameRate > 0 ? 1.0 / targetFrameRate : 0.0;
    if (lastCounter_ == 0) {
        lastCounter_ = SDL_GetPerformanceCounter();
        return static_cast<float>(target > 0.0 ? target : 1.0 / 60.0);
    }
    auto elapsed = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - lastCounter_) / frequency; };
    // Some drivers and virtual displays report vsync and then present at once; when a target's worth
    // of frames averages under half the target frame time, pace them here instead.
    if (vsync_ && target > 0.0) {
        vsyncCheck_.seconds += elapsed();
        if (++vsyncCheck_.frames >= targetFrameRate) {
            if (vsyncCheck_.seconds < 0.5) {
                vsync_ = false;
                log_.write("sdl: vsync does not pace frames here, sleeping to keep " + std::to_string(targetFrameRate) +
                           " frames a second");
            }
            vsyncCheck_ = {};
        }
    }
    // With vsync the present already paces the frame; sleeping as well would make it miss the next one.
    if (!vsync_ && !singleThreaded_ && target > 0.0) {
        const double wait = target - elapsed();
        if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const double seconds = static_cast<double>(now - lastCounter_) / frequency;
    lastCounter_ = now;
    return static_cast<float>(seconds);
}

// A GPU shows itself as a DRM device (a card or a render node), or as NVIDIA's own control device.
bool hasGpuDevice(const std::filesystem::path& devices) {
    std::error_code error;
    if (std::filesystem::exists(devices / "nvidiactl", error)) return true;
    // A folder that cannot be read counts as no GPU: the software renderer draws anywhere.
    for (std::filesystem::directory_iterator it(devices / "dri", error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD")) return true;
    }
    return false;
}

} // namespace

WindowRenderer chooseWindowRenderer(const std::string& videoDriver, bool driverAsked,
                                    const std::filesystem::path& devices) {
    if (driverAsked || videoDriver != "x11" || hasGpuDevice(devices)) return WindowRenderer::Accelerated;
    return WindowRenderer::Software;
}

bool sdlOpenUrl(const std::string& url, Log& log) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    log.warning(kTag, std::string("could not open a web address: ") + SDL_GetError());
    return false;
}

std::unique_ptr<Backend> makeSdlBackend(const SdlBackendDef& def, Log& log) {
    auto backend = std::make_unique<SdlBackend>(log);
    if (!backend->open(def)) return nullptr;
    return backend;
}

} // namespace kd
