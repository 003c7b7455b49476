#include "app/Autoplay.h"

#include "core/AdOverlay.h"
#include "core/GameMode.h"
#include "core/PrefKeys.h"
#include "core/ScreenNames.h"
#include "core/Tags.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "frontend/ConfigController.h"
#include "modes/GoalKeeperController.h"
#include "teams/MatchState.h"
#include "teams/TeamsManager.h"
#include "teams/TurnFlags.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace kd {

namespace {

// Frames of a flick: the press, the pull, a rest so the pointer follower is where the finger stopped,
// the release.
constexpr int kPullFrames = 8;
constexpr int kRestFrames = 2;
// Seconds the result panel is left on show before the bot moves on.
constexpr double kResultPause = 1.5;
// How long each strength thinks before a shot, in seconds of game time.
constexpr float kCasualThink[2] = {0.8f, 2.5f};
constexpr float kStrongThink[2] = {0.3f, 0.6f};
// The goal lines; side 1 attacks the one at positive x.
constexpr float kGoalLineX = 15.3f;
// With `--autoplay-mode all`, the modes in the order the bot plays them.
constexpr AutoplayMode kAllModes[] = {AutoplayMode::Single, AutoplayMode::Single, AutoplayMode::TwoPlayers,
                                      AutoplayMode::Tournament, AutoplayMode::Penalty};

// The ground screen's CPU level buttons, by level.
constexpr const char* kLevelButtons[] = {"CpuLevelClassic", "CpuLevelPro", "CpuLevelLegend"};

const char* menuButton(AutoplayMode mode) {
    switch (mode) {
    case AutoplayMode::TwoPlayers: return "BtnTwoPlayer";
    case AutoplayMode::Tournament: return "BtnTurnament";
    case AutoplayMode::Penalty: return "BtnPaneltyKick";
    default: return "BtnSinglePlayer";
    }
}

// The mode of the match on the screen now.
AutoplayMode modeOfMatch(Engine& engine) {
    const MatchState& match = engine.runState<MatchState>();
    if (match.isPenaltyKick) return AutoplayMode::Penalty;
    if (match.gameMode == GameMode::TwoPlayers) return AutoplayMode::TwoPlayers;
    return engine.prefs().getInt(keys::kIsTournament) == 1 ? AutoplayMode::Tournament : AutoplayMode::Single;
}

bool activeObject(Engine& engine, const char* name) {
    GameObject* o = engine.find(name);
    return o && o->activeInHierarchy();
}

} // namespace

// The screen driver: what the bot presses where. Overlay rows come first: while such an object shows, its
// button is pressed before the screen beneath is looked at: an interstitial is closed, a rewarded video is
// watched to its end and then closed, as a player after the coins would. A row with neither a button nor a step waits
// for the screen to move on by itself. A screen without a row is left with Escape.
const Autoplay::ScreenRow Autoplay::kScreenRows[] = {
    {adOverlay::kInterstitial, true, adOverlay::kInterstitialClose, nullptr},
    {adOverlay::kRewarded, true, adOverlay::kRewardedClose, nullptr},
    {screens::kLoading, false, nullptr, nullptr},
    {screens::kMenu, false, nullptr, &Autoplay::onMenu},
    {screens::kConfig, false, nullptr, &Autoplay::onTeams},
    {screens::kStadium, false, nullptr, &Autoplay::onGround},
    {screens::kTournament, false, "BtnStartGame", nullptr},
    {screens::kGame, false, nullptr, &Autoplay::onMatch},
    {screens::kPenalty, false, nullptr, &Autoplay::onMatch},
};

Autoplay::Autoplay(const AutoplayOptions& options, std::uint32_t seed) : options_(options), rng_(seed) {}

const char* Autoplay::modeName(AutoplayMode mode) {
    switch (mode) {
    case AutoplayMode::Single: return "single";
    case AutoplayMode::TwoPlayers: return "two";
    case AutoplayMode::Tournament: return "tournament";
    case AutoplayMode::Penalty: return "penalty";
    case AutoplayMode::All: return "all";
    }
    return "single";
}

