#pragma once

#include "core/Lists.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "match/TournamentProgress.h"

#include <functional>
#include <string>
#include <vector>

namespace kd {

class GameObject;

// The tournament screen "Tournament-vx": an eight-team knockout of the human's team and seven CPU teams
// drawn at random. The bracket lives in the preferences store, so it outlasts the trips to the match
// screen and a restart of the game; this component shows it as four columns of flags (entrants,
// semi-finalists, finalists, champion), tosses coins for the pairings the human does not play, and opens
// the human's next match, pays the champion's prize or closes the tournament. The level it shows and
// the round it opens are the run's TournamentProgress.
class TournamentManager : public Component {
public:
    LazyList<SpritePtr> availableFlags; // by team id
    // The bracket's positions; each must carry an Image, disabled until its team is known.
    std::vector<GameObject*> LevelATeams; // 8 entrants
    std::vector<GameObject*> LevelBTeams; // 4 semi-finalists
    std::vector<GameObject*> LevelCTeams; // 2 finalists
    std::vector<GameObject*> LevelDTeams; // 1 champion
    bool canTap = true;                   // Start and Back react only while true
    float buttonAnimationSpeed = 11.0f;   // the bump's halves take 1 ÷ this seconds each

    // Button handlers: play the next match (or close a finished tournament), and abandon it.
    void StartGame();
    void Back();
    // Leaves for the menu and keeps the tournament for the next entry (the back key's action).
    void Leave();
    // The button bump: the object swells by 1.1 in x and y and back; taps wait until it is done.
    Routine animateButton(GameObject* btn);
    // A tap on one of the screen's buttons: the bump on `btn`, then `action`, unless a bump is running.
    void tapButton(GameObject* btn, std::function<void()> action);
    // Plays `clip` on the screen's own audio source unless that is already playing.
    void playSfx(const AudioClipPtr& clip);

    // Deletes every key of the tournament; `torunamentLevel` is left as it is.
    void resetTournamentSettings();
    // The draw and the bracket set-up after each of the human's matches.
    void setLevelASettings();
    void setLevelBSettings();
    void setLevelCSettings();
    void setLevelDSettings();
    // Shuffles so that no entry keeps its place (j is drawn from 0 … k − 1, never k).
    void shuffleList(std::vector<int>& list);
    void processStart();
    // The W and L keys: count a won or lost match without playing it.
    void AdvanceInTournament();
    // Writes the bracket to the log.
    void printTeams();

    void awake() override;
    void update() override;

private:
    TournamentProgress* progress_ = nullptr; // the run's, from awake on
    // The first key of the bracket that the stored level shows and that is absent or names no team, as
    // "no KEY" or "KEY = VALUE, no team"; "" when the whole bracket can be shown.
    std::string unreadableBracketKey() const;
    Routine bumpThen(GameObject* btn, std::function<void()> action);
    void playTap();
    // Fills one bracket position with `teamId`'s flag and shows it.
    void showTeam(GameObject* position, int teamId);
    void showEntrants();
    void showWinners(const std::vector<GameObject*>& column, int count, std::string (*key)(int));
    // The coin toss of the pairings the human does not play, and the winners of a round: `results` with
    // k = 0 is the human's match, the others are drawn; a round already drawn keeps its results.
    void settleRound(int pairings, std::string (*results)(int), std::string (*winners)(int),
                     std::string (*entrants)(int));
};

} // namespace kd
