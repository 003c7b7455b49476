#include "engine/Render.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace kd {

namespace {

// Texture ids only tell textures apart for the backend's upload cache; they carry no game state. The one
// mutable value of the program that is not held by an owner: textures are made without an engine (the art
// library outlives and is shared by every engine of a process), and two of them must never share an id.
std::atomic<std::uint64_t> nextTextureId{1};

std::uint8_t toByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Frees the buffer itself: clearing or assigning {} keeps its capacity, and so all of its memory.
void releasePixels(std::vector<std::uint8_t>& pixels) { std::vector<std::uint8_t>().swap(pixels); }

} // namespace

// What a deferred texture keeps to be painted: its maker, where painting may be handed, and how far it
// has got. `painted` is read without the lock on every draw; the pixels it guards are written before it
// is set (release) and read after it is seen (acquire).
struct Texture::Deferral {
    enum class Stage { Waiting, HandedOff, Painting, Painted };
    Maker make;
    Handoff handoff;
    Handback handback;
    std::mutex mutex;
    std::condition_variable done;
    Stage stage = Stage::Waiting;
    std::atomic<bool> painted{false};
    std::atomic<bool> drawn{false};
    // Set while the pixels are let go to a renderer's copies (lendPixels); cleared by painting them again.
    std::atomic<bool> lent{false};
};

std::shared_ptr<Texture> Texture::make(std::string name, int width, int height, Color fill) {
    auto texture = std::make_shared<Texture>();
    texture->name = std::move(name);
    texture->width = std::max(0, width);
    texture->height = std::max(0, height);
    texture->id = nextTextureId.fetch_add(1, std::memory_order_relaxed);
    const std::uint8_t px[4] = {toByte(fill.r), toByte(fill.g), toByte(fill.b), toByte(fill.a)};
    texture->rgba.resize(static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height) * 4);
    for (std::size_t i = 0; i < texture->rgba.size(); i += 4) std::copy(px, px + 4, texture->rgba.begin() + i);
    return texture;
}

std::shared_ptr<Texture> Texture::deferred(std::string name, Maker make, Handoff handoff, Handback handback) {
    auto texture = std::make_shared<Texture>();
    texture->name = std::move(name);
    texture->id = nextTextureId.fetch_add(1, std::memory_order_relaxed);
    texture->deferral_ = std::make_shared<Deferral>();
    texture->deferral_->make = std::move(make);
    texture->deferral_->handoff = std::move(handoff);
    texture->deferral_->handback = std::move(handback);
    return texture;
}

bool Texture::painted() const { return !deferral_ || deferral_->painted.load(std::memory_order_acquire); }

// The thread that finds the texture waiting (or handed off but not started) paints it; any other waits.
// A deferred texture is only ever made through make_shared<Texture>, never const, so painting may write
// the fields the maker fills. Its id stays its own, so the backend's cache keys on the deferred texture.
void Texture::paint() const {
    if (painted()) return;
    Deferral& d = *deferral_;
    std::unique_lock lock(d.mutex);
    if (d.stage == Deferral::Stage::Painting) {
        d.done.wait(lock, [&d] { return d.stage == Deferral::Stage::Painted || d.stage == Deferral::Stage::Waiting; });
        if (d.stage == Deferral::Stage::Painted) return;
    }
    if (d.stage == Deferral::Stage::Painted) return;
    d.stage = Deferral::Stage::Painting;
    lock.unlock();
    std::shared_ptr<Texture> made;
    try {
        made = d.make();
    } catch (...) {
        lock.lock();
        d.stage = Deferral::Stage::Waiting;
        d.done.notify_all();
        throw;
    }
    auto& self = const_cast<Texture&>(*this);
    if (made) {
        if (self.name.empty()) self.name = made->name;
        self.width = made->width;
        self.height = made->height;
        self.smooth = made->smooth;
        made->paint();
        self.rgba = std::move(made->rgba);
    }
    lock.lock();
    d.stage = Deferral::Stage::Painted;
    d.lent.store(false, std::memory_order_relaxed);
    d.painted.store(true, std::memory_order_release);
    d.done.notify_all();
}

