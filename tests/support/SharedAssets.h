#pragma once

// One asset library per test executable, as the program keeps one per run: art that one test made is
// kept for the next, so only the first test to show a screen pays for its art. GoogleTest owns the
// environment and empties the library after the last test.

#include "art/GameAssets.h"

#include <gtest/gtest.h>

#include <memory>

namespace kd::test {

class SharedAssets final : public ::testing::Environment {
public:
    GameAssets& library() {
        if (!library_) library_ = std::make_unique<GameAssets>();
        return *library_;
    }
    void TearDown() override { library_.reset(); }

private:
    std::unique_ptr<GameAssets> library_;
};

// Registered before main runs, once however many files include this header.
inline SharedAssets& sharedAssets = *static_cast<SharedAssets*>(::testing::AddGlobalTestEnvironment(new SharedAssets));

} // namespace kd::test
