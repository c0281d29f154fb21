/*
 * Defines the saved player record and registers it and its enum for the engine's record reader and
 * writer, through which SaveSystem turns it into bytes and back.
 */
#pragma once
#include <cstdint>
#include <string>

#include "engine/io/Record.h"
#include "game/core/GameTypes.h"

namespace game {

NRBF_ENUM(GameMode, "GameMode");

/// The persisted player record, "save2.dat". Member order is the order in the file.
struct PlayerData {
  double coins = 0;
  int32_t totalFullscreenAdsWatched = 0;
  int32_t totalRewardedAdsWatched = 0;
  double totalCoinsEarned = 0;
  double totalCoinsSpent = 0;
  int32_t totalSecondsPlayed = 0;
  int32_t currentLevel = 0;
  int32_t lastStartEventSentLevel = 0;
  int32_t lastUpdateCall = 0;
  int32_t map = 0;
  int32_t maxUnlockedMap = 0;
  std::string versionPlayed;
  GameMode gameMode = GameMode::normal;
};
// Names the same thirteen members in the same order as the struct, so a member added there needs
// its entry here too.
NRBF_RECORD(PlayerData, "PelkoGames.PlayerData", coins, totalFullscreenAdsWatched, totalRewardedAdsWatched,
            totalCoinsEarned, totalCoinsSpent, totalSecondsPlayed, currentLevel, lastStartEventSentLevel,
            lastUpdateCall, map, maxUnlockedMap, versionPlayed, gameMode);

}  // namespace game
