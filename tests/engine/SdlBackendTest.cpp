// The window backend on SDL's offscreen video and dummy sound drivers: real SDL events pushed into its
// queue and what pollEvents makes of them (kinds, buttons, key names, finger numbers, positions through
// the letterbox), and a clip played on its sound device.

#include "engine/sdl/SdlBackend.h"
#include "engine/Log.h"
#include "engine/audio/DeferredAudio.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace kd {
namespace {

// Sets an environment variable while a test runs, so the other tests of this executable keep theirs.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

constexpr SDL_TouchID kTouchScreen = 7;

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.button.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// `x` and `y` are 0 … 1 across the window, as SDL reports fingers.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x = 0.5f, float y = 0.5f, SDL_TouchID device = kTouchScreen) {
    SDL_Event e{};
    e.tfinger.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

// One event in words, so a mismatch shows the whole sequence readably.
std::string describe(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
    case Kind::MouseDown: return "mouse down " + std::to_string(e.id);
    case Kind::MouseUp: return "mouse up " + std::to_string(e.id);
    case Kind::MouseMove: return "mouse move";
    case Kind::KeyDown: return "key down " + e.name;
    case Kind::KeyUp: return "key up " + e.name;
    case Kind::Quit: return "quit";
    case Kind::Click: return "click " + e.name;
    case Kind::Touch: break;
    }
    const char* phase = e.phase == TouchPhase::Began ? " began" : e.phase == TouchPhase::Ended ? " ended" : " moved";
    return "finger " + std::to_string(e.id) + phase;
}

class SdlBackendTest : public ::testing::Test {
protected:
    SdlBackendTest() { log_.setEcho(false); }

    // A fresh backend with a window of the given size, or null when this machine cannot open one.
    // Only one may live at a time: each starts SDL and quits it as it goes.
    std::unique_ptr<Backend> open(int width, int height) {
        openWidth_ = width;
        openHeight_ = height;
        return makeSdlBackend(SdlBackendDef{.width = width, .height = height, .title = "SdlBackendTest"}, log_);
    }

    std::string whyNoWindow() const {
        return "no SDL window on the offscreen driver here (" +
               (log_.lines().empty() ? std::string("nothing logged") : log_.lines().back()) + ")";
    }

    void push(std::initializer_list<SDL_Event> events) {
        for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    static std::vector<InputEvent> poll(Backend& backend) {
        std::vector<InputEvent> out;
        backend.pollEvents(out);
        return out;
    }

    static std::vector<std::string> described(const std::vector<InputEvent>& events) {
        std::vector<std::string> words;
        for (const InputEvent& e : events) words.push_back(describe(e));
        return words;
    }

    // Declared first so the drivers are chosen before, and restored after, any backend.
    ScopedEnv video_{"SDL_VIDEODRIVER", "offscreen"};
    ScopedEnv sound_{"SDL_AUDIODRIVER", "dummy"};
    // Input and sound do not depend on how frames are drawn. Left to choose, SDL draws the offscreen window
    // through Mesa's EGL, which keeps allocations it never frees and is unloaded at SDL_Quit, so
    // LeakSanitizer would report them once per window opened here.
    ScopedEnv renderDriver_{"SDL_RENDER_DRIVER", "software"};
    ScopedEnv framebuffer_{"SDL_FRAMEBUFFER_ACCELERATION", "0"};
    Log log_;
    int openWidth_ = 0, openHeight_ = 0; // of the last window opened
};

TEST_F(SdlBackendTest, ReportsMouseButtonsAndMotionButNotTheMouseThatTouchFakes) {
    auto backend = open(1280, 720);
    if (!backend) GTEST_SKIP() << whyNoWindow();

    push({mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10),
          mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10),
          mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 10),
          mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 10, 10), // no game button for it
          mouseMotion(20, 20), mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 20, 20),
          mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 20, 20),
          mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, 20),
          // A finger already arrives as a touch; its mouse copy would press twice.
          mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 30, SDL_TOUCH_MOUSEID),
          mouseMotion(40, 40, SDL_TOUCH_MOUSEID),
          mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 40, 40, SDL_TOUCH_MOUSEID), quit()});

    EXPECT_EQ(described(poll(*backend)),
              (std::vector<std::string>{"mouse down 0", "mouse down 1", "mouse down 2", "mouse move", "mouse up 2",
                                        "mouse up 1", "mouse up 0", "quit"}));
    EXPECT_TRUE(poll(*backend).empty()) << "events are handed out once";
}

