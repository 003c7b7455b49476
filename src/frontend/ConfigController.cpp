/*
 * Runs the screens where teams, formations, a ground and the match settings are picked before a
 * match. awake resolves the counters in the run's shared ConfigChoices and draws them; an arrow
 * handler then changes one counter, wraps it and redraws what depends on it. update turns the two
 * flags on show into the Start button's alpha, and BtnStart reads that alpha back before it looks
 * at the locks. Arrow choices reach the store only when BtnStart runs on the ground screen, which
 * commits them together. awake must run before any handler that touches a counter, since it sets
 * choices_.
 */
#include "frontend/ConfigController.h"

#include "ads/MainAdsController.h"
#include "core/GameMode.h"
#include "core/PrefKeys.h"
#include "core/ScreenNames.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "frontend/CounterText.h"
#include "presentation/AlertPopup.h"
#include "presentation/SoundManager.h"
#include "teams/CpuLevel.h"
#include "teams/FormationManager.h"
#include "teams/TeamsManager.h"

#include <string>
#include <tuple>

namespace kd {

namespace {

constexpr const char* kCanvasName = "Canvas";
// Looked up by name on each press: without an object of this name SelectTime still sets the
// choice, but no highlight moves.
constexpr const char* kTimeGroupName = "TimeChooseObj";
constexpr float kAlertSeconds = 2.0f;
// BtnStart compares the button's alpha with this value exactly, so an alpha of 0.99 already counts
// as off.
constexpr float kStartOn = 1.0f;
constexpr float kStartOff = 0.5f;

// Ring arithmetic of the wrap rule: one step past either end lands on the other end.
void wrap(int& counter, std::size_t length) {
    // An empty list gives last = -1: a counter of 0 or more becomes 0 and a counter of -1 stays
    // -1. Both lie outside the list, so users of a counter still need their own range check, as in
    // entryAt.
    const int last = static_cast<int>(length) - 1;
    if (counter > last)
        counter = 0;
    else if (counter < 0)
        counter = last;
}

// The entry at `index`, or null when the index lies outside the list (the counters are only brought
// into range by an arrow press, never when a screen is built).
SpritePtr entryAt(const LazyList<SpritePtr>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : nullptr;
}

void showSprite(GameObject* object, SpritePtr sprite) {
    if (!object) return;
    // A null sprite is assigned too, so an index outside the list removes the previous picture
    // instead of leaving a wrong one on show.
    if (auto* image = object->getComponent<Image>()) image->sprite = std::move(sprite);
}

void showText(GameObject* object, const std::string& value) {
    if (!object) return;
    if (auto* text = object->getComponent<Text>()) text->text = value;
}

// A missing object, Image or sprite gives an empty name, so two flags that show nothing count as
// the same team in update.
std::string spriteName(GameObject* object) {
    const auto* image = object ? object->getComponent<Image>() : nullptr;
    return image && image->sprite ? image->sprite->name : std::string{};
}

SoundManager* soundManager(Engine& engine) {
    // The run's manager; before its first frame, the copy that came with this screen.
    return SoundManager::find(engine);
}

} // namespace

void ConfigController::readStoredChoices(ConfigChoices& choices, const Preferences& prefs, int teamCount,
                                         int formationCount) {
    // Only a counter that holds kStoredChoice is filled in; one with a choice from earlier in the
    // run keeps it. The range check guards against ids that do not fit the list: with 10 teams a
    // stored 12 becomes the fallback.
    const auto read = [&prefs](int& counter, const char* key, int count, int fallback) {
        if (counter != kStoredChoice) return;
        const int stored = prefs.hasKey(key) ? prefs.getInt(key) : fallback;
        counter = stored >= 0 && stored < count ? stored : fallback;
    };
    // A fresh store shows two different teams, so the first NEXT goes through.
    read(choices.p1TeamCounter, keys::kPlayerFlag, teamCount, 0);
    // With a single team there is no id 1, so side 2 falls back to 0 as well.
    read(choices.p2TeamCounter, keys::kPlayer2Flag, teamCount, teamCount > 1 ? 1 : 0);
    read(choices.p1FormationCounter, keys::kPlayerFormation, formationCount, 0);
    read(choices.p2FormationCounter, keys::kPlayer2Formation, formationCount, 0);
}

bool ConfigController::forwardToTournament(Engine& engine) {
    Preferences& prefs = engine.prefs();
    // The mode flag alone is not enough: at level 0 this returns false, so awake goes on to build
    // the screen and a team can still be picked.
    if (prefs.getInt(keys::kIsTournament) != 1 || prefs.getInt(keys::kTorunamentLevel) <= 0) return false;
    engine.loadScene(screens::kTournament);
    return true;
}

void ConfigController::awake() {
    Preferences& prefs = engine().prefs();
    // Must come before the first call of panel or showGround, which use choices_ without a null
    // check.
    choices_ = &engine().runState<ConfigChoices>();
    timeCounter = 1;
    isTournamentMode = prefs.getInt(keys::kIsTournament);
    readStoredChoices(*choices_, prefs, static_cast<int>(availableTeams.size()),
                      static_cast<int>(availableFormations.size()));

    if (isTournamentMode == 1) {
        if (forwardToTournament(engine())) return;
        // Only side 1 is chosen; the tournament draws the other teams.
        if (p2TeamSel) {
            p2TeamSel->setActive(false);
            if (p1TeamSel)
                if (auto* box = p1TeamSel->getComponent<RectTransform>()) box->anchoredPosition = Vec2{0.0f, 200.0f};
        }
    }

    // This label stands for both sides' panels. The flags depend on p1Team instead and are drawn
    // further down, hence the null flag passed to showTeam here.
    if (p1FormationLabel) {
        for (const Side side : kSides) {
            const SidePanel p = panel(side);
            showFormation(p.formationCounter, p.formationLabel, p.formationLock);
            showTeam(p.teamCounter, nullptr, p.powerBar, p.timeBar, p.teamLock);
        }
    }

    showText(playerWins, counterText(prefs.getInt(keys::kPlayerWins)));
    showText(playerMoney, counterText(prefs.getInt(keys::kPlayerMoney)));

    if (p1Team)
        for (const Side side : kSides) showSprite(panel(side).flag, entryAt(availableTeams, panel(side).teamCounter));
    if (fieldIcon) showGround();
    // Read even where there is no level card, because BtnStart writes cpuLevel back and would
    // otherwise replace the stored level with 0.
    cpuLevel = storedValue(cpuLevelFromStored(prefs.getInt(keys::kCpuLevel)));
    if (cpuLevelCard) {
        markChoice(kCpuLevelGroup, cpuLevel);
        const bool secondHuman =
            isTournamentMode != 1 && gameModeFromStored(prefs.getInt(keys::kGameMode)) == GameMode::TwoPlayers;
        cpuLevelCard->setActive(!secondHuman);
    }
}

void ConfigController::update() {
    // Unlike BtnBack this path plays no tap and asks for an interstitial first. There is no
    // return, so the rest of update still runs in this frame.
    if (engine().input().getKeyDown("escape")) {
        if (MainAdsController* ads = MainAdsController::find(engine())) ads->ShowInterstitial();
        engine().loadScene(screens::kMenu);
    }
    // On a screen without this badge the Start button's alpha is never touched here, so the button
    // must come with alpha 1 or BtnStart refuses every press.
    if (!p1TeamLock) return;

    // Two sides may not play with the same team, except in a tournament, where side 2 is drawn.
    // The lock badges do not dim it: Start itself refuses a locked team or formation, and says which.
    const bool sameTeam = spriteName(p1Team) == spriteName(p2Team);
    if (auto* image = startButton ? startButton->getComponent<Image>() : nullptr)
        image->color = Color{1.0f, 1.0f, 1.0f, sameTeam && isTournamentMode != 1 ? kStartOff : kStartOn};
}

// --- arrows ------------------------------------------------------------------------------------------

// The buttons are wired by name, one handler per arrow; each side's pair runs the same path.
void ConfigController::P1TeamLeft() { stepTeam(Side::One, -1); }
void ConfigController::P1TeamRight() { stepTeam(Side::One, 1); }
void ConfigController::P2TeamLeft() { stepTeam(Side::Two, -1); }
void ConfigController::P2TeamRight() { stepTeam(Side::Two, 1); }
void ConfigController::P1LeftFormation() { stepFormation(Side::One, -1); }
void ConfigController::P1RightFormation() { stepFormation(Side::One, 1); }
void ConfigController::P2LeftFormation() { stepFormation(Side::Two, -1); }
void ConfigController::P2RightFormation() { stepFormation(Side::Two, 1); }
void ConfigController::LeftGround() { stepGround(-1); }
void ConfigController::RightGround() { stepGround(1); }

// The two counters in the result are references into ConfigChoices, so a write through even a
// const SidePanel changes the run's choice.
ConfigController::SidePanel ConfigController::panel(Side side) {
    if (side == Side::One)
        return {choices_->p1TeamCounter,
                choices_->p1FormationCounter,
                p1Team,
                p1PowerBar,
                p1TimeBar,
                p1TeamLock,
                p1FormationLabel,
                p1FormationLock};
    return {choices_->p2TeamCounter,
            choices_->p2FormationCounter,
            p2Team,
            p2PowerBar,
            p2TimeBar,
            p2TeamLock,
            p2FormationLabel,
            p2FormationLock};
}

void ConfigController::stepTeam(Side side, int delta) {
    const SidePanel p = panel(side);
    playTap();
    // May leave the list for a moment; fixCounterLengths corrects the same int that p refers to,
    // so showTeam gets the wrapped value. With 8 teams, a right press at 7 gives 8, which wraps to
    // 0.
    p.teamCounter += delta;
    fixCounterLengths();
    showTeam(p.teamCounter, p.flag, p.powerBar, p.timeBar, p.teamLock);
}

void ConfigController::stepFormation(Side side, int delta) {
    const SidePanel p = panel(side);
    playTap();
    p.formationCounter += delta;
    fixCounterLengths();
    showFormation(p.formationCounter, p.formationLabel, p.formationLock);
}

void ConfigController::stepGround(int delta) {
    playTap();
    // The ground is neither read from the store in awake nor reset by BtnStart, so the last one
    // picked stays chosen for the rest of the run.
    choices_->selectedFieldIndex += delta;
    fixCounterLengths();
    showGround();
}

// Every counter is wrapped whichever arrow was pressed, so a screen with arrows needs the team,
// formation and ground lists all filled, even those it does not show. With an empty team list, a
// ground arrow would turn team 4 into team 0.
void ConfigController::fixCounterLengths() {
    wrap(choices_->p1FormationCounter, availableFormations.size());
    wrap(choices_->p1TeamCounter, availableTeams.size());
    wrap(choices_->p2FormationCounter, availableFormations.size());
    wrap(choices_->p2TeamCounter, availableTeams.size());
    // The time choice is no ring: its buttons pass 1 … availableTimes.size() and no arrow steps it, so it
    // stays the one whose highlight shows (wrapped like an index, the last choice would become 0).
    wrap(choices_->selectedFieldIndex, availableFields.size());
}

// --- what the counters show --------------------------------------------------------------------------

void ConfigController::showTeam(int counter, GameObject* flag, GameObject* powerBar, GameObject* timeBar,
                                GameObject* teamLock) {
    if (flag) showSprite(flag, entryAt(availableTeams, counter));
    const TeamRecord team = TeamsManager::getTeamSettings(counter);
    const float divider = static_cast<float>(barScaleDivider);
    for (const auto& [bar, value] : {std::pair{powerBar, team.power}, std::pair{timeBar, team.timeValue}}) {
        if (!bar) continue;
        // Only the horizontal scale carries the value: with a divider of 10, a power of 7 gives
        // 0.7, while y and z keep what the scene set.
        const Vec3 scale = bar->transform().localScale();
        bar->transform().setLocalScale(Vec3{value / divider, scale.y, scale.z});
    }
    checkTeamLockState(teamLock, counter);
}

void ConfigController::showFormation(int counter, GameObject* label, GameObject* formationLock) {
    // An id outside the list leaves the old label standing, whereas showSprite would clear a
    // picture. The lock badge is updated either way.
    if (counter >= 0 && counter < static_cast<int>(availableFormations.size()))
        showText(label, availableFormations[static_cast<std::size_t>(counter)]);
    checkFormationLockState(formationLock, counter);
}

// One index serves both lists, so the pictures and the name pictures must be in the same order.
void ConfigController::showGround() {
    showSprite(fieldIcon, entryAt(availableFields, choices_->selectedFieldIndex));
    showSprite(NameIcon, entryAt(fieldNames, choices_->selectedFieldIndex));
}

void ConfigController::checkTeamLockState(GameObject* teamLock, int teamCounter) {
    if (!teamLock) return;
    // The store is asked at each redraw, so a team bought elsewhere loses its badge when the
    // screen is next built or the team is stepped to.
    teamLock->setActive(!TeamsManager::isUnlocked(engine().prefs(), teamCounter));
}

void ConfigController::checkFormationLockState(GameObject* formationLock, int formationCounter) {
    if (!formationLock) return;
    formationLock->setActive(!FormationManager::isUnlocked(engine().prefs(), formationCounter));
}

// --- the other buttons -------------------------------------------------------------------------------

void ConfigController::SelectTime(int tCnt) {
    playTap();
    // The highlight follows the engine's current selection, not tCnt, so a call made without a
    // button press would switch the highlights off. A button's first child is taken to be its
    // highlight.
    GameObject* pressed = engine().currentSelection();
    if (GameObject* group = engine().find(kTimeGroupName))
        for (GameObject* button : group->children())
            if (!button->children().empty()) button->children().front()->setActive(button == pressed);
    // Kept in this component and not in ConfigChoices, and awake sets it back to 1, so only a
    // choice made on the ground screen gets stored. The same holds for cpuLevel, which awake reads
    // again.
    timeCounter = tCnt;
}

void ConfigController::SelectCpuLevel(int level) {
    playTap();
    cpuLevel = storedValue(cpuLevelFromStored(level));
    markChoice(kCpuLevelGroup, cpuLevel);
}

// A button's position among the group's children is its index, and its first child is the
// highlight, so reordering either in the scene changes what lights up. An index that matches no
// button turns the highlights off.
void ConfigController::markChoice(const char* groupName, int index) {
    GameObject* group = engine().find(groupName);
    if (!group) return;
    const auto& buttons = group->children();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (!buttons[i]->children().empty()) buttons[i]->children().front()->setActive(static_cast<int>(i) == index);
}

void ConfigController::OnShopBtn() {
    playTap();
    engine().loadScene(screens::kBuyCoin);
}

void ConfigController::BtnBack() {
    playTap();
    engine().loadScene(screens::kMenu);
}

void ConfigController::BtnStart() {
    const auto* image = startButton ? startButton->getComponent<Image>() : nullptr;
    // Tested before the locks, so two equal teams are refused first even when one of them is
    // locked too. A missing button or Image also counts as off.
    if (!image || image->color.a != kStartOn) return refuse({});
    if (const std::string locked = lockedChoice(); !locked.empty()) return refuse(locked);
    playTap();

    // Nothing is stored on this pass: ConfigChoices carries the counters to the ground screen,
    // where both refusals are tested again.
    if (engine().activeSceneName() != screens::kStadium) {
        engine().loadScene(screens::kStadium);
        return;
    }
    // Side 2's choice goes under both the second human's and the CPU's keys: the match reads the pair
    // that fits its mode.
    Preferences& prefs = engine().prefs();
    // Grouped into one commit so that the store does not end up with a new team beside an old
    // formation or ground.
    prefs.commitAsOne([&] {
        prefs.setInt(keys::kPlayerFormation, choices_->p1FormationCounter);
        prefs.setInt(keys::kPlayerFlag, choices_->p1TeamCounter);
        prefs.setInt(keys::kPlayer2Formation, choices_->p2FormationCounter);
        prefs.setInt(keys::kPlayer2Flag, choices_->p2TeamCounter);
        prefs.setInt(keys::kOpponentFormation, choices_->p2FormationCounter);
        prefs.setInt(keys::kOpponentFlag, choices_->p2TeamCounter);
        // Counts from 1, unlike the ids stored around it, which count from 0.
        prefs.setInt(keys::kGameTime, timeCounter);
        prefs.setInt(keys::kGameField, choices_->selectedFieldIndex);
        prefs.setInt(keys::kCpuLevel, cpuLevel);
    });
    // From here the store holds the choices, and a paused match may change a formation there: the team
    // screen shows what is stored next.
    choices_->p1TeamCounter = choices_->p1FormationCounter = choices_->p2TeamCounter = choices_->p2FormationCounter =
        kStoredChoice;
    engine().loadScene(isTournamentMode == 1 ? screens::kTournament : screens::kGame);
}

void ConfigController::refuse(const std::string& message) {
    if (SoundManager* sound = soundManager(engine())) sound->OnError();
    GameObject* canvas = engine().find(kCanvasName);
    GameObject* alert = showAlert(engine(), canvas, message);
    if (!alert) return;
    // Over the button it refuses, so the flags, lock badges and arrows that say why stay in view.
    auto* box = alert->getComponent<RectTransform>();
    const auto* under = startButton ? startButton->getComponent<RectTransform>() : nullptr;
    // Anchors are relative to the parent, so copying them puts the alert over the button only if
    // the button sits directly on the canvas. Otherwise the alert stays where showAlert put it.
    if (box && under && startButton->parent() == canvas) {
        box->anchorMin = under->anchorMin;
        box->anchorMax = under->anchorMax;
        box->anchoredPosition = under->anchoredPosition;
    }
    engine().destroy(alert, kAlertSeconds);
}

std::string ConfigController::lockedChoice() const {
    const Preferences& prefs = engine().prefs();
    // The CPU may play any team; side 2 is a human only with two players, and in a tournament it is drawn.
    const bool secondHuman =
        gameModeFromStored(prefs.getInt(keys::kGameMode)) == GameMode::TwoPlayers && isTournamentMode != 1;
    const auto teamName = [this](int id) {
        return id >= 0 && id < static_cast<int>(teamNames.size()) ? teamNames[static_cast<std::size_t>(id)]
                                                                  : "This team";
    };
    const auto formationName = [this](int id) {
        return id >= 0 && id < static_cast<int>(availableFormations.size())
                   ? availableFormations[static_cast<std::size_t>(id)]
                   : std::string("This formation");
    };
    // Goes through side 1's team, side 1's formation, then side 2's pair, and reports the first
    // lock only. A side 2 that is not human is skipped, so its locked team passes although the
    // badge is showing.
    for (const auto& [team, formation, human] :
         {std::tuple{choices_->p1TeamCounter, choices_->p1FormationCounter, true},
          std::tuple{choices_->p2TeamCounter, choices_->p2FormationCounter, secondHuman}}) {
        if (!human) continue;
        if (!TeamsManager::isUnlocked(prefs, team)) return lockedMessage(teamName(team));
        if (!FormationManager::isUnlocked(prefs, formation)) return lockedMessage(formationName(formation));
    }
    return {};
}

void ConfigController::playTap() {
    // Without a sound manager the press is merely silent, where playButtonTap would fail its
    // require.
    if (SoundManager* sound = soundManager(engine())) sound->OnButtonTap();
}

} // namespace kd
