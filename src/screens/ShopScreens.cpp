// The shop hub, its two pages and the coin screen. Every tappable object is a quad with a BoxCollider,
// found by the screen's tap test by its name.

#include "screens/ShopScreens.h"

#include "art/PieceArt.h"
#include "art/ShopSounds.h"
#include "art/SoundArt.h"
#include "art/TeamFlags.h"
#include "core/PrefKeys.h"
#include "economy/Buymanager.h"
#include "economy/CoinPackPayout.h"
#include "economy/FreeCoinController.h"
#include "economy/ShopCatalogue.h"
#include "economy/ShopController.h"
#include "economy/ShopItemProperties.h"
#include "economy/ShopManager.h"
#include "presentation/HeartBeatAnimationEffect.h"
#include "screens/AdsResource.h"
#include "screens/ConfigIcons.h"
#include "screens/MenuWidgets.h"
#include "screens/SoundManagerResource.h"
#include "screens/Stage3D.h"
#include "teams/FormationManager.h"
#include "teams/TeamsManager.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace kd {

namespace {

namespace palette = ui::palette;
using stage::button;
using stage::label;
using stage::quad;

const Vec2 kHubCard{420, 440};
const Vec2 kItemCard{340, 450};
const Vec2 kPriceTag{220, 64};
const Vec2 kFormationPitch{220, 150};
const Vec2 kFlag{210, 140};
constexpr float kCardY = -40.0f;
// Item cards are 340 wide, so a step of 400 between centres leaves 60 clear between neighbours.
// The coin packs share both the width and the step.
constexpr float kItemGap = 400.0f;

// The key ("effect", "tick") is the one the sound manager's resource uses for its button clip, so
// both ask the library for the same entry. A different sound needs its own key.
AudioClipPtr tickClip(GameAssets& assets) { return assets.clip(artKey("effect", "tick"), art::makeTickClip); }
AudioClipPtr coinsClip(GameAssets& assets) { return assets.clip(artKey("effect", "coins"), art::makeCoinsClip); }

// Scales red, green and blue and keeps alpha, so a translucent colour darkens without changing how
// much shows through.
Color shade(Color c, float factor) { return Color{Vec3(c) * factor, c.a}; }

// The second colour is the first at 72 percent: the item card's 0.93, 0.95, 0.97 ends near 0.67,
// 0.68, 0.70.
TexturePtr cardFace(GameAssets& assets, const std::string& name, Vec2 size, Color color) {
    return stage::panel(assets, name, size, 34, color, shade(color, 0.72f));
}

// Five discs standing in `formation`, on a small pitch: side 1's half, goal on the left.
void addFormationDiagram(Engine& engine, GameAssets& assets, GameObject* parent, int formation, Vec2 at) {
    GameObject* pitch = quad(engine, assets,
                             {.name = "FormationPitch",
                              .parent = parent,
                              .position = at,
                              .size = kFormationPitch,
                              .texture = stage::panel(assets, "shopPitch", kFormationPitch, 14,
                                                      Color{0.20f, 0.56f, 0.28f, 1}, Color{0.13f, 0.42f, 0.20f, 1})});
    // Fetched once before the loop, so the five discs share one texture.
    const TexturePtr disc = ui::discTopSprite(assets, {.name = "shopDisc", .size = 64})->texture;
    for (int slot = 0; slot < 5; ++slot) {
        // Only x and y of the position are used; the diagram is flat.
        const Vec3 p = FormationManager::getPositionInFormation(formation, slot);
        // The half from the goal line (x −16) to the halfway line, the whole width of the pitch.
        const Vec2 u{(p.x + 16.0f) / 16.0f, (p.y + 9.8f) / 17.6f};
        // Here u runs from 0 to 1 across the half, and taking 0.5 off centres it on the pitch
        // quad. The 24 held back keeps disc centres 12 inside each edge: x −16 gives u.x 0 and
        // lands at −98, x 0 gives 1 and lands at +98. In height, y −1 gives 0.5, the middle, and
        // the span is ±63.
        quad(engine, assets,
             {.name = fmt::format("FormationDisc{}", slot),
              .parent = pitch,
              .position = (u - Vec2{0.5f}) * (kFormationPitch - Vec2{24.0f}),
              .size = Vec2{26.0f},
              .texture = disc});
    }
}

// --- the hub -------------------------------------------------------------------------------------------

int unsold(const std::vector<ShopOffer>& offers, const Preferences& prefs) {
    // Counts the offers whose stored flag is anything but 1. The item cards test for ownership the
    // same way, so the hub's number and the OWNED marks agree; change both together.
    int n = 0;
    for (const ShopOffer& offer : offers) n += prefs.getInt(keys::shopItem(offer.itemIndex)) == 1 ? 0 : 1;
    return n;
}

// Builds one of the hub's two large cards and returns it, so the caller can hang its picture
// between the title and the caption. The name also goes into the texture's name, which keeps the
// two differently coloured faces apart. A forSale of 0 turns the caption into a dim ALL OWNED.
GameObject* addHubCard(Engine& engine, GameAssets& assets, const char* name, float x, const char* title, Color color,
                       int forSale) {
    GameObject* card = button(engine, assets,
                              {.name = name,
                               .position = {x, kCardY},
                               .size = kHubCard,
                               .texture = cardFace(assets, std::string("shopHub") + name, kHubCard, color),
                               .layer = stage::kPanel});
    label(engine, {.name = std::string(name) + "Title",
                   .parent = card,
                   .position = {0, 170},
                   .text = title,
                   .size = 46,
                   .color = palette::kInk});
    label(engine, {.name = std::string(name) + "Caption",
                   .parent = card,
                   .position = {0, -170},
                   .text = forSale > 0 ? std::to_string(forSale) + " FOR SALE" : "ALL OWNED",
                   .size = 28,
                   .color = forSale > 0 ? palette::kGold : palette::kDim});
    return card;
}

} // namespace

