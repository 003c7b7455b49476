#pragma once

namespace kd {

// The choices made on the team and ground screens. They outlive both screens (a later return shows
// them again), and the sound manager follows the ground with the music, so they sit this low.
struct ConfigChoices {
    // A team or formation counter that holds this follows the store: the side's stored choice is read
    // into it when a configuration screen is next built.
    static constexpr int kStoredChoice = -1;
    // Chosen on the team screen, or read back from the store (see kStoredChoice).
    int p1TeamCounter = kStoredChoice;
    int p1FormationCounter = kStoredChoice;
    int p2TeamCounter = kStoredChoice;
    int p2FormationCounter = kStoredChoice;
    // Ground id picked last; the sound manager follows it with the music.
    int selectedFieldIndex = 0;
};

} // namespace kd
