#pragma once

// The game's art and sound in one library: every texture, sprite, mesh and clip is made the first time a
// screen asks for it and kept for the run, so a screen pays only for what it shows and a second visit
// pays nothing. The program owns one library (the tests one per test executable) and hands it to the
// screen registry; it must outlive every engine whose screens were built from it.
//
//   SpritePtr icon = assets.sprite(artKey("menuIcon", icon, size), [&] { return spriteOf(makeIcon(icon, size)); });

#include "art/PitchArt.h"
#include "core/Lists.h"
#include "engine/Audio.h"
#include "engine/Render.h"

#include <fmt/format.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

namespace kd {

namespace art {
struct AimArrowBodyDef;
struct Box;
struct DiscTopDef;
struct DragBandDef;
struct PanelTextureDef;
struct RingTextureDef;
struct ShadowTextureDef;
struct SwitchTextureDef;
} // namespace art

namespace detail {

inline void appendKeyPart(std::string& out, std::string_view text) { out.append(text); }
inline void appendKeyPart(std::string& out, const char* text) { out.append(text); }
inline void appendKeyPart(std::string& out, const std::string& text) { out.append(text); }
// Numbers in their shortest exact form, so two values that differ in any bit give two keys.
template <class N>
requires std::is_arithmetic_v<N>
void appendKeyPart(std::string& out, N value) { fmt::format_to(std::back_inserter(out), "{}", value); }
template <class E>
requires std::is_enum_v<E>
void appendKeyPart(std::string& out, E value) { appendKeyPart(out, static_cast<std::underlying_type_t<E>>(value)); }
template <glm::length_t L> void appendKeyPart(std::string& out, const glm::vec<L, float>& v) {
    for (glm::length_t i = 0; i < L; ++i) {
        if (i) out += ',';
        appendKeyPart(out, v[i]);
    }
}
template <class T> void appendKeyPart(std::string& out, const std::vector<T>& list) {
    out += '[';
    for (const T& entry : list) {
        appendKeyPart(out, entry);
        out += ';';
    }
    out += ']';
}
// The art's own definitions, every field.
void appendKeyPart(std::string& out, const art::Box& box);
void appendKeyPart(std::string& out, const art::PitchFrame& f);
void appendKeyPart(std::string& out, const art::AimArrowBodyDef& def);
void appendKeyPart(std::string& out, const art::DiscTopDef& def);
void appendKeyPart(std::string& out, const art::DragBandDef& def);
void appendKeyPart(std::string& out, const art::PanelTextureDef& def);
void appendKeyPart(std::string& out, const art::RingTextureDef& def);
void appendKeyPart(std::string& out, const art::ShadowTextureDef& def);
void appendKeyPart(std::string& out, const art::SwitchTextureDef& def);

} // namespace detail

// The key of one piece of art: its kind and every input that shapes it, joined. Two pieces that could
// differ in any pixel or sample must differ in some part of their keys.
template <class... Parts> std::string artKey(const Parts&... parts) {
    std::string key;
    ((detail::appendKeyPart(key, parts), key += '|'), ...);
    return key;
}

// A texture made through the library stands for its maker (Texture::deferred) until a renderer first
// draws it: a run that draws nothing paints no pixels. The renderer hands a texture it finds unpainted to
// the library's worker and leaves it out of the frames until it is ready, so a screen's first frames
// never wait long on its art; a headless screenshot waits for all of it instead. When a screen opens, the
// library paints ahead what the screens it leads to showed before, and lets go of the pixels of what no
// screen near it shows, to be painted again when needed.
class GameAssets {
public:
    template <class T> using Make = std::function<T()>;
    // Asks the library for art; see prepare().
    using Job = std::function<void(GameAssets&)>;

    // How much art has been made, for the log and for tests that check that a visit made none.
    struct Tally {
        int pieces = 0;        // textures, sprites, meshes and clips made, on either thread
        double seconds = 0.0;  // wall-clock time the screens' thread spent making art or waiting for it
        double prepared = 0.0; // wall-clock time the worker spent making art ahead of the screens
        long long texels = 0;  // texture pixels painted, counting a texture painted again after a drop
    };