TEST_F(SdlBackendTest, NamesKeysInLowerCaseWithTheBackKeyAsEscapeAndSkipsRepeats) {
    auto backend = open(1280, 720);
    if (!backend) GTEST_SKIP() << whyNoWindow();

    push({key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true),
          key(SDL_KEYUP, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK, SDLK_AC_BACK),
          key(SDL_KEYUP, SDL_SCANCODE_AC_BACK, SDLK_AC_BACK), key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, SDLK_SPACE),
          key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, SDLK_SPACE, true), key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a),
          key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT),
          key(SDL_KEYDOWN, SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN), // nameless, so nothing a screen could ask for
          key(SDL_KEYUP, SDL_SCANCODE_SPACE, SDLK_SPACE)});

    EXPECT_EQ(described(poll(*backend)),
              (std::vector<std::string>{"key down escape", "key up escape", "key down escape", "key up escape",
                                        "key down space", "key down a", "key down left shift", "key up space"}));
}

TEST_F(SdlBackendTest, NumbersFingersFromZeroAndReusesTheLowestFreeNumber) {
    auto backend = open(1280, 720);
    if (!backend) GTEST_SKIP() << whyNoWindow();

    // SDL's finger ids are arbitrary; the game sees small numbers, as on a phone.
    push({finger(SDL_FINGERDOWN, 1001), finger(SDL_FINGERDOWN, 2002), finger(SDL_FINGERMOTION, 1001),
          finger(SDL_FINGERUP, 1001), finger(SDL_FINGERDOWN, 3003), finger(SDL_FINGERMOTION, 2002),
          finger(SDL_FINGERMOTION, 4004),                              // went down before the window saw it
          finger(SDL_FINGERDOWN, 5005, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), // the mouse copied as a finger
          finger(SDL_FINGERUP, 2002), finger(SDL_FINGERUP, 3003), finger(SDL_FINGERDOWN, 6006)});

    EXPECT_EQ(described(poll(*backend)),
              (std::vector<std::string>{"finger 0 began", "finger 1 began", "finger 0 moved", "finger 0 ended",
                                        "finger 0 began", "finger 1 moved", "finger 1 ended", "finger 0 ended",
                                        "finger 0 began"}));
}

// A point in a window of some size and where it lands in the reference layout (origin bottom-left).
struct PointCase {
    int windowWidth, windowHeight;
    int x, y;
    Vec2 reference;
};

std::string describe(const PointCase& p) {
    std::ostringstream s;
    s << p.windowWidth << "x" << p.windowHeight << " window, point (" << p.x << ", " << p.y << ")";
    return s.str();
}

TEST_F(SdlBackendTest, MapsMouseAndFingerPositionsThroughTheLetterbox) {
    const PointCase cases[] = {
        // Exactly the reference size: only y flips.
        {1280, 720, 0, 0, {0, 720}},
        {1280, 720, 1280, 720, {1280, 0}},
        {1280, 720, 640, 360, {640, 360}},
        {1280, 720, 320, 540, {320, 180}},
        // Wide: the picture is 711 pixels wide from x = 144; the bars left and right clamp to its edges.
        {1000, 400, 144, 0, {0, 720}},
        {1000, 400, 855, 400, {1280, 0}},
        {1000, 400, 500, 200, {640, 360}},
        {1000, 400, 20, 100, {0, 540}},
        {1000, 400, 990, 390, {1280, 18}},
        // Tall: the picture is 450 pixels high from y = 175, with bars above and below.
        {800, 800, 0, 175, {0, 720}},
        {800, 800, 800, 625, {1280, 0}},
        {800, 800, 400, 400, {640, 360}},
        {800, 800, 400, 20, {640, 720}},
        {800, 800, 100, 790, {160, 0}},
    };
    // The box sits on whole window pixels, which may shift a point by under one reference pixel.
    constexpr float kTolerance = 1.0f;

    std::unique_ptr<Backend> backend;
    for (const PointCase& p : cases) {
        SCOPED_TRACE(describe(p));
        if (!backend || p.windowWidth != openWidth_ || p.windowHeight != openHeight_) {
            backend.reset();
            backend = open(p.windowWidth, p.windowHeight);
            if (!backend) GTEST_SKIP() << whyNoWindow();
        }
        const float nx = static_cast<float>(p.x) / static_cast<float>(p.windowWidth);
        const float ny = static_cast<float>(p.y) / static_cast<float>(p.windowHeight);
        push({mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, p.x, p.y), mouseMotion(p.x, p.y),
              finger(SDL_FINGERDOWN, 1, nx, ny), finger(SDL_FINGERUP, 1, nx, ny)});
        const std::vector<InputEvent> events = poll(*backend);
        ASSERT_EQ(events.size(), 4u);
        for (const InputEvent& e : events) {
            SCOPED_TRACE(describe(e));
            EXPECT_NEAR(e.position.x, p.reference.x, kTolerance);
            EXPECT_NEAR(e.position.y, p.reference.y, kTolerance);
        }
    }
}

