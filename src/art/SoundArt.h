#pragma once

#include "engine/Audio.h"

namespace kd::art {

// Every clip is 44.1 kHz mono, peaks at or below 0.9 and fades in and out over a few milliseconds so it
// starts and stops without a click. Noise comes from fixed seeds: a clip is the same on every run.
inline constexpr int kSampleRate = 44100;

// "whistle": a referee's pea whistle, a two-tone trill with vibrato, 0.6 s.
AudioClipPtr makeWhistleClip();
// "kick": a disc being flicked, a falling thump with a short scuff of noise, 0.15 s.
AudioClipPtr makeKickClip();
// "knock": the ball striking a disc, a short hollow knock, 0.09 s.
AudioClipPtr makeKnockClip();
// "tick": a button press, a small bright click, 0.035 s.
AudioClipPtr makeTickClip();

} // namespace kd::art
