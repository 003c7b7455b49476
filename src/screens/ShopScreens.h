#pragma once

#include "core/ScreenNames.h"

namespace kd {

class Engine;
class GameAssets;

// The shop hub "Shop-vx".
void buildShopScreen(Engine& engine, GameAssets& assets);
// The shop pages "ShopFormation-vx" and "ShopTeam-vx".
void buildShopFormationScreen(Engine& engine, GameAssets& assets);
void buildShopTeamScreen(Engine& engine, GameAssets& assets);
// The coin screen "BuyCoin" with its three packs and the free-coin gift.
void buildCoinScreen(Engine& engine, GameAssets& assets);

} // namespace kd
