/*
 * Plays an eight-team knockout out of the preferences store. awake checks the stored level and
 * bracket, then fills the flag columns as far as that level reaches: level 0 draws the entrants,
 * levels 1 and 2 settle the round just played before showing its winners, and level 3 works out
 * the champion. StartGame leads through processStart, which picks the menu or the next match from
 * the level and the last match result. Level, results and winners must agree, so their changes are
 * grouped in commitAsOne. The level is copied into progress_ in awake, so a stored change shows
 * once the scene is loaded again.
 */
#include "modes/TournamentManager.h"

#include "ads/MainAdsController.h"
#include "core/Check.h"
#include "core/GameMode.h"
#include "core/Lists.h"
#include "core/PrefKeys.h"
#include "core/ScreenNames.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "presentation/ButtonPress.h"
#include "presentation/SoundManager.h"

#include <string>
#include <utility>

namespace kd {

namespace {

// Entrant 0 is the human. Neighbours meet, so the first round pairs 0 with 1, 2 with 3, 4 with 5
// and 6 with 7, and the winner of pairing k moves to place k of the next column.
constexpr int kEntrants = 8;
constexpr int kLastLevel = 3; // the final has been played
constexpr int kChampionsPrize = 5000;

// Only the first eight teams of the team table take part as CPU teams.
constexpr int kPoolTeams = 8;

} // namespace

// --- screen creation ---------------------------------------------------------------------------------

void TournamentManager::awake() {
    require(LevelATeams.size() == 8 && LevelBTeams.size() == 4 && LevelCTeams.size() == 2 && LevelDTeams.size() == 1,
            "the tournament screen needs 8, 4, 2 and 1 bracket positions");
    // showTeam falls back on the first flag for an unknown id, so there must be at least one.
    require(!availableFlags.empty(), "the tournament screen has no flags");
    // The screen runs at normal speed with 50 fixed steps a second, whatever values the engine
    // held before.
    engine().time().timeScale = 1.0f;
    engine().time().fixedDeltaTime = 0.02f;
    // Must be set before the bracket is checked, since unreadableBracketKey and the button and key
    // handlers read the level through it.
    progress_ = &engine().runState<TournamentProgress>();

    progress_->torunamentLevel = engine().prefs().getInt(keys::kTorunamentLevel);
    if (progress_->torunamentLevel < 0 || progress_->torunamentLevel > kLastLevel) {
        // A level no tournament reaches: the stored bracket cannot be trusted, so a fresh one starts.
        engine().log("tournament: stored level " + std::to_string(progress_->torunamentLevel) +
                     " is out of range; new draw");
        // Only the run's copy is set to 0 here, which leads to case 0 below; the stored level is
        // deleted by the reset there.
        progress_->torunamentLevel = 0;
    } else if (const std::string broken = unreadableBracketKey(); !broken.empty()) {
        // Shown as it is, the bracket would be filled with the first team (and the human would meet it).
        engine().log("tournament: stored bracket at level " + std::to_string(progress_->torunamentLevel) + " has " +
                     broken + "; new draw");
        progress_->torunamentLevel = 0;
    }
    switch (progress_->torunamentLevel) {
    case 0:
        // A fresh draw replaces whatever bracket was stored, all at once.
        engine().prefs().commitAsOne([this] {
            // The reset has to come first, because it deletes the entrants' keys that the draw
            // then writes. It leaves kPlayerFlag alone, from which the draw takes the human's
            // team. Opening the screen again while the level is still 0 makes another draw.
            resetTournamentSettings();
            setLevelASettings();
        });
        break;
    case 1: setLevelBSettings(); break;
    case 2: setLevelCSettings(); break;
    default: setLevelDSettings(); break;
    }
    canTap = true;
}

std::string TournamentManager::unreadableBracketKey() const {
    const Preferences& prefs = engine().prefs();
    const int teams = static_cast<int>(availableFlags.size());
    // The teams each level shows: a round's winners are stored by the first visit after it, so from the next
    // level on they must be there.
    struct Column {
        std::string (*key)(int);
        int count;
        int fromLevel;
    };
    // Ordered by rising fromLevel, so the loop can stop at the first column that is not due yet.
    // At level 2 it checks the eight entrants and the four winners of the first round, and stops
    // before winnersLevelB, which this very visit is going to store. At level 0 it checks nothing.
    for (const Column& column : {Column{keys::tournamentTeams, kEntrants, 1}, Column{keys::winnersLevelA, 4, 2},
                                 Column{keys::winnersLevelB, 2, kLastLevel}}) {
        if (progress_->torunamentLevel < column.fromLevel) break;
        for (int i = 0; i < column.count; ++i) {
            const std::string key = column.key(i);
            if (!prefs.hasKey(key)) return "no " + key;
            const int team = prefs.getInt(key);
            if (team < 0 || team >= teams) return key + " = " + std::to_string(team) + ", no team";
        }
    }
    return {};
}

void TournamentManager::resetTournamentSettings() {
    Preferences& prefs = engine().prefs();
    // Every key or none: a half-deleted bracket would come back as a broken tournament.
    prefs.commitAsOne([&prefs] {
        prefs.deleteKey(keys::kTorunamentLevel);
        prefs.deleteKey(keys::kTorunamentMatchResult);
        for (int i = 0; i < kEntrants; ++i) prefs.deleteKey(keys::tournamentTeams(i));
        for (int k = 0; k < 4; ++k) prefs.deleteKey(keys::matchResultsLevelA(k));
        for (int k = 0; k < 4; ++k) prefs.deleteKey(keys::winnersLevelA(k));
        for (int k = 0; k < 2; ++k) prefs.deleteKey(keys::matchResultsLevelB(k));
        for (int k = 0; k < 2; ++k) prefs.deleteKey(keys::winnersLevelB(k));
    });
}

void TournamentManager::setLevelASettings() {
    Preferences& prefs = engine().prefs();
    // With human team 3 the pool is 0, 1, 2, 4, 5, 6, 7, which is exactly the seven opponents
    // needed. With human team 9 no id is skipped, so the pool has eight teams and team 7 is
    // dropped before the shuffle.
    const int human = prefs.getInt(keys::kPlayerFlag);
    std::vector<int> pool;
    for (int id = 0; id < kPoolTeams; ++id)
        if (id != human) pool.push_back(id);
    // A human team from outside the pool leaves eight; the last one sits this tournament out.
    if (static_cast<int>(pool.size()) == kPoolTeams) pool.pop_back();
    shuffleList(pool);

    prefs.commitAsOne([&] {
        for (int i = 0; i < kEntrants; ++i) {
            // The human takes place 0, so the pool is read one place behind: entrant 1 gets
            // pool[0] and entrant 7 gets pool[6].
            const int team = i == 0 ? human : pool[static_cast<std::size_t>(i - 1)];
            prefs.setInt(keys::tournamentTeams(i), team);
            showTeam(LevelATeams[static_cast<std::size_t>(i)], team);
        }
    });
}

void TournamentManager::shuffleList(std::vector<int>& list) {
    // Goes from the back, so a place that has been filled is not touched again; lists of one or no
    // entry are left as they are.
    for (int k = static_cast<int>(list.size()) - 1; k >= 1; --k) {
        const int j = engine().random().range(0, k);
        std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(j)]);
    }
}

