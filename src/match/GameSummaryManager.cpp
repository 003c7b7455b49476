/*
 * Copies two team flags and the match's counters from MatchState into the table's pictures and
 * texts. The figures are a snapshot, so later changes appear only if showSummary is called again.
 */
#include "match/GameSummaryManager.h"

#include "core/Lists.h"
#include "core/PrefKeys.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "teams/MatchState.h"

namespace kd {

namespace {

// A missing object, or one without a Text, is skipped.
void setNumber(GameObject* o, int value) {
    if (Text* t = o ? o->getComponent<Text>() : nullptr) t->text = std::to_string(value);
}

// The empty check comes first because entryOrFirst needs a first entry to fall back on.
void setFlag(GameObject* o, const LazyList<SpritePtr>& flags, int teamId) {
    if (Image* img = o ? o->getComponent<Image>() : nullptr; img && !flags.empty())
        img->sprite = entryOrFirst(flags, teamId);
}

} // namespace

void GameSummaryManager::start() { showSummary(); }

void GameSummaryManager::showSummary() {
    Preferences& prefs = engine().prefs();
    const MatchState& match = engine().runState<MatchState>();
    setFlag(uiP1Flag, availableFlags, prefs.getInt(keys::kPlayerFlag));
    // Side 2's flag has two stored places: a tournament uses the opponent's key, other matches the
    // second player's.
    setFlag(uiP2Flag, availableFlags,
            prefs.getInt(keys::kIsTournament) != 0 ? prefs.getInt(keys::kOpponentFlag)
                                                   : prefs.getInt(keys::kPlayer2Flag));
    setNumber(uiP1Goals, match.playerGoals);
    setNumber(uiP2Goals, match.opponentGoals);
    setNumber(uiP1Pass, match.playerPasses);
    setNumber(uiP2Pass, match.opponentPasses);
    setNumber(uiP1Shoots, match.playerShoots);
    setNumber(uiP2Shoots, match.opponentShoots);
    setNumber(uiP1ShootsToGate, match.playerShootToGate);
    setNumber(uiP2ShootsToGate, match.opponentShootToGate);
}

} // namespace kd
