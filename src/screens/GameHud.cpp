// The match screen's HUD (names, flags, score, clock, shot clocks), the goal label and the end-of-match
// panel, wired into the match controller.

#include "core/GameMode.h"
#include "core/PrefKeys.h"
#include "core/Side.h"
#include "core/SidePalette.h"
#include "core/Tags.h"
#include "match/GameSummaryManager.h"
#include "match/GlobalGameManager.h"
#include "match/PauseManager.h"
#include "screens/GameScreen.h"
#include "screens/MenuWidgets.h"
#include "screens/UiBuild.h"

namespace kd {

namespace {

using ui::at;
using ui::element;

// These three are shared by the strip, the result card and the pause button: kInk for main text
// and the pause bars, kDim for row labels and the draw banner, kGold for the win banner and the
// coins.
const Color kInk{1.0f, 1.0f, 1.0f, 0.96f};
const Color kDim{1.0f, 1.0f, 1.0f, 0.7f};
const Color kGold{1.0f, 0.84f, 0.30f, 1.0f};

// The track and the bar inside it both use this size, so a full bar covers its track exactly.
constexpr float kBarWidth = 300.0f;
constexpr float kBarHeight = 10.0f;

// What addSide hands back so that buildGameHud can wire one side's changing parts into the match
// controller; the frame, track and score box are not needed after building and are left out.
struct SideBlock {
    GameObject* flag;
    GameObject* name;
    GameObject* goals;
    GameObject* bar;
};

// One side's corner of the top strip; `right` mirrors it for side 2.
SideBlock addSide(Engine& engine, GameAssets& assets, GameObject* strip, bool right, const SpritePtr& flag,
                  Color accent) {
    // Offsets from a side's own edge are multiplied by dir, so the same number points inwards on
    // both sides: 52 becomes +52 from the left edge for side 1 and -52 from the right edge for
    // side 2.
    const float dir = right ? -1.0f : 1.0f;
    const Vec2 anchor{right ? 1.0f : 0.0f, 0.5f};
    // Prefixes the object and panel names, which keeps the two sides' objects apart although one
    // function builds both.
    const std::string who = right ? "Player2" : "Player1";
    const Text::Align away = right ? Text::Align::Right : Text::Align::Left;

    SideBlock s{};
    GameObject* frame = element(engine, who + "FlagFrame", strip, at(anchor, {dir * 52.0f, 4.0f}, {70, 48}));
    ui::image(frame, ui::panel(assets, {.name = who + "FlagFrame",
                                        .size = {70, 48},
                                        .radius = 6,
                                        .top = Color{1, 1, 1, 0.9f},
                                        .bottom = Color{0.85f, 0.87f, 0.9f, 0.9f}}));
    s.flag = element(engine, who + "Flag", frame, ui::fill(3.0f));
    ui::image(s.flag, flag);

    // The pivot is the outer end, so the box runs inwards from 100 units off the edge (100 to 400
    // for side 1). The text is aligned to that same end and long names grow towards the centre. It
    // starts empty, and the controller gets the object through playerOneName or playerTwoName.
    s.name =
        element(engine, who + "Name", strip, at(anchor, {dir * 100.0f, 14.0f}, {300, 30}, {right ? 1.0f : 0.0f, 0.5f}));
    ui::text(s.name, "", 24, kInk, away);

    GameObject* track =
        element(engine, who + "TimeTrack", strip,
                at(anchor, {dir * 100.0f, -14.0f}, {kBarWidth, kBarHeight}, {right ? 1.0f : 0.0f, 0.5f}));
    ui::image(track, ui::panel(assets, {.name = who + "Track",
                                        .size = {kBarWidth, kBarHeight},
                                        .radius = 5,
                                        .top = Color{0, 0, 0, 0.45f},
                                        .bottom = Color{0, 0, 0, 0.35f}}));
    // The bar shrinks towards its own corner as the shot clock drains: its pivot is that end.
    s.bar = element(engine, who + "TimeBar", track,
                    ui::Box{{right ? 1.0f : 0.0f, 0.0f},
                            {right ? 1.0f : 0.0f, 1.0f},
                            {right ? 1.0f : 0.0f, 0.5f},
                            {0, 0},
                            {kBarWidth, 0}});
    ui::image(s.bar, ui::panel(assets, {.name = who + "Bar",
                                        .size = {kBarWidth, kBarHeight},
                                        .radius = 5,
                                        .top = accent,
                                        .bottom = accent * Color{0.8f, 0.8f, 0.8f, 1}}));

    // Anchored to the strip's centre instead of the side's edge, hence the reversed sign: side 1
    // gets -122 and side 2 gets +122, one on each side of the clock pill.
    GameObject* score = element(engine, who + "Score", strip, at({0.5f, 0.5f}, {dir * -122.0f, 2.0f}, {72, 58}));
    ui::image(score, ui::panel(assets, {.name = who + "ScoreBox",
                                        .size = {72, 58},
                                        .radius = 10,
                                        .top = accent * Color{0.55f, 0.55f, 0.55f, 0.95f},
                                        .bottom = accent * Color{0.4f, 0.4f, 0.4f, 0.95f},
                                        .border = 2.0f,
                                        .borderColor = Color{1, 1, 1, 0.25f}}));
    s.goals = element(engine, who + "Goals", score, ui::fill());
    ui::text(s.goals, "0", 40, kInk);
    return s;
}

// A pill button on the result card with its label, named after its handler.
struct CardButtonDef {
    std::string name;
    // The size must be the button's real size, not a stretch offset, because addButton also paints
    // the panel at box.size and takes half its height as the corner radius: 72 high gives a radius
    // of 36 and fully round ends.
    ui::Box box;
    std::string label;
    // The top of the button's gradient; addButton derives the bottom by scaling red, green and
    // blue to 78% and leaving alpha alone.
    Color color = colors::kWhite;
    std::function<void()> onClick;
};

// The definition is taken by value so its handler can be moved into the listener. The references
// below point into that local copy, and since onClick is the one member moved out, the name and
// label are still good for the caption afterwards.
GameObject* addButton(Engine& engine, GameAssets& assets, GameObject* parent, CardButtonDef def) {
    const std::string& name = def.name;
    const ui::Box& box = def.box;
    const Color color = def.color;
    GameObject* o = element(engine, name, parent, box);
    ui::image(o, ui::panel(assets, {.name = name,
                                    .size = box.size,
                                    .radius = box.size.y * 0.5f,
                                    .top = color,
                                    .bottom = color * Color{0.78f, 0.78f, 0.78f, 1},
                                    .border = 2.0f,
                                    .borderColor = Color{1, 1, 1, 0.35f}}));
    o->addComponent<Button>()->addListener(std::move(def.onClick));
    GameObject* caption = element(engine, name + "Label", o, ui::fill());
    ui::text(caption, def.label, 26, kInk);
    // Raises the label one unit from the position the fill box gave it; this has to follow
    // element(), which sets up the RectTransform.
    caption->getComponent<RectTransform>()->anchoredPosition = {0, 1};
    return o;
}

// Result banners, the statistics table (filled when the panel first shows) and the way on.
void addResultPanel(Engine& engine, GameAssets& assets, GameObject* canvas, GlobalGameManager& gm, PauseManager& pause,
                    const SpritePtr& flag1, const SpritePtr& flag2) {
    // Parent of the whole end-of-match display, so switching this one object through
    // gm.gameStatusPlane shows or hides the shade, the card and its buttons together.
    GameObject* panel = element(engine, "GameStatusPanel", canvas, ui::fill());
    // One colour over the whole screen: drawn as a fill, so it needs no picture (one stretched to the
    // screen would cost a screen's worth of pixels in the software renderer).
    ui::image(panel, nullptr, Color{0, 0, 0, 0.6f});
    gm.gameStatusPlane = panel;
    // On the panel, which set-up hides, so it starts (and fills the table) when the match is over.
    auto* summary = panel->addComponent<GameSummaryManager>();
    // Read once, here, so gm.AllFlags must be filled beforehand: addMatchControllers assigns it
    // from art.flags before it calls buildGameHud. Swapping those two steps would leave the
    // summary without its flags.
    summary->availableFlags = gm.AllFlags;

    const Vec2 cardSize{720, 520};
    GameObject* card = element(engine, "ResultCard", panel, at({0.5f, 0.5f}, {0, 0}, cardSize));
    ui::image(card, ui::panel(assets, {.name = "resultCard",
                                       .size = cardSize,
                                       .radius = 28,
                                       .top = Color{0.10f, 0.16f, 0.22f, 0.97f},
                                       .bottom = Color{0.05f, 0.08f, 0.12f, 0.97f},
                                       .border = 3.0f,
                                       .borderColor = Color{1, 1, 1, 0.18f}}));

    // The order matters: the loop appends win, lose, draw to gm.statusModes, and on an empty list
    // they land at 0, 1 and 2. All three use the same box at the top of the card, so they would
    // overlap if shown together. bannerColors follows the same order.
    const char* banners[3][2] = {{"BannerWin", "VICTORY!"}, {"BannerLose", "DEFEAT"}, {"BannerDraw", "DRAW"}};
    const Color bannerColors[3] = {kGold, kSide2Palette.hud, kDim};
    for (int i = 0; i < 3; ++i) {
        GameObject* b = element(engine, banners[i][0], card, at({0.5f, 1.0f}, {0, -58}, {640, 70}));
        ui::text(b, banners[i][1], 56, bannerColors[i]);
        gm.statusModes.push_back(b);
    }

    // Flags over the two columns, then one row a figure.
    GameObject* table = element(engine, "SummaryTable", card, at({0.5f, 0.5f}, {0, 10}, {600, 280}));
    // Shared by the flags and the figures. Table and stripes are both 600 wide with the same
    // centre line, so an offset of 170 puts each flag straight above its column.
    const float colX = 170.0f;
    summary->uiP1Flag = element(engine, "SummaryP1Flag", table, at({0.5f, 1.0f}, {-colX, -24}, {66, 44}));
    ui::image(summary->uiP1Flag, flag1);
    summary->uiP2Flag = element(engine, "SummaryP2Flag", table, at({0.5f, 1.0f}, {colX, -24}, {66, 44}));
    ui::image(summary->uiP2Flag, flag2);
    // Addresses of the summary's fields, so the loop below can store each new cell object where it
    // belongs. Rows must stay in step with the rows table, and the column is sideIndex(side). A
    // further figure needs an entry in both tables, a higher loop bound and room in the 280-high
    // table.
    GameObject** cells[4][2] = {{&summary->uiP1Goals, &summary->uiP2Goals},
                                {&summary->uiP1Shoots, &summary->uiP2Shoots},
                                {&summary->uiP1Pass, &summary->uiP2Pass},
                                {&summary->uiP1ShootsToGate, &summary->uiP2ShootsToGate}};
    // The first string completes the object names, the second is the label on screen, so they may
    // differ: the row named "Shoots" reads "Shots".
    const char* rows[4][2] = {
        {"Goals", "Goals"}, {"Shoots", "Shots"}, {"Pass", "Passes"}, {"ShootsToGate", "Shots on goal"}};
    for (int r = 0; r < 4; ++r) {
        // Rows sit 50 apart, at -86, -136, -186 and -236 from the table's top; with stripes 44
        // high that leaves a gap of 6.
        const float y = -86.0f - 50.0f * static_cast<float>(r);
        GameObject* stripe =
            element(engine, std::string("SummaryRow") + rows[r][0], table, at({0.5f, 1.0f}, {0, y}, {600, 44}));
        // Rows 0 and 2 get the stronger tint and rows 1 and 3 the fainter one, to guide the eye
        // across from column to column.
        ui::image(stripe, ui::panel(assets, {.name = "summaryRow",
                                             .size = {600, 44},
                                             .radius = 10,
                                             .top = Color{1, 1, 1, r % 2 ? 0.04f : 0.09f},
                                             .bottom = Color{1, 1, 1, r % 2 ? 0.04f : 0.09f}}));
        ui::text(element(engine, std::string("SummaryLabel") + rows[r][0], stripe, ui::fill()), rows[r][1], 24, kDim);
        for (const Side side : kSides) {
            const bool second = side == Side::Two;
            GameObject* cell = element(engine, std::string(second ? "SummaryP2" : "SummaryP1") + rows[r][0], stripe,
                                       at({0.5f, 0.5f}, {second ? colX : -colX, 0}, {120, 40}));
            ui::text(cell, "0", 28, kInk);
            *cells[r][sideIndex(side)] = cell;
        }
    }

    // What a win paid, between the table and the ways on; the controller shows it when a win pays.
    gm.winCoins = element(engine, "WinCoins", card, at({0.5f, 0.0f}, {0, 130}, {260, 40}));
    ui::image(element(engine, "WinCoinsIcon", gm.winCoins, at({0.0f, 0.5f}, {20, 0}, {36, 36})),
              ui::iconSprite(assets, art::MenuIcon::Coin, 72));
    // Stretched over its parent, then narrowed by 48 and shifted right by 24: in the 260-wide
    // parent the text runs from 48 to 260, leaving the left end to the coin icon.
    ui::text(element(engine, "WinCoinsText", gm.winCoins, ui::Box{{0, 0}, {1, 1}, {0.5f, 0.5f}, {24, 0}, {-48, 0}}), "",
             30, kGold);
    // The icon and text are children of this object, so this hides them too, and the controller
    // has a single object to switch on.
    gm.winCoins->setActive(false);

    // One row of ways on, the pause menu's own; a tournament match adds Continue at its end (the
    // controller shows it then), so the row spreads to give each button its own room.
    const bool tournament = engine.prefs().getInt(keys::kIsTournament) == 1;
    // With three buttons 200 wide, centres at -230, 0 and 230 leave gaps of 30 and fit the
    // 720-wide card. With two, centres at -170 and 170 leave a gap of 140.
    const Vec2 size{200, 72};
    const float menuX = tournament ? -230.0f : -170.0f;
    const float againX = tournament ? 0.0f : 170.0f;
    // The handlers on this row capture the PauseManager itself, not a local, so they stay valid
    // after this function returns, provided the manager lives as long as the buttons.
    addButton(engine, assets, card,
              {.name = "BtnMenu",
               .box = at({0.5f, 0.0f}, {menuX, 60}, size),
               .label = "Menu",
               .color = Color{0.25f, 0.32f, 0.42f, 1},
               .onClick = [&pause] { pause.MenuBtn(); }});
    addButton(engine, assets, card,
              {.name = "BtnRestart",
               .box = at({0.5f, 0.0f}, {againX, 60}, size),
               .label = "Play again",
               .color = Color{0.16f, 0.55f, 0.28f, 1},
               .onClick = [&pause] { pause.RestartBtn(); }});
    // Built in every match, whatever `tournament` says, so the controller's pointer is set either
    // way. Outside a tournament it must stay hidden: its centre at 230 is just 60 from Play again
    // at 170, and the two would overlap.
    gm.continueTournamentBtn = addButton(engine, assets, card,
                                         {.name = "BtnContinueTournament",
                                          .box = at({0.5f, 0.0f}, {230, 60}, size),
                                          .label = "Continue",
                                          .color = Color{0.80f, 0.55f, 0.12f, 1},
                                          .onClick = [&pause] { pause.ContinueTournamentBtn(); }});
}

// Round, in the corner below side 1's end of the top bar.
void addPauseButton(Engine& engine, GameAssets& assets, GameObject* canvas, PauseManager& pause) {
    const Vec2 size{60, 60};
    // The 84 is the top strip's height and the 42 is the distance below it, so a change to the
    // strip's height has to be made here as well.
    GameObject* button = element(engine, PauseManager::kPauseBtn, canvas, at({0, 1}, {46, -84 - 42}, size));
    ui::image(button, ui::panel(assets, {.name = "pauseButton",
                                         .size = size,
                                         .radius = size.x * 0.5f,
                                         .top = Color{0.05f, 0.09f, 0.13f, 0.85f},
                                         .bottom = Color{0.03f, 0.06f, 0.09f, 0.85f},
                                         .border = 2.0f,
                                         .borderColor = Color{1, 1, 1, 0.45f}}));
    button->addComponent<Button>()->addListener([&pause] { pause.toggle(); });
    const SpritePtr bar =
        ui::panel(assets, {.name = "pauseBar", .size = {8, 24}, .radius = 3, .top = kInk, .bottom = kInk});
    // The sign of x picks both the place and the name suffix. Bars 8 wide with centres 14 apart
    // leave a gap of 6, and the two share one sprite.
    for (const float x : {-7.0f, 7.0f})
        ui::image(element(engine, std::string(PauseManager::kPauseBtn) + (x < 0 ? "Left" : "Right"), button,
                          at({0.5f, 0.5f}, {x, 0}, {8, 24})),
                  bar);
}

} // namespace

// Picks the two flags from the stored preferences, builds the strip, goal label, pause button and
// result panel under one canvas, and stores the parts that change during play in gm's fields. Call
// it once per controller, after gm.AllFlags is set: the result panel reads that list and appends
// its banners to gm.statusModes, so a second call would add them again.
void buildGameHud(Engine& engine, GameAssets& assets, const GameArt& art, GlobalGameManager& gm, PauseManager& pause) {
    Preferences& prefs = engine.prefs();
    const int p1 = prefs.getInt(keys::kPlayerFlag);
    const bool twoPlayers = gameModeFromStored(prefs.getInt(keys::kGameMode)) == GameMode::TwoPlayers;
    // Side 2 is either the second human or the CPU, each with its own key. A second human who
    // never had a team stored gets 1, the same fallback addTeams uses for the discs, so flag and
    // discs agree.
    const int p2 = twoPlayers ? (prefs.hasKey(keys::kPlayer2Flag) ? prefs.getInt(keys::kPlayer2Flag) : 1)
                              : prefs.getInt(keys::kOpponentFlag);
    // The same two sprites go to the top strip and later to the result panel, so both show the
    // same teams.
    const SpritePtr& flag1 = entryOrFirst(art.flags, p1);
    const SpritePtr& flag2 = entryOrFirst(art.flags, p2);

    GameObject* canvas = engine.createObject("HUD");
    canvas->addComponent<Canvas>();

    // Stretches across the canvas and hangs from its top edge, 84 high. makeRoomForHud in
    // GameScreen.cpp widens and shifts the camera's view for a strip of exactly that height (its
    // kHudPixels), so change both together or the strip will cover part of the pitch or leave a
    // gap.
    GameObject* strip = element(engine, "TopBar", canvas, ui::Box{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 84}});
    ui::image(strip, ui::panel(assets, {.name = "topBar",
                                        .size = {1280, 84},
                                        .radius = 0,
                                        .top = Color{0.03f, 0.06f, 0.09f, 0.92f},
                                        .bottom = Color{0.05f, 0.09f, 0.13f, 0.80f}}));

