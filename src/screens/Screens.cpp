#include "screens/Screens.h"

#include "art/GameAssets.h"
#include "core/ScreenNames.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "screens/AdsResource.h"
#include "screens/AlertResource.h"
#include "screens/ConfigScreen.h"
#include "screens/DemoScreen.h"
#include "screens/GameScreen.h"
#include "screens/LoadingScreen.h"
#include "screens/MenuScreen.h"
#include "screens/PenaltyScreen.h"
#include "screens/SettingsScreen.h"
#include "screens/ShopScreens.h"
#include "screens/SoundManagerResource.h"
#include "screens/StadiumScreen.h"
#include "screens/TournamentScreen.h"

#include <map>
#include <string>
#include <vector>

namespace kd {

namespace {

// Where a player can go from each screen in one step (back included), so the asset library can paint
// their art ahead and let go of the rest. A screen missing here leads nowhere known.
const std::map<std::string, std::vector<std::string>> kLeadsTo{
    {screens::kLoading, {screens::kMenu}},
    {screens::kMenu,
     {screens::kConfig, screens::kPenalty, screens::kTournament, screens::kShop, screens::kBuyCoin,
      screens::kSettings}},
    {screens::kConfig, {screens::kStadium, screens::kTournament, screens::kBuyCoin, screens::kMenu}},
    {screens::kStadium, {screens::kGame, screens::kTournament, screens::kConfig, screens::kMenu}},
    {screens::kGame, {screens::kGame, screens::kTournament, screens::kMenu}},
    {screens::kPenalty, {screens::kPenalty, screens::kMenu}},
    {screens::kTournament, {screens::kGame, screens::kMenu}},
    {screens::kShop, {screens::kShopFormation, screens::kShopTeam, screens::kBuyCoin, screens::kMenu}},
    {screens::kShopFormation, {screens::kShop, screens::kBuyCoin, screens::kMenu}},
    {screens::kShopTeam, {screens::kShop, screens::kBuyCoin, screens::kMenu}},
    {screens::kBuyCoin, {screens::kMenu, screens::kShop, screens::kConfig}},
    {screens::kSettings, {screens::kMenu}},
    {screens::kDemo, {screens::kMenu}},
};

// A match lasts minutes: what the screens after it show is painted ahead as it ends or is paused, not held
// all through it.
bool looksAheadWhenAsked(const std::string& screen) { return screen == screens::kGame || screen == screens::kPenalty; }

// Half a second into a screen, tells the art library that what the screen has drawn so far is what it
// opens with (GameAssets::screenSettled): a screen leading to this one paints only that ahead.
class ArtSettles final : public Component {
public:
    explicit ArtSettles(GameAssets& assets) : assets_(assets) {}
    void start() override {
        invoke([this] { assets_.screenSettled(); }, kSeconds);
    }

private:
    static constexpr float kSeconds = 0.5f;
    GameAssets& assets_;
};

} // namespace

void registerGame(Engine& engine, GameAssets& assets, const AdServices* ads) {
    const auto screen = [&](const char* name, void (*build)(Engine&, GameAssets&)) {
        const auto next = kLeadsTo.find(name);
        std::vector<std::string> reachable = next != kLeadsTo.end() ? next->second : std::vector<std::string>{};
        engine.registerScreen(name, [&assets, build, name, reachable](Engine& e) {
            assets.enterScreen(name, reachable,
                               looksAheadWhenAsked(name) ? GameAssets::Ahead::WhenAsked : GameAssets::Ahead::AsItOpens);
            build(e, assets);
            e.createObject("ArtSettles")->addComponent<ArtSettles>(assets);
        });
    };
    // List order is the screens' positions: the loading screen must stay first and the menu second.
    screen(screens::kLoading, buildLoadingScreen);
    screen(screens::kMenu, buildMenuScreen);
    screen(screens::kConfig, buildConfigScreen);
    screen(screens::kStadium, buildStadiumScreen);
    screen(screens::kGame, buildGameScreen);
    screen(screens::kPenalty, buildPenaltyScreen);
    screen(screens::kTournament, buildTournamentScreen);
    screen(screens::kShop, buildShopScreen);
    screen(screens::kShopFormation, buildShopFormationScreen);
    screen(screens::kShopTeam, buildShopTeamScreen);
    screen(screens::kBuyCoin, buildCoinScreen);
    screen(screens::kSettings, buildSettingsScreen);
    screen(screens::kDemo, buildDemoScreen);
    registerSoundManager(engine, assets);
    registerAlertResource(engine, assets);
    registerAdsManager(engine, ads);
}

} // namespace kd