void TournamentManager::setLevelBSettings() {
    showEntrants();
    // Must come before showWinners, which reads the winners' keys that this call stores.
    settleRound(4, keys::matchResultsLevelA, keys::winnersLevelA, keys::tournamentTeams);
    showWinners(LevelBTeams, 4, keys::winnersLevelA);
}

void TournamentManager::setLevelCSettings() {
    showEntrants();
    // The first round's winners are only read here, as they were stored by the visit at level 1.
    // They are also the entrants of the round settled next.
    showWinners(LevelBTeams, 4, keys::winnersLevelA);
    settleRound(2, keys::matchResultsLevelB, keys::winnersLevelB, keys::winnersLevelA);
    showWinners(LevelCTeams, 2, keys::winnersLevelB);
}

void TournamentManager::setLevelDSettings() {
    Preferences& prefs = engine().prefs();
    showEntrants();
    showWinners(LevelBTeams, 4, keys::winnersLevelA);
    showWinners(LevelCTeams, 2, keys::winnersLevelB);
    // The final has no result or winner key of its own. The champion is worked out on each visit
    // from the last match: finalist 0, the human's place, after a win and finalist 1 after a loss.
    const bool won = prefs.getInt(keys::kTorunamentMatchResult) == 1;
    showTeam(LevelDTeams.front(), prefs.getInt(keys::winnersLevelB(won ? 0 : 1)));
}

