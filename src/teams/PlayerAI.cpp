/*
 * Sets up the human teams of a match and moves them into place. On start, init() reads the stored
 * formation and flag picks into the run's TeamLists, collects the tagged units, then names,
 * numbers and textures them and fills in the HUD. Only then does start() launch one routine per
 * human team, either a formation glide or a penalty move. The side 2 steps run only in a
 * two-player match. The unit lists stay in TeamLists for others to read until onDestroy() empties
 * them.
 */
#include "teams/PlayerAI.h"

#include "core/Lists.h"
#include "core/PrefKeys.h"
#include "core/Tags.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "teams/FormationManager.h"
#include "teams/LineUpSlot.h"
#include "teams/MatchHost.h"
#include "teams/MatchState.h"
#include "teams/TeamLists.h"
#include "teams/TeamMoves.h"

namespace kd {

namespace {

void dress(GameObject* unit, const LazyList<TexturePtr>& flags, int teamId) {
    // With an empty flag list, or no MeshRenderer on the unit, the texture stays as it was.
    if (auto* look = unit->getComponent<MeshRenderer>(); look && !flags.empty())
        look->material.mainTexture = entryOrFirst(flags, teamId);
}

void number(GameObject* unit, int index) {
    if (auto* slot = unit->getComponent<LineUpSlot>()) slot->unitIndex = index;
}

// One side's flag in the HUD and the name shown beside it, for team `teamId`.
void showInHud(const MatchHost& host, Side side, std::string& name, int teamId) {
    if (host.teamFlags().empty()) return;
    const SpritePtr& flag = entryOrFirst(host.teamFlags(), teamId);
    Image* flagImage = host.hudFlag(side);
    if (flagImage) flagImage->sprite = flag;
    // The shown name is the flag sprite's own name, so it is set even when the HUD has no image
    // for this side.
    name = flag->name;
}

} // namespace

void PlayerAI::init() {
    teams_ = &engine().runState<TeamLists>();
    match_ = &engine().runState<MatchState>();
    Preferences& prefs = engine().prefs();
    teams_->playerFormation = prefs.hasKey(keys::kPlayerFormation) ? prefs.getInt(keys::kPlayerFormation) : 0;
    teams_->playerFlag = prefs.getInt(keys::kPlayerFlag);
    teams_->playerTeam = engine().findGameObjectsWithTag(tags::kPlayer);

    // A null host skips only the HUD steps; the units are still set up.
    auto* host = engine().findWithTag(tags::kGameController)->getComponent<MatchHost>();
    for (std::size_t i = 0; i < teams_->playerTeam.size(); ++i) {
        GameObject* unit = teams_->playerTeam[i];
        // Names and unitIndex count from 1, list positions from 0: the unit at position 0 becomes
        // "PlayerUnit-1" with unitIndex 1, yet glides to formation slot 0.
        unit->setName("PlayerUnit-" + std::to_string(i + 1));
        number(unit, static_cast<int>(i) + 1);
        dress(unit, availableFlags, teams_->playerFlag);
    }
    if (host) showInHud(*host, Side::One, match_->player1Name, teams_->playerFlag);

    if (match_->gameMode != GameMode::TwoPlayers) return;
    teams_->player2Formation = prefs.hasKey(keys::kPlayer2Formation) ? prefs.getInt(keys::kPlayer2Formation) : 0;
    // With nothing stored the flag is 1, the same default as in TeamLists.
    teams_->player2Flag = prefs.hasKey(keys::kPlayer2Flag) ? prefs.getInt(keys::kPlayer2Flag) : 1;
    teams_->player2Team = engine().findGameObjectsWithTag(tags::kPlayer2);
    for (std::size_t j = 0; j < teams_->player2Team.size(); ++j) {
        GameObject* unit = teams_->player2Team[j];
        unit->setName("Player2Unit-" + std::to_string(j + 1));
        number(unit, static_cast<int>(j) + 1);
        dress(unit, player2Flags.empty() ? availableFlags : player2Flags, teams_->player2Flag);
    }
    // The HUD's side 2 follows the team that plays, over what the CPU's set-up wrote there before the
    // controller switched it off.
    if (host) showInHud(*host, Side::Two, match_->player2Name, teams_->player2Flag);
}

void PlayerAI::start() {
    // Has to come first: it sets teams_ and match_, which the lines below dereference, and fills
    // the lists the routines are given.
    init();
    // For a penalty only the first unit of the list moves; the others stay where they are.
    if (match_->isPenaltyKick)
        startRoutine(goToPosition(teams_->playerTeam, match_->playerDestination, 1.0f));
    else
        startRoutine(changeFormation(teams_->playerTeam, teams_->playerFormation, 1.0f, 1));
    if (match_->gameMode == GameMode::TwoPlayers) {
        if (match_->isPenaltyKick)
            startRoutine(goToPosition(teams_->player2Team, match_->AIDestination, 1.0f));
        else
            startRoutine(changeFormation(teams_->player2Team, teams_->player2Formation, 1.0f, -1));
    }
}

// teams_ is null until init() has run, so there may be nothing to empty. myTeam is left alone, as
// this class does not fill it.
void PlayerAI::onDestroy() {
    // The lists outlive the screen; leave no pointers to its objects behind.
    if (!teams_) return;
    teams_->playerTeam.clear();
    teams_->player2Team.clear();
}

Routine PlayerAI::changeFormation(std::vector<GameObject*> _team, int _formationIndex, float _speed, int _dir) {
    // The list is taken by value and moved into the routine, so the glide keeps its own pointers
    // even if TeamLists changes meanwhile.
    return moves::formation(engine(), std::move(_team), _formationIndex, _speed, static_cast<float>(_dir),
                            moves::Start::World);
}

Routine PlayerAI::goToPosition(std::vector<GameObject*> unit, Vec3 pos, float _speed) {
    return moves::toPoint(engine(), std::move(unit), pos, _speed, true);
}

} // namespace kd
