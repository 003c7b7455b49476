#pragma once

#include <cstdint>
#include <random>

namespace kd {

// The program's one random generator. Ranges follow the game's conventions: a float range includes both
// ends, an integer range excludes its upper end. The arithmetic is our own so one seed gives one
// sequence on every platform.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}

    void seed(std::uint32_t seed) { engine_.seed(seed); }
    // Uniform in [a, b], both ends included.
    float range(float a, float b) { return a + (b - a) * value(); }
    // Uniform integer in [a, b), b excluded; returns a when b <= a.
    int range(int a, int b) {
        if (b <= a) return a;
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
        return static_cast<int>(a + static_cast<std::int64_t>(next() % span));
    }
    // Uniform in [0, 1], both ends included.
    float value() { return static_cast<float>(next() >> 8) / static_cast<float>((1u << 24) - 1u); }

private:
    std::uint32_t next() { return static_cast<std::uint32_t>(engine_()); }
    std::mt19937 engine_;
};

} // namespace kd
