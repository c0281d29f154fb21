#pragma once
#include <string>
#include <vector>

#include "engine/io/Record.h"
#include "game/core/GameTypes.h"

namespace game {

/// The stats of one turret level.
struct TurretDataInfo {
  float shootTime = 1.0f;
  float range = 4.0f;
  float dmg = 1.0f;
  float multiplier = 1.0f;
};
NRBF_RECORD(TurretDataInfo, "TurretDataInfo", shootTime, range, dmg, multiplier);

/// One stat table, index = turret level.
struct TurretDataInfoWrapper {
  std::vector<TurretDataInfo> wrappedTurretDataInfo;
  /// The entry for `index` clamped into the table; a default entry for an empty table.
  TurretDataInfo GetData(int index) const;
};
NRBF_RECORD(TurretDataInfoWrapper, "TurretDataInfoWrapper", wrappedTurretDataInfo);

/// A turret's level, type and the five stat tables it reads.
struct TurretData {
  int level = 0;
  TurretDataInfoWrapper turretDataInfoWrapper;
  TurretDataInfoWrapper turretDataDigitAdditionWrapper;
  TurretDataInfoWrapper turretDataDigitMultiplicationWrapper;
  TurretDataInfoWrapper turretDataMissileWrapper;
  TurretDataInfoWrapper turretDataMinigunWrapper;
  int turretType = 0;

  /// The five document keys, in TurretType order.
  static const std::vector<std::string>& DocumentKeys();
  /// A stat table from its document; a missing or malformed one (logged once per key and
  /// world) gives a one-entry default table, so the turret still fires.
  static TurretDataInfoWrapper LoadTable(const std::string& key);

  int Level() const { return level; }
  /// Reports the level to the game state first, then stores it.
  void SetLevel(int value);
  const TurretDataInfoWrapper* Wrapper() const;
  TurretDataInfo GetTurretDataInfo() const;
  float Damage() const { return GetTurretDataInfo().dmg; }
  float Multiplier() const { return GetTurretDataInfo().multiplier; }
  float Range() const { return GetTurretDataInfo().range; }
  /// Halved while the double-fire-rate reward runs.
  float ShootTime() const;
  void LoadTurretData();
};

}  // namespace game
