// The main menu "_Menu": the header with the stored wins and coins, the game's name, the four ways to
// play as big cards, and the shop and free-coin buttons along the bottom. Every tappable object is named
// "Btn" followed by its handler's name.

#include "screens/MenuScreen.h"
#include "art/MenuArt.h"
#include "art/PieceArt.h"
#include "core/SidePalette.h"
#include "frontend/MenuManager.h"
#include "presentation/ScaleAnimator.h"
#include "screens/AdsResource.h"
#include "screens/MenuWidgets.h"
#include "screens/SoundManagerResource.h"

#include <functional>
#include <string>

namespace kd {

namespace {

using ui::at;
using ui::element;
namespace palette = ui::palette;

// Layout positions below are in pixels around a centre, y upwards. The strip's buttons with their
// drop edges must fit in these 92: the gear, the tallest, takes 76 plus 7.
constexpr float kHeaderHeight = 92.0f;
// Four cards and three gaps make 4 * 272 + 3 * 20 = 1148, which leaves 66 at either side of a 1280
// wide layout.
const Vec2 kCardSize{272.0f, 300.0f};
constexpr float kCardGap = 20.0f;
// The row spans y 130 down to -170, or -177 with the drop edge. That leaves 8 below the subtitle's
// box, which ends at 138, and 37 above the bottom buttons, which start at -214. A taller card or a
// moved row has to keep both gaps.
constexpr float kCardRowY = -20.0f;

const Color kDiscWhite{0.97f, 0.97f, 0.96f, 1.0f};
constexpr float kChipIcon = 52.0f; // the counters' icons, layout pixels

// The side's colour goes in the first and last slots with white between them. The 192 pixels
// exceed the largest size a disc is shown at here, 112 on the one-player card.
SpritePtr discSprite(GameAssets& assets, const std::string& name, Color field, art::FlagPattern pattern, Color rim) {
    return ui::discTopSprite(
        assets, {.name = name, .colors = {field, kDiscWhite, field}, .pattern = pattern, .rim = rim, .size = 192});
}

// The menu's pictures other than panels: the slowest of its art to draw, so the loading screen makes
// them ahead (prepareMenuArt).
struct MenuPictures {
    // The ball and the blue disc each serve two cards. The cup here is a 200 pixel trophy, a
    // different picture from the 104 pixel one that counterChip gets for the wins.
    SpritePtr blue, red, ball, shadow, cup, goal; // on the cards
    SpritePtr plus, gear, shop, freeCoins;        // on buttons
};

// Shared by buildMenuScreen and prepareMenuArt, so both ask for the same keys and sizes and the
// build finds what the worker made. A picture added here is therefore prepared ahead as well; one
// fetched elsewhere is not.
MenuPictures menuPictures(GameAssets& assets) {
    using art::MenuIcon;
    // Designated initialisers must follow the order in which MenuPictures declares its fields.
    return {
        .blue = discSprite(assets, "menuDiscBlue", kSide1Palette.disc, art::FlagPattern::Disc, kSide1Palette.rim),
        .red = discSprite(assets, "menuDiscRed", kSide2Palette.disc, art::FlagPattern::Cross, kSide2Palette.rim),
        .ball = ui::ballIconSprite(assets, 96, "menuBall"),
        .shadow = ui::shadowSprite(assets, "menuShadow", 0.55f),
        .cup = ui::iconSprite(assets, MenuIcon::Trophy, 200),
        .goal = ui::iconSprite(assets, MenuIcon::Goal, 200),
        .plus = ui::iconSprite(assets, MenuIcon::Plus, 96),
        .gear = ui::iconSprite(assets, MenuIcon::Gear, 128),
        .shop = ui::iconSprite(assets, MenuIcon::Bag, 96),
        .freeCoins = ui::iconSprite(assets, MenuIcon::Gift, 112),
    };
}

// Besides drawing the strip, this hands the menu its wins text, its coins text and the notice. The
// click handlers hold the menu by reference, which works because it is a component of the canvas
// these buttons hang under.
void addHeader(Engine& engine, GameAssets& assets, const MenuPictures& pictures, GameObject* canvas,
               MenuManager& menu) {
    GameObject* header = ui::headerStrip(engine, assets, canvas, kHeaderHeight);
    // Centred at 124 and 200 wide, the chip covers x 24 to 224, and the coin chip starts at 240.
    menu.playerWins = ui::counterChip(engine, assets, header,
                                      {.name = "playerWins",
                                       .box = at({0.0f, 0.5f}, {124.0f, 0.0f}, {200, 60}),
                                       .icon = art::MenuIcon::Trophy,
                                       .iconSize = kChipIcon,
                                       .fontSize = 32});
    // The chip covers x 240 to 512, and its number starts 64 in, at 304. The button laid over its
    // end begins at 450, so the digits have about 146 before they run under it.
    menu.playerMoney = ui::counterChip(engine, assets, header,
                                       {.name = "playerMoney",
                                        .box = at({0.0f, 0.5f}, {376.0f, 0.0f}, {272, 60}),
                                        .icon = art::MenuIcon::Coin,
                                        .iconSize = kChipIcon,
                                        .fontSize = 32});
    // The "+" sits on the coin chip's right end, as the way to get more.
    ui::raisedButton(engine, assets, header,
                     {.name = "BtnAddCoins",
                      .box = at({0.0f, 0.5f}, {482.0f, 3.0f}, {64, 64}),
                      .color = palette::kGreen,
                      .icon = pictures.plus,
                      .iconSize = 34.0f,
                      .onClick = [&menu] { menu.AddCoins(); }});
    // Between the counters and the gear, where the player looks for what was won.
    menu.unsavedNotice = element(engine, "UnsavedNotice", header, at({0.0f, 0.5f}, {850.0f, 1.0f}, {560, 60}));
    // The box covers x 570 to 1130, clear of the coin button, which ends at 514, and of the gear,
    // which starts at 1178 on a 1280 wide strip. The wording is fixed here; this function neither
    // shows nor hides the notice.
    ui::text(menu.unsavedNotice, "Progress is not being saved this time", 22, palette::kGold);
    // Anchored to the strip's right end, so it keeps its distance from that edge whatever the
    // width. The lift of 3 balances the 7 pixel drop edge: face and edge together run from 41 to
    // -42 around the strip's middle.
    ui::raisedButton(engine, assets, header,
                     {.name = "BtnSettingButton",
                      .box = at({1.0f, 0.5f}, {-64.0f, 3.0f}, {76, 76}),
                      .color = palette::kSlate,
                      .icon = pictures.gear,
                      .iconSize = 48.0f,
                      .onClick = [&menu] { menu.SettingButton(); }});
}

// Takes no pictures and no menu: both lines are plain text that nothing changes later, so their
// objects are not kept.
void addTitle(Engine& engine, GameObject* canvas) {
    ui::shadowedText(engine, canvas,
                     {.name = "Title",
                      .box = at({0.5f, 0.5f}, {0.0f, 214.0f}, {900, 120}),
                      .value = "KICKDISC",
                      .size = 92,
                      .color = palette::kInk});
    // The wide lettering is made of real spaces in the string, one between letters and three
    // between words, so new wording has to be spaced the same way.
    ui::text(element(engine, "Subtitle", canvas, at({0.5f, 0.5f}, {0.0f, 156.0f}, {800, 36})),
             "T A B L E   S O C C E R", 22, palette::kAccent);
}

// One row of the table in addModeCards. The texts are string literals, so the raw pointers stay
// valid without an owner.
struct ModeCard {
    // Becomes the object's name after "Btn", and the names of the card's children start with that.
    // It repeats the MenuManager method's own spelling, and input scripts click by this name, so
    // respelling it here alone would break them.
    const char* handler;
    const char* title;
    const char* caption;
    // The base tone; raisedButton derives the lit top, the darker bottom and the drop edge from
    // it.
    Color color;
    // Takes the manager as an argument, so the table's lambdas capture nothing; addCard binds the
    // actual menu.
    std::function<void(MenuManager&)> onClick;
};

// A card's face: its picture on a pale halo over the words.
GameObject* addCard(Engine& engine, GameAssets& assets, GameObject* canvas, const ModeCard& card, float x,
                    MenuManager& menu) {
    // The handler is copied into the listener because the card table is a local of addModeCards
    // and is gone by the time of a tap. No label or icon is given, so raisedButton returns a bare
    // face with room for the halo and the words.
    GameObject* face = ui::raisedButton(engine, assets, canvas,
                                        {.name = std::string("Btn") + card.handler,
                                         .box = at({0.5f, 0.5f}, {x, kCardRowY}, kCardSize),
                                         .color = card.color,
                                         .radius = 30.0f,
                                         .onClick = [&menu, fn = card.onClick] { fn(menu); }});
    // Children are named from the face, and addCardArt finds the halo again by this name plus
    // "Halo"; the suffix has to match in both places.
    const std::string name = face->name();
    // A radius of 82 is half of 164, which makes the panel a circle. Hung from the card's top
    // edge, it covers 22 to 186 below it, so it ends 114 above the bottom, while the title's box
    // reaches up to 96.
    ui::picture(engine, face, name + "Halo", at({0.5f, 1.0f}, {0.0f, -104.0f}, {164, 164}),
                ui::panel(assets, {.name = name + "Halo",
                                   .size = {164, 164},
                                   .radius = 82,
                                   .top = Color{1, 1, 1, 0.22f},
                                   .bottom = Color{1, 1, 1, 0.10f}}));
    // Title and caption are placed from the card's bottom edge: the title's box takes 52 to 96
    // above it and the caption's 21 to 51. Both are 16 narrower than the card, 8 at either side.
    ui::shadowedText(engine, face,
                     {.name = name + "Title",
                      .box = at({0.5f, 0.0f}, {0.0f, 74.0f}, {kCardSize.x - 16.0f, 44}),
                      .value = card.title,
                      .size = 31,
                      .color = palette::kInk});
    ui::text(element(engine, name + "Caption", face, at({0.5f, 0.0f}, {0.0f, 36.0f}, {kCardSize.x - 16.0f, 30})),
             card.caption, 21, Color{1, 1, 1, 0.82f}, Text::Align::Center, false);
    return face;
}

// The pictures on the cards, drawn into each card's halo.
void addCardArt(Engine& engine, const MenuPictures& pictures, GameObject* single, GameObject* two, GameObject* cup,
                GameObject* penalty) {
    const SpritePtr& ball = pictures.ball;
    const SpritePtr& shadow = pictures.shadow;
    // Draws a sprite over its own shadow. The shadow is added first so that it lies beneath, is
    // 1.15 times as large, and is shifted right and down: a disc of 112 gets a shadow of about
    // 129.
    const auto piece = [&](GameObject* card, const std::string& name, const SpritePtr& sprite, Vec2 centre,
                           float size) {
        // Needs addCard to have built the card already, as that is where the halo is made.
        GameObject* halo = card->findChild(card->name() + "Halo");
        ui::picture(engine, halo, name + "Shadow", at({0.5f, 0.5f}, centre + Vec2{5, -7}, Vec2{size * 1.15f}), shadow);
        ui::picture(engine, halo, name, at({0.5f, 0.5f}, centre, Vec2{size}), sprite);
    };
    // Later pieces cover earlier ones, so the call order is the stacking order: here the ball
    // comes after the disc and lies in front of it.
    piece(single, "SingleDisc", pictures.blue, {-8, 6}, 112);
    piece(single, "SingleBall", ball, {44, -40}, 46);
    // The centres are about 70 apart and the discs 92 across, so they overlap, with the red one on
    // top.
    piece(two, "TwoDiscBlue", pictures.blue, {-30, 14}, 92);
    piece(two, "TwoDiscRed", pictures.red, {32, -18}, 92);
    // The cup and the goal are placed directly rather than through piece, as they get no shadow.
    ui::picture(engine, cup->findChild(cup->name() + "Halo"), "CupIcon", at({0.5f, 0.5f}, {0, 4}, {124, 124}),
                pictures.cup);
    ui::picture(engine, penalty->findChild(penalty->name() + "Halo"), "GoalIcon", at({0.5f, 0.5f}, {0, 16}, {132, 132}),
                pictures.goal);
    // Comes after the goal so that the ball stands in front of its lower part.
    piece(penalty, "PenaltyBall", ball, {0, -38}, 50);
}

void addModeCards(Engine& engine, GameAssets& assets, const MenuPictures& pictures, GameObject* canvas,
                  MenuManager& menu) {
    // The order sets the cards from left to right and also the indices used for their art below.
    const ModeCard cards[] = {
        {"SinglePlayer", "1 PLAYER", "against the computer", palette::kGreen, [](MenuManager& m) { m.SinglePlayer(); }},
        {"TwoPlayer", "2 PLAYERS", "on one device", palette::kBlue, [](MenuManager& m) { m.TwoPlayer(); }},
        {"Turnament", "TOURNAMENT", "8-team knockout", palette::kOrange, [](MenuManager& m) { m.Turnament(); }},
        {"PaneltyKick", "PENALTIES", "shoot-out", palette::kRed, [](MenuManager& m) { m.PaneltyKick(); }},
    };
    GameObject* faces[4] = {};
    // With a step of 292 and the index shifted by 1.5, the centres fall at -438, -146, 146 and
    // 438, so the row is balanced around the middle. Another number of cards needs a new shift,
    // loop bound and array size.
    const float span = kCardSize.x + kCardGap;
    for (int i = 0; i < 4; ++i) {
        faces[i] = addCard(engine, assets, canvas, cards[i], (static_cast<float>(i) - 1.5f) * span, menu);
        // A slow breath, so the ways to play look alive without pulling at the eye.
        auto* pulse = faces[i]->addComponent<ScaleAnimator>();
        // The animator sits on the face, which carries the halo, art and words as children; the
        // drop edge is a separate sibling.
        pulse->intensity = 1.025f;
        pulse->animSpeed = 0.6f;
    }
    // The arguments go by position, so they must follow the table: one player, two players, cup,
    // penalties.
    addCardArt(engine, pictures, faces[0], faces[1], faces[2], faces[3]);
}

// The row sits clear of the ad banner strip along the bottom edge.
void addBottomRow(Engine& engine, GameAssets& assets, const MenuPictures& pictures, GameObject* canvas,
                  MenuManager& menu) {
    // Two buttons 320 wide centred at -180 and 180 leave a gap of 40 between them. Their faces end
    // at y -294 and the drop edges at -301.
    ui::raisedButton(engine, assets, canvas,
                     {.name = "BtnOnShopBtn",
                      .box = at({0.5f, 0.5f}, {-180.0f, -254.0f}, {320, 80}),
                      .color = palette::kPurple,
                      .label = "SHOP",
                      .fontSize = 32,
                      .icon = pictures.shop,
                      .iconSize = 42.0f,
                      .onClick = [&menu] { menu.OnShopBtn(); }});
    ui::raisedButton(engine, assets, canvas,
                     {.name = "BtnOnFreeCoin",
                      .box = at({0.5f, 0.5f}, {180.0f, -254.0f}, {320, 80}),
                      .color = Color{0.14f, 0.58f, 0.62f, 1.0f},
                      .label = "FREE COINS",
                      .fontSize = 32,
                      .icon = pictures.freeCoins,
                      .iconSize = 50.0f,
                      .onClick = [&menu] { menu.OnFreeCoin(); }});
}

} // namespace

// The canvas comes first because its backdrop must lie behind the rest, and the manager is added
// before the widgets because they store objects in it and bind their clicks to it.
void buildMenuScreen(Engine& engine, GameAssets& assets) {
    // The loading screen instantiates these two as well; asking again here means the menu does not
    // count on that screen having run.
    engine.instantiate(resources::kSoundManager);
    engine.instantiate(resources::kAdsManager);
    GameObject* canvas = ui::frontEndCanvas(engine, assets);
    auto* menu = canvas->addComponent<MenuManager>();
    const MenuPictures pictures = menuPictures(assets);
    addHeader(engine, assets, pictures, canvas, *menu);
    addTitle(engine, canvas);
    addModeCards(engine, assets, pictures, canvas, *menu);
    addBottomRow(engine, assets, pictures, canvas, *menu);
}

// Queues two jobs that fill the picture cache. The returned sprites are dropped on purpose, since
// buildMenuScreen asks for them again by the same keys.
void prepareMenuArt(GameAssets& assets) {
    assets.prepare([](GameAssets& a) { menuPictures(a); });
    assets.prepare([](GameAssets& a) {
        // These icons are fetched inside counterChip, not by menuPictures, so they need their own
        // job. Using chipIcon with the same kChipIcon as addHeader gives the same key; another
        // size would prepare a picture the menu never asks for.
        for (const art::MenuIcon icon : {art::MenuIcon::Trophy, art::MenuIcon::Coin}) ui::chipIcon(a, icon, kChipIcon);
    });
}

} // namespace kd
