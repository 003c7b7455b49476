#include "modes/PenaltyBoard.h"

#include "core/Check.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "modes/PenaltyController.h"
#include "teams/MatchState.h"

#include <algorithm>
#include <string>

namespace kd {

namespace {

void setText(GameObject* o, const std::string& text) { o->getComponent<Text>()->text = text; }

// Shows the marks of `results` that are misses; the rest, and marks of kicks not taken, stay hidden.
void showMisses(const std::vector<GameObject*>& marks, const std::vector<int>& results) {
    for (std::size_t i = 0; i < marks.size(); ++i) marks[i]->setActive(i < results.size() && results[i] == 0);
}

void showRing(const std::vector<GameObject*>& rings, int shown) {
    for (std::size_t i = 0; i < rings.size(); ++i) rings[i]->setActive(static_cast<int>(i) == shown);
}

} // namespace

void PenaltyBoard::awake() {
    require(kickText && kickText->getComponent<Text>(), "the penalty board has no kick text");
    require(whoText && whoText->getComponent<Text>(), "the penalty board has no kicker text");
    counts_ = &engine().runState<PenaltyCounters>();
    match_ = &engine().runState<MatchState>();
}

// After the frame's records, so the board never lags the lamps.
void PenaltyBoard::lateUpdate() {
    showMisses(player1Misses, counts_->p1ResultArray);
    showMisses(player2Misses, counts_->p2ResultArray);
    const int round = counts_->penaltyRound;
    const bool over = match_->gameIsFinished || round > PenaltyController::kKicks;
    const bool side1Kicks = round % 2 == 1;
    // Kick k is side 1's ((k + 1) / 2)th or side 2's (k / 2)th.
    showRing(player1Rings, !over && side1Kicks ? (round - 1) / 2 : -1);
    showRing(player2Rings, !over && !side1Kicks ? round / 2 - 1 : -1);

    if (over) {
        setText(kickText, "FULL TIME");
        setText(whoText, "");
        return;
    }
    setText(kickText, "KICK " + std::to_string(std::max(round, 1)) + " / " + std::to_string(PenaltyController::kKicks));
    if (match_->gameMode == GameMode::TwoPlayers)
        setText(whoText, side1Kicks ? "PLAYER 1 KICKS" : "PLAYER 2 KICKS");
    else
        setText(whoText, side1Kicks ? "YOUR KICK: PULL BACK AND LET GO" : "CPU KICKS: KEEP GOAL!");
}

} // namespace kd