void TournamentManager::settleRound(int pairings, std::string (*results)(int), std::string (*winners)(int),
                                    std::string (*entrants)(int)) {
    Preferences& prefs = engine().prefs();
    // The results and the winners they make are one event: a round is never stored half decided.
    prefs.commitAsOne([&] {
        // The first visit of this level decides the round; later visits show the same winners.
        if (!prefs.hasKey(winners(0))) {
            prefs.setInt(results(0), prefs.getInt(keys::kTorunamentMatchResult));
            for (int k = 1; k < pairings; ++k) prefs.setInt(results(k), engine().random().value() >= 0.5f ? 1 : 0);
        }
        for (int k = 0; k < pairings; ++k) {
            // Result 1 sends the first team of the pairing on, any other value the second. For
            // pairing 1, result 1 picks entrant 2 and result 0 picks entrant 3. A human win
            // therefore keeps the human at place 0 of the next column.
            const int winner = prefs.getInt(results(k)) == 1 ? 2 * k : 2 * k + 1;
            prefs.setInt(winners(k), prefs.getInt(entrants(winner)));
        }
    });
}

void TournamentManager::showEntrants() {
    for (int i = 0; i < kEntrants; ++i)
        showTeam(LevelATeams[static_cast<std::size_t>(i)], engine().prefs().getInt(keys::tournamentTeams(i)));
}

void TournamentManager::showWinners(const std::vector<GameObject*>& column, int count, std::string (*key)(int)) {
    for (int k = 0; k < count; ++k) showTeam(column[static_cast<std::size_t>(k)], engine().prefs().getInt(key(k)));
}

void TournamentManager::showTeam(GameObject* position, int teamId) {
    // A null position and one without an Image end in the same failed check.
    auto* image = position ? position->getComponent<Image>() : nullptr;
    require(image != nullptr, "a bracket position of the tournament screen has no Image");
    // A stored id outside the flag list (a damaged store) shows the first team's flag.
    image->sprite = entryOrFirst(availableFlags, teamId);
    image->setEnabled(true);
}

// --- buttons and keys --------------------------------------------------------------------------------

void TournamentManager::StartGame() {
    if (!canTap) return;
    playTap();
    processStart();
}

void TournamentManager::Back() {
    if (!canTap) return;
    playTap();
    // Unlike Leave, this gives the tournament up: its keys are gone before the menu loads, so the
    // next entry starts with a draw.
    resetTournamentSettings();
    engine().loadScene(screens::kMenu);
}

void TournamentManager::Leave() {
    if (!canTap) return;
    playTap();
    if (MainAdsController* ads = MainAdsController::find(engine())) ads->ShowInterstitial();
    engine().loadScene(screens::kMenu);
}

