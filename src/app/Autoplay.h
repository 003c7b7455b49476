#pragma once

#include "app/FlickBot.h"
#include "app/Options.h"
#include "core/Types.h"
#include "engine/Input.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace kd {

class Engine;
class GameObject;

// One match the bot played, as its summary line tells it.
struct AutoplayMatch {
    AutoplayMode mode = AutoplayMode::Single;
    int team1 = 0, team2 = 0;
    std::string name1, name2;
    int goals1 = 0, goals2 = 0;
    int shots1 = 0, shots2 = 0;
    int passes1 = 0, passes2 = 0;
    int onGoal1 = 0, onGoal2 = 0;
    long rssKb = 0; // resident memory of the process when the match ended
};

// `--autoplay`: plays the human side (both sides with two players) through the pointer, exactly as a player
// would: press on a disc, pull, release, in its turn; and drives the screens around the matches by clicking
// their named buttons, from the menu through the team and ground screens to the match, Play again or Menu,
// the tournament bracket and the shoot-out. It reads the screen to decide and never moves a piece itself.
//
//   Autoplay bot(options, seed);
//   each frame: bot.beforeFrame(engine); engine.frame(); ...  until bot.done()
class Autoplay {
public:
    Autoplay(const AutoplayOptions& options, std::uint32_t seed);

    // Looks at the screen and queues the frame's input on the engine. Call just before each frame.
    void beforeFrame(Engine& engine);
    // Every match asked for has been played and noted.
    bool done() const { return static_cast<long>(played_.size()) >= options_.matches; }
    const std::vector<AutoplayMatch>& matches() const { return played_; }
    // One line a match and a total line, for the end of the log.
    std::vector<std::string> summary() const;

    // The bot's name for a mode, as the options spell it.
    static const char* modeName(AutoplayMode mode);

private:
    // The press, pull and release of one shot, spread over frames as a finger makes it.
    struct Gesture {
        Vec3 from{0.0f}; // the disc's centre
        Vec3 to{0.0f};   // where the pull ends
        int frame = 0;
    };
    // What the screen driver does on a screen or over an overlay: press a button by name, or run a step.
    struct ScreenRow {
        const char* name;   // the active screen's name, or the name of an object that shows an overlay
        bool overlay;       // the row is for an object (checked before the screens)
        const char* button; // pressed when `step` is null
        void (Autoplay::*step)(Engine&);
    };
    static const ScreenRow kScreenRows[];

    void onMenu(Engine& engine);
    void onTeams(Engine& engine);
    int playableTeam(Engine& engine, int team, int count, bool human);
    void onGround(Engine& engine);
    void onMatch(Engine& engine);
    void onOtherScreen(Engine& engine);

    AutoplayMode plannedMode(int ahead = 0) const;
    // Clicks `button` once the last press has had its pause and while the button shows; whether it did.
    bool press(Engine& engine, const std::string& button, double pause = kPressGap);
    void queue(Engine& engine, InputEvent::Kind kind, const Vec3& world);
    void playTurn(Engine& engine, bool secondHuman);
    void keepGoal(Engine& engine);
    void continueGesture(Engine& engine);
    void finishMatch(Engine& engine);
    AutoplayMatch noteMatch(Engine& engine) const;
    TableView tableFor(Engine& engine, bool secondHuman, std::vector<GameObject*>& discs) const;

    static constexpr double kPressGap = 0.6; // seconds between two presses on the screens
    static constexpr double kSettle = 0.8;   // seconds a new screen is given before the first press

    AutoplayOptions options_;
    std::mt19937 rng_;
    std::vector<AutoplayMatch> played_;
    // With the modes taken in turn: the turn the bot is on, and whether a match of it has been played.
    int slot_ = 0;
    bool slotPlayed_ = false;
    std::string screen_;
    double nextPressAt_ = 0.0; // unscaled seconds
    // The match in progress: its controller's object id, when it ended, whether it is noted.
    std::uint64_t matchId_ = 0;
    std::optional<double> endedAt_;
    bool noted_ = false;
    std::optional<double> shootAt_; // game time at which the bot, having thought, shoots
    std::optional<Gesture> gesture_;
    bool keeperTouched_ = false;
    bool groundStepped_ = false; // on this visit of the ground screen
    bool lockNoted_ = false;     // the warning that a team asked for is locked has been written
};

// Resident memory of this process in kB (VmRSS), 0 where it cannot be read.
long residentKb();

} // namespace kd
