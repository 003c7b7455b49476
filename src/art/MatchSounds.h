#pragma once

// The match's sound effects and the ground music, synthesised at start-up: 44.1 kHz mono, peak 0.89,
// the same samples on every run. Effects start and end in silence; music clips are seamless loops.

#include "engine/Audio.h"

#include <vector>

namespace kd::art {

// "postHit": the ball ringing a metal goal post, 0.4 s.
AudioClipPtr makePostHitClip();
// "crowdCheer": the stands cheering, a swell of many voices, 2.5 s.
AudioClipPtr makeCrowdCheerClip();
// "crowdGroan": a disappointed falling "ohhh", 2 s.
AudioClipPtr makeCrowdGroanClip();
// "goal": the crowd's roar with an air horn over it, 2.5 s.
AudioClipPtr makeGoalClip();
// "errorBuzz": two short low buzzes, 0.35 s.
AudioClipPtr makeErrorBuzzClip();

constexpr int kBallHitVariants = 3;
constexpr int kShotVariants = 3;
// "ballHit0" … "ballHit2": the ball knocked by a disc, about 0.15 s each; `variant` wraps into range.
AudioClipPtr makeBallHitClip(int variant);
// "shot0" … "shot2": a disc flicked away, about 0.25 s each; `variant` wraps into range.
AudioClipPtr makeShotClip(int variant);
std::vector<AudioClipPtr> makeBallHitClips();
std::vector<AudioClipPtr> makeShotClips();

// Grounds that have their own music.
int groundMusicCount();
// "music0" … "music3": the loop of a ground, 8 … 16 s of whole bars, seamless when played looped. A
// streamed clip: each voice makes the samples as it plays them, so no loop is ever held whole (a song's
// notes and, while it plays, one bar of its drums are). Ground ids outside 0 … groundMusicCount() − 1 get
// ground 0's music.
AudioClipPtr makeGroundMusic(int groundId);

} // namespace kd::art