// `seconds` of a 440 Hz sine at half volume.
AudioClipPtr sine(float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "sine";
    clip->samples.resize(static_cast<std::size_t>(seconds * static_cast<float>(clip->sampleRate)));
    for (std::size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * static_cast<float>(i) /
                                           static_cast<float>(clip->sampleRate));
    return clip;
}

TEST_F(SdlBackendTest, PlaysAClipOnTheSoundDeviceUntilStopped) {
    auto backend = open(1280, 720);
    if (!backend) GTEST_SKIP() << whyNoWindow();
    // The device opens on a thread of its own; wait for it here rather than run frames until it is there.
    auto* late = dynamic_cast<DeferredAudio*>(&backend->audio());
    ASSERT_NE(late, nullptr);
    late->waitForDevice();
    // Without a device the backend quietly plays nothing through its headless stand-in; that is not under test.
    if (!log_.contains("channels (dummy)")) GTEST_SKIP() << "the dummy sound driver did not open here";
    EXPECT_TRUE(late->deviceServes());

    AudioDevice& audio = backend->audio();
    const AudioClipPtr clip = sine(0.2f);
    // The short voice is checked well inside its 0.2 s; the looping one stays on as long as the test needs.
    const std::uint64_t shortVoice = audio.play(clip, 1.0f, false);
    const std::uint64_t looping = audio.play(clip, 0.5f, true);
    ASSERT_NE(shortVoice, 0u);
    ASSERT_NE(looping, 0u);
    EXPECT_NE(shortVoice, looping);
    EXPECT_TRUE(audio.isPlaying(shortVoice));
    EXPECT_TRUE(audio.isPlaying(looping));

    audio.stop(shortVoice);
    EXPECT_FALSE(audio.isPlaying(shortVoice));
    EXPECT_TRUE(audio.isPlaying(looping)) << "stopping one voice silenced another";
    audio.stop(looping);
    EXPECT_FALSE(audio.isPlaying(looping));
    EXPECT_EQ(audio.history().size(), 2u);
}

// A stream that counts what the mixer's thread took from it and tells when it is freed.
struct StreamProbe {
    std::atomic<long> made{0};
    std::atomic<bool> freed{false};
};

class ProbedStream final : public SampleStream {
public:
    explicit ProbedStream(StreamProbe& probe) : probe_(probe) {}
    ~ProbedStream() override { probe_.freed = true; }
    void next(float* out, std::size_t count) override {
        std::fill(out, out + count, 0.25f);
        probe_.made += static_cast<long>(count);
    }

private:
    StreamProbe& probe_;
};

AudioClipPtr probedClip(StreamProbe& probe, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "probed";
    clip->streamLength = static_cast<std::int64_t>(seconds * static_cast<float>(clip->sampleRate));
    clip->openStream = [&probe] { return std::make_unique<ProbedStream>(probe); };
    return clip;
}

