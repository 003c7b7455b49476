#include "art/GameAssets.h"

#include "art/AimArt.h"
#include "art/Box.h"
#include "art/GroundArt.h"
#include "art/MatchSounds.h"
#include "art/MenuArt.h"
#include "art/PieceArt.h"
#include "art/TeamFlags.h"
#include "art/UiArt.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

namespace kd {

namespace detail {

namespace {

template <class... Fields> void appendFields(std::string& out, const Fields&... fields) {
    out += '{';
    ((appendKeyPart(out, fields), out += ','), ...);
    out += '}';
}

} // namespace

void appendKeyPart(std::string& out, const art::Box& b) { appendFields(out, b.minX, b.minY, b.maxX, b.maxY); }

void appendKeyPart(std::string& out, const art::PitchFrame& f) {
    appendFields(out, f.minX, f.maxX, f.minY, f.maxY, f.goalMinY, f.goalMaxY);
}

void appendKeyPart(std::string& out, const art::AimArrowBodyDef& d) {
    appendFields(out, d.name, d.aspect, d.shaftHalf, d.neck, d.outline, d.width);
}

void appendKeyPart(std::string& out, const art::DiscTopDef& d) {
    appendFields(out, d.name, d.colors, d.pattern, d.rim, d.size);
}

void appendKeyPart(std::string& out, const art::DragBandDef& d) {
    appendFields(out, d.name, d.start, d.startHalf, d.fadeIn, d.end, d.endHalf, d.knob, d.outline, d.size);
}

void appendKeyPart(std::string& out, const art::PanelTextureDef& d) {
    appendFields(out, d.name, d.width, d.height, d.radius, d.top, d.bottom, d.border, d.borderColor);
}

void appendKeyPart(std::string& out, const art::RingTextureDef& d) {
    appendFields(out, d.name, d.size, d.radius, d.width, d.glow);
}

void appendKeyPart(std::string& out, const art::ShadowTextureDef& d) {
    appendFields(out, d.name, d.size, d.opacity, d.core);
}

void appendKeyPart(std::string& out, const art::SwitchTextureDef& d) {
    appendFields(out, d.name, d.on, d.width, d.height, d.onColor, d.offColor);
}

} // namespace detail

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Paints `texture` unless it has gone by the time the worker gets to it.
std::function<void()> paintTask(const TexturePtr& texture) {
    return [weak = std::weak_ptr<const Texture>(texture)] {
        if (const auto alive = weak.lock()) alive->paint();
    };
}

// Pictures are kept apart from textures among the kept pieces, as they are on the shelves.
std::string pictureKey(const std::string& key) { return "picture:" + key; }

// Thrown on the worker when it would start a piece after the library has begun to go: the job it is
// running ends there, so the program waits at most for the piece in hand.
struct Stopping {};

} // namespace

// What the library shares with the textures it made and with its worker: the lock, the books and the
// queues. A texture may outlive the library; it then paints itself where it is drawn.
struct GameAssets::Core {
    mutable std::mutex mutex;
    std::condition_variable changed;
    Tally tally;
    const std::thread::id screens = std::this_thread::get_id();
    // Without a worker thread the screens' thread does the worker's share between frames; while it does,
    // it counts as the worker.
    bool threaded = true;
    bool betweenFrames = false;
    bool onScreens() const { return std::this_thread::get_id() == screens && !betweenFrames; }
    // Art made inside other art (a sprite round its texture, a picture painted from another) is timed
    // once, in the outer piece: how deep each thread is in makers. Each is touched by its own thread only.
    int screensDepth = 0;
    int workerDepth = 0;
    // The worker takes a texture a frame is waiting for first, then the screens' jobs, then painting ahead.
    std::deque<std::function<void()>> urgent;
    std::deque<Job> jobs;
    std::deque<std::function<void()>> ahead;
    bool working = false; // a job is running
    bool stopping = false;
    bool drawing = true;
    // A renderer let go of a texture's copies: what is near may want painting ahead again (paintNear).
    bool lookAgain = false;

    bool idle() const { return urgent.empty() && jobs.empty() && ahead.empty() && !working && !lookAgain; }
};

GameAssets::GameAssets(Worker worker) : core_(std::make_shared<Core>()) {
    core_->threaded = worker == Worker::Thread;
    if (core_->threaded) worker_ = std::thread([this] { work(); });
}

