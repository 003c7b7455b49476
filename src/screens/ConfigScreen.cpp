// The team screen "Config-vx": a selector panel per side (flag between arrows, name, power and time
// bars, formation between arrows, lock badges), the header with wins and coins, and Start. Every
// tappable object is named after its handler, so input scripts can click it.

#include "screens/ConfigScreen.h"

#include "core/GameMode.h"
#include "core/PrefKeys.h"
#include "core/SidePalette.h"
#include "frontend/ConfigController.h"
#include "frontend/SpriteCaption.h"
#include "screens/AdsResource.h"
#include "screens/ConfigIcons.h"
#include "screens/ConfigLayout.h"
#include "screens/SoundManagerResource.h"

#include <fmt/format.h>

#include <memory>

namespace kd {

namespace {

using ui::at;
using ui::element;
namespace palette = ui::palette;

// Layout pixels. Every row in addSelector is placed downwards from this card's top edge, the
// lowest at -378, so a smaller height would push the formation row out at the bottom.
const Vec2 kPanelSize{540.0f, 416.0f};
// Panels stand on a line 200 px above the bottom; a tournament moves side 1's to the middle of it.
constexpr float kPanelBottom = 200.0f;
// Distance of each panel's middle from the canvas's middle. At ±300 with a width of 540, the
// panels cover 30 to 570 px on either side, which leaves a 60 px gap.
constexpr float kPanelX = 300.0f;
// Both buildConfigScreen and prepareConfigArt pass this size to config::lists, so the flags asked
// for ahead match those the panels show. The white frame and the gloss are sized from it too.
const Vec2 kFlagSize{240.0f, 160.0f};
// Width of the groove and of the unscaled fill alike, so a fill at x scale 1 covers the groove
// exactly.
constexpr float kBarWidth = 318.0f;
constexpr float kBarHeight = 18.0f;

const Color kPowerTop{1.0f, 0.74f, 0.30f, 1.0f};
const Color kPowerBottom{0.92f, 0.36f, 0.12f, 1.0f};
const Color kTimeTop{0.48f, 0.92f, 1.0f, 1.0f};
const Color kTimeBottom{0.12f, 0.56f, 0.90f, 1.0f};

// What differs between the two selectors; addSelector derives everything else from these four
// values.
struct Side {
    int number;          // 1 or 2
    std::string caption; // over the panel
    // Colours the ribbon and the team arrows; the formation arrows stay slate on both sides.
    Color accent;
    // Signed offset of the panel's middle from the canvas's middle, negative for the left panel.
    float x;
};

// The objects addSelector hands back so that buildConfigScreen can store them in the controller's
// fields. The team name is not among them, because its SpriteCaption is tied directly to the
// flag's Image.
struct SideObjects {
    GameObject* panel = nullptr;
    GameObject* flag = nullptr;
    GameObject* teamLock = nullptr;
    GameObject* powerBar = nullptr;
    GameObject* timeBar = nullptr;
    GameObject* formationLabel = nullptr;
    GameObject* formationLock = nullptr;
};

// A labelled bar: a groove, the fill laid out at full width (so its x scale is the value ÷ 10) with
// its pivot on the left, and step marks over the fill.
struct BarDef {
    // Stem of the object names ("p1PowerBar" gives "p1PowerBarTrack") and part of the art keys, so
    // each bar needs a name of its own.
    std::string name;
    std::string label;
    float y = 0.0f; // from the panel's top, layout pixels
    Color top = colors::kWhite;
    Color bottom = colors::kWhite;
};

// Returns the fill rather than the groove, because the fill is what gets scaled to show a value.
// The caption hangs on the panel, while fill and step marks hang on the groove and move with it.
GameObject* addBar(Engine& engine, GameAssets& assets, GameObject* panel, const BarDef& def) {
    const std::string& name = def.name;
    const std::string& label = def.label;
    const float y = def.y;
    ui::text(element(engine, name + "Caption", panel, at({0.5f, 1.0f}, {-186.0f, y}, {130, 30}, {0.5f, 0.5f})), label,
             20, palette::kDim, Text::Align::Left);
    const Vec2 size{kBarWidth, kBarHeight};
    GameObject* track = element(engine, name + "Track", panel, at({0.5f, 1.0f}, {78.0f, y}, size));
    // Textures are made in whole pixels, one per layout pixel. A fractional bar size would be cut
    // down here.
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    // The [=] copies the string behind the reference `name`, so the maker does not depend on `def`
    // still existing when it runs.
    ui::image(track, ui::cachedSprite(assets, artKey("barTrack", name, w, h),
                                      [=] { return ui::makeBarTrackTexture(name + "Track", w, h); }))
        ->raycastTarget = false;
    // Anchored along the groove's left edge and stretched to its height, with a fixed width of
    // 318. With the pivot at x = 0 the fill shrinks towards the left: a value of 7 gives scale
    // 0.7, or about 223 px.
    GameObject* bar = element(engine, name, track, ui::Box{{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {kBarWidth, 0}});
    ui::image(bar, ui::panel(assets, {.name = name,
                                      .size = size,
                                      .radius = kBarHeight * 0.5f,
                                      .top = def.top,
                                      .bottom = def.bottom,
                                      .border = 1.5f,
                                      .borderColor = Color{1, 1, 1, 0.35f}}))
        ->raycastTarget = false;
    // A sibling of the fill, not its child: as a child the marks would be squeezed together
    // whenever the fill is scaled.
    ui::picture(engine, track, name + "Steps", ui::fill(),
                ui::cachedSprite(assets, artKey("barTicks", name, w, h),
                                 [=] { return ui::makeBarTicksTexture(name + "Steps", w, h); }));
    return bar;
}

// The lock badges over a flag and over a formation, layout pixels; drawn at twice that.
constexpr float kTeamLock = 56.0f;
constexpr float kFormationLock = 36.0f;

// Shared by addLock and prepareConfigArt so both ask for the same pixel sizes: 112 for the 56 px
// badge and 72 for the 36 px one.
SpritePtr lockIcon(GameAssets& assets, float size) {
    return ui::configIcon(assets, ui::ConfigIcon::Lock, static_cast<int>(size * 2));
}

// Only the box's width picks the icon's resolution, so the box has to be square.
GameObject* addLock(Engine& engine, GameAssets& assets, GameObject* parent, const std::string& name,
                    const ui::Box& box) {
    return ui::picture(engine, parent, name, box, lockIcon(assets, box.size.x));
}

// Used for the panel object and for the card picture asked for ahead in prepareConfigArt. Both go
// through here so that the names cannot drift apart.
std::string panelName(int side) { return fmt::format("p{}TeamSel", side); }

// Builds one side's panel from the top down and returns the parts the controller needs. Flag, team
// name and formation label start empty, with no team or formation chosen here. The click handlers
// keep the controller's address, so the controller has to outlive the buttons.
SideObjects addSelector(Engine& engine, GameAssets& assets, GameObject* canvas, ConfigController& controller,
                        const Side& side) {
    // Formatted rather than concatenated: GCC 12 at -O3 wrongly warns (-Wrestrict) about "p" + to_string.
    const std::string p = fmt::format("p{}", side.number);
    // The capital form names the arrow buttons after their handlers, as in "P1TeamLeft"; the small
    // form names the other objects.
    const std::string P = fmt::format("P{}", side.number);
    // The handlers copy this pointer, so they hold nothing that ends with this function.
    ConfigController* c = &controller;
    // Picks the handlers below; any number but 1 gets side 2's. One branch of each choice is
    // wrapped in std::function because two lambdas never share a type, and ?: needs a common one.
    const bool first = side.number == 1;
    SideObjects s;

    // Anchors and pivot are all at the bottom centre, so side.x moves the card's middle and
    // kPanelBottom is the height of its lower edge.
    s.panel = config::card(engine, assets, canvas, panelName(side.number),
                           ui::Box{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {side.x, kPanelBottom}, kPanelSize});
    GameObject* ribbon =
        element(engine, p + "Ribbon", s.panel, at({0.5f, 1.0f}, {0.0f, -32.0f}, {kPanelSize.x - 20, 44}));
    ui::image(ribbon, ui::panel(assets, {.name = p + "Ribbon",
                                         .size = {kPanelSize.x - 20, 44},
                                         .radius = 18,
                                         .top = side.accent,
                                         .bottom = Color{Vec3(side.accent) * 0.72f, 1.0f},
                                         .border = 2.0f,
                                         .borderColor = Color{1, 1, 1, 0.25f}}))
        ->raycastTarget = false;
    ui::shadowedText(
        engine, ribbon,
        {.name = p + "Caption", .box = ui::fill(), .value = side.caption, .size = 26, .color = palette::kInk});

    // The flag in a white frame with a soft shadow, between the team arrows.
    const float flagY = -150.0f;
    // 6 px of white on each side of the flag: 240 x 160 becomes 252 x 172.
    const Vec2 frameSize = kFlagSize + Vec2{12.0f};
    // Made before the frame so that it lies beneath it. It is 8 px larger and shifted 3 px right
    // and 5 px down, so it shows mostly along the right and lower edges.
    ui::picture(engine, s.panel, p + "FlagShadow", at({0.5f, 1.0f}, {3.0f, flagY - 5.0f}, frameSize + Vec2{8.0f}),
                ui::panel(assets, {.name = p + "FlagShadow",
                                   .size = frameSize + Vec2{8.0f},
                                   .radius = 14,
                                   .top = Color{0, 0, 0, 0.30f},
                                   .bottom = Color{0, 0, 0, 0.30f}}));
    // Parent of the flag, its gloss and its lock, which therefore follow when the frame is moved.
    GameObject* frame = ui::picture(engine, s.panel, p + "FlagFrame", at({0.5f, 1.0f}, {0.0f, flagY}, frameSize),
                                    ui::panel(assets, {.name = p + "FlagFrame",
                                                       .size = frameSize,
                                                       .radius = 10,
                                                       .top = Color{0.98f, 0.98f, 0.98f, 1},
                                                       .bottom = Color{0.80f, 0.83f, 0.87f, 1}}));
    // The inset of 6 px undoes the frame's margin, bringing the flag back to exactly 240 x 160. It
    // starts without a sprite.
    s.flag = ui::picture(engine, frame, p + "Team", ui::fill(6.0f), nullptr);
    // Covers just the flag's upper half. The anchors span the upper 86 px of the frame; taking 12
    // off the width and 6 off the height leaves 240 x 80, and the shift of -3 keeps it clear of
    // the white border.
    ui::picture(engine, frame, p + "FlagGloss", ui::Box{{0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, -3}, {-12, -6}},
                ui::panel(assets, {.name = p + "FlagGloss",
                                   .size = {kFlagSize.x, kFlagSize.y * 0.5f},
                                   .radius = 4,
                                   .top = Color{1, 1, 1, 0.20f},
                                   .bottom = Color{1, 1, 1, 0.02f}}));
    // Added after flag and gloss so that the badge lies on top of both.
    s.teamLock = addLock(engine, assets, frame, p + "TeamLock", at({1.0f, 1.0f}, {-6.0f, -6.0f}, Vec2{kTeamLock}));

    const Vec2 arrow{76.0f, 76.0f};
    config::arrowButton(
        engine, assets, s.panel,
        {.name = P + "TeamLeft",
         .box = at({0.5f, 1.0f}, {-206.0f, flagY + 3.0f}, arrow),
         .right = false,
         .color = side.accent,
         .onClick = first ? std::function<void()>{[c] { c->P1TeamLeft(); }} : [c] { c->P2TeamLeft(); }});
    config::arrowButton(
        engine, assets, s.panel,
        {.name = P + "TeamRight",
         .box = at({0.5f, 1.0f}, {206.0f, flagY + 3.0f}, arrow),
         .right = true,
         .color = side.accent,
         .onClick = first ? std::function<void()>{[c] { c->P1TeamRight(); }} : [c] { c->P2TeamRight(); }});

    GameObject* name = element(engine, p + "TeamName", s.panel, at({0.5f, 1.0f}, {0.0f, -262.0f}, {460, 40}));
    ui::text(name, "", 32, palette::kInk);
    // Reads from the flag's Image, so the flag has to be made before this point.
    auto* caption = name->addComponent<SpriteCaption>();
    caption->source = s.flag->getComponent<Image>();
    caption->upperCase = true;

    s.powerBar =
        addBar(engine, assets, s.panel,
               {.name = p + "PowerBar", .label = "POWER", .y = -302.0f, .top = kPowerTop, .bottom = kPowerBottom});
    s.timeBar = addBar(engine, assets, s.panel,
                       {.name = p + "TimeBar", .label = "TIME", .y = -334.0f, .top = kTimeTop, .bottom = kTimeBottom});

    // Formation: caption in the bars' column, the label between its arrows on the right.
    const float rowY = -378.0f;
    ui::text(element(engine, p + "FormationCaption", s.panel, at({0.5f, 1.0f}, {-186.0f, rowY}, {130, 30})),
             "FORMATION", 20, palette::kDim, Text::Align::Left);
    const Vec2 small{52.0f, 48.0f};
    config::arrowButton(
        engine, assets, s.panel,
        {.name = P + "LeftFormation",
         .box = at({0.5f, 1.0f}, {-54.0f, rowY + 3.0f}, small),
         .right = false,
         .color = palette::kSlate,
         .onClick = first ? std::function<void()>{[c] { c->P1LeftFormation(); }} : [c] { c->P2LeftFormation(); }});
    config::arrowButton(
        engine, assets, s.panel,
        {.name = P + "RightFormation",
         .box = at({0.5f, 1.0f}, {210.0f, rowY + 3.0f}, small),
         .right = true,
         .color = palette::kSlate,
         .onClick = first ? std::function<void()>{[c] { c->P1RightFormation(); }} : [c] { c->P2RightFormation(); }});
    GameObject* pill = ui::picture(engine, s.panel, p + "FormationPill", at({0.5f, 1.0f}, {78.0f, rowY}, {190, 48}),
                                   ui::panel(assets, {.name = p + "FormationPill",
                                                      .size = {190, 48},
                                                      .radius = 24,
                                                      .top = Color{0, 0, 0, 0.45f},
                                                      .bottom = Color{0, 0, 0, 0.30f},
                                                      .border = 2.0f,
                                                      .borderColor = Color{1, 1, 1, 0.16f}}));
    // Fills the pill, so the text stays centred between the formation arrows whatever its length.
    s.formationLabel = element(engine, p + "FormationLabel", pill, ui::fill());
    ui::text(s.formationLabel, "", 28, palette::kGold);
    s.formationLock =
        addLock(engine, assets, pill, p + "FormationLock", at({1.0f, 1.0f}, {-4.0f, -4.0f}, Vec2{kFormationLock}));
    return s;
}

// "VS" between the two panels; it belongs to side 2's panel, so it goes when a tournament hides that.
void addVersusBadge(Engine& engine, GameAssets& assets, GameObject* p2Panel) {
    const Vec2 size{92.0f, 92.0f};
    // Placed from panel 2's left edge, which lies 300 - 270 = 30 px right of the canvas's middle.
    // The offset of -300 + 270 = -30 brings the badge back to that middle, even if the panel size
    // or spacing changes.
    GameObject* badge =
        ui::picture(engine, p2Panel, "VersusBadge", at({0.0f, 1.0f}, {-kPanelX + kPanelSize.x * 0.5f, -150.0f}, size),
                    ui::panel(assets, {.name = "VersusBadge",
                                       .size = size,
                                       .radius = 46,
                                       .top = palette::kGold,
                                       .bottom = Color{0.86f, 0.52f, 0.10f, 1},
                                       .border = 4.0f,
                                       .borderColor = Color{1, 1, 1, 0.55f}}));
    ui::shadowedText(
        engine, badge,
        {.name = "VersusText", .box = ui::fill(), .value = "VS", .size = 36, .color = Color{0.22f, 0.10f, 0.02f, 1}});
}

} // namespace

// Order matters: the canvas comes first as parent of the rest, then the controller, whose address
// the buttons capture, then header and panels. The controller's fields are filled only once both
// selectors exist.
void buildConfigScreen(Engine& engine, GameAssets& assets) {
    // A tournament under way goes straight back to its bracket, before anything of this screen is made.
    if (ConfigController::forwardToTournament(engine)) return;
    engine.instantiate(resources::kSoundManager);
    engine.instantiate(resources::kAdsManager);
    GameObject* canvas = ui::frontEndCanvas(engine, assets);
    // The flags as big as the panels show them, named exactly as the team (the Start rule compares
    // names). The ground lists only bound the ground counter here: none of their pictures is made.
    ConfigController& controller = config::addController(engine, config::lists(assets, kFlagSize));
    config::addHeader(engine, assets, canvas, controller, "CHOOSE YOUR TEAMS");

    // Decides only the caption over the right panel: every mode other than two players shows
    // "CPU". Both selectors are built the same way.
    const bool twoPlayers = gameModeFromStored(engine.prefs().getInt(keys::kGameMode)) == GameMode::TwoPlayers;
    const SideObjects s1 =
        addSelector(engine, assets, canvas, controller, {1, "PLAYER 1", kSide1Palette.panel, -kPanelX});
    const SideObjects s2 = addSelector(engine, assets, canvas, controller,
                                       {2, twoPlayers ? "PLAYER 2" : "CPU", kSide2Palette.panel, kPanelX});
    addVersusBadge(engine, assets, s2.panel);

    // Hands over the parts of both panels. The stored wins, the coins and the Start button are not
    // in this list, since addHeader and addStartButton wire those themselves.
    controller.p1TeamSel = s1.panel;
    controller.p2TeamSel = s2.panel;
    controller.p1Team = s1.flag;
    controller.p2Team = s2.flag;
    controller.p1TeamLock = s1.teamLock;
    controller.p2TeamLock = s2.teamLock;
    controller.p1PowerBar = s1.powerBar;
    controller.p2PowerBar = s2.powerBar;
    controller.p1TimeBar = s1.timeBar;
    controller.p2TimeBar = s2.timeBar;
    controller.p1FormationLabel = s1.formationLabel;
    controller.p2FormationLabel = s2.formationLabel;
    controller.p1FormationLock = s1.formationLock;
    controller.p2FormationLock = s2.formationLock;

    config::addStartButton(engine, assets, canvas, controller, at({0.5f, 0.0f}, {0.0f, 104.0f}, {320, 84}), "NEXT");
}

// Asks for the same names and sizes that buildConfigScreen uses. If one side changes alone, the
// work done ahead no longer fits what the screen requests.
void prepareConfigArt(GameAssets& assets, const ConfigChoices& choices) {
    config::prepareHeader(assets);
    // Copies the two team numbers instead of keeping a reference to `choices`, so the task does
    // not depend on how long the caller's object lives.
    assets.prepare([p1 = choices.p1TeamCounter, p2 = choices.p2TeamCounter](GameAssets& a) {
        for (const int side : {1, 2}) config::cardPanel(a, panelName(side), kPanelSize);
        for (const float size : {kTeamLock, kFormationLock}) lockIcon(a, size);
        // Making the lists draws no flags yet; a flag is made when its entry is read.
        const LazyList<SpritePtr> flags = config::lists(a, kFlagSize).teams;
        // Reading the entry is the whole purpose, so its result is dropped. Team numbers below
        // zero or past the end of the list are skipped.
        for (const int team : {p1, p2})
            if (team >= 0 && team < static_cast<int>(flags.size())) flags[static_cast<std::size_t>(team)];
    });
}

} // namespace kd
