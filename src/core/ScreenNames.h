#pragma once

// The names every screen is loaded by. Stored state and the flow between screens refer to them, so
// they are written once, here.

namespace kd::screens {

inline constexpr const char* kLoading = "Loading"; // position 0 of the screen list
inline constexpr const char* kMenu = "_Menu";      // position 1
inline constexpr const char* kConfig = "Config-vx";
inline constexpr const char* kStadium = "StadiumSelect";
inline constexpr const char* kGame = "Game-vx";
inline constexpr const char* kTournament = "Tournament-vx";
inline constexpr const char* kPenalty = "Penalty-vx";
inline constexpr const char* kShop = "Shop-vx";
inline constexpr const char* kShopFormation = "ShopFormation-vx";
inline constexpr const char* kShopTeam = "ShopTeam-vx";
inline constexpr const char* kBuyCoin = "BuyCoin";
inline constexpr const char* kSettings = "Settings";
inline constexpr const char* kDemo = "Demo";

} // namespace kd::screens