void buildShopScreen(Engine& engine, GameAssets& assets) {
    stage::addStage(engine, assets);
    GameObject* root = engine.createObject("ShopManager");
    GameObject* money = stage::addHeader(engine, assets, root, "SHOP");
    const Preferences& prefs = engine.prefs();

    GameObject* formations =
        addHubCard(engine, assets, "shopItem_1", -250, "FORMATIONS", palette::kBlue, unsold(formationOffers(), prefs));
    // Formation 4 is a fixed sample for the picture; it does not follow what is for sale.
    addFormationDiagram(engine, assets, formations, 4, {0, 10});
    GameObject* teams =
        addHubCard(engine, assets, "shopItem_2", 250, "TEAMS", palette::kOrange, unsold(teamOffers(), prefs));
    // The list is lazy: a flag is made when it is indexed, so the hub costs at most three flags,
    // not one for each team.
    const LazyList<SpritePtr> flags = assets.flagSprites(96, 64);
    const std::vector<ShopOffer> offers = teamOffers();
    // Both bounds matter: a list shorter than three must not be read past its end, and a longer
    // one shows only its first three flags.
    for (std::size_t i = 0; i < offers.size() && i < 3; ++i) {
        // Steps of −1, 0 and 1 lay the flags out as a falling fan: (−70, 34), (0, 10) and (70,
        // −14). At 150 wide and 70 apart they overlap by 80. With fewer than three offers the fan
        // fills from the left and is not centred again.
        const float step = static_cast<float>(i) - 1.0f;
        quad(engine, assets,
             {.name = fmt::format("HubFlag{}", i),
              .parent = teams,
              .position = {step * 70.0f, 10.0f - step * 24.0f},
              .size = {150, 100},
              .texture = flags[static_cast<std::size_t>(offers[i].id)]->texture});
    }

    auto* shop = root->addComponent<ShopManager>();
    shop->playerMoney = money;
    shop->tapSfx = tickClip(assets);
}