void Autoplay::beforeFrame(Engine& engine) {
    if (done()) return;
    const std::string& name = engine.activeSceneName();
    if (name != screen_) {
        screen_ = name;
        nextPressAt_ = engine.time().unscaledTime + kSettle;
        gesture_.reset();
        shootAt_.reset();
        groundStepped_ = false;
    }
    for (const ScreenRow& row : kScreenRows)
        if (row.overlay && activeObject(engine, row.name)) {
            press(engine, row.button);
            return;
        }
    for (const ScreenRow& row : kScreenRows) {
        if (row.overlay || name != row.name) continue;
        if (row.step)
            (this->*row.step)(engine);
        else if (row.button)
            press(engine, row.button);
        return;
    }
    onOtherScreen(engine);
}

AutoplayMode Autoplay::plannedMode(int ahead) const {
    if (options_.mode != AutoplayMode::All) return options_.mode;
    return kAllModes[static_cast<std::size_t>(slot_ + ahead) % std::size(kAllModes)];
}

bool Autoplay::press(Engine& engine, const std::string& button, double pause) {
    const double now = engine.time().unscaledTime;
    if (now < nextPressAt_ || !activeObject(engine, button.c_str())) return false;
    InputEvent click;
    click.kind = InputEvent::Kind::Click;
    click.name = button;
    engine.queueInput(click);
    nextPressAt_ = now + pause;
    return true;
}

void Autoplay::queue(Engine& engine, InputEvent::Kind kind, const Vec3& world) {
    const Camera* camera = engine.mainCamera();
    if (!camera) return;
    engine.queueInput(InputEvent{kind, Vec2(camera->worldToScreenPoint(world)), 0, {}, {}});
}

void Autoplay::onOtherScreen(Engine& engine) {
    const double now = engine.time().unscaledTime;
    if (now < nextPressAt_) return;
    engine.queueInput(InputEvent{InputEvent::Kind::KeyDown, {}, 0, {}, "escape"});
    engine.queueInput(InputEvent{InputEvent::Kind::KeyUp, {}, 0, {}, "escape"});
    nextPressAt_ = now + kPressGap;
}

// Back on the menu after a turn's matches (a tournament's included): on to the next mode.
void Autoplay::onMenu(Engine& engine) {
    if (slotPlayed_) {
        ++slot_;
        slotPlayed_ = false;
    }
    press(engine, menuButton(plannedMode()));
}

// Steps each side's team with the right arrows until it shows the team asked for (side 2 one on from side 1
// when none was asked for and both show the same), then goes on. The options keep the ids inside the
// team list; were the list ever shorter, an id past it wraps round rather than stepping for ever.
void Autoplay::onTeams(Engine& engine) {
    const auto* config = engine.findObjectOfType<ConfigController>();
    if (!config || config->availableTeams.empty()) return;
    const int count = static_cast<int>(config->availableTeams.size());
    const bool tournament = config->isTournamentMode == 1;
    const bool secondHuman =
        !tournament && gameModeFromStored(engine.prefs().getInt(keys::kGameMode)) == GameMode::TwoPlayers;
    const ConfigChoices& choices = engine.runState<ConfigChoices>();
    const int asked1 = options_.team1 ? *options_.team1 % count : choices.p1TeamCounter;
    const int asked2 = options_.team2 ? *options_.team2 % count : choices.p2TeamCounter;
    const int want1 = playableTeam(engine, asked1, count, true);
    int want2 = asked2 == want1 ? (want1 + 1) % count : asked2;
    want2 = playableTeam(engine, want2, count, secondHuman);
    constexpr double kArrowGap = 0.25;
    if (choices.p1TeamCounter != want1)
        press(engine, "P1TeamRight", kArrowGap);
    else if (!tournament && choices.p2TeamCounter != want2)
        press(engine, "P2TeamRight", kArrowGap);
    else
        press(engine, "BtnStart");
}

// A human side plays a team the shop sells only once it is bought, as a player must: the bot takes the
// first team from `team` on that it may play, and says so once when that is not the one asked for.
int Autoplay::playableTeam(Engine& engine, int team, int count, bool human) {
    if (!human) return team;
    for (int step = 0; step < count; ++step) {
        const int candidate = (team + step) % count;
        if (!TeamsManager::isUnlocked(engine.prefs(), candidate)) continue;
        if (candidate != team && !lockNoted_) {
            lockNoted_ = true;
            engine.log().warning(
                "autoplay",
                fmt::format("team {} is locked until bought in the shop; the bot plays team {}", team, candidate));
        }
        return candidate;
    }
    return team;
}

