// A scripted run of the Demo screen gives the same bodies in the same places, run after run: a fixed
// seed, the fixed frame step and the same drags hash to one stored value.

#include "screens/ScreenFixture.h"

#include "art/PitchArt.h"
#include "engine/Physics.h"

#include <bit>
#include <cstdint>

namespace kd::test {
namespace {

constexpr int kFrames = 300;

// FNV-1a over the bits of x and y of every rigid body, in creation order.
std::uint64_t hashBodies(const Engine& engine) {
    std::uint64_t h = 14695981039346656037ull;
    const auto mix = [&h](float v) {
        const auto bits = std::bit_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xFFu;
            h *= 1099511628211ull;
        }
    };
    for (const auto& o : engine.objects()) {
        if (o->destroyed() || !o->getComponent<Rigidbody>()) continue;
        const Vec3 p = o->transform().position();
        mix(p.x);
        mix(p.y);
    }
    return h;
}

class DemoDeterminism : public ScreenFixture {
protected:
    // Three flicks at set frames: a forward into the ball, a defender across the pitch, a red back
    // into the crowd of pieces, so bodies meet each other, the ball and the boards.
    std::uint64_t scriptedRun() {
        makeEngine(7);
        registerGame(*engine, assets);
        open(screens::kDemo);
        const struct {
            int frame;
            const char* disc;
            Vec2 drag;
        } kFlicks[] = {{10, "Blue4", {-2.6f, -0.9f}}, {80, "Red2", {2.0f, 1.6f}}, {150, "Blue2", {-1.2f, 2.8f}}};
        for (const auto& flick : kFlicks) {
            while (engine->time().frameCount < flick.frame) engine->frame(false);
            dragPiece(*engine->find(flick.disc), flick.drag);
        }
        while (engine->time().frameCount < kFrames) engine->frame(false);
        // A script that hit nothing would hash the same every time and prove little.
        const Vec3 ball = engine->findWithTag("ball")->transform().position();
        EXPECT_GT(glm::length(Vec2{ball} - art::PitchFrame{}.center()), 1.0f) << "the ball was never struck";
        return hashBodies(*engine);
    }
};

TEST_F(DemoDeterminism, AScriptedRunHashesToTheStoredValue) {
    const std::uint64_t first = scriptedRun();
    const std::uint64_t second = scriptedRun();
    EXPECT_EQ(first, second) << "two runs in one process differ: some state outlives the engine";
    // Changes only on purpose: a change to the Demo layout, its physics values, the engine's step or
    // Box2D. Update it in the same change, saying why.
    constexpr std::uint64_t kStored = 0xf37754d3ec55472aull;
    EXPECT_EQ(first, kStored) << std::hex << "hash is 0x" << first;
}

} // namespace
} // namespace kd::test
