#pragma once

#include "core/Side.h"
#include "engine/Component.h"

#include <functional>
#include <string>

namespace kd {

class GameObject;

// Pauses and resumes a match screen by the time scale, mutes every sound while paused, shows the pause
// panel, opens the formation panel for either human side, and leaves the match for a fresh copy of the
// screen, the menu or the tournament. Runs every frame at any time scale: the frame loop, input and this
// component go on while game time stands still.
//
// Input arrives three ways: the UI buttons call the public handlers; a press on a 3-D button object is
// found by a ray from the main camera and acted on by the object's name; and the keys P (on press),
// Escape (on release; a phone's back key arrives as Escape) and R (restart, on press).
class PauseManager : public Component {
public:
    enum class Page { PLAY = 0, PAUSE = 1 };

    // Names of the 3-D button objects the ray dispatch acts on.
    static constexpr const char* kPauseBtn = "PauseBtn";
    static constexpr const char* kResumeBtn = "ResumeBtn";
    static constexpr const char* kRestartBtn = "RestartBtn";
    static constexpr const char* kMenuBtn = "MenuBtn";
    static constexpr const char* kContinueTournamentBtn = "ContinueTournamentBtn";
    static constexpr const char* kP1FormationBtn = "P1-newFormationButton";
    static constexpr const char* kP2FormationBtn = "P2-newFormationButton";
    static constexpr const char* kDoneBtn = "BtnDone";

    bool isPaused = false;
    // Time scale in force when the game was paused; 0 until the screen's first pause.
    float savedTimeScale = 0.0f;
    GameObject* pausePlane = nullptr;     // may be absent
    GameObject* formationPlane = nullptr; // may be absent
    // Makes the panels and sets the two planes, at the screen's first pause: a match that is never
    // paused never makes their art or keeps it in memory. Run once, then dropped.
    std::function<void()> buildPanels;
    // Told when the player pauses (true) and plays on (false); not on the way out of the screen.
    std::function<void(bool paused)> pauseChanged;
    Page currentPage = Page::PLAY;

    // Tap sound, then time scale 0, sound muted and the pause panel up.
    void PauseGame();
    // Tap sound, then the time scale the game was paused at, sound on, both panels down. Also called on
    // the way out of the screen, paused or not.
    void UnPauseGame();
    // Pauses a playing game, resumes a paused one.
    void toggle();
    // The ray dispatch on 3-D buttons; run by the per-frame step.
    void touchManager();

    // Handlers of the pause panel's and the result panel's buttons.
    void ContinueTournamentBtn();
    void MenuBtn();
    void RestartBtn();
    // As MenuBtn, without the advertisement.
    void OnHome();
    void BtnDone();
    void P1newFormationButton();
    void P2newFormationButton();

    void awake() override;
    void update() override;

private:
    // Unpauses, then asks for `screen` at the end of the frame.
    void leaveFor(const std::string& screen);
    // The formation panel for `side` (side 2 being the second human).
    void openFormations(Side side);
    void closeFormations();
    void playTap();
    void ensurePanels();
};

} // namespace kd