// --- the pages -----------------------------------------------------------------------------------------

namespace {

// The words a page's dress function hands back after it has added the picture; the card places
// them itself, so both pages keep the same layout.
struct ItemLook {
    std::string title;
    std::string detail;
};
// Adds the picture of `offer` to its card and says what it is.
using DressItem = std::function<ItemLook(GameObject* card, const ShopOffer& offer)>;

// An item's card: its picture is added by the caller; the price tag sits at the bottom, beating while the
// player can afford it, and says OWNED once bought.
GameObject* addItemCard(Engine& engine, GameAssets& assets, int slot, float x, const ShopOffer& offer,
                        const DressItem& dress, std::int32_t balance) {
    // The slot is the card's place on its page, counted from 1, not the item's identity. Each page
    // starts again at shopItem_1, so what is being bought must be read from the properties below.
    const std::string name = fmt::format("shopItem_{}", slot);
    GameObject* card = button(engine, assets,
                              {.name = name,
                               .position = {x, kCardY},
                               .size = kItemCard,
                               .texture = cardFace(assets, "shopItem", kItemCard, Color{0.93f, 0.95f, 0.97f, 1}),
                               .layer = stage::kPanel});
    // Carries the offer's index, price and unlock key on the card object itself, so code that has
    // found the card can tell which item it stands for without the offer list.
    auto* props = card->addComponent<ShopItemProperties>();
    props->itemIndex = offer.itemIndex;
    props->itemPrice = offer.price;
    props->unlockKey = offer.unlockKey;

    // The picture becomes a child of the card here, before the labels, and the returned title and
    // detail are written above and below it.
    const ItemLook look = dress(card, offer);
    const Color ink{0.10f, 0.14f, 0.20f, 1.0f};
    const bool owned = engine.prefs().getInt(keys::shopItem(offer.itemIndex)) == 1;
    label(engine,
          {.name = name + "Title", .parent = card, .position = {0, 176}, .text = look.title, .size = 36, .color = ink});
    label(engine, {.name = name + "Detail",
                   .parent = card,
                   .position = {0, -92},
                   .text = look.detail,
                   .size = 22,
                   // The grey of a card for sale is too faint on an owned card's green.
                   .color = owned ? ink : Color{0.30f, 0.36f, 0.44f, 1}});

    // An owned card gets a tick and OWNED and returns at once, so it has neither a price tag nor a
    // beat. The label keeps the name ending in Price in both cases, but here its parent is the
    // card, not the tag.
    if (owned) {
        quad(engine, assets,
             {.name = name + "Owned",
              .parent = card,
              .position = {-100, -170},
              .size = {44, 44},
              .texture = ui::configIcon(assets, ui::ConfigIcon::Check, 88)->texture});
        label(engine, {.name = name + "Price",
                       .parent = card,
                       .position = {18, -170},
                       .text = "OWNED",
                       .size = 34,
                       .color = ink});
        return card;
    }
    // Having exactly the price is enough: 200 coins afford an item at 200. The answer is fixed
    // while the page is built; the tint and the beat set below do not follow later changes of the
    // balance by themselves.
    const bool affordable = balance >= offer.price;
    GameObject* tag = quad(
        engine, assets,
        {.name = name + "Buy",
         .parent = card,
         .position = {0, -170},
         .size = kPriceTag,
         .texture = stage::panel(assets, "shopPriceTag", kPriceTag, 32, palette::kGreen, shade(palette::kGreen, 0.7f)),
         .color = affordable ? colors::kWhite : Color{0.55f, 0.55f, 0.55f, 1.0f}});
    stage::spinningCoin(engine, assets, tag, name + "Coin", {-70, 0}, 40);
    label(engine, {.name = name + "Price",
                   .parent = tag,
                   .position = {20, 0},
                   .text = std::to_string(offer.price),
                   .size = 34,
                   .color = palette::kInk});
    // The beat goes on the tag alone, so the card, its picture and its words stay still.
    if (affordable) tag->addComponent<HeartBeatAnimationEffect>()->intensity = 1.08f;
    return card;
}

// What differs between the two shop pages. The dress function may hold references to its caller's
// locals, since buildShopPage calls it only while it runs and does not keep it.
struct PageDef {
    const char* title;
    std::vector<ShopOffer> offers;
    DressItem dress;
};

void buildShopPage(Engine& engine, GameAssets& assets, const PageDef& page) {
    stage::addStage(engine, assets);
    GameObject* root = engine.createObject("ShopController");
    GameObject* money = stage::addHeader(engine, assets, root, page.title);
    // Read once, so every card on the page is judged against the same balance.
    const std::int32_t balance = engine.prefs().getInt(keys::kPlayerMoney);

    auto* controller = root->addComponent<ShopController>();
    controller->playerMoney = money;
    controller->coinsCheckout = coinsClip(assets);
    // The row has room for three cards; offers after the third are not shown.
    const std::size_t count = std::min<std::size_t>(page.offers.size(), 3);
    for (std::size_t i = 0; i < count; ++i) {
        // Centres the row on x 0: three cards stand at −400, 0 and 400, two at −200 and 200, one
        // at 0. The unsigned count − 1 cannot wrap, because with a count of 0 the body never runs.
        const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * kItemGap;
        // Cards are added in page order, so entry 0 is shopItem_1, entry 1 is shopItem_2, and so
        // on. Keep the list and the names in step.
        controller->totalItemsForSale.push_back(
            addItemCard(engine, assets, static_cast<int>(i) + 1, x, page.offers[i], page.dress, balance));
    }
    // Shown only for an empty offer list. An owned offer that is still in the list gets its card
    // marked OWNED instead.
    if (count == 0)
        label(engine, {.name = "NothingForSale",
                       .position = {0, kCardY},
                       .text = "Everything here is yours",
                       .size = 36,
                       .color = palette::kDim});
}

} // namespace