// The order of the tests matters. A loss is looked at first, so a lost final pays no prize; then a
// won final ends the tournament; what remains is a match to play. At level 0 the match result is
// not considered, as no round has been played yet.
void TournamentManager::processStart() {
    Preferences& prefs = engine().prefs();
    const bool won = prefs.getInt(keys::kTorunamentMatchResult) == 1;
    if (progress_->torunamentLevel > 0 && !won) {
        // The human is out.
        resetTournamentSettings();
        engine().loadScene(screens::kMenu);
        return;
    }
    if (progress_->torunamentLevel >= kLastLevel) {
        // The champion's prize and the end of the tournament are one event, so it is paid once.
        prefs.commitAsOne([&] {
            addToCounter(prefs, keys::kPlayerMoney, kChampionsPrize);
            resetTournamentSettings();
        });
        engine().loadScene(screens::kMenu);
        return;
    }
    // The human's match is always the first pairing of the round.
    const std::pair<std::string, std::string> match[] = {
        {keys::tournamentTeams(0), keys::tournamentTeams(1)},
        {keys::winnersLevelA(0), keys::winnersLevelA(1)},
        {keys::winnersLevelB(0), keys::winnersLevelB(1)},
    };
    const std::string& human = match[progress_->torunamentLevel].first;
    const std::string& opponent = match[progress_->torunamentLevel].second;
    prefs.commitAsOne([&] {
        prefs.setInt(keys::kPlayerFlag, prefs.getInt(human));
        prefs.setInt(keys::kOpponentFlag, prefs.getInt(opponent));
        prefs.setInt(keys::kGameMode, storedValue(GameMode::AgainstCpu));
    });
    // Part of the run's state and not of the store, so it is set outside the group, before the
    // match screen is loaded.
    progress_->roundOpen = true;
    engine().loadScene(screens::kGame);
}

void TournamentManager::update() {
    AdvanceInTournament();
    Input& input = engine().input();
    if (input.getKeyDown("r")) engine().loadScene(engine().activeSceneName());
    // Does what Leave does, but without the tap sound and without waiting for canTap.
    if (input.getKeyDown("escape")) {
        if (MainAdsController* ads = MainAdsController::find(engine())) ads->ShowInterstitial();
        engine().loadScene(screens::kMenu);
    }
    if (input.getKeyDown("p")) printTeams();
}

void TournamentManager::AdvanceInTournament() {
    // After the final there is no round left to count; one more level would be out of range and
    // make awake throw the bracket away for a new draw.
    if (progress_->torunamentLevel >= kLastLevel) return;
    Input& input = engine().input();
    for (const auto& press : {std::pair{"w", 1}, std::pair{"l", 0}}) {
        const int result = press.second;
        if (!input.getKeyDown(press.first)) continue;
        Preferences& prefs = engine().prefs();
        prefs.commitAsOne([&] {
            prefs.setInt(keys::kTorunamentMatchResult, result);
            addToCounter(prefs, keys::kTorunamentLevel, 1);
        });
        // Loading the same screen again runs awake, which reads the raised level and settles the
        // round with the result just stored.
        engine().loadScene(engine().activeSceneName());
    }
}

void TournamentManager::printTeams() {
    const Preferences& prefs = engine().prefs();
    for (int i = 0; i < kEntrants; ++i)
        engine().log("Team " + std::to_string(i) +
                     " Flag Index = " + std::to_string(prefs.getInt(keys::tournamentTeams(i))));
    for (int i = 0; i < 4; ++i)
        engine().log("Winners A " + std::to_string(i) +
                     " Flag Index = " + std::to_string(prefs.getInt(keys::winnersLevelA(i))));
    for (int i = 0; i < 2; ++i)
        engine().log("Winners B " + std::to_string(i) +
                     " Flag Index = " + std::to_string(prefs.getInt(keys::winnersLevelB(i))));
}

// --- the button bump ---------------------------------------------------------------------------------

Routine TournamentManager::animateButton(GameObject* btn) {
    return kd::animateButton(ObjectHandle(btn), buttonAnimationSpeed, canTap, engine().time());
}

void TournamentManager::tapButton(GameObject* btn, std::function<void()> action) {
    if (!canTap) return;
    startRoutine(bumpThen(btn, std::move(action)));
}

// Both parameters are taken by value so that the routine keeps its own copies while it is
// suspended, after tapButton has returned. StartGame, Back and Leave test canTap themselves, so as
// actions they work only if it is true again when the bump ends.
Routine TournamentManager::bumpThen(GameObject* btn, std::function<void()> action) {
    co_await animateButton(btn);
    action();
}

void TournamentManager::playSfx(const AudioClipPtr& clip) { AudioSource::on(gameObject()).playUnlessBusy(clip); }

void TournamentManager::playTap() {
    SoundManager& sound = SoundManager::of(engine());
    sound.PlayClip(sound.buttonClip, SoundManager::kEventVolume);
}

} // namespace kd
