#pragma once

// Every key of the preferences store, written exactly as stored. Keys are case-sensitive and some keep
// historical spellings ("TorunamentLevel") because saved games use them.

#include "core/Preferences.h"

#include <string>

namespace kd::keys {

inline constexpr const char* kDefaultPref = "DefaultPref";
inline constexpr const char* kSoundPref = "SoundPref";
inline constexpr const char* kMusicPref = "MusicPref";
inline constexpr const char* kVibroPref = "VibroPref";
inline constexpr const char* kGameMode = "GameMode";
inline constexpr const char* kIsTournament = "IsTournament";
inline constexpr const char* kIsPenalty = "IsPenalty";
inline constexpr const char* kPlayerFlag = "PlayerFlag";
inline constexpr const char* kPlayer2Flag = "Player2Flag";
inline constexpr const char* kOpponentFlag = "OpponentFlag";
inline constexpr const char* kPlayerFormation = "PlayerFormation";
inline constexpr const char* kPlayer2Formation = "Player2Formation";
inline constexpr const char* kOpponentFormation = "OpponentFormation";
inline constexpr const char* kGameTime = "GameTime";
inline constexpr const char* kGameField = "GameField";
// The CPU's level (0 Classic, 1 Pro, 2 Legend); absent plays Classic.
inline constexpr const char* kCpuLevel = "CpuLevel";
inline constexpr const char* kPlayerWins = "PlayerWins";
inline constexpr const char* kPlayerMoney = "PlayerMoney";
inline constexpr const char* kLastPlayTime = "lastPlayTime";
inline constexpr const char* kTorunamentLevel = "TorunamentLevel";
inline constexpr const char* kTorunamentMatchResult = "TorunamentMatchResult";

// Prefixes followed by a number in plain decimal: shopItem(4) is "shopItem-4".
inline std::string shopItem(int index) { return prefKey("shopItem-", index); }
inline std::string shopTeam(int teamId) { return prefKey("shopTeam-", teamId); }
inline std::string shopFormation(int formationId) { return prefKey("shopFormation-", formationId); }
inline std::string tournamentTeams(int position) { return prefKey("TournamentTeams", position); }
inline std::string matchResultsLevelA(int pairing) { return prefKey("MatchResultsLevelA", pairing); }
inline std::string winnersLevelA(int index) { return prefKey("WinnersLevelA", index); }
inline std::string matchResultsLevelB(int pairing) { return prefKey("MatchResultsLevelB", pairing); }
inline std::string winnersLevelB(int index) { return prefKey("WinnersLevelB", index); }

} // namespace kd::keys
