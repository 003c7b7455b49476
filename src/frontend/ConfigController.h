#pragma once

#include "core/Lists.h"
#include "core/Side.h"
#include "engine/Component.h"
#include "engine/Render.h"
#include "presentation/ConfigChoices.h"

#include <string>
#include <vector>

namespace kd {

class Engine;
class GameObject;
class Preferences;

// Drives the team screen "Config-vx" and the ground screen "StadiumSelect". Each screen holds only the
// objects it shows; every group of objects is skipped when its anchor is absent (null). The choices live
// in the run's ConfigChoices, so they survive the move from one screen to the other and a later return;
// once a match is set up they follow the store again, where a paused match may change a formation.
class ConfigController : public Component {
public:
    int isTournamentMode = 0;          // "IsTournament" as the screen was built; 1 = tournament
    GameObject* startButton = nullptr; // its Image colour's alpha is the button's state: 1 on, 0.5 off
    GameObject* p1TeamSel = nullptr;   // side 1's selector panel
    GameObject* p2TeamSel = nullptr;   // side 2's selector panel; hidden in a tournament
    int barScaleDivider = 10;          // team value ÷ this = a bar's horizontal scale

    LazyList<SpritePtr> availableTeams;           // flags, by team id
    std::vector<std::string> availableFormations; // labels, by formation id
    std::vector<std::string> teamNames;           // by team id, for the alert that refuses a locked team
    std::vector<std::string> availableTimes;      // match lengths; the time buttons offer 1 … size()
    LazyList<SpritePtr> availableFields;          // ground pictures, by ground id
    LazyList<SpritePtr> fieldNames;               // ground name pictures, by ground id

    GameObject* fieldIcon = nullptr; // Image: the chosen ground's picture
    GameObject* NameIcon = nullptr;  // Image: the chosen ground's name picture
    GameObject* p1Team = nullptr;    // Image: side 1's flag
    GameObject* p2Team = nullptr;
    GameObject* p1TeamLock = nullptr;
    GameObject* p2TeamLock = nullptr;
    GameObject* p1FormationLock = nullptr;
    GameObject* p2FormationLock = nullptr;
    GameObject* p1PowerBar = nullptr;
    GameObject* p2PowerBar = nullptr;
    GameObject* p1TimeBar = nullptr;
    GameObject* p2TimeBar = nullptr;
    GameObject* p1FormationLabel = nullptr; // Text
    GameObject* p2FormationLabel = nullptr; // Text
    GameObject* playerWins = nullptr;       // Text; required on both screens
    GameObject* playerMoney = nullptr;      // Text; required on both screens

    // The match-length choice stored as "GameTime"; 1 each time a screen is built.
    int timeCounter = 1;
    // The CPU's level stored as "CpuLevel" (0 … 2), read from the store when a screen is built.
    int cpuLevel = 0;
    GameObject* cpuLevelCard = nullptr; // the level choice; hidden with two players
    // The level buttons' parent: its children are the buttons, 0 … 2 in order.
    static constexpr const char* kCpuLevelGroup = "CpuLevelChooseObj";

    static constexpr int kStoredChoice = ConfigChoices::kStoredChoice;

    // Reads each side's stored team and formation into the counters of `choices` that follow the store;
    // a stored id outside 0 … count − 1 (or none) gives side 1 the first team and side 2 the second, and
    // formation 0.
    static void readStoredChoices(ConfigChoices& choices, const Preferences& prefs, int teamCount, int formationCount);
    // While a tournament is under way the configuration screens lead straight back to its bracket:
    // true when it is, with "Tournament-vx" asked for, so the caller builds nothing more.
    static bool forwardToTournament(Engine& engine);

    // Button handlers. All but BtnStart start with the tap sound.
    void P1TeamLeft();
    void P1TeamRight();
    void P2TeamLeft();
    void P2TeamRight();
    void P1LeftFormation();
    void P1RightFormation();
    void P2LeftFormation();
    void P2RightFormation();
    void LeftGround();
    void RightGround();
    // Lights the pressed time button's highlight and makes `tCnt` the match-length choice.
    void SelectTime(int tCnt);
    // Lights the pressed level button's highlight and makes `level` (0 … 2) the CPU's level.
    void SelectCpuLevel(int level);
    void OnShopBtn();
    void BtnBack();
    // Refuses with the error sound and the "Alert" while the Start button is off or a human side has
    // chosen a team or formation that is neither free nor bought; on the team screen moves on to the
    // ground screen; on the ground screen stores the choices and opens the match.
    void BtnStart();

    // Brings the team, formation and ground counters back into their lists, the lists read as rings.
    void fixCounterLengths();
    // Hides `teamLock` for a free or bought team, shows it otherwise.
    void checkTeamLockState(GameObject* teamLock, int teamCounter);
    void checkFormationLockState(GameObject* formationLock, int formationCounter);

    void awake() override;
    void update() override;

private:
    ConfigChoices* choices_ = nullptr; // the run's, from awake on

    // What one side's selector panel is made of: the side's two counters and the objects that show them.
    struct SidePanel {
        int& teamCounter;
        int& formationCounter;
        GameObject* flag;
        GameObject* powerBar;
        GameObject* timeBar;
        GameObject* teamLock;
        GameObject* formationLabel;
        GameObject* formationLock;
    };
    SidePanel panel(Side side);

    void stepTeam(Side side, int delta);
    void stepFormation(Side side, int delta);
    void stepGround(int delta);
    void showTeam(int counter, GameObject* flag, GameObject* powerBar, GameObject* timeBar, GameObject* teamLock);
    void showFormation(int counter, GameObject* label, GameObject* formationLock);
    void showGround();
    // Shows the highlight of the `index`th button of `group` alone.
    void markChoice(const char* group, int index);
    void playTap();
    void refuse(const std::string& message);
    // "Italy is locked: …" for the first locked choice of a human side; empty when there is none.
    std::string lockedChoice() const;
};

} // namespace kd