bool Texture::readyBy(std::chrono::steady_clock::time_point until) const {
    if (!deferral_) return true;
    Deferral& d = *deferral_;
    if (!d.painted.load(std::memory_order_acquire)) {
        std::unique_lock lock(d.mutex);
        const bool here = until == std::chrono::steady_clock::time_point::max() || !d.handoff;
        if (!here && d.stage == Deferral::Stage::Waiting) {
            // The job holds the texture weakly: one that goes before its turn is not painted for nothing.
            std::weak_ptr<const Texture> weak = weak_from_this();
            d.stage = Deferral::Stage::HandedOff;
            lock.unlock();
            const bool taken = d.handoff([weak] {
                if (std::shared_ptr<const Texture> texture = weak.lock()) texture->paint();
            });
            lock.lock();
            if (!taken && d.stage == Deferral::Stage::HandedOff) d.stage = Deferral::Stage::Waiting;
        }
        if (here || d.stage == Deferral::Stage::Waiting) {
            lock.unlock();
            paint();
        } else if (!d.done.wait_until(lock, until, [&d] { return d.stage == Deferral::Stage::Painted; })) {
            return false;
        }
    }
    d.drawn.store(true, std::memory_order_relaxed);
    return true;
}

bool Texture::takeDrawn() const { return deferral_ && deferral_->drawn.exchange(false, std::memory_order_relaxed); }

bool Texture::dropPixels() {
    if (!deferral_) return false;
    std::lock_guard lock(deferral_->mutex);
    // Lent pixels are gone already; what goes is the renderers' claim to them.
    if (deferral_->lent.exchange(false, std::memory_order_relaxed)) return true;
    if (deferral_->stage != Deferral::Stage::Painted) return false;
    deferral_->stage = Deferral::Stage::Waiting;
    deferral_->painted.store(false, std::memory_order_relaxed);
    releasePixels(rgba);
    return true;
}

// A deferred texture is never const (see paint()), so its pixels may be let go through a const view.
bool Texture::lendPixels() const {
    if (!deferral_) return false;
    std::lock_guard lock(deferral_->mutex);
    if (deferral_->stage != Deferral::Stage::Painted) return false;
    deferral_->stage = Deferral::Stage::Waiting;
    deferral_->painted.store(false, std::memory_order_relaxed);
    deferral_->lent.store(true, std::memory_order_relaxed);
    releasePixels(const_cast<Texture&>(*this).rgba);
    return true;
}

bool Texture::lent() const { return deferral_ && deferral_->lent.load(std::memory_order_relaxed); }

bool Texture::returnPixels(std::vector<std::uint8_t>& pixels) const {
    if (!deferral_ || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return false;
    std::lock_guard lock(deferral_->mutex);
    if (!deferral_->lent.load(std::memory_order_relaxed) || deferral_->stage != Deferral::Stage::Waiting) return false;
    const_cast<Texture&>(*this).rgba = std::move(pixels);
    deferral_->stage = Deferral::Stage::Painted;
    deferral_->lent.store(false, std::memory_order_relaxed);
    deferral_->painted.store(true, std::memory_order_release);
    return true;
}

// Painted now where the texture hands its painting, so that it is ready, as before it was lent, when next
// drawn; or left to its holder, or to whoever draws it next.
void Texture::giveBack(Then then) const {
    if (!deferral_ || !deferral_->lent.exchange(false, std::memory_order_relaxed)) return;
    Deferral& d = *deferral_;
    if (then == Then::TellHolder && d.handback) d.handback();
    if (then != Then::PaintNow || !d.handoff) return;
    std::unique_lock lock(d.mutex);
    if (d.stage != Deferral::Stage::Waiting) return;
    d.stage = Deferral::Stage::HandedOff;
    lock.unlock();
    const bool taken = d.handoff([weak = weak_from_this()] {
        if (std::shared_ptr<const Texture> texture = weak.lock()) texture->paint();
    });
    lock.lock();
    if (!taken && d.stage == Deferral::Stage::HandedOff) d.stage = Deferral::Stage::Waiting;
}

void Texture::noteDrawn() const {
    if (deferral_) deferral_->drawn.store(true, std::memory_order_relaxed);
}

// Writes outside the picture are dropped, so art code can draw shapes that run over the edge.
void Texture::setPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const auto at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    rgba[at + 0] = toByte(c.r);
    rgba[at + 1] = toByte(c.g);
    rgba[at + 2] = toByte(c.b);
    rgba[at + 3] = toByte(c.a);
}

Color Texture::pixel(int x, int y) const {
    paint();
    if (x < 0 || y < 0 || x >= width || y >= height) return colors::kClear;
    const auto at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return Color{rgba[at + 0], rgba[at + 1], rgba[at + 2], rgba[at + 3]} / 255.0f;
}

} // namespace kd