    // Where the art made ahead of the screens is made: on a worker thread of the library's own, or, where a
    // program may start no thread (a browser page), on the screens' thread between frames, in slices that
    // the program runs with runBetweenFrames().
    enum class Worker { Thread, BetweenFrames };

    // The thread that makes the library is the screens' thread; only its time counts in `seconds`.
    explicit GameAssets(Worker worker = Worker::Thread);
    // Stops the worker once the piece it is making is done: the rest of its job and the jobs not started
    // are dropped.
    ~GameAssets();
    GameAssets(const GameAssets&) = delete;
    GameAssets& operator=(const GameAssets&) = delete;

    // Whether anything will draw what the library makes. Off (a headless run without screenshots), the
    // worker makes nothing ahead and no texture is painted unless something reads its pixels.
    void setDrawing(bool drawing);

    // --- any piece, by its key (artKey), asked for on the screens' thread or the worker's ----------
    // A texture named `name` (or, when empty, as its maker names it once painted) that stands for `make`.
    // `make` runs later, perhaps on the worker: it must hold what it uses by value.
    TexturePtr texture(const std::string& key, const Make<TexturePtr>& make, const std::string& name = {});
    // A sprite named `name` over the whole of a texture that stands for `make`, as texture() does.
    SpritePtr picture(const std::string& key, const std::string& name, const Make<TexturePtr>& make);
    SpritePtr sprite(const std::string& key, const Make<SpritePtr>& make);
    MeshPtr mesh(const std::string& key, const Make<MeshPtr>& make);
    AudioClipPtr clip(const std::string& key, const Make<AudioClipPtr>& make);

    // --- the lists the game's components index by team or ground id; entries made when first read ----
    // Flags `width` × `height` pixels, each sprite named exactly as its team.
    LazyList<SpritePtr> flagSprites(int width = 96, int height = 64);
    // The tops of each team's discs, `size` pixels square, named as the team.
    // Every team's disc top with its edge in `trim`, a side's colour.
    LazyList<TexturePtr> unitTextures(Color trim, int size = 128);
    // Each ground's playing surface over `pitch`, and the grass round it over `surround`.
    LazyList<Material> groundPitches(const art::PitchFrame& pitch);
    LazyList<Material> groundSurrounds(const art::PitchFrame& surround, const art::PitchFrame& pitch);
    // Each ground's picture and its name banner, sprites named exactly as the ground.
    LazyList<SpritePtr> groundPictures(int width, int height);
    LazyList<SpritePtr> groundBanners(int width, int height);
    // Each ground's music loop.
    LazyList<AudioClipPtr> groundMusic();

    // --- the screens, for painting ahead and letting go ----------------------------------------------
    // Called as `screen` is built, before it asks for art: the textures asked for from here on belong to
    // it. The textures that `next` (the screens it leads to) showed before are painted on the worker, and
    // painted again whenever a renderer gives back one it had been lent; the pixels of those that neither
    // it nor `next` has shown, nor the screen before it opened with, are let go.
    // A screen that lasts (a match) may have the screens it leads to painted ahead only when it says so:
    enum class Ahead {
        AsItOpens,
        WhenAsked, // lookAhead(); until then what only they showed is let go like what no screen near shows
    };
    void enterScreen(const std::string& screen, const std::vector<std::string>& next, Ahead ahead = Ahead::AsItOpens);
    // For the screen on show, entered with Ahead::WhenAsked: with `on`, it may soon be left (a match over,
    // or paused), and what the screens it leads to showed is painted ahead as for a screen entered
    // AsItOpens; without, it is let go again (the match played on). Call on the screens' thread.
    void lookAhead(bool on);
    // Called once the screen on show has shown for a moment: what it has drawn so far is what it opens
    // with, and only that is painted ahead for it while a screen leading to it is on show (what it showed
    // later, a panel opened, it paints itself as it opens). Until a screen has settled once, all it
    // showed is painted ahead for it.
    void screenSettled();
    // The pixels painted ahead for the screens a screen leads to, at most: past it, what the screens later
    // in its list showed is painted when drawn. What the screen itself showed is painted ahead whatever it holds.
    // About one screen's opening: a return further down the list paints its pictures as it opens, on the
    // worker, and they come in over its first frames.
    static constexpr std::size_t kPaintAheadBytes = 3u << 20;
    // As a ground is chosen, before its pieces are prepared: every other ground's pieces let go of their
    // pixels, so that one ground's pitch is held however many grounds were looked at. An id outside the list
    // stands for its first ground, as the lists' readers take it.
    void chooseGround(int ground);

