#include "match/PauseManager.h"

#include "ads/MainAdsController.h"
#include "core/ScreenNames.h"
#include "engine/Engine.h"
#include "presentation/SoundManager.h"
#include "teams/FormationRequest.h"
#include "teams/IngameFormation.h"

namespace kd {

namespace {

void show(GameObject* plane, bool on) {
    if (plane) plane->setActive(on);
}

} // namespace

void PauseManager::awake() {
    isPaused = false;
    engine().time().timeScale = 1.0f;
    engine().time().fixedDeltaTime = 0.02f;
    show(pausePlane, false);
    show(formationPlane, false);
}

void PauseManager::update() {
    touchManager();
    const Input& input = engine().input();
    if (input.getKeyDown("p") || input.getKeyUp("escape")) toggle();
    if (input.getKeyDown("r")) leaveFor(engine().activeSceneName());
}

void PauseManager::toggle() {
    if (currentPage != Page::PAUSE) {
        PauseGame();
        return;
    }
    UnPauseGame();
    if (pauseChanged) pauseChanged(false);
}

void PauseManager::PauseGame() {
    playTap();
    if (MainAdsController* ads = MainAdsController::find(engine())) ads->ShowInterstitial();
    isPaused = true;
    savedTimeScale = engine().time().timeScale;
    engine().time().timeScale = 0.0f;
    engine().setListenerVolume(0.0f);
    ensurePanels();
    show(pausePlane, true);
    currentPage = Page::PAUSE;
    if (pauseChanged) pauseChanged(true);
}

void PauseManager::UnPauseGame() {
    playTap();
    // On the way out of a screen that was never paused there is no earlier time scale to go back to:
    // the one in force stays, so a screen that refuses to open leaves the match running.
    if (isPaused) engine().time().timeScale = savedTimeScale;
    isPaused = false;
    engine().setListenerVolume(1.0f);
    show(pausePlane, false);
    show(formationPlane, false);
    currentPage = Page::PLAY;
}

void PauseManager::touchManager() {
    const Input& input = engine().input();
    if (!input.getMouseButtonDown(0)) return;
    // A press that a UI button took (the HUD's pause button, the result panel) is not also a press on
    // whatever 3-D object lies behind it.
    if (engine().currentSelection()) return;
    const Camera* camera = engine().mainCamera();
    if (!camera) return;
    const auto hit = engine().physics().raycast(camera->screenPointToRay(input.mousePosition()));
    if (!hit) return;

    const std::string& name = hit->gameObject->name();
    if (name == kPauseBtn || name == kResumeBtn)
        toggle();
    else if (name == kRestartBtn)
        leaveFor(engine().activeSceneName());
    else if (name == kMenuBtn)
        leaveFor(screens::kMenu);
    else if (name == kContinueTournamentBtn)
        leaveFor(screens::kTournament);
    else if (name == kP1FormationBtn)
        openFormations(Side::One);
    else if (name == kP2FormationBtn)
        openFormations(Side::Two);
    else if (name == kDoneBtn)
        closeFormations();
}

// The result panel's Continue comes here too: one way on to the tournament.
void PauseManager::ContinueTournamentBtn() {
    playTap();
    if (MainAdsController* ads = MainAdsController::find(engine())) ads->ShowInterstitial();
    leaveFor(screens::kTournament);
}

void PauseManager::MenuBtn() {
    playTap();
    if (MainAdsController* ads = MainAdsController::find(engine())) ads->ShowInterstitial();
    leaveFor(screens::kMenu);
}

void PauseManager::RestartBtn() {
    playTap();
    if (MainAdsController* ads = MainAdsController::find(engine())) ads->ShowInterstitial();
    leaveFor(engine().activeSceneName());
}

void PauseManager::OnHome() {
    playTap();
    leaveFor(screens::kMenu);
}

void PauseManager::BtnDone() {
    playTap();
    closeFormations();
}

void PauseManager::P1newFormationButton() {
    playTap();
    openFormations(Side::One);
}

void PauseManager::P2newFormationButton() {
    playTap();
    openFormations(Side::Two);
}

void PauseManager::leaveFor(const std::string& screen) {
    UnPauseGame();
    engine().loadScene(screen);
}

void PauseManager::openFormations(Side side) {
    // The panel reads the side as its number, which it also shows and logs.
    engine().runState<FormationRequest>().formationChangeRequestID = static_cast<int>(side);
    ensurePanels();
    // Opened afresh when it is up already, so the tick moves to the newly named side's formation.
    show(formationPlane, false);
    show(formationPlane, true);
}

void PauseManager::closeFormations() { show(formationPlane, false); }

void PauseManager::ensurePanels() {
    if (!buildPanels) return;
    const std::function<void()> build = std::move(buildPanels);
    buildPanels = nullptr;
    build();
}

void PauseManager::playTap() { SoundManager::of(engine()).OnButtonTap(); }

} // namespace kd