// Taking every mode in turn, the bot also takes the grounds in turn, one on at each visit, so a long run
// has played on each of them (and heard each one's music) early on.
// The CPU level asked for is pressed first, when the screen does not show it already.
void Autoplay::onGround(Engine& engine) {
    const auto* config = engine.findObjectOfType<ConfigController>();
    if (options_.cpuLevel && config && config->cpuLevel != *options_.cpuLevel && config->cpuLevelCard &&
        config->cpuLevelCard->activeInHierarchy()) {
        press(engine, kLevelButtons[*options_.cpuLevel]);
    } else if (options_.mode == AutoplayMode::All && !groundStepped_) {
        groundStepped_ = press(engine, "RightGround");
    } else {
        press(engine, "BtnStart");
    }
}

void Autoplay::onMatch(Engine& engine) {
    GameObject* controller = engine.findWithTag(tags::kGameController);
    if (!controller) return;
    if (controller->id() != matchId_) {
        matchId_ = controller->id();
        endedAt_.reset();
        noted_ = false;
        shootAt_.reset();
        gesture_.reset();
        keeperTouched_ = false;
    }
    // A flick once begun is always let go, so the pointer is never left held.
    if (gesture_) {
        continueGesture(engine);
        return;
    }
    const MatchState& match = engine.runState<MatchState>();
    if (match.gameIsFinished) {
        finishMatch(engine);
        return;
    }
    if (engine.time().timeScale <= 0.0f) return;
    const bool free = engine.runState<TurnFlags>().canShoot && !match.goalHappened && !match.shootHappened;
    if (free && match.playersTurn)
        playTurn(engine, false);
    else if (free && match.opponentsTurn && match.gameMode == GameMode::TwoPlayers)
        playTurn(engine, true);
    else
        shootAt_.reset();
    if (match.isPenaltyKick && match.opponentsTurn && match.gameMode != GameMode::TwoPlayers)
        keepGoal(engine);
    else
        keeperTouched_ = false;
}

TableView Autoplay::tableFor(Engine& engine, bool secondHuman, std::vector<GameObject*>& discs) const {
    return readTable(engine, secondHuman ? tags::kPlayer2 : tags::kPlayer, secondHuman ? -kGoalLineX : kGoalLineX,
                     &discs);
}

// A turn of the human side: think a moment, as a player does, then plan the flick and start it.
void Autoplay::playTurn(Engine& engine, bool secondHuman) {
    const double now = engine.time().time;
    if (!shootAt_) {
        const float* think = options_.strength == BotStrength::Casual ? kCasualThink : kStrongThink;
        shootAt_ = now + std::uniform_real_distribution<float>(think[0], think[1])(rng_);
        return;
    }
    if (now < *shootAt_) return;
    shootAt_.reset();
    std::vector<GameObject*> discs;
    const TableView view = tableFor(engine, secondHuman, discs);
    const ShotPlan plan = planShot(view, options_.strength, rng_);
    if (plan.disc < 0) return;
    const Vec3 from = discs[static_cast<std::size_t>(plan.disc)]->transform().position();
    // The disc flies away from the pull.
    gesture_ = Gesture{from, from - Vec3{plan.direction, 0.0f} * plan.pull, 0};
    continueGesture(engine);
}

void Autoplay::continueGesture(Engine& engine) {
    Gesture& g = *gesture_;
    if (g.frame == 0) {
        queue(engine, InputEvent::Kind::MouseMove, g.from);
        queue(engine, InputEvent::Kind::MouseDown, g.from);
    } else if (g.frame <= kPullFrames) {
        queue(engine, InputEvent::Kind::MouseMove,
              glm::mix(g.from, g.to, static_cast<float>(g.frame) / static_cast<float>(kPullFrames)));
    } else if (g.frame <= kPullFrames + kRestFrames) {
        queue(engine, InputEvent::Kind::MouseMove, g.to);
    } else {
        queue(engine, InputEvent::Kind::MouseUp, g.to);
        gesture_.reset();
        return;
    }
    ++g.frame;
}