// Waits, without any claim on speed, for `done` to hold; whether it did within a generous while.
template <class Done> bool eventually(Done done) {
    for (int attempt = 0; attempt < 500 && !done(); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

TEST_F(SdlBackendTest, AStreamedClipIsPulledByTheMixerAndFreedOnceStopped) {
    auto backend = open(1280, 720);
    if (!backend) GTEST_SKIP() << whyNoWindow();
    if (!log_.contains("channels (dummy)")) GTEST_SKIP() << "the dummy sound driver did not open here";

    AudioDevice& audio = backend->audio();
    StreamProbe looped, once;
    const std::uint64_t music = audio.play(probedClip(looped, 10.0f), 0.6f, true);
    const std::uint64_t shortVoice = audio.play(probedClip(once, 0.05f), 1.0f, false);
    ASSERT_NE(music, 0u);
    ASSERT_NE(shortVoice, 0u);
    // The stream's opening is made on play; the mixer's thread goes on taking from it.
    const long opening = looped.made;
    EXPECT_GT(opening, 0);
    EXPECT_TRUE(eventually([&] { return looped.made > opening; })) << "the mixer never pulled the stream";
    EXPECT_TRUE(audio.isPlaying(music));
    // A streamed clip that does not loop ends with its length, as a held one does.
    EXPECT_TRUE(eventually([&] { return !audio.isPlaying(shortVoice); }));

    audio.stop(music);
    EXPECT_FALSE(audio.isPlaying(music));
    // Freed only once its channel has stopped: a read after that is a use after free, which ASan reports.
    EXPECT_TRUE(looped.freed);
}

} // namespace
} // namespace kd

namespace kd {
namespace {

// The window's renderer from the video driver and the device files of a made-up /dev: OpenGL is only
// skipped on X11 with no GPU to be seen, where it could only draw in software.
TEST(ChooseWindowRenderer, TakesTheSoftwareRendererOnlyOnX11WithoutAGpuDevice) {
    struct Case {
        const char* what;
        std::string videoDriver;
        std::vector<std::string> devices; // files made under the made-up /dev
        bool driverAsked;
        WindowRenderer expected;
    };
    const std::vector<Case> cases = {
        {"X11, no GPU", "x11", {"null", "dri/"}, false, WindowRenderer::Software},
        {"X11, no dri folder", "x11", {"null"}, false, WindowRenderer::Software},
        {"X11, a render node", "x11", {"dri/renderD128"}, false, WindowRenderer::Accelerated},
        {"X11, a card only", "x11", {"dri/card0"}, false, WindowRenderer::Accelerated},
        {"X11, NVIDIA's own driver", "x11", {"nvidiactl"}, false, WindowRenderer::Accelerated},
        {"X11, SDL_RENDER_DRIVER set", "x11", {}, true, WindowRenderer::Accelerated},
        {"a phone", "android", {}, false, WindowRenderer::Accelerated},
        {"Wayland, no GPU", "wayland", {}, false, WindowRenderer::Accelerated},
    };
    for (const Case& c : cases) {
        test::TempDir dev;
        for (const std::string& device : c.devices) {
            const std::filesystem::path path = dev.path() / device;
            std::filesystem::create_directories(device.ends_with('/') ? path : path.parent_path());
            if (!device.ends_with('/')) std::ofstream{path};
        }
        EXPECT_EQ(chooseWindowRenderer(c.videoDriver, c.driverAsked, dev.path()), c.expected) << c.what;
    }
}

// SDL starts the system's opener (xdg-open on Linux, found on PATH) with the address as its one
// argument. Quotes, `$(...)` and `;` would all be acted on by a shell; the opener has to see them as
// they are.
TEST(SdlOpenUrl, HandsTheAddressToTheOpenerAsOneArgumentWithoutAShell) {
    test::TempDir dir;
    const std::string record = dir.file("calls");
    {
        std::ofstream script(dir.file("xdg-open"));
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" >> '" << record << ".part'\nmv '" << record << ".part' '"
               << record << "'\n";
    }
    ::chmod(dir.file("xdg-open").c_str(), 0700);
    const char* path = std::getenv("PATH");
    ScopedEnv onPath("PATH", (dir.path().string() + ":" + (path ? path : "/usr/bin:/bin")).c_str());

    Log log;
    log.setEcho(false);
    const std::string url = "https://example.com/?q='x'&r=\"y\";$(touch${IFS}pwned)`id`|z";
    EXPECT_TRUE(sdlOpenUrl(url, log));
    // The opener is not waited for; give it a few seconds, without any claim on speed.
    for (int attempt = 0; attempt < 1000 && !std::filesystem::exists(record); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(test::readBytes(record), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));
}

} // namespace
} // namespace kd
