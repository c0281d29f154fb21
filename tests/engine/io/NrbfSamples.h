/*
 * Declares record types with their serialized names and field lists, and builds the values
 * expected in the reference files. A registration macro after each type lists its fields for the
 * binary and JSON codecs. The builders choose edge values on purpose, such as NaN, negative zero,
 * nulls and shared objects. Because output is compared byte for byte, it matters which pointers
 * and strings are shared and how lists were filled, not just what they contain.
 */
#pragma once
// Records mirroring the reference files in tests/data/nrbf (written by the .NET formatter),
// with the values those files hold. Shared instances are shared here too.
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/io/Record.h"

namespace samples {

using engine::List;
using engine::NullableString;

// The bit pattern is a quiet NaN with the sign bit set. The standard library's NaN usually has
// that bit clear, which would give different bytes, so the bits are copied in directly.
inline double DotNetNaN() {
  uint64_t bits = 0xFFF8000000000000ull;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

enum class GameMode : int32_t { normal = 0, gear = 1 };
NRBF_ENUM(GameMode, "GameMode");

// The macro below lists the fields in the order in which they are written, so a reordered list
// changes the output.
struct PlayerData {
  double coins = 0;
  int32_t totalFullscreenAdsWatched = 0, totalRewardedAdsWatched = 0;
  double totalCoinsEarned = 0, totalCoinsSpent = 0;
  int32_t totalSecondsPlayed = 0, currentLevel = 0, lastStartEventSentLevel = 0, lastUpdateCall = 0, map = 0,
          maxUnlockedMap = 0;
  NullableString versionPlayed;
  GameMode gameMode = GameMode::normal;
};
NRBF_RECORD(PlayerData, "PelkoGames.PlayerData", coins, totalFullscreenAdsWatched, totalRewardedAdsWatched,
            totalCoinsEarned, totalCoinsSpent, totalSecondsPlayed, currentLevel, lastStartEventSentLevel,
            lastUpdateCall, map, maxUnlockedMap, versionPlayed, gameMode);

struct Vec2D {
  float x = 0, y = 0;
};
NRBF_RECORD(Vec2D, "Vec2D", x, y);

struct BallSave {
  double value = 0;
  float angularVelocity = 0;
  // Shared pointers let two fields, or two balls, refer to one vector, and let either be null.
  // Holding the vectors by value would lose both.
  std::shared_ptr<Vec2D> position, velocity;
  NullableString layerMaskName;
};
// NRBF_STRUCT marks the type as a value type in its schema, where NRBF_RECORD marks a class.
NRBF_STRUCT(BallSave, "BallSave", value, angularVelocity, position, velocity, layerMaskName);

struct BallsData {
  std::vector<BallSave> balls;
};
NRBF_STRUCT(BallsData, "BallsData", balls);

struct BallDropperNewData {
  int32_t startCountClickTimes = 0, frequencyClickTimes = 0;
};
NRBF_RECORD(BallDropperNewData, "BallDropperNewData", startCountClickTimes, frequencyClickTimes);

struct BallKillerData {
  double highScore = 0;
};
NRBF_RECORD(BallKillerData, "BallKillerData", highScore);

struct DollarPositions {
  // A List carries a capacity and a version besides its items, which a plain vector, used for
  // arrays, does not.
  List<std::shared_ptr<Vec2D>> pos;
};
NRBF_RECORD(DollarPositions, "DollarPositions", pos);

template <class T>
struct DataArray {
  // Elements are pointers so that an array can contain nulls and repeated objects.
  std::vector<std::shared_ptr<T>> data;
};
template <class T>
NRBF_RECORD(DataArray<T>, engine::NrbfGenericName<T>("DataArray"), data);

struct GearInfo {
  int32_t gearState = 0, level = 0;
  std::shared_ptr<Vec2D> gridPlacement;
};
NRBF_RECORD(GearInfo, "GearInfo", gearState, level, gridPlacement);

struct IncomePerSecond {
  int32_t map = 0;
  double incomePerSecond = 0;
};
NRBF_RECORD(IncomePerSecond, "IncomePerSecond", map, incomePerSecond);

struct MapIncomePerSeconds {
  std::vector<IncomePerSecond> data;  // never null here: elements held by value
};
NRBF_RECORD(MapIncomePerSeconds, "MapIncomePerSeconds", data);

struct TurretGO {
  int32_t level = 0;
  NullableString id;
  // An empty optional stands for null. The value is held directly, so this field cannot share its
  // object with another one.
  std::optional<Vec2D> pos;
  int32_t turretType = 0;
};
NRBF_RECORD(TurretGO, "TurretGO", level, id, pos, turretType);

struct TurretGoWrapped {
  List<std::shared_ptr<TurretGO>> turretGOs;
  int32_t createdTurretCount = 0, createdTurretCountFromLastMaxChange = 0, maxTurretLevel = 0;
};
NRBF_RECORD(TurretGoWrapped, "TurretGoWrapped", turretGOs, createdTurretCount, createdTurretCountFromLastMaxChange,
            maxTurretLevel);

struct Progress {
  double amount = 0, targetAmount = 0;
  int32_t level = 0;
};
NRBF_RECORD(Progress, "Progress", amount, targetAmount, level);

struct Increment {
  NullableString id, displayName, info;
  int32_t level = 0;
  NullableString bgColor;
  std::vector<double> levelValues;
};
NRBF_RECORD(Increment, "Increment", id, displayName, info, level, bgColor, levelValues);

struct FloatArray {
  // The optional keeps a null array apart from an empty one; a default FloatArray holds null.
  std::optional<std::vector<float>> data;
};
NRBF_RECORD(FloatArray, "FloatArray", data);

struct PowerUp {
  // Together with the optional inside FloatArray this allows three states: no object, an object
  // with a null array, and an object with values.
  std::optional<FloatArray> timers;
  float activeTimer = 0;
  int32_t currentTimeIndex = 0;
  bool isActive = false;
  // A plain string has no null state, unlike the NullableString fields of other records.
  std::string timersKey;
};
NRBF_RECORD(PowerUp, "PowerUp", timers, activeTimer, currentTimeIndex, isActive, timersKey);

struct PopUpShown {
  List<int32_t> isShownList, isAcceptedList;
};
NRBF_RECORD(PopUpShown, "PopUpShown", isShownList, isAcceptedList);

struct Prompt {
  float promptPopupTime = 0, timer = 0;
  bool isPromptShown = false;
  std::string fileName;
};
NRBF_RECORD(Prompt, "Prompt", promptPopupTime, timer, isPromptShown, fileName);

struct MergePlaceData {
  int32_t level = 0;
  std::string name;
  int32_t turretType = 0;
};
NRBF_RECORD(MergePlaceData, "MergePlaceData", level, name, turretType);

struct UnlockableArea {
  bool isOpen = false;
};
NRBF_RECORD(UnlockableArea, "UnlockableArea", isOpen);

struct MultiplerData {
  bool isUnlocked = false;
};
NRBF_RECORD(MultiplerData, "MultiplerData", isUnlocked);

struct GearDataWrapped {
  int32_t createdGearCount = 0, createdGearCountFromLastMaxChange = 0, maxTurretLevel = 0;
};
NRBF_RECORD(GearDataWrapped, "GearDataWrapped", createdGearCount, createdGearCountFromLastMaxChange, maxTurretLevel);

struct TutorialWrapper {
  int32_t state = 0, gearStates = 0;
};
NRBF_RECORD(TutorialWrapper, "TutorialWrapper", state, gearStates);

// Shapes the game's records do not show yet: 64-bit integers, string arrays, a list of structs
// with spare slots, a long run of nulls and an array of enums.
struct Extras {
  int64_t big = 0;
  std::vector<NullableString> names;
  List<BallSave> balls;
  std::vector<std::shared_ptr<GearInfo>> gears;
  std::vector<GameMode> modes;
  bool flag = false;
};
NRBF_RECORD(Extras, "Extras", big, names, balls, gears, modes, flag);

inline std::shared_ptr<Vec2D> V(float x, float y) { return std::make_shared<Vec2D>(Vec2D{x, y}); }

inline PlayerData MakePlayerData() {
  PlayerData p;
  p.coins = 123456789012.345;
  p.totalFullscreenAdsWatched = 17;
  p.totalCoinsEarned = std::numeric_limits<double>::max();
  p.totalCoinsSpent = -42.125;
  // Three days and seven seconds: 86400 * 3 + 7 = 259207.
  p.totalSecondsPlayed = 86400 * 3 + 7;
  p.currentLevel = 42;
  p.lastStartEventSentLevel = 41;
  p.lastUpdateCall = -1;
  p.map = 2;
  p.maxUnlockedMap = 3;
  p.versionPlayed = "1.4.2";
  p.gameMode = GameMode::gear;
  return p;
}

inline BallSave MakeBallSave() {
  // Both fields take the same pointer, so the vector has to be written once and then referred to.
  auto shared = V(0.25f, -9.75f);
  return BallSave{1e21, -720.5f, shared, shared, "Balls"};
}

// p0 is the position of the first ball and the velocity of the second, so the sharing crosses
// array elements; the text "Balls" is shared in the same way. The last ball has all its references
// null and holds -0.0, whose sign must be kept.
inline BallsData MakeBallsData() {
  auto p0 = V(1, 2);
  NullableString balls = "Balls";
  return BallsData{{BallSave{10.5, 3.25f, p0, V(-1, 0), balls},
                    BallSave{DotNetNaN(), -std::numeric_limits<float>::infinity(), V(5, 6), p0, balls},
                    BallSave{-0.0, 0.0f, nullptr, nullptr, nullptr}}};
}

// Filling through Add matters: three additions leave capacity 4, so one slot is spare, and version
// 3.
inline DollarPositions MakeDollarPositions() {
  DollarPositions d;
  d.pos.Add(V(10, 20));
  d.pos.Add(V(-10, -20));
  d.pos.Add(V(0.1f, 0.2f));
  return d;
}

inline DataArray<GearInfo> MakeDataArrayGearInfo() {
  // The first and third elements share this vector, with a null element between them.
  auto grid = V(3, 4);
  return DataArray<GearInfo>{
      {std::make_shared<GearInfo>(GearInfo{1, 5, grid}), nullptr, std::make_shared<GearInfo>(GearInfo{-2, 0, grid})}};
}

inline TurretGoWrapped MakeTurretGoWrapped() {
  NullableString tid = "t1";
  TurretGoWrapped w;
  // The id is taken by value, and a copied NullableString still refers to the same instance, so
  // both uses of `tid` stay shared.
  auto add = [&](int32_t level, NullableString id, std::optional<Vec2D> pos, int32_t type) {
    w.turretGOs.Add(std::make_shared<TurretGO>(TurretGO{level, std::move(id), pos, type}));
  };
  add(1, tid, Vec2D{0, 0}, 0);
  add(2, tid, Vec2D{1, 0}, 0);
  add(3, std::string("t1"), Vec2D{2, 0}, 1);  // equal text, another instance
  add(4, nullptr, std::nullopt, 2);
  // An empty id has to stay distinct from the null id of the entry before it.
  add(5, "", Vec2D{4, 0}, -1);
  // The fifth addition has pushed the list past its capacity of 4, so it now has 8 slots with
  // three spare.
  w.createdTurretCount = 5;
  w.createdTurretCountFromLastMaxChange = 2;
  w.maxTurretLevel = 5;
  return w;
}

inline Increment MakeIncrement() {
  NullableString id = "speed";
  // Id and display name share one instance. The 200 characters exceed the 127 that fit a one-byte
  // length prefix, so the length takes two bytes: 0xC8 0x01.
  return Increment{id, id,      std::string(200, 'x'),
                   12, nullptr, {0.0, 1.5, -2.25, 1e100, -std::numeric_limits<double>::infinity()}};
}

inline PowerUp MakePowerUp() {
  PowerUp p;
  // The largest and the smallest positive float test both ends of the range.
  p.timers = FloatArray{
      std::vector<float>{0.5f, -1.25f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()}};
  p.activeTimer = 2.5f;
  p.currentTimeIndex = 1;
  p.isActive = true;
  p.timersKey = "powerup_timers";
  return p;
}

// Only one list is filled, so a used list and an untouched one stand side by side in one record.
inline PopUpShown MakePopUpShown() {
  PopUpShown p;
  p.isShownList.Add(1);
  p.isShownList.Add(0);
  p.isShownList.Add(-7);
  return p;
}

inline Extras MakeExtras() {
  Extras e;
  // Too large for 32 bits, so a truncated value would show.
  e.big = -9000000000123;
  NullableString a = "a";
  // Covers a repeated instance, a single null, and two nulls in a row.
  e.names = {a, nullptr, a, nullptr, nullptr, "b"};
  // One addition gives capacity 4, leaving three unused struct slots behind the ball.
  e.balls.Add(BallSave{2.5, 1.0f, V(7, 8), nullptr, "x"});
  // Leaves 300 nulls before the only object. A run longer than 255 does not fit a one-byte count,
  // so the wider null record is needed.
  e.gears.resize(301);
  e.gears[300] = std::make_shared<GearInfo>(GearInfo{3, 1, nullptr});
  e.modes = {GameMode::gear, GameMode::normal, GameMode::gear};
  e.flag = true;
  return e;
}

}  // namespace samples