// The CPU kicks in the shoot-out: touch the keeper once, then keep the finger where the ball will cross the
// keeper's line (or level with the ball while it is not on its way).
void Autoplay::keepGoal(Engine& engine) {
    GameObject* keeper = nullptr;
    for (GameObject* disc : engine.findGameObjectsWithTag(tags::kPlayer))
        if (const auto* gk = disc->getComponent<GoalKeeperController>(); gk && gk->isGoalkeeper) keeper = disc;
    GameObject* ball = engine.findWithTag(tags::kBall);
    if (!keeper || !ball) return;
    const Vec3 k = keeper->transform().position();
    if (!keeperTouched_) {
        queue(engine, InputEvent::Kind::MouseMove, k);
        queue(engine, InputEvent::Kind::MouseDown, k);
        queue(engine, InputEvent::Kind::MouseUp, k);
        keeperTouched_ = true;
        return;
    }
    const Vec3 b = ball->transform().position();
    float y = b.y;
    if (const auto* body = ball->getComponent<Rigidbody>()) {
        const Vec3 v = body->velocity();
        if (std::abs(v.x) > 0.3f && (k.x - b.x) / v.x > 0.0f) y = b.y + v.y * (k.x - b.x) / v.x;
    }
    queue(engine, InputEvent::Kind::MouseMove,
          Vec3{k.x, std::clamp(y, -GoalKeeperController::kBand, GoalKeeperController::kBand), k.z});
}

// The result panel: note the match once it has been on show a moment, then take the way on that leads to
// the next match: Continue in a tournament, Play again for the same mode, else Menu.
void Autoplay::finishMatch(Engine& engine) {
    const double now = engine.time().unscaledTime;
    if (!endedAt_) endedAt_ = now;
    if (now - *endedAt_ < kResultPause) return;
    if (!noted_) {
        played_.push_back(noteMatch(engine));
        noted_ = true;
        slotPlayed_ = true;
        if (done()) return;
    }
    const AutoplayMode mode = modeOfMatch(engine);
    if (mode == AutoplayMode::Tournament && activeObject(engine, "BtnContinueTournament")) {
        press(engine, "BtnContinueTournament");
    } else if (plannedMode(1) != mode) {
        press(engine, "BtnMenu");
    } else if (press(engine, "BtnRestart")) {
        // Play again takes the next turn of the same mode without the menu.
        ++slot_;
        slotPlayed_ = false;
    }
}

AutoplayMatch Autoplay::noteMatch(Engine& engine) const {
    const Preferences& prefs = engine.prefs();
    const MatchState& match = engine.runState<MatchState>();
    AutoplayMatch m;
    m.mode = modeOfMatch(engine);
    m.team1 = prefs.getInt(keys::kPlayerFlag);
    m.team2 = prefs.getInt(match.gameMode == GameMode::TwoPlayers ? keys::kPlayer2Flag : keys::kOpponentFlag);
    m.name1 = match.player1Name;
    m.name2 = match.player2Name;
    m.goals1 = match.playerGoals;
    m.goals2 = match.opponentGoals;
    m.shots1 = match.playerShoots;
    m.shots2 = match.opponentShoots;
    m.passes1 = match.playerPasses;
    m.passes2 = match.opponentPasses;
    m.onGoal1 = match.playerShootToGate;
    m.onGoal2 = match.opponentShootToGate;
    m.rssKb = residentKb();
    return m;
}

std::vector<std::string> Autoplay::summary() const {
    const char* strength = options_.strength == BotStrength::Casual ? "casual" : "strong";
    std::vector<std::string> lines;
    int won = 0, drawn = 0, lost = 0, goals1 = 0, goals2 = 0;
    for (std::size_t i = 0; i < played_.size(); ++i) {
        const AutoplayMatch& m = played_[i];
        const TeamRecord t1 = TeamsManager::getTeamSettings(m.team1);
        const TeamRecord t2 = TeamsManager::getTeamSettings(m.team2);
        lines.push_back(fmt::format("autoplay: match {} ({}, {}): {} {} - {} {}, teams {}-{}, power {}-{}, time {}-{}, "
                                    "shots {}-{}, passes {}-{}, on goal {}-{}, rss {:.1f} MB",
                                    i + 1, modeName(m.mode), strength, m.name1, m.goals1, m.goals2, m.name2, m.team1,
                                    m.team2, t1.power, t2.power, t1.timeValue, t2.timeValue, m.shots1, m.shots2,
                                    m.passes1, m.passes2, m.onGoal1, m.onGoal2, static_cast<double>(m.rssKb) / 1024.0));
        won += m.goals1 > m.goals2;
        drawn += m.goals1 == m.goals2;
        lost += m.goals1 < m.goals2;
        goals1 += m.goals1;
        goals2 += m.goals2;
    }
    lines.push_back(fmt::format("autoplay: {} matches ({}, {}): side 1 won {}, drew {}, lost {}; goals {}-{}",
                                played_.size(), modeName(options_.mode), strength, won, drawn, lost, goals1, goals2));
    return lines;
}

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

} // namespace kd