    const SideBlock s1 = addSide(engine, assets, strip, false, flag1, kSide1Palette.hud);
    const SideBlock s2 = addSide(engine, assets, strip, true, flag2, kSide2Palette.hud);
    // The flags are handed over as Image components, which addSide has already attached through
    // ui::image; the names, goals and bars go over as whole objects.
    gm.selfFlag = s1.flag->getComponent<Image>();
    gm.OpponentFlag = s2.flag->getComponent<Image>();
    gm.playerOneName = s1.name;
    gm.playerTwoName = s2.name;
    gm.playerGoalsText = s1.goals;
    gm.opponentGoalsText = s2.goals;
    gm.p1TimeBar = s1.bar;
    gm.p2TimeBar = s2.bar;

    GameObject* clock = element(engine, "ClockPill", strip, at({0.5f, 0.5f}, {0, 2}, {150, 50}));
    ui::image(clock, ui::panel(assets, {.name = "clockPill",
                                        .size = {150, 50},
                                        .radius = 25,
                                        .top = Color{1, 1, 1, 0.12f},
                                        .bottom = Color{1, 1, 1, 0.06f},
                                        .border = 1.5f,
                                        .borderColor = Color{1, 1, 1, 0.25f}}));
    // The text below is a placeholder; this field is the controller's way to the clock.
    gm.timeText = element(engine, "MatchTime", clock, ui::fill());
    ui::text(gm.timeText, "00 : 00", 32, kInk);

    // A child of the canvas, not of the strip, so it is placed from the middle of the screen, 40
    // units above centre.
    GameObject* goal = element(engine, "GoalLabel", canvas, at({0.5f, 0.5f}, {0, 40}, {520, 150}));
    ui::image(goal, ui::panel(assets, {.name = "goalLabel",
                                       .size = {520, 150},
                                       .radius = 36,
                                       .top = Color{1.0f, 0.86f, 0.25f, 0.95f},
                                       .bottom = Color{0.95f, 0.62f, 0.10f, 0.95f},
                                       .border = 4.0f,
                                       .borderColor = Color{1, 1, 1, 0.6f}}));
    ui::text(element(engine, "GoalText", goal, ui::fill()), "GOAL!", 96, Color{0.15f, 0.08f, 0.02f, 1.0f});
    // Hidden along with its text until needed; gm.goalPlane keeps the pointer for switching it on.
    goal->setActive(false);
    gm.goalPlane = goal;

    addPauseButton(engine, assets, canvas, pause);
    addResultPanel(engine, assets, canvas, gm, pause, flag1, flag2);
}

} // namespace kd
