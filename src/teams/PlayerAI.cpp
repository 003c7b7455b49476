#include "teams/PlayerAI.h"

#include "core/Lists.h"
#include "core/PrefKeys.h"
#include "core/Tags.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "match/GlobalGameManager.h"
#include "teams/FormationManager.h"
#include "teams/TeamMoves.h"
#include "units/playerController.h"

namespace kd {

std::vector<GameObject*> PlayerAI::playerTeam;
int PlayerAI::playerFormation = 0;
int PlayerAI::playerFlag = 0;
std::vector<GameObject*> PlayerAI::player2Team;
int PlayerAI::player2Formation = 0;
int PlayerAI::player2Flag = 1;

void PlayerAI::resetStatics() {
    playerTeam.clear();
    playerFormation = 0;
    playerFlag = 0;
    player2Team.clear();
    player2Formation = 0;
    player2Flag = 1;
}

namespace {

void dress(GameObject* unit, const LazyList<TexturePtr>& flags, int teamId) {
    if (auto* look = unit->getComponent<MeshRenderer>(); look && !flags.empty())
        look->material.mainTexture = entryOrFirst(flags, teamId);
}

void number(GameObject* unit, int index) {
    if (auto* pc = unit->getComponent<playerController>()) pc->unitIndex = index;
}

// One side's flag in the HUD and the name shown beside it, for team `teamId`.
void showInHud(const GlobalGameManager& gm, Image* flagImage, std::string& name, int teamId) {
    if (gm.AllFlags.empty()) return;
    const SpritePtr& flag = entryOrFirst(gm.AllFlags, teamId);
    if (flagImage) flagImage->sprite = flag;
    name = flag->name;
}

} // namespace

void PlayerAI::init() {
    Preferences& prefs = engine().prefs();
    playerFormation = prefs.hasKey(keys::kPlayerFormation) ? prefs.getInt(keys::kPlayerFormation) : 0;
    playerFlag = prefs.getInt(keys::kPlayerFlag);
    playerTeam = engine().findGameObjectsWithTag(tags::kPlayer);

    auto* gm = engine().findWithTag(tags::kGameController)->getComponent<GlobalGameManager>();
    for (std::size_t i = 0; i < playerTeam.size(); ++i) {
        GameObject* unit = playerTeam[i];
        unit->setName("PlayerUnit-" + std::to_string(i + 1));
        number(unit, static_cast<int>(i) + 1);
        dress(unit, availableFlags, playerFlag);
    }
    if (gm) showInHud(*gm, gm->selfFlag, GlobalGameManager::player1Name, playerFlag);

    if (GlobalGameManager::gameMode != GameMode::TwoPlayers) return;
    player2Formation = prefs.hasKey(keys::kPlayer2Formation) ? prefs.getInt(keys::kPlayer2Formation) : 0;
    player2Flag = prefs.hasKey(keys::kPlayer2Flag) ? prefs.getInt(keys::kPlayer2Flag) : 1;
    player2Team = engine().findGameObjectsWithTag(tags::kPlayer2);
    for (std::size_t j = 0; j < player2Team.size(); ++j) {
        GameObject* unit = player2Team[j];
        unit->setName("Player2Unit-" + std::to_string(j + 1));
        number(unit, static_cast<int>(j) + 1);
        dress(unit, player2Flags.empty() ? availableFlags : player2Flags, player2Flag);
    }
    // The HUD's side 2 follows the team that plays, over what the CPU's set-up wrote there before the
    // controller switched it off.
    if (gm) showInHud(*gm, gm->OpponentFlag, GlobalGameManager::player2Name, player2Flag);
}

void PlayerAI::start() {
    init();
    if (GlobalGameManager::isPenaltyKick)
        startRoutine(goToPosition(playerTeam, GlobalGameManager::playerDestination, 1.0f));
    else
        startRoutine(changeFormation(playerTeam, playerFormation, 1.0f, 1));
    if (GlobalGameManager::gameMode == GameMode::TwoPlayers) {
        if (GlobalGameManager::isPenaltyKick)
            startRoutine(goToPosition(player2Team, GlobalGameManager::AIDestination, 1.0f));
        else
            startRoutine(changeFormation(player2Team, player2Formation, 1.0f, -1));
    }
}

void PlayerAI::onDestroy() {
    // The lists outlive the screen; leave no pointers to its objects behind.
    playerTeam.clear();
    player2Team.clear();
}

Routine PlayerAI::changeFormation(std::vector<GameObject*> _team, int _formationIndex, float _speed, int _dir) {
    return moves::formation(engine(), std::move(_team), _formationIndex, _speed, static_cast<float>(_dir),
                            moves::Start::World);
}

Routine PlayerAI::goToPosition(std::vector<GameObject*> unit, Vec3 pos, float _speed) {
    return moves::toPoint(engine(), std::move(unit), pos, _speed, true);
}

} // namespace kd
