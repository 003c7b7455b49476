#include "teams/IngameFormation.h"

#include "core/Check.h"
#include "core/Lists.h"
#include "core/PrefKeys.h"
#include "engine/Engine.h"
#include "engine/Render.h"
#include "presentation/AlertPopup.h"
#include "presentation/SoundManager.h"
#include "teams/FormationManager.h"
#include "teams/FormationRequest.h"

#include <fmt/format.h>

#include <utility>

namespace kd {

namespace {

constexpr float kAlertSeconds = 2.0f;

} // namespace

std::string IngameFormation::buttonName(int formationID) { return fmt::format("BtnFormation-{:02}", formationID + 1); }

void IngameFormation::onEnable() {
    request_ = &engine().runState<FormationRequest>();
    pressSeen_ = false;
    openedOnFrame_ = engine().time().frameCount;
    fetchFormations();
}

void IngameFormation::onDisable() { closeAlert(); }

void IngameFormation::update() {
    // The match is paused under the panel, so the pop-up counts the frames' own time, not game time.
    if (alert_ && (alertLeft_ -= engine().time().unscaledDeltaTime) <= 0.0f) closeAlert();
    touchManager();
    if (auto* caption = requestByLabel->getComponent<TextMesh>())
        caption->text = "(Player " + std::to_string(request_->formationChangeRequestID) + ")";
}

void IngameFormation::fetchFormations() {
    require(tickGo && requestByLabel, "the formation panel needs its tick and its caption");
    require(!availableFormationButtons.empty(), "the formation panel has no formation buttons");
    const Preferences& prefs = engine().prefs();
    player1Formation = prefs.getInt(keys::kPlayerFormation);
    player2Formation = prefs.getInt(keys::kPlayer2Formation);
    engine().log("formationChangeRequestID: " + std::to_string(request_->formationChangeRequestID));
    engine().log("player1FormationID: " + std::to_string(player1Formation) +
                 " | player2FormationID: " + std::to_string(player2Formation));

    lockedFormations.assign(availableFormationButtons.size(), false);
    for (std::size_t id = 0; id < lockedFormations.size(); ++id) {
        lockedFormations[id] = !FormationManager::isUnlocked(prefs, static_cast<int>(id));
        if (id < lockBadges.size() && lockBadges[id]) lockBadges[id]->setActive(lockedFormations[id]);
    }

    // A stored id the panel has no button for (a damaged store) shows the tick on the first one.
    if (request_->formationChangeRequestID == 2)
        moveTickToPosition(entryOrFirst(availableFormationButtons, player2Formation)->transform().position());
    else if (request_->formationChangeRequestID == 1)
        moveTickToPosition(entryOrFirst(availableFormationButtons, player1Formation)->transform().position());
}

void IngameFormation::touchManager() {
    const Input& input = engine().input();
    // A tap is a press and a release on the open panel: the tap that opened it (its press went to the
    // pause panel behind, in this very frame when the panel had been open before) picks nothing, whatever
    // lies under it now.
    if (input.getMouseButtonDown(0) && engine().time().frameCount != openedOnFrame_) pressSeen_ = true;
    // A finger lifted from a touch screen is also a mouse release; the touch's own point counts then.
    const bool touchEnded = input.touchCount() > 0 && input.getTouch(0).phase == TouchPhase::Ended;
    if (!touchEnded && !input.getMouseButtonUp(0)) return;
    if (!std::exchange(pressSeen_, false)) return;
    const Vec2 point = touchEnded ? input.getTouch(0).position : input.mousePosition();
    const Camera* camera = engine().mainCamera();
    if (!camera) return;
    ray = camera->screenPointToRay(point);
    hitInfo = engine().physics().raycast(ray);
    if (!hitInfo) return;

    GameObject* button = hitInfo->gameObject;
    int id = -1;
    for (int candidate = 0; candidate < FormationManager::formations; ++candidate)
        if (button->name() == buttonName(candidate)) id = candidate;
    if (id < 0) return;
    if (isLocked(id)) {
        SoundManager::of(engine()).OnError();
        sayLocked(id);
        return;
    }
    moveTickToPosition(button->transform().position());
    saveNewFormationSetting(id);
}

void IngameFormation::moveTickToPosition(Vec3 newPos) {
    if (auto* look = tickGo->getComponentInChildren<MeshRenderer>(true)) look->setEnabled(true);
    tickGo->transform().setPosition(newPos + Vec3{0.0f, 0.0f, -1.0f});
}

void IngameFormation::saveNewFormationSetting(int newFormationID) {
    const char* key = request_->formationChangeRequestID == 1   ? keys::kPlayerFormation
                      : request_->formationChangeRequestID == 2 ? keys::kPlayer2Formation
                                                                : nullptr;
    // With no side named nothing is stored, and the log does not say otherwise.
    if (!key) return;
    engine().prefs().setInt(key, newFormationID);
    engine().log("New formation setting has been saved for Player " +
                 std::to_string(request_->formationChangeRequestID) +
                 " | Formation ID: " + std::to_string(newFormationID));
}

void IngameFormation::sayLocked(int formationID) {
    if (!alertCanvas) return;
    closeAlert();
    alert_ = ObjectHandle(
        showAlert(engine(), alertCanvas, lockedMessage(FormationManager::getFormationString(formationID))));
    alertLeft_ = kAlertSeconds;
}

void IngameFormation::closeAlert() {
    if (GameObject* shown = alert_.get()) engine().destroy(shown);
    alert_ = ObjectHandle();
}

bool IngameFormation::isLocked(int formationID) const {
    if (formationID >= 0 && formationID < static_cast<int>(lockedFormations.size()))
        return lockedFormations[static_cast<std::size_t>(formationID)];
    return !FormationManager::isUnlocked(engine().prefs(), formationID);
}

} // namespace kd
