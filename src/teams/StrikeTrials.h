#pragma once

#include "engine/PhysicsTrial.h"
#include "teams/CpuStrike.h"

#include <vector>

namespace kd {

class GameObject;
class PhysicsWorld;

// The Legend level's choice of a strike: many candidate strikes, each tried in a copy of the match's
// physics world for the next two seconds and scored by whether the ball goes in (or into its own net),
// where it ends and how clean a line the human is left at the CPU's goal. The copy is taken when the
// trials are made; they run a few at a time (advance), so the work spreads over the frames of the CPU's
// wait, and the best strike so far is there at any moment (the Pro choice before any has run).
class StrikeTrials {
public:
    struct Def {
        CpuTable table;
        GameObject* ball = nullptr;
        GameObject* goalToScore = nullptr; // the trigger in the net the CPU attacks
        GameObject* ownGoal = nullptr;     // the trigger in its own net
        float impulse = 0.0f;              // length of every strike's impulse
    };
    StrikeTrials(const PhysicsWorld& live, Def def);

    // Tries up to `count` more candidates.
    void advance(int count);
    bool finished() const { return next_ >= candidates_.size(); }
    int tried() const { return static_cast<int>(next_); }
    int candidates() const { return static_cast<int>(candidates_.size()); }
    // The best strike tried so far, and its score (the Pro choice, unscored, before any trial).
    const ShotPlan& best() const { return best_; }
    // The pitch as it was when the trials were made; best().disc indexes its discs.
    const CpuTable& table() const { return def_.table; }
    float bestScore() const { return bestScore_; }

    // Seconds of play each trial looks ahead, and the step it runs at (the match's fixed step).
    static constexpr float kLookAhead = 2.0f;
    static constexpr float kStep = 0.02f;

private:
    float tryOut(const ShotPlan& plan);
    void addCandidates();

    Def def_;
    PhysicsTrial trial_;
    std::vector<ShotPlan> candidates_;
    std::size_t next_ = 0;
    ShotPlan best_;
    float bestScore_ = -1e9f;
};

} // namespace kd
