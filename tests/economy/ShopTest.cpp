// The shop hub, its pages, the coin screen and the free-coin gift on the real screens, driven by taps as a
// player would.

#include "core/PrefKeys.h"
#include "economy/ShopCatalogue.h"
#include "economy/ShopController.h"
#include "economy/ShopItemProperties.h"
#include "frontend/ConfigController.h"
#include "support/FrontendFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kd::test {
namespace {

// Taken off the device clock, this gives the number the Gift tests expect under kLastPlayTime.
constexpr int kBaseTime = 8 * 3600; // the gift's stamps count from 08:00 UTC on 1 January 1970

// The helpers look things up anew at each call, so after a reload they read the new page's objects
// and the balance stored by then.
class Shop : public FrontendFixture {
protected:
    std::int32_t money() const { return prefs->getInt(keys::kPlayerMoney); }
    // A missing object gives a text no expectation matches, so the comparison fails with the
    // object's name in its message instead of the test reading through a null pointer.
    std::string textMesh(const std::string& name) const {
        const TextMesh* t = on<TextMesh>(name);
        return t ? t->text : "<no 3-D text on '" + name + "'>";
    }
    // Counts over the whole audio history, so a test that buys more than once clears the history
    // between purchases.
    int coinSounds() const {
        int n = 0;
        for (const PlayedSound& s : engine->audio().history()) n += s.clip == "coins" ? 1 : 0;
        return n;
    }
    // Slots count from 1 like the card names: slot 1 is offers[0], and slot 0 or one past the end
    // throws from at(). The list is static, so the returned reference stays valid for the whole
    // run.
    const ShopOffer& teamOffer(int slot) const {
        static const std::vector<ShopOffer> offers = teamOffers();
        return offers.at(static_cast<std::size_t>(slot - 1));
    }
    std::string item(int slot) const { return "shopItem_" + std::to_string(slot); }
};

// --- buying ------------------------------------------------------------------------------------------

struct PurchaseCase {
    const char* what;
    // 0 is exactly enough and -1 is one coin short. After a purchase this is also the balance
    // left, since price + n - price = n.
    int balanceOverPrice; // the stored balance less the price of the first team
    int storedMark;       // stored under the item's key beforehand; 0 for none
    bool bought;
};

// Shop is already a Test, so only the parameter interface is mixed in; TestWithParam would add a
// second Test base.
class Purchase : public Shop, public ::testing::WithParamInterface<PurchaseCase> {};

// One tap is followed through three stages: the press animation with its sound and writes, the
// page after its reload, and, for a bought item, a further tap with plenty of money.
TEST_P(Purchase, ABalanceThatCoversThePriceBuysAndTheReloadedPageShowsItOwned) {
    const PurchaseCase& c = GetParam();
    const ShopOffer& offer = teamOffer(1);
    store({{keys::kPlayerMoney, offer.price + c.balanceOverPrice}});
    if (c.storedMark) store({{keys::shopItem(offer.itemIndex), c.storedMark}});
    open(screens::kShopTeam);
    frames(1);
    // Seeding the balance and opening the page may have written too; from here on only the tap's
    // own writes count.
    recorder->writes.clear();

    click(item(1));
    // Five more frames stay inside the press animation of about 0.22 s. Once it is over the scale
    // is back at 1, and a purchase could not be told from a refusal by it.
    frames(5);
    const Vec3 scale = engine->find(item(1))->transform().localScale();
    EXPECT_EQ(scale.x > 1.0f, c.bought) << "the press animation runs only for a purchase";
    EXPECT_EQ(coinSounds(), c.bought ? 1 : 0);
    if (c.bought) {
        // The price and what it bought as one event.
        const std::vector<std::string> batch{keys::kPlayerMoney, keys::shopItem(offer.itemIndex), offer.unlockKey};
        // Comparing the whole list asks for exactly one batch with its keys in this order; a price
        // and an unlock written separately would fail.
        EXPECT_EQ(recorder->batches, std::vector<std::vector<std::string>>{batch});
        EXPECT_EQ(money(), c.balanceOverPrice);
        EXPECT_EQ(prefs->getInt(offer.unlockKey), 1);
    } else {
        EXPECT_TRUE(recorder->writes.empty());
        EXPECT_EQ(money(), offer.price + c.balanceOverPrice);
    }

    // The page reloads 1.5 s after a purchase, and only then.
    runFor(1.6);
    // The scene has the same name before and after the reload, so it is the card's state below
    // that shows the page was built again.
    EXPECT_EQ(engine->activeSceneName(), screens::kShopTeam);
    GameObject* card = engine->find(item(1));
    ASSERT_NE(card, nullptr);
    // The disabled collider is what keeps an owned card from taking taps; the tint and the word
    // OWNED only show it.
    EXPECT_EQ(card->getComponent<BoxCollider>()->enabled(), !c.bought);
    EXPECT_EQ(card->getComponent<MeshRenderer>()->material.color == ShopController::kOwnedTint, c.bought);
    EXPECT_EQ(textMesh(item(1) + "Price"), c.bought ? "OWNED" : std::to_string(offer.price));
    EXPECT_EQ(textMesh("playerMoney"), std::to_string(money()));

    if (!c.bought) return;
    // An owned item takes no more taps: nothing is written, however rich the player.
    store({{keys::kPlayerMoney, 100000}});
    // Loading the page with far more money than the price leaves ownership as the only reason for
    // the tap to be refused.
    engine->loadScene(screens::kShopTeam);
    frames(1);
    recorder->writes.clear();
    click(item(1));
    frames(2);
    EXPECT_TRUE(recorder->writes.empty());
}

// The cases sit on the edges: a balance equal to the price buys, one coin less does not. A stored
// mark of 2 does not count as owned, so that item can still be bought.
INSTANTIATE_TEST_SUITE_P(Balances, Purchase,
                         ::testing::Values(PurchaseCase{"PriceEqualToTheBalance", 0, 0, true},
                                           PurchaseCase{"OneCoinShort", -1, 0, false},
                                           PurchaseCase{"MarkOtherThanOneIsNoPurchase", 0, 2, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Shop, TapsDuringThePressAnimationAreIgnoredAndTheGateOpensBeforeTheReload) {
    store({{keys::kPlayerMoney, 5000}});
    open(screens::kShopTeam);
    frames(1);
    // This pointer is good only while the page lives. Its last use comes well before the reload,
    // 1.5 s after the first tap.
    auto* page = on<ShopController>("ShopController");
    ASSERT_NE(page, nullptr);

    click(item(1));
    EXPECT_FALSE(page->canTap);
    click(item(2)); // two frames into the swell
    EXPECT_EQ(prefs->getInt(keys::shopItem(teamOffer(2).itemIndex)), 0) << "a tap during the animation was taken";
    // Both phases take about 0.22 s at speed 9; the reload comes 1.5 s after the tap.
    runFor(0.3);
    EXPECT_TRUE(page->canTap);
    EXPECT_EQ(engine->find(item(1))->transform().localScale(), Vec3(1.0f));
    click(item(2));
    EXPECT_EQ(prefs->getInt(keys::shopItem(teamOffer(2).itemIndex)), 1);
    // Exactly one price for each item: the ignored tap on the second card cost nothing, and the
    // later one was charged once.
    EXPECT_EQ(money(), 5000 - teamOffer(1).price - teamOffer(2).price);
}

// The gate opens again about 14 frames after a purchase and the page reloads 90 frames after it: a
// second tap on the same item in between must not pay for it again.
TEST_F(Shop, ASecondTapOnTheSameItemBeforeTheReloadChargesNothing) {
    // framesBetween runs from the first tap to the second and must lie between the gate's opening,
    // at about 14 frames, and the reload at 90.
    struct Case {
        const char* page;
        ShopOffer offer;
        int framesBetween;
    };
    const Case cases[] = {{screens::kShopFormation, formationOffers().front(), 16},
                          {screens::kShopFormation, formationOffers().front(), 30},
                          {screens::kShopTeam, teamOffers().front(), 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + ", " + std::to_string(c.framesBetween) + " frames apart");
        // The first two cases buy the same formation, so its mark is put back to 0; otherwise the
        // second case would start with an owned item and its first tap would buy nothing.
        store({{keys::kPlayerMoney, 1000}, {keys::shopItem(c.offer.itemIndex), 0}});
        engine->loadScene(c.page);
        frames(1);
        engine->audio().clearHistory();
        recorder->batches.clear();

        click(item(1));
        // A click takes two frames itself, so 16 frames apart means 14 run here.
        frames(c.framesBetween - 2);
        // With the gate still shut the second tap would be dropped for that reason alone, and the
        // case would say nothing about double charging.
        ASSERT_TRUE(on<ShopController>("ShopController")->canTap) << "the gate is still shut";
        click(item(1));
        EXPECT_EQ(money(), 1000 - c.offer.price);
        EXPECT_EQ(recorder->batches.size(), 1u);
        EXPECT_EQ(coinSounds(), 1);
        runFor(1.6);
        EXPECT_EQ(textMesh("playerMoney"), std::to_string(1000 - c.offer.price));
    }
}

// Sends the touch phases by hand, because click() does the press and the release in one go.
TEST_F(Shop, HeldFingerIsNoTapTheReleaseIs) {
    store({{keys::kPlayerMoney, 5000}});
    open(screens::kShopTeam);
    frames(1);
    const Vec2 at = *engine->screenPointOf(*engine->find(item(3)));
    engine->queueInput({.kind = InputEvent::Kind::Touch, .position = at, .phase = TouchPhase::Began, .name = {}});
    // However long the finger rests on the card, nothing is bought; the release at the same point
    // then buys within one frame.
    frames(10);
    EXPECT_EQ(prefs->getInt(keys::shopItem(teamOffer(3).itemIndex)), 0);
    engine->queueInput({.kind = InputEvent::Kind::Touch, .position = at, .phase = TouchPhase::Ended, .name = {}});
    frames(1);
    EXPECT_EQ(prefs->getInt(keys::shopItem(teamOffer(3).itemIndex)), 1);
}

TEST_F(Shop, BoughtTeamIsUnlockedOnTheTeamScreen) {
    const ShopOffer& offer = teamOffer(1);
    store({{keys::kPlayerMoney, 1000}});
    // Player one's choice is set to the team about to be bought before the screen opens, so the
    // lock seen there is that team's.
    run.config.p1TeamCounter = offer.id;
    open(screens::kConfig);
    frames(1);
    EXPECT_TRUE(engine->findAny("p1TeamLock")->activeSelf());

    engine->loadScene(screens::kShopTeam);
    frames(1);
    click(item(1));
    // Lets the shop page's own reload at 1.5 s pass before the test changes screens itself.
    runFor(1.6);
    engine->loadScene(screens::kConfig);
    frames(1);
    EXPECT_FALSE(engine->findAny("p1TeamLock")->activeSelf());
    EXPECT_EQ(money(), 1000 - offer.price);
}

// --- the hub and the way back ---------------------------------------------------------------------------

struct WayCase {
    const char* screen;
    const char* tap;
    // The nominal delay from the tap to the change of screen.
    double seconds;
    const char* opens;
};

class ShopWay : public Shop, public ::testing::WithParamInterface<WayCase> {};

TEST_P(ShopWay, ATapOpensItsScreenAfterItsDelay) {
    const WayCase& c = GetParam();
    open(c.screen);
    frames(1);
    click(c.tap);
    // The change must fall in a window around the delay: for 0.5 s the old screen is still up
    // after 0.4 s and the new one is there after 0.55 s.
    runFor(c.seconds - 0.1);
    EXPECT_EQ(engine->activeSceneName(), c.screen);
    runFor(0.15);
    EXPECT_EQ(engine->activeSceneName(), c.opens);
}

// Cards on the hub open their page after half a second, while each Btn-Back takes a full second.
INSTANTIATE_TEST_SUITE_P(Rows, ShopWay,
                         ::testing::Values(WayCase{"Shop-vx", "shopItem_1", 0.5, "ShopFormation-vx"},
                                           WayCase{"Shop-vx", "shopItem_2", 0.5, "ShopTeam-vx"},
                                           WayCase{"Shop-vx", "Btn-Back", 1.0, "_Menu"},
                                           WayCase{"ShopTeam-vx", "Btn-Back", 1.0, "Shop-vx"},
                                           WayCase{"ShopFormation-vx", "Btn-Back", 1.0, "Shop-vx"},
                                           WayCase{"BuyCoin", "Btn-Back", 1.0, "_Menu"}),
                         [](const auto& info) {
                             // Btn-Back occurs on several screens, so the screen's name is needed
                             // to keep the test names unique.
                             std::string name = std::string(info.param.screen) + "_" + info.param.tap;
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter's name: "Shop-vx" with "Btn-Back" becomes
                             // "Shop_vx_Btn_Back". The cast matters because isalnum is undefined
                             // for negative char values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST_F(Shop, EscapeLeavesAtOnceEvenDuringADelay) {
    for (const auto& [screen, back] :
         {std::pair{screens::kShop, screens::kMenu}, {screens::kShopTeam, screens::kShop}}) {
        engine->loadScene(screen);
        frames(1);
        // Starts the button's one-second delay; escape must then change the screen at once instead
        // of waiting for it.
        click("Btn-Back");
        key("escape", true);
        EXPECT_EQ(engine->activeSceneName(), back) << screen;
        // Released so that the next round begins with a fresh press.
        key("escape", false);
    }
    // The coins screen goes when the key comes up.
    engine->loadScene(screens::kBuyCoin);
    frames(1);
    key("escape", true);
    EXPECT_EQ(engine->activeSceneName(), screens::kBuyCoin);
    key("escape", false);
    EXPECT_EQ(engine->activeSceneName(), screens::kMenu);
}

TEST_F(Shop, SoundsPlayWithTheSoundSettingOff) {
    store({{keys::kSoundPref, 0}, {keys::kPlayerMoney, 300}});
    open(screens::kShopFormation);
    frames(1);
    // The coin clip plays only for a purchase, so the 300 coins stored above have to cover the
    // first formation's price.
    click(item(1));
    EXPECT_EQ(coinSounds(), 1);
}

// --- coin packs --------------------------------------------------------------------------------------------

// A pack is paid only by a rewarded video (the ads' tests play them); offline there is none to ask for.
TEST_F(Shop, OfflineACoinPackPaysNothingAndSaysNetworkError) {
    // A balance other than 0 lets a wrongly taken coin show as well as a wrongly paid one.
    store({{keys::kPlayerMoney, 40}});
    for (const char* pack : {"coinPack_1", "coinPack_2", "coinPack_3"}) {
        // Each pack starts on a freshly loaded screen, with no pop-up left from the one before.
        engine->loadScene(screens::kBuyCoin);
        frames(1);
        click(pack);
        const GameObject* alert = engine->find("Alert");
        ASSERT_NE(alert, nullptr) << pack;
        EXPECT_EQ(alert->parent(), engine->find("Canvas"));
        EXPECT_EQ(textOf("AlertText"), "Network Error!");
        runFor(2.1);
        EXPECT_EQ(engine->find("Alert"), nullptr) << "the pop-up goes after 2 s";
        EXPECT_EQ(money(), 40) << pack;
    }
}

// --- the free-coin gift --------------------------------------------------------------------------------

struct GiftCase {
    const char* what;
    // Negative values put the stamp ahead of the clock: -3600 stores a stamp one hour in the
    // future.
    std::optional<std::int64_t> shownAgo; // seconds since the last stamp; none for a first visit
    bool shown;
    const char* line;
    bool restamped = false; // the hidden gift stores now, its stamp taken for one of a wrong clock
};

// Also the fixture of the plain TEST_F tests below; those run without a parameter and must not
// call GetParam().
class Gift : public Shop, public ::testing::WithParamInterface<GiftCase> {};

// Stores a stamp relative to the device's clock, opens the coin screen once and checks the log
// line, the button and the stamp left behind.
TEST_P(Gift, IsShownAtMostOnceEverySixHours) {
    const GiftCase& c = GetParam();
    const auto now = static_cast<std::int32_t>(device.nowSeconds - kBaseTime);
    if (c.shownAgo) store({{keys::kLastPlayTime, static_cast<int>(now - *c.shownAgo)}});
    open(screens::kBuyCoin);
    frames(1);
    EXPECT_TRUE(engine->log().contains("Global System Time is: " + std::to_string(now)));
    EXPECT_TRUE(engine->log().contains(c.line)) << c.line;
    EXPECT_EQ(engine->find("FreeCoinsButton") != nullptr, c.shown);
    // A shown gift starts the interval again, tapped or not.
    const std::int64_t stamp = c.shown || c.restamped ? now : now - *c.shownAgo;
    // A hidden gift normally leaves the stamp alone, or repeated visits would keep pushing the
    // next gift away. The first visit has no shownAgo to read, but it is shown, so now is taken
    // instead.
    EXPECT_EQ(prefs->getInt(keys::kLastPlayTime), stamp);
}

// Six hours are 21600 s: a stamp 21599 s old hides the gift and one 21600 s old shows it. Ahead of
// the clock, 21600 s is still left as it is, while 21601 s is replaced by the present time. The
// last case reaches INT32_MAX only with the device clock at 1,800,000,000.
INSTANTIATE_TEST_SUITE_P(
    Clock, Gift,
    ::testing::Values(GiftCase{"FirstVisit", std::nullopt, true, "Initial Timestamp saved..."},
                      GiftCase{"OneSecondShort", 6 * 3600 - 1, false, "No prize available. come back later!"},
                      GiftCase{"SixHours", 6 * 3600, true, "Wow, welcome back. You won something!"},
                      GiftCase{"ClockSetBackAnHour", -3600, false, "No prize available. come back later!"},
                      GiftCase{"ClockSetBackOneSecond", -1, false, "No prize available. come back later!"},
                      GiftCase{"ClockSetBackSixHours", -6 * 3600, false, "No prize available. come back later!"},
                      GiftCase{"StampMoreThanSixHoursAhead", -6 * 3600 - 1, false,
                               "No prize available. come back later!", true},
                      GiftCase{"StampAtTheTopOfItsRange", -std::int64_t{INT32_MAX} + (1'800'000'000 - kBaseTime), false,
                               "No prize available. come back later!", true}),
    [](const auto& info) { return std::string(info.param.what); });

// One visit with the clock far ahead must not hide the gift until the clock catches up with it; a clock set
// back, however far, pays nothing on its visits.
TEST_F(Gift, AClockThatWasFarAheadHidesTheGiftForOneIntervalOnly) {
    // Read before the visits start moving the device's clock, as every later time is counted from
    // it.
    const std::int64_t rightNow = device.nowSeconds;
    const auto visit = [&](std::int64_t clock) {
        device.nowSeconds = clock;
        engine->loadScene(screens::kBuyCoin);
        frames(2);
        return engine->find("FreeCoinsButton") != nullptr;
    };
    open(screens::kBuyCoin);
    frames(1);
    // Even with kBaseTime taken off this is 4,102,416,000, more than a 32-bit int can hold.
    const std::int64_t in2100 = 4'102'444'800;
    // The order matters, as each visit starts from the stamp the last one left. The visit in 2100
    // leaves one far ahead; the next replaces it with rightNow, so five hours later is too soon
    // and six is enough. That gift stamps rightNow + 6 h, which is seven hours ahead once the
    // clock stands at rightNow - 1 h, so it is replaced again without paying.
    const struct {
        const char* when;
        std::int64_t clock;
        bool shown;
    } visits[] = {
        {"in 2100", in2100, true},
        {"the clock put right", rightNow, false},
        {"an hour short of the interval", rightNow + 5 * 3600, false},
        {"one interval later", rightNow + 6 * 3600, true},
        {"the clock set back seven hours", rightNow - 3600, false},
        {"the same clock a minute later", rightNow - 3600 + 60, false},
        {"the clock set back a day", rightNow - 24 * 3600, false},
        {"the same clock an hour later", rightNow - 23 * 3600, false},
    };
    for (const auto& v : visits) EXPECT_EQ(visit(v.clock), v.shown) << v.when;
    EXPECT_TRUE(engine->log().contains("gift: the stored time stamp is"));
}

// Follows one gift from its showing to its end: a tap too early, a tap that pays, and the reload
// that takes the button away.
TEST_F(Gift, PaysTenOnceArmedAfterASecondThenHidesAfterTheReload) {
    store({{keys::kPlayerMoney, 5}});
    open(screens::kBuyCoin);
    frames(1);
    ASSERT_NE(engine->find("FreeCoinsButton"), nullptr);
    EXPECT_EQ(textMesh("FreeCoinsButton"), "10 free coin every 6 hours!");
    click("FreeCoinsButton");
    EXPECT_EQ(money(), 5) << "the gift took a tap in its first second";
    // Waits out the second in which the button takes no taps; the next one adds 10 to the 5 coins
    // stored.
    runFor(1.0);
    click("FreeCoinsButton");
    EXPECT_EQ(money(), 15);
    runFor(1.1);
    // Showing the gift already stamped the time, so the reloaded screen finds the interval just
    // begun and offers none.
    EXPECT_EQ(engine->find("FreeCoinsButton"), nullptr);
    EXPECT_EQ(money(), 15);
    EXPECT_EQ(textMesh("playerMoney"), "15");
}

} // namespace
} // namespace kd::test
