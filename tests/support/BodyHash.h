#pragma once

// A hash of where the bodies of a screen stand, for determinism tests: FNV-1a (64 bits) over bytes.

#include "engine/Engine.h"
#include "engine/Physics.h"

#include <cstddef>
#include <cstdint>

namespace kd::test {

class BodyHash {
public:
    static constexpr std::uint64_t kFnvBasis = 14695981039346656037ull;

    // A stored hash was taken from its own start value; pass that one to keep it.
    explicit BodyHash(std::uint64_t basis = kFnvBasis) : hash_(basis) {}

    void mix(const void* data, std::size_t n) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
    }
    template <class T> void mix(const T& value) { mix(&value, sizeof value); }
    // x and y of every rigid body that is not destroyed, in creation order; with `activeOnly`, only
    // those of objects that show.
    void mixBodies(const Engine& engine, bool activeOnly) {
        for (const auto& o : engine.objects()) {
            if (o->destroyed() || !o->getComponent<Rigidbody>()) continue;
            if (activeOnly && !o->activeInHierarchy()) continue;
            const Vec3 p = o->transform().position();
            mix(p.x);
            mix(p.y);
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_;
};

} // namespace kd::test
