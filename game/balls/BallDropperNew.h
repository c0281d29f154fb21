#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/io/Record.h"
#include "game/balls/BallSave.h"
#include "game/core/PooleableObject.h"

namespace game {

/// The dropper's persisted counters (file "balldroppernew"); nothing in the game changes them.
struct BallDropperNewData {
  int32_t startCountClickTimes = 0;
  int32_t frequencyClickTimes = 0;
};
NRBF_RECORD(BallDropperNewData, "BallDropperNewData", startCountClickTimes, frequencyClickTimes);

/// Makes every ball: a pooled ball of the map's kind, or every so many balls a special one;
/// saves the balls in play at each drop and rebuilds them at start.
class BallDropperNew final : public engine::Behaviour {
 public:
  static BallDropperNew* Instance;

  BallDropperNewData ballDropperNewData;
  /// The special ball; empty until that ball exists, and then the ball is a normal one.
  engine::Template specialBallPrefab;
  engine::Transform* initializePosition = nullptr;
  int droppedBallCount = 1;
  int specialBallDropFrequency = 30;
  float timer = 0;
  BallsData ballsData;

  int StartCountClickTimes() const { return ballDropperNewData.startCountClickTimes; }
  void SetStartCountClickTimes(int v);
  int FrequencyClickTimes() const { return ballDropperNewData.frequencyClickTimes; }
  void SetFrequencyClickTimes(int v);

  /// Seconds between two drops: the drop-speed upgrade, 5 when it cannot be read.
  double frequency() const;
  engine::Transform* CreateBall(engine::Vec3 position, int dollarValue);
  PooleableObject GetPooleableObject() const;
  engine::Vec3 GetInitializePosition() const;
  void SaveBallData();
  void LoadBalls();

  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  engine::Subscription mapChanged, moneyChanged;
  bool specialMissingLogged = false;
};

}  // namespace game