void buildShopFormationScreen(Engine& engine, GameAssets& assets) {
    buildShopPage(
        engine, assets,
        {.title = "FORMATIONS", .offers = formationOffers(), .dress = [&](GameObject* card, const ShopOffer& offer) {
             // An offer has two numbers: id is the formation to draw and name, while itemIndex is
             // the key its ownership is stored under. They must not be swapped.
             addFormationDiagram(engine, assets, card, offer.id, {0, 40});
             return ItemLook{FormationManager::getFormationString(offer.id), "formation"};
         }});
}

void buildShopTeamScreen(Engine& engine, GameAssets& assets) {
    // Declared outside the call because the dress function captures it by reference. The 192 by
    // 128 art has the same 3:2 shape as the 210 by 140 quad, so flags are not stretched.
    const LazyList<SpritePtr> flags = assets.flagSprites(192, 128);
    buildShopPage(engine, assets,
                  {.title = "TEAMS", .offers = teamOffers(), .dress = [&](GameObject* card, const ShopOffer& offer) {
                       quad(engine, assets,
                            {.name = card->name() + "Flag",
                             .parent = card,
                             .position = {0, 50},
                             .size = kFlag,
                             .texture = flags[static_cast<std::size_t>(offer.id)]->texture});
                       const TeamRecord team = TeamsManager::getTeamSettings(offer.id);
                       // The name and the three figures come from two different tables, both
                       // looked up by offer.id, so the tables must number the teams alike.
                       return ItemLook{art::teamInfo(offer.id).name, fmt::format("power {}   time {}   aim {}",
                                                                                 team.power, team.timeValue, team.aim)};
                   }});
}

// --- the coin screen -----------------------------------------------------------------------------------

