// The tournament screen "Tournament-vx". The bracket reads left to right: eight entrant cards, then four,
// two and the champion's, each a flag in a white frame beside the team's name, joined by lines from each
// pairing to the place of its winner. Every tappable object is named after its handler.

#include "screens/TournamentScreen.h"

#include "art/GameAssets.h"
#include "frontend/SpriteCaption.h"
#include "modes/TournamentBoard.h"
#include "modes/TournamentManager.h"
#include "screens/AdsResource.h"
#include "screens/ConfigIcons.h"
#include "screens/ConfigLayout.h"
#include "screens/MenuWidgets.h"
#include "screens/SoundManagerResource.h"

#include <array>
#include <cmath>
#include <string>

namespace kd {

namespace {

using ui::at;
using ui::element;
namespace palette = ui::palette;

constexpr float kHeaderHeight = 84.0f;
// The bracket stands between the column titles and the bar along the bottom (layout pixels from the
// bottom); the eight entrants share its height evenly and every later column halves their number.
constexpr float kBracketTop = 592.0f;
constexpr float kBracketBottom = 134.0f;
constexpr float kLine = 3.0f;
constexpr float kGlow = 8.0f;
constexpr float kFramePad = 3.0f;
constexpr float kInset = 8.0f;

struct ColumnLook {
    const char* title;
    float x;   // centre of the column's cards
    Vec2 card; // a card's size
    Vec2 flag; // the flag's size inside its frame
    int font;  // the name's size
};
constexpr std::array<ColumnLook, 4> kColumns{{
    {"QUARTER-FINALS", 165.0f, {270, 50}, {60, 40}, 21},
    {"SEMI-FINALS", 485.0f, {270, 62}, {75, 50}, 23},
    {"FINAL", 805.0f, {270, 76}, {93, 62}, 25},
    {"CHAMPION", 1120.0f, {250, 228}, {165, 110}, 28},
}};
constexpr const char* kColumnLetters = "ABCD";
constexpr int kFlagWidth = 168;
constexpr int kFlagHeight = 112;

const Color kRival{0.95f, 0.32f, 0.28f, 1.0f};
const Color kUnlit{1.0f, 1.0f, 1.0f, 0.16f};

int positions(std::size_t column) { return 8 >> column; }

// Centre height of position `index` of `column`: halfway between the two positions that feed it.
float heightOf(std::size_t column, int index) {
    const float pitch = (kBracketTop - kBracketBottom) / static_cast<float>(positions(column));
    return kBracketTop - pitch * (static_cast<float>(index) + 0.5f);
}

// Pictures every card of a column shares: one of each a column, not one a card.
struct ColumnArt {
    SpritePtr card;
    SpritePtr frame;
    SpritePtr unknown;
    SpritePtr glow;
};

ColumnArt makeColumnArt(GameAssets& assets, std::size_t column) {
    const ColumnLook& look = kColumns[column];
    const std::string id = std::string("bracket") + kColumnLetters[column];
    const bool champion = column == 3;
    const Vec2 frame = look.flag + Vec2{2.0f * kFramePad};
    const Vec2 glow = look.card + Vec2{2.0f * kGlow};
    const int w = static_cast<int>(glow.x);
    const int h = static_cast<int>(glow.y);
    const float radius = (champion ? 24.0f : 12.0f) + kGlow;
    return {
        .card = champion ? ui::panel(assets, {.name = id + "Card",
                                              .size = look.card,
                                              .radius = 24,
                                              .top = Color{0.30f, 0.22f, 0.06f, 0.95f},
                                              .bottom = Color{0.14f, 0.10f, 0.03f, 0.95f},
                                              .border = 3.0f,
                                              .borderColor = Color{1.0f, 0.80f, 0.26f, 0.75f}})
                         : ui::panel(assets, {.name = id + "Card",
                                              .size = look.card,
                                              .radius = 12,
                                              .top = Color{0.13f, 0.19f, 0.27f, 0.96f},
                                              .bottom = Color{0.08f, 0.12f, 0.18f, 0.96f},
                                              .border = 2.0f,
                                              .borderColor = Color{1, 1, 1, 0.14f}}),
        .frame = ui::panel(assets, {.name = id + "Frame",
                                    .size = frame,
                                    .radius = 5,
                                    .top = Color{0.98f, 0.98f, 0.98f, 1},
                                    .bottom = Color{0.80f, 0.83f, 0.87f, 1}}),
        .unknown = ui::panel(assets, {.name = id + "Unknown",
                                      .size = look.flag,
                                      .radius = 4,
                                      .top = Color{0.20f, 0.26f, 0.34f, 1},
                                      .bottom = Color{0.14f, 0.18f, 0.25f, 1}}),
        .glow = ui::cachedSprite(assets, artKey("glowFrame", id, w, h, radius, kGlow),
                                 [=] { return ui::makeGlowFrameTexture(id + "Glow", w, h, radius, kGlow); }),
    };
}

// A small pill on the top edge of a card, naming why the card is marked.
void addBadge(Engine& engine, GameAssets& assets, GameObject* mark, const std::string& name, const std::string& label,
              Color color) {
    GameObject* badge = ui::picture(engine, mark, name, at({1.0f, 1.0f}, {-44.0f, -kGlow}, {60, 22}),
                                    ui::panel(assets, {.name = "bracketBadge" + label,
                                                       .size = {60, 22},
                                                       .radius = 11,
                                                       .top = color,
                                                       .bottom = Color{Vec3(color) * 0.8f, 1.0f}}));
    ui::text(element(engine, name + "Text", badge, ui::fill()), label, 15, Color{0.12f, 0.08f, 0.02f, 1});
}

// One bracket position: the card, the flag in its frame (the manager's position, its Image disabled
// until the team is known), a "?" until then, the name, and the two marks.
TournamentBoard::Position addCard(Engine& engine, GameAssets& assets, GameObject* canvas, const ColumnArt& art,
                                  std::size_t column, int index) {
    const ColumnLook& look = kColumns[column];
    const bool champion = column == 3;
    const std::string id = std::string("Level") + kColumnLetters[column] + "Teams" + std::to_string(index);
    TournamentBoard::Position p;

    p.card =
        ui::picture(engine, canvas, id + "Card", at({0, 0}, {look.x, heightOf(column, index)}, look.card), art.card);
    const Vec2 frameSize = look.flag + Vec2{2.0f * kFramePad};
    const ui::Box frameBox = champion ? at({0.5f, 0.5f}, {0.0f, -4.0f}, frameSize)
                                      : at({0.0f, 0.5f}, {kInset + frameSize.x * 0.5f, 0.0f}, frameSize);
    GameObject* frame = ui::picture(engine, p.card, id + "Frame", frameBox, art.frame);
    p.unknown = ui::picture(engine, frame, id + "Unknown", ui::fill(kFramePad), art.unknown);
    ui::text(element(engine, id + "UnknownText", p.unknown, ui::fill()), "?", look.font + 4, Color{1, 1, 1, 0.45f});
    p.flag = ui::picture(engine, frame, id, ui::fill(kFramePad), nullptr);
    p.flag->getComponent<Image>()->setEnabled(false);

    if (champion) {
        ui::picture(engine, p.card, "ChampionCup", at({0.5f, 1.0f}, {0.0f, -34.0f}, {52, 52}),
                    ui::iconSprite(assets, art::MenuIcon::Trophy, 104));
        p.name = element(engine, id + "Name", p.card, at({0.5f, 0.0f}, {0.0f, 26.0f}, {look.card.x - 16.0f, 36}));
        ui::text(p.name, "", look.font, palette::kInk);
    } else {
        const float left = kInset + frameSize.x + 10.0f;
        p.name =
            element(engine, id + "Name", p.card, ui::Box{{0, 0}, {1, 1}, {0, 0.5f}, {left, 0}, {-left - kInset, 0}});
        ui::text(p.name, "", look.font, palette::kInk, Text::Align::Left);
    }
    auto* caption = p.name->addComponent<SpriteCaption>();
    caption->source = p.flag->getComponent<Image>();

    p.human = ui::picture(engine, p.card, id + "Human", ui::fill(-kGlow), art.glow, palette::kGold);
    addBadge(engine, assets, p.human, id + "HumanBadge", "YOU", palette::kGold);
    if (!champion) {
        p.rival = ui::picture(engine, p.card, id + "Rival", ui::fill(-kGlow), art.glow, kRival);
        addBadge(engine, assets, p.rival, id + "RivalBadge", "NEXT", kRival);
    }
    return p;
}

GameObject* addLine(Engine& engine, GameObject* lines, const std::string& name, Vec2 from, Vec2 to) {
    const Vec2 centre = (from + to) * 0.5f;
    const Vec2 size{std::abs(to.x - from.x) + kLine, std::abs(to.y - from.y) + kLine};
    return ui::picture(engine, lines, name, at({0, 0}, centre, size), nullptr, kUnlit);
}

// The lines of one column into the next: from each card's right edge to the midpoint between the
// columns, along it to the height of the winner's place, and (one piece per place) into that card.
void addLinks(Engine& engine, GameObject* lines, std::vector<TournamentBoard::Position>& from,
              std::vector<TournamentBoard::Position>& to, std::size_t column) {
    const ColumnLook& a = kColumns[column];
    const ColumnLook& b = kColumns[column + 1];
    const float right = a.x + a.card.x * 0.5f;
    const float left = b.x - b.card.x * 0.5f;
    const float middle = (right + left) * 0.5f;
    const std::string id = std::string("Link") + kColumnLetters[column];
    for (int i = 0; i < static_cast<int>(from.size()); ++i) {
        const float y = heightOf(column, i);
        const float winnerY = heightOf(column + 1, i / 2);
        const std::string n = id + std::to_string(i);
        from[static_cast<std::size_t>(i)].out = {addLine(engine, lines, n + "Out", {right, y}, {middle, y}),
                                                 addLine(engine, lines, n + "Up", {middle, y}, {middle, winnerY})};
    }
    for (int k = 0; k < static_cast<int>(to.size()); ++k) {
        const float y = heightOf(column + 1, k);
        to[static_cast<std::size_t>(k)].in =
            addLine(engine, lines, id + "In" + std::to_string(k), {middle, y}, {left, y});
    }
}

void addHeader(Engine& engine, GameAssets& assets, GameObject* canvas, TournamentManager& m) {
    GameObject* header = ui::headerStrip(engine, assets, canvas, kHeaderHeight);
    TournamentManager* manager = &m;
    GameObject* leave = ui::raisedButton(engine, assets, header,
                                         {.name = "BtnLeave",
                                          .box = at({0.0f, 0.5f}, {58.0f, 3.0f}, {68, 64}),
                                          .color = palette::kSlate,
                                          .icon = ui::iconSprite(assets, art::MenuIcon::Back, 96),
                                          .iconSize = 38.0f});
    leave->getComponent<Button>()->addListener(
        [manager, leave] { manager->tapButton(leave, [manager] { manager->Leave(); }); });
    GameObject* title = ui::shadowedText(engine, header,
                                         {.name = "Title",
                                          .box = at({0.0f, 0.5f}, {116.0f, 2.0f}, {560, 60}, {0.0f, 0.5f}),
                                          .value = "TOURNAMENT",
                                          .size = 34,
                                          .color = palette::kInk});
    for (GameObject* part : {header->findChild("TitleShadow"), title})
        part->getComponent<Text>()->align = Text::Align::Left;

    ui::text(element(engine, "PrizeCaption", header, at({1.0f, 0.5f}, {-330.0f, 0.0f}, {120, 40})), "PRIZE", 22,
             palette::kDim, Text::Align::Right);
    GameObject* prize = ui::counterChip(engine, assets, header,
                                        {.name = "Prize",
                                         .box = at({1.0f, 0.5f}, {-150.0f, 0.0f}, {220, 54}),
                                         .icon = art::MenuIcon::Coin,
                                         .iconSize = 46,
                                         .fontSize = 30});
    prize->getComponent<Text>()->text = "5000";
}

void addColumnTitles(Engine& engine, GameObject* canvas) {
    for (std::size_t c = 0; c < kColumns.size(); ++c)
        ui::text(element(engine, std::string("Title") + kColumnLetters[c], canvas,
                         at({0, 0}, {kColumns[c].x, 614.0f}, {kColumns[c].card.x, 30})),
                 kColumns[c].title, 19, c == 3 ? palette::kGold : palette::kDim);
}

// Quit, the announcement of the next match, and Start.
void addBottomBar(Engine& engine, GameAssets& assets, GameObject* canvas, TournamentManager& m,
                  TournamentBoard& board) {
    TournamentManager* manager = &m;
    // The bar stands on whatever runs along the bottom of the screen (an ad banner), never under it.
    GameObject* bar = element(engine, "BottomBar", canvas, ui::fill());
    bar->getComponent<RectTransform>()->inset = RectTransform::Inset::Raise;
    // Quit goes with its drop edge once the tournament is over, when Start closes it (and pays the prize).
    const Vec2 quitSize{220, 78};
    board.quitButton = element(engine, "QuitGroup", bar, at({0.0f, 0.0f}, {150.0f, 62.0f}, quitSize));
    GameObject* quit = ui::raisedButton(engine, assets, board.quitButton,
                                        {.name = "BtnBack",
                                         .box = at({0.5f, 0.5f}, {0.0f, 0.0f}, quitSize),
                                         .color = palette::kRed,
                                         .label = "QUIT",
                                         .fontSize = 32});
    quit->getComponent<Button>()->addListener(
        [manager, quit] { manager->tapButton(quit, [manager] { manager->Back(); }); });

    GameObject* news = config::card(engine, assets, bar, "NextMatch", at({0.5f, 0.0f}, {0.0f, 62.0f}, {600, 92}));
    board.roundText = element(engine, "NextMatchRound", news, at({0.5f, 1.0f}, {0.0f, -24.0f}, {580, 28}));
    ui::text(board.roundText, "", 21, palette::kGold);
    board.matchText = element(engine, "NextMatchTeams", news, at({0.5f, 0.0f}, {0.0f, 30.0f}, {580, 40}));
    ui::text(board.matchText, "", 30, palette::kInk);

    GameObject* start = ui::raisedButton(engine, assets, bar,
                                         {.name = "BtnStartGame",
                                          .box = at({1.0f, 0.0f}, {-150.0f, 62.0f}, {240, 84}),
                                          .color = palette::kGreen,
                                          .label = "COLLECT",
                                          .fontSize = 38});
    start->getComponent<Button>()->addListener(
        [manager, start] { manager->tapButton(start, [manager] { manager->StartGame(); }); });
    // The board writes what Start does; the label was laid out for the longest of its words.
    board.startLabel = start->findChild("BtnStartGameLabel");
}

} // namespace

void buildTournamentScreen(Engine& engine, GameAssets& assets) {
    engine.instantiate(resources::kSoundManager);
    engine.instantiate(resources::kAdsManager);
    GameObject* canvas = ui::frontEndCanvas(engine, assets);

    GameObject* controller = engine.createObject("TournamentManager");
    auto* manager = controller->addComponent<TournamentManager>();
    auto* board = controller->addComponent<TournamentBoard>();
    // Drawn at the size of the champion's, the largest, and shown smaller elsewhere; only the flags of
    // the teams in the bracket are ever made.
    manager->availableFlags = assets.flagSprites(kFlagWidth, kFlagHeight);
    board->manager = manager;

    addHeader(engine, assets, canvas, *manager);
    // Everything under the header; it shrinks towards the header by the height the bottom bar rises.
    GameObject* area = element(engine, "Bracket", canvas,
                               ui::Box{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kReferenceHeight - kHeaderHeight}});
    area->getComponent<RectTransform>()->inset = RectTransform::Inset::Shrink;
    addColumnTitles(engine, area);
    // The lines go under the cards, so a card's glow lies over the line that leaves it.
    GameObject* lines = element(engine, "BracketLines", area, ui::fill());
    std::vector<GameObject*>* bracket[4] = {&manager->LevelATeams, &manager->LevelBTeams, &manager->LevelCTeams,
                                            &manager->LevelDTeams};
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        const ColumnArt art = makeColumnArt(assets, c);
        for (int i = 0; i < positions(c); ++i) {
            board->columns[c].push_back(addCard(engine, assets, area, art, c, i));
            bracket[c]->push_back(board->columns[c].back().flag);
        }
    }
    for (std::size_t c = 0; c + 1 < kColumns.size(); ++c)
        addLinks(engine, lines, board->columns[c], board->columns[c + 1], c);
    addBottomBar(engine, assets, canvas, *manager, *board);
}

} // namespace kd