    // --- making art ahead of the screens -------------------------------------------------------------
    // Runs `job` on the library's worker thread after the jobs given before it, so that the art it asks
    // for is ready, or being made, when a screen asks: a screen then waits at most for the rest of that
    // piece, and a piece the worker has not reached is made by the screen as usual. The textures a job
    // asks for are painted on the worker too. A job only asks the library for art; it must not touch an
    // engine, a store or a component. Nothing runs while the library is not drawing.
    void prepare(Job job);
    // Returns once every job given so far has run.
    void finishPreparing();
    // Without a worker thread: runs the waiting work (first the textures a frame left out, then the jobs,
    // then painting ahead) until `seconds` of wall-clock time have passed, one piece at least when any waits.
    // The piece in hand is finished, so a slice may run over by one piece. Does nothing with a worker thread.
    void runBetweenFrames(double seconds);

    Tally tally() const;

private:
    struct Core;
    // A texture the library made, with the screens that asked for it or showed it.
    struct Kept {
        TexturePtr texture;
        std::set<std::string> screens;
        bool shown = false; // drawn at least once
        // Asked for while other art was being made, to be painted from (the ball icon's panels): it may be
        // read off the screens' thread, so it lets go of its pixels only once a renderer has drawn it.
        bool source = false;
        // The ground it is a piece of (a list over every ground), or -1. A ground's pieces are painted
        // ahead only for the ground chosen (a job prepares it), not for every ground played on or looked at.
        int ground = -1;
        std::size_t bytes = 0;       // its pixels' size, as last seen painted
        std::set<std::string> opens; // the screens that drew it before they settled (screenSettled)
    };
    template <class T> using Shelf = std::map<std::string, std::shared_future<T>>;
    template <class T> T fetch(Shelf<T>& shelf, const std::string& key, const Make<T>& make);
    TexturePtr deferred(const std::string& name, const Make<TexturePtr>& make);
    void keep(const std::string& key, const TexturePtr& texture, int ground);
    std::function<void()> groundPaintTask(const TexturePtr& texture, int ground);
    TexturePtr keptTexture(const std::string& key, const Make<TexturePtr>& make, const std::string& name, int ground);
    // As texture(), for one ground's piece of a list over every ground (see Kept::ground).
    TexturePtr groundTexture(int ground, const std::string& key, const Make<TexturePtr>& make);
    // How near the screen on show a piece is: 0 shown on it, k + 1 shown first on the k-th screen it leads
    // to, -1 neither. The lock held.
    int nearness(const Kept& kept) const;
    bool opensWith(const std::string& screen, const Kept& kept) const;
    bool opensAhead(const Kept& kept) const;
    bool keptForReturn(const Kept& kept) const;
    void takeDrawn(bool opening);
    static bool mayLetGo(const Kept& kept);
    void paintNear(bool letGo, bool own = true);
    void work();
    // Runs one waiting task on the calling thread; false when none waits. Called without the lock.
    bool runOne();

    std::shared_ptr<Core> core_;
    Shelf<TexturePtr> textures_;
    Shelf<SpritePtr> sprites_;
    Shelf<MeshPtr> meshes_;
    Shelf<AudioClipPtr> clips_;
    std::map<std::string, Kept> kept_; // by key
    std::string screen_, previous_;
    std::vector<std::string> next_; // the screens the one on show leads to
    std::set<std::string> settled_; // the screens that have settled once (screenSettled)
    bool lookingAhead_ = true;      // whether their art is painted ahead (see Ahead)
    int chosenGround_ = -1;         // as chooseGround() last said; -1 before it is called: any ground
    std::thread worker_;
};

} // namespace kd