namespace {

const Vec2 kPackCard{340, 400};
const Vec2 kGift{640, 96};

// The pack number, counted from 1, sets both the object's name and how many coins are drawn; the
// amount paid appears only as text.
void addPack(Engine& engine, GameAssets& assets, int pack, float x, int coins) {
    const std::string name = fmt::format("coinPack_{}", pack);
    GameObject* card = button(engine, assets,
                              {.name = name,
                               .position = {x, 20},
                               .size = kPackCard,
                               .texture = cardFace(assets, name, kPackCard, palette::kPurple),
                               .layer = stage::kPanel});
    // One, two or three coins, the bigger the pack.
    for (int i = 0; i < pack; ++i) {
        // Spreads the coins evenly about the card's middle: one at 0, two at −31 and 31, three at
        // −62, 0 and 62. Being 96 wide, neighbours overlap by 34.
        const float offset = (static_cast<float>(i) - static_cast<float>(pack - 1) * 0.5f) * 62.0f;
        stage::spinningCoin(engine, assets, card, fmt::format("{}Coin{}", name, i), {offset, 60}, 96);
    }
    label(engine, {.name = name + "Amount",
                   .parent = card,
                   .position = {0, -70},
                   .text = fmt::format("+{}", coins),
                   .size = 54,
                   .color = palette::kGold});
    label(engine, {.name = name + "Caption",
                   .parent = card,
                   .position = {0, -130},
                   .text = "COINS",
                   .size = 28,
                   .color = palette::kInk});
    // The pack is paid by a video, not by coins or money: the card says so before the tap.
    label(engine, {.name = name + "Video",
                   .parent = card,
                   .position = {0, -170},
                   .text = "WATCH A VIDEO",
                   .size = 22,
                   .color = palette::kDim});
}

void addGift(Engine& engine, GameAssets& assets) {
    GameObject* gift = button(engine, assets,
                              {.name = "FreeCoinsButton",
                               .position = {0, -250}, // clear of the ad banner along the bottom edge
                               .size = kGift,
                               .texture = stage::panel(assets, "shopGift", kGift, 48, Color{0.16f, 0.66f, 0.70f, 1},
                                                       Color{0.10f, 0.46f, 0.50f, 1}),
                               .layer = stage::kPanel});
    // The text sits on the gift object itself, beside its FreeCoinController, not on a child label
    // as on the packs. Only its look is set here, not its words.
    auto* text = gift->addComponent<TextMesh>();
    text->characterSize = 30;
    text->color = palette::kInk;
    text->layer = stage::kLabel;
    // Half the gift's width is 320, so the icon's centre is at −272 and its left edge 16 inside
    // the gift.
    quad(engine, assets,
         {.name = "GiftIcon",
          .parent = gift,
          .position = {-kGift.x * 0.5f + 48, 4},
          .size = {64, 64},
          .texture = stage::icon(assets, art::MenuIcon::Gift, 128)});
    gift->addComponent<FreeCoinController>();
    gift->addComponent<HeartBeatAnimationEffect>()->intensity = 1.05f;
}

} // namespace

void buildCoinScreen(Engine& engine, GameAssets& assets) {
    stage::addStage(engine, assets);
    engine.instantiate(resources::kSoundManager);
    engine.instantiate(resources::kAdsManager);
    // The "Network Error!" pop-up goes on this canvas; the rest of the screen is 3-D.
    engine.createObject("Canvas")->addComponent<Canvas>();
    GameObject* root = engine.createObject("Buymanager");
    GameObject* money = stage::addHeader(engine, assets, root, "COINS");
    // Pack i + 1 shows entry i of the payout table, so pack 1 goes with entry 0. The − 1 centres
    // exactly three packs, at −400, 0 and 400; another count would need a new formula.
    for (int i = 0; i < static_cast<int>(kCoinPackCoins.size()); ++i)
        addPack(engine, assets, i + 1, (static_cast<float>(i) - 1.0f) * kItemGap, kCoinPackCoins[i]);
    addGift(engine, assets);

    auto* controller = root->addComponent<Buymanager>();
    controller->playerMoney = money;
    controller->tapSfx = tickClip(assets);
}

} // namespace kd
