#include "match/GameSummaryManager.h"

#include "core/Lists.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "frontend/PrefKeys.h"
#include "match/GlobalGameManager.h"

namespace kd {

namespace {

void setNumber(GameObject* o, int value) {
    if (Text* t = o ? o->getComponent<Text>() : nullptr) t->text = std::to_string(value);
}

void setFlag(GameObject* o, const LazyList<SpritePtr>& flags, int teamId) {
    if (Image* img = o ? o->getComponent<Image>() : nullptr; img && !flags.empty())
        img->sprite = entryOrFirst(flags, teamId);
}

} // namespace

void GameSummaryManager::start() { showSummary(); }

void GameSummaryManager::showSummary() {
    Preferences& prefs = engine().prefs();
    using GGM = GlobalGameManager;
    setFlag(uiP1Flag, availableFlags, prefs.getInt(keys::kPlayerFlag));
    setFlag(uiP2Flag, availableFlags,
            prefs.getInt(keys::kIsTournament) != 0 ? prefs.getInt(keys::kOpponentFlag)
                                                   : prefs.getInt(keys::kPlayer2Flag));
    setNumber(uiP1Goals, GGM::playerGoals);
    setNumber(uiP2Goals, GGM::opponentGoals);
    setNumber(uiP1Pass, GGM::playerPasses);
    setNumber(uiP2Pass, GGM::opponentPasses);
    setNumber(uiP1Shoots, GGM::playerShoots);
    setNumber(uiP2Shoots, GGM::opponentShoots);
    setNumber(uiP1ShootsToGate, GGM::playerShootToGate);
    setNumber(uiP2ShootsToGate, GGM::opponentShootToGate);
}

} // namespace kd
