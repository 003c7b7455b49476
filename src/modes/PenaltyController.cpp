/*
 * Runs the shoot-out from one kick number shared through PenaltyCounters. Whether that number is
 * odd or even decides which goal trigger is live, and recording a kick advances it, so the next
 * per-frame update hands the goal over to the other side. Set-up finds both trigger boxes before
 * the first switch, which uses them directly. The last kick's record waits briefly, then ends the
 * match through the GlobalGameManager on the same object.
 */
#include "modes/PenaltyController.h"

#include "core/Check.h"
#include "core/Tags.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "match/GlobalGameManager.h"
#include "teams/MatchState.h"

namespace kd {

namespace {

BoxCollider* boxOf(GameObject* trigger, const char* which) {
    BoxCollider* box = trigger ? trigger->getComponent<BoxCollider>() : nullptr;
    require(box != nullptr, std::string("the penalty screen's ") + which + " has no BoxCollider");
    return box;
}

} // namespace

void PenaltyController::awake() {
    require(player1Lights.size() >= static_cast<std::size_t>(kKicks / 2), "the penalty screen needs five lamps a side");
    require(player2Lights.size() >= player1Lights.size(), "the penalty screen needs as many lamps for side 2");
    playerGoalBox_ = boxOf(playerGoalTrigger, "playerGoalTrigger");
    opponentGoalBox_ = boxOf(opponentGoalTrigger, "opponentGoalTrigger");

    counts_ = &engine().runState<PenaltyCounters>();
    *counts_ = PenaltyCounters{};
    // One index serves both lists, because side 2 was just required to have at least as many lamps
    // as side 1.
    for (std::size_t i = 0; i < player1Lights.size(); ++i) {
        player1Lights[i]->setActive(false);
        player2Lights[i]->setActive(false);
    }
    switchGoalTriggers();
}

void PenaltyController::update() { switchGoalTriggers(); }

void PenaltyController::switchGoalTriggers() {
    // Kick 1 is odd, so opponentGoalTrigger starts live; one record makes the count 2 and
    // playerGoalTrigger takes over.
    const bool side1Kicks = counts_->penaltyRound % 2 == 1;
    playerGoalBox_->setEnabled(!side1Kicks);
    opponentGoalBox_->setEnabled(side1Kicks);
}

void PenaltyController::showLamps(const std::vector<int>& results, const std::vector<GameObject*>& lamps) {
    // A side has only as many lamps as it has kicks; a record beyond them still counts, unlit.
    for (std::size_t i = 0; i < results.size() && i < lamps.size(); ++i) lamps[i]->setActive(results[i] == 1);
}

Routine PenaltyController::updateResultArray(std::string player, int result) {
    ++counts_->penaltyRound;
    engine().log("Penalty Round: " + std::to_string(counts_->penaltyRound));
    if (player == tags::kPlayer)
        counts_->p1ResultArray.push_back(result);
    else if (player == tags::kPlayer2 || player == tags::kOpponent)
        counts_->p2ResultArray.push_back(result);
    showLamps(counts_->p1ResultArray, player1Lights);
    showLamps(counts_->p2ResultArray, player2Lights);

    // The count was advanced before this test, so the ninth record gives 10 and play goes on,
    // while the tenth gives 11 and ends it.
    if (counts_->penaltyRound <= kKicks) co_return;
    co_await waitSeconds(0.2f);
    // The match clock may have ended the match meanwhile; it ends once.
    MatchState& match = engine().runState<MatchState>();
    if (match.gameIsFinished) co_return;
    match.gameIsFinished = true;
    auto* controller = gameObject().getComponent<GlobalGameManager>();
    require(controller != nullptr, "the penalty controller's object has no GlobalGameManager");
    controller->manageGameFinishState();
}

} // namespace kd
