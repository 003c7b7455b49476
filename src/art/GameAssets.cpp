#include "art/GameAssets.h"

#include "art/AimArt.h"
#include "art/Box.h"
#include "art/GroundArt.h"
#include "art/MatchSounds.h"
#include "art/MenuArt.h"
#include "art/PieceArt.h"
#include "art/TeamFlags.h"
#include "art/UiArt.h"

#include <chrono>
#include <memory>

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

// Thrown on the worker when it would start a piece after the library has begun to go: the job it is
// running ends there, so the program waits at most for the piece in hand.
struct Stopping {};

} // namespace

GameAssets::GameAssets() : screens_(std::this_thread::get_id()) {}

GameAssets::~GameAssets() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// A piece is on its shelf from the moment a thread starts making it, so the other thread waits for it
// instead of making it twice; the lock is never held while art is made.
template <class T> T GameAssets::fetch(Shelf<T>& shelf, const std::string& key, const Make<T>& make) {
    const bool onScreens = std::this_thread::get_id() == screens_;
    int& depth = onScreens ? screensDepth_ : workerDepth_;
    const auto start = Clock::now();
    std::unique_lock lock(mutex_);
    if (auto it = shelf.find(key); it != shelf.end()) {
        const std::shared_future<T> entry = it->second;
        lock.unlock();
        if (!onScreens || depth > 0 || entry.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            return entry.get();
        entry.wait();
        lock.lock();
        tally_.seconds += secondsSince(start);
        return entry.get();
    }
    if (!onScreens && stopping_) throw Stopping{};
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
    ++tally_.pieces;
    if (depth == 0) (onScreens ? tally_.seconds : tally_.prepared) += secondsSince(start);
    return made;
}

TexturePtr GameAssets::texture(const std::string& key, const Make<TexturePtr>& make) {
    return fetch(textures_, key, make);
}

SpritePtr GameAssets::sprite(const std::string& key, const Make<SpritePtr>& make) { return fetch(sprites_, key, make); }

MeshPtr GameAssets::mesh(const std::string& key, const Make<MeshPtr>& make) { return fetch(meshes_, key, make); }

AudioClipPtr GameAssets::clip(const std::string& key, const Make<AudioClipPtr>& make) {
    return fetch(clips_, key, make);
}

LazyList<SpritePtr> GameAssets::flagSprites(int width, int height) {
    return {static_cast<std::size_t>(art::teamCount()), [this, width, height](int id) {
                return sprite(artKey("flag", id, width, height), [=] {
                    TexturePtr t = art::makeFlagTexture(id, width, height);
                    return std::make_shared<const Sprite>(Sprite{t->name, t, Vec4{0.0f, 0.0f, 1.0f, 1.0f}});
                });
            }};
}

LazyList<TexturePtr> GameAssets::unitTextures(Color trim, int size) {
    return {static_cast<std::size_t>(art::teamCount()), [this, size, trim](int id) {
                return texture(artKey("unit", id, size, trim), [=] { return art::makeUnitTexture(id, size, trim); });
            }};
}

LazyList<Material> GameAssets::groundPitches(const art::PitchFrame& pitch) {
    return {static_cast<std::size_t>(art::groundCount()), [this, pitch](int id) {
                return Material{
                    colors::kWhite,
                    texture(artKey("groundPitch", id, pitch), [&] { return art::makeGroundPitchTexture(id, pitch); }),
                    false};
            }};
}

LazyList<Material> GameAssets::groundSurrounds(const art::PitchFrame& surround, const art::PitchFrame& pitch) {
    return {static_cast<std::size_t>(art::groundCount()), [this, surround, pitch](int id) {
                return Material{colors::kWhite,
                                texture(artKey("groundSurround", id, surround, pitch),
                                        [&] { return art::makeGroundSurroundTexture(id, surround, pitch); }),
                                false};
            }};
}

LazyList<SpritePtr> GameAssets::groundPictures(int width, int height) {
    return {static_cast<std::size_t>(art::groundCount()), [this, width, height](int id) {
                return sprite(artKey("groundPicture", id, width, height),
                              [=] { return art::makeGroundPictureSprite(id, width, height); });
            }};
}

LazyList<SpritePtr> GameAssets::groundBanners(int width, int height) {
    return {static_cast<std::size_t>(art::groundCount()), [this, width, height](int id) {
                return sprite(artKey("groundBanner", id, width, height),
                              [=] { return art::makeGroundNameBannerSprite(id, width, height); });
            }};
}

LazyList<AudioClipPtr> GameAssets::groundMusic() {
    return {static_cast<std::size_t>(art::groundMusicCount()),
            [this](int id) { return clip(artKey("music", id), [id] { return art::makeGroundMusic(id); }); }};
}

void GameAssets::prepare(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    changed_.notify_all();
}

void GameAssets::finishPreparing() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !working_; });
}

GameAssets::Tally GameAssets::tally() const {
    std::lock_guard lock(mutex_);
    return tally_;
}

// The worker's loop: takes the jobs in order and runs each outside the lock; ends when the library goes.
void GameAssets::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        working_ = true;
        lock.unlock();
        // A piece that fails is left failed on its shelf: the screen that asks for it meets the error. A job
        // stopped halfway leaves its outer pieces failed too, but nobody is left to ask for them.
        try {
            job(*this);
        } catch (...) {
        }
        lock.lock();
        working_ = false;
        changed_.notify_all();
    }
}

} // namespace kd