GameAssets::~GameAssets() {
    {
        std::lock_guard lock(core_->mutex);
        core_->stopping = true;
        core_->urgent.clear();
        core_->jobs.clear();
        core_->ahead.clear();
    }
    core_->changed.notify_all();
    if (worker_.joinable()) worker_.join();
}

void GameAssets::setDrawing(bool drawing) {
    std::lock_guard lock(core_->mutex);
    core_->drawing = drawing;
    if (!drawing) {
        core_->jobs.clear();
        core_->ahead.clear();
    }
}

// A piece is on its shelf from the moment a thread starts making it, so the other thread waits for it
// instead of making it twice; the lock is never held while art is made.
template <class T> T GameAssets::fetch(Shelf<T>& shelf, const std::string& key, const Make<T>& make) {
    Core& core = *core_;
    const bool onScreens = core.onScreens();
    int& depth = onScreens ? core.screensDepth : core.workerDepth;
    const auto start = Clock::now();
    std::unique_lock lock(core.mutex);
    if (auto it = shelf.find(key); it != shelf.end()) {
        const std::shared_future<T> entry = it->second;
        lock.unlock();
        if (!onScreens || depth > 0 || entry.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            return entry.get();
        entry.wait();
        lock.lock();
        core.tally.seconds += secondsSince(start);
        return entry.get();
    }
    if (!onScreens && core.stopping) throw Stopping{};
    std::promise<T> promise;
    shelf.emplace(key, promise.get_future().share());
    lock.unlock();

    ++depth;
    T made{};
    try {
        made = make();
    } catch (...) {
        --depth;
        promise.set_exception(std::current_exception());
        throw;
    }
    --depth;
    promise.set_value(made);

    lock.lock();
    ++core.tally.pieces;
    if (depth == 0) (onScreens ? core.tally.seconds : core.tally.prepared) += secondsSince(start);
    return made;
}

// The texture's maker is timed and counted as the library's own makers are, on whichever thread paints
// it; a frame that finds it unpainted hands it to the front of the worker's queue.
TexturePtr GameAssets::deferred(const std::string& name, const Make<TexturePtr>& make) {
    const std::weak_ptr<Core> weak = core_;
    Texture::Maker maker = [weak, make]() -> TexturePtr {
        const std::shared_ptr<Core> core = weak.lock();
        if (!core) return make();
        const bool onScreens = core->onScreens();
        int& depth = onScreens ? core->screensDepth : core->workerDepth;
        const auto start = Clock::now();
        ++depth;
        TexturePtr made;
        try {
            made = make();
            if (made) made->paint();
        } catch (...) {
            --depth;
            throw;
        }
        --depth;
        std::lock_guard lock(core->mutex);
        if (made) core->tally.texels += static_cast<long long>(made->width) * made->height;
        if (depth == 0) (onScreens ? core->tally.seconds : core->tally.prepared) += secondsSince(start);
        return made;
    };
    Texture::Handoff handoff = [weak](std::function<void()> job) {
        const std::shared_ptr<Core> core = weak.lock();
        if (!core) return false;
        {
            std::lock_guard lock(core->mutex);
            if (core->stopping) return false;
            core->urgent.push_back(std::move(job));
        }
        core->changed.notify_all();
        return true;
    };
    Texture::Handback handback = [weak] {
        const std::shared_ptr<Core> core = weak.lock();
        if (!core) return;
        {
            std::lock_guard lock(core->mutex);
            if (core->stopping) return;
            core->lookAgain = true;
        }
        core->changed.notify_all();
    };
    return Texture::deferred(name, std::move(maker), std::move(handoff), std::move(handback));
}

// A ground's piece is painted only if its ground is still the one chosen when the worker gets to it: the
// player may have chosen another while the job that asked for it was running.
std::function<void()> GameAssets::groundPaintTask(const TexturePtr& texture, int ground) {
    const auto chosen = [this, ground] {
        std::lock_guard lock(core_->mutex);
        return chosenGround_ < 0 || ground == chosenGround_;
    };
    return [chosen, weak = std::weak_ptr<Texture>(texture)] {
        const auto alive = weak.lock();
        if (!alive || !chosen()) return;
        alive->paint();
        // Another ground chosen while it was being painted: nothing draws it, and nothing paints from it.
        if (!chosen()) alive->dropPixels();
    };
}

// A texture asked for by a screen belongs to it; one asked for on the worker, to the screen that asks next.
// A texture a job asks for is painted on the worker as a task of its own, so that a frame waiting for a
// piece of its own is served between two pieces of a long job.
void GameAssets::keep(const std::string& key, const TexturePtr& texture, int ground) {
    const bool onScreens = core_->onScreens();
    std::lock_guard lock(core_->mutex);
    Kept& kept = kept_[key];
    kept.texture = texture;
    kept.ground = ground;
    if ((onScreens ? core_->screensDepth : core_->workerDepth) > 0) kept.source = true;
    if (onScreens && !screen_.empty()) kept.screens.insert(screen_);
    // A job that prepares a ground looked at before another was chosen paints none of its pieces.
    const bool wanted = ground < 0 || chosenGround_ < 0 || ground == chosenGround_;
    if (!onScreens && core_->drawing && wanted && !texture->painted()) {
        core_->ahead.push_back(ground < 0 ? paintTask(texture) : groundPaintTask(texture, ground));
        core_->changed.notify_all();
    }
}

TexturePtr GameAssets::texture(const std::string& key, const Make<TexturePtr>& make, const std::string& name) {
    return keptTexture(key, make, name, -1);
}

TexturePtr GameAssets::groundTexture(int ground, const std::string& key, const Make<TexturePtr>& make) {
    return keptTexture(key, make, {}, ground);
}

TexturePtr GameAssets::keptTexture(const std::string& key, const Make<TexturePtr>& make, const std::string& name,
                                   int ground) {
    TexturePtr made = fetch(textures_, key, Make<TexturePtr>([&] { return deferred(name, make); }));
    keep(key, made, ground);
    return made;
}

SpritePtr GameAssets::picture(const std::string& key, const std::string& name, const Make<TexturePtr>& make) {
    SpritePtr made = fetch(
        sprites_, key, Make<SpritePtr>([&] {
            return std::make_shared<const Sprite>(Sprite{name, deferred(name, make), Vec4{0.0f, 0.0f, 1.0f, 1.0f}});
        }));
    keep(pictureKey(key), made->texture, -1);
    return made;
}

SpritePtr GameAssets::sprite(const std::string& key, const Make<SpritePtr>& make) { return fetch(sprites_, key, make); }

MeshPtr GameAssets::mesh(const std::string& key, const Make<MeshPtr>& make) { return fetch(meshes_, key, make); }

AudioClipPtr GameAssets::clip(const std::string& key, const Make<AudioClipPtr>& make) {
    return fetch(clips_, key, make);
}

LazyList<SpritePtr> GameAssets::flagSprites(int width, int height) {
    return {static_cast<std::size_t>(art::teamCount()), [this, width, height](int id) {
                return picture(artKey("flag", id, width, height), art::teamInfo(id).name,
                               [=] { return art::makeFlagTexture(id, width, height); });
            }};
}

LazyList<TexturePtr> GameAssets::unitTextures(Color trim, int size) {
    return {static_cast<std::size_t>(art::teamCount()), [this, size, trim](int id) {
                return texture(
                    artKey("unit", id, size, trim), [=] { return art::makeUnitTexture(id, size, trim); },
                    art::teamInfo(id).name);
            }};
}

LazyList<Material> GameAssets::groundPitches(const art::PitchFrame& pitch) {
    return {static_cast<std::size_t>(art::groundCount()), [this, pitch](int id) {
                return Material{colors::kWhite,
                                groundTexture(id, artKey("groundPitch", id, pitch),
                                              [=] { return art::makeGroundPitchTexture(id, pitch); }),
                                false};
            }};
}

LazyList<Material> GameAssets::groundSurrounds(const art::PitchFrame& surround, const art::PitchFrame& pitch) {
    return {static_cast<std::size_t>(art::groundCount()), [this, surround, pitch](int id) {
                return Material{colors::kWhite,
                                groundTexture(id, artKey("groundSurround", id, surround, pitch),
                                              [=] { return art::makeGroundSurroundTexture(id, surround, pitch); }),
                                false};
            }};
}

LazyList<SpritePtr> GameAssets::groundPictures(int width, int height) {
    return {static_cast<std::size_t>(art::groundCount()), [this, width, height](int id) {
                return picture(artKey("groundPicture", id, width, height), art::groundStyle(id).name,
                               [=] { return art::makeGroundPicture(id, width, height); });
            }};
}

LazyList<SpritePtr> GameAssets::groundBanners(int width, int height) {
    // The texture is named "<ground> banner", the sprite the ground alone: the screen writes that name on it.
    return {static_cast<std::size_t>(art::groundCount()), [this, width, height](int id) {
                return picture(artKey("groundBanner", id, width, height), art::groundStyle(id).name,
                               [=] { return art::makeGroundNameBanner(id, width, height); });
            }};
}

LazyList<AudioClipPtr> GameAssets::groundMusic() {
    return {static_cast<std::size_t>(art::groundMusicCount()),
            [this](int id) { return clip(artKey("music", id), [id] { return art::makeGroundMusic(id); }); }};
}

void GameAssets::enterScreen(const std::string& screen, const std::vector<std::string>& next, Ahead ahead) {
    std::lock_guard lock(core_->mutex);
    // What the screen being left drew belongs to it too (the art of kept-alive objects, entries of lists
    // read before), so a screen keeps what it shows, however it came by it.
    takeDrawn(false);
    previous_ = std::exchange(screen_, screen);
    next_ = next;
    lookingAhead_ = ahead == Ahead::AsItOpens;
    // What was to be painted ahead for the screen before and has not been started goes: what is still near
    // is asked for again below, and a player who moves on fast holds no pixels for a screen left behind.
    core_->ahead.clear();
    for (auto& [key, kept] : kept_)
        if (nearness(kept) < 0 && !keptForReturn(kept) && mayLetGo(kept)) kept.texture->dropPixels();
    paintNear(true);
}

// What a screen asked for, drawn or not (a panel painted ahead that the player never opened), or what a
// renderer drew: not a painter's source before it is drawn, nor what only jobs have asked for so far,
// which they prepare for a screen still to come.
bool GameAssets::mayLetGo(const Kept& kept) { return kept.shown || (!kept.source && !kept.screens.empty()); }

void GameAssets::screenSettled() {
    std::lock_guard lock(core_->mutex);
    if (screen_.empty()) return;
    settled_.insert(screen_);
    takeDrawn(true);
}

// What a renderer drew since last asked was shown, on the screen on show, and with `opening` is what that
// screen opens with. The lock held.
void GameAssets::takeDrawn(bool opening) {
    for (auto& [key, kept] : kept_)
        if (kept.texture->takeDrawn()) {
            kept.shown = true;
            if (screen_.empty()) continue;
            kept.screens.insert(screen_);
            if (opening) kept.opens.insert(screen_);
        }
}

// Whether `screen` showed it as it opened: a screen not yet seen to settle counts all it showed.
bool GameAssets::opensWith(const std::string& screen, const Kept& kept) const {
    return kept.screens.count(screen) && (!settled_.count(screen) || kept.opens.count(screen));
}

// Whether a screen the one on show leads to opens with it.
bool GameAssets::opensAhead(const Kept& kept) const {
    return std::any_of(next_.begin(), next_.end(), [&](const std::string& next) { return opensWith(next, kept); });
}

// Whether it stays painted for a player going straight back to the screen just left: what that screen
// opens with. Its panels, painted ahead there and perhaps never opened (a match's formation and result
// panels), it paints again as it opens.
bool GameAssets::keptForReturn(const Kept& kept) const { return opensWith(previous_, kept); }

int GameAssets::nearness(const Kept& kept) const {
    if (kept.screens.count(screen_)) return 0;
    for (std::size_t i = 0; i < next_.size(); ++i)
        if (kept.screens.count(next_[i])) return static_cast<int>(i) + 1;
    return -1;
}

// What the screen shows and, nearest first within the budget, what the screens it leads to showed as they
// opened (while it looks ahead), is painted ahead unless painted or lent: what they show later (a panel)
// is theirs to paint once they have opened. With `letGo`, what falls outside lets go of its
// pixels (see mayLetGo), but for what the screen just left opens with: only on the screens' thread, where nothing draws
// it meanwhile. Without `own`, what the screen itself showed is not queued. Called with the lock held, as a screen
// opens, as it looks ahead and when a renderer has given a texture back.
void GameAssets::paintNear(bool letGo, bool own) {
    std::vector<std::pair<int, Kept*>> near;
    for (auto& [key, kept] : kept_) {
        // Its size is known once it has been painted, and read only then: a thread painting it writes it.
        if (kept.texture->painted())
            kept.bytes =
                static_cast<std::size_t>(kept.texture->width) * static_cast<std::size_t>(kept.texture->height) * 4;
        if (const int rank = nearness(kept); rank >= 0 && kept.ground < 0 && !kept.texture->lent())
            near.emplace_back(rank, &kept);
    }
    std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t held = 0;
    for (const auto& [rank, kept] : near) {
        const Texture& texture = *kept->texture;
        if (rank > 0) {
            const bool ahead = lookingAhead_ && opensAhead(*kept);
            if (ahead) held += kept->bytes;
            if (!ahead || held > kPaintAheadBytes) {
                if (letGo && mayLetGo(*kept) && !keptForReturn(*kept)) kept->texture->dropPixels();
                continue;
            }
        }
        if (core_->drawing && !texture.painted() && (rank > 0 || own)) core_->ahead.push_back(paintTask(kept->texture));
    }
    if (!core_->ahead.empty()) core_->changed.notify_all();
}

void GameAssets::lookAhead(bool on) {
    std::lock_guard lock(core_->mutex);
    if (std::exchange(lookingAhead_, on) == on) return;
    // Looking ahead adds the screens it leads to; what the screen itself shows was queued as it opened.
    // No longer, what was queued goes, and what is still near is queued again.
    if (!on) core_->ahead.clear();
    paintNear(!on, !on);
}

void GameAssets::chooseGround(int ground) {
    if (ground < 0 || ground >= art::groundCount()) ground = 0;
    std::lock_guard lock(core_->mutex);
    chosenGround_ = ground;
    for (auto& [key, kept] : kept_)
        if (kept.ground >= 0 && kept.ground != ground) kept.texture->dropPixels();
}

void GameAssets::prepare(Job job) {
    {
        std::lock_guard lock(core_->mutex);
        if (core_->stopping || !core_->drawing) return;
        core_->jobs.push_back(std::move(job));
    }
    core_->changed.notify_all();
}

void GameAssets::finishPreparing() {
    if (!core_->threaded) {
        while (runOne()) {
        }
        return;
    }
    std::unique_lock lock(core_->mutex);
    core_->changed.wait(lock, [this] { return core_->idle(); });
}

void GameAssets::runBetweenFrames(double seconds) {
    if (core_->threaded) return;
    const auto start = Clock::now();
    while (runOne() && secondsSince(start) < seconds) {
    }
}

GameAssets::Tally GameAssets::tally() const {
    std::lock_guard lock(core_->mutex);
    return core_->tally;
}

namespace {

// The next task of the worker's share, taken off its queue (the lock held): a texture a frame is waiting
// for first, then the screens' jobs, then painting ahead.
std::function<void()> takeTask(std::deque<std::function<void()>>& urgent, std::deque<GameAssets::Job>& jobs,
                               std::deque<std::function<void()>>& ahead, GameAssets& assets) {
    std::function<void()> task;
    if (!urgent.empty()) {
        task = std::move(urgent.front());
        urgent.pop_front();
    } else if (!jobs.empty()) {
        task = [job = std::move(jobs.front()), &assets] { job(assets); };
        jobs.pop_front();
    } else if (!ahead.empty()) {
        task = std::move(ahead.front());
        ahead.pop_front();
    }
    return task;
}

// A piece that fails is left failed on its shelf: the screen that asks for it meets the error. A job
// stopped halfway leaves its outer pieces failed too, but nobody is left to ask for them.
void runTask(const std::function<void()>& task) {
    try {
        task();
    } catch (...) {
    }
}

} // namespace

// The worker's loop: takes the jobs in order and runs each outside the lock; ends when the library goes.
void GameAssets::work() {
    Core& core = *core_;
    std::unique_lock lock(core.mutex);
    while (true) {
        core.changed.wait(lock, [&core] { return core.stopping || !core.idle(); });
        if (core.stopping) return;
        if (std::exchange(core.lookAgain, false)) paintNear(false);
        const std::function<void()> task = takeTask(core.urgent, core.jobs, core.ahead, *this);
        if (!task) {
            core.changed.notify_all(); // idle now
            continue;
        }
        core.working = true;
        lock.unlock();
        runTask(task);
        lock.lock();
        core.working = false;
        core.changed.notify_all();
    }
}

bool GameAssets::runOne() {
    Core& core = *core_;
    std::unique_lock lock(core.mutex);
    if (std::exchange(core.lookAgain, false)) paintNear(false);
    const std::function<void()> task = takeTask(core.urgent, core.jobs, core.ahead, *this);
    if (!task) return false;
    core.working = true;
    core.betweenFrames = true;
    lock.unlock();
    runTask(task);
    lock.lock();
    core.betweenFrames = false;
    core.working = false;
    return true;
}

} // namespace kd
