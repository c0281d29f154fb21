#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "game/board/MergeArea.h"
#include "game/board/MergePlace.h"
#include "game/board/TurretManager.h"
#include "game/progression/LevelLoader.h"
#include "tests/game/GameFixture.h"

namespace game::testing {

/// The game state, the map loader, a merge area of `slots` slots and the turret manager on it.
class EconomyTest : public GameTest {
 protected:
  GameManager* gm = nullptr;
  LevelLoader* loader = nullptr;
  MergeArea* area = nullptr;
  std::vector<MergePlace*> places;
  TurretManager* tm = nullptr;

  void StartEconomy(int slots = 4, int map = 0) {
    gm = &StartGame();
    Step(3);  // the game scene loads; what follows belongs to it
    gm->map = map;
    loader = engine::GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    area = engine::GameObject::Create("MergeArea")->AddComponent<MergeArea>();
    places.clear();
    for (int i = 0; i < slots; ++i) {
      auto* p = engine::GameObject::Create("slot")->AddComponent<MergePlace>();
      p->mergeArea = area;
      area->mergePlaces.emplace_back(p);
      places.push_back(p);
    }
    tm = engine::GameObject::Create("TurretManager")->AddComponent<TurretManager>();
    tm->mergeArea = area;
    Step();
  }

  /// One step of the income economy, from the first turret on.
  static GunEconomyConfig IncomeStep(double maxChangeRatio = 1.5, int seconds = 10) {
    GunEconomyConfig c;
    c.incomeInterval = 30;
    c.maxChangeRatio = maxChangeRatio;
    c.minSecondsToEarnNextGun = seconds;
    c.maxSecondsToEarnNextGun = seconds;
    c.useOldEconomyBeforeGunLevel = 0;
    return c;
  }
  void UseSteps(std::vector<GunEconomyConfig> steps) {
    tm->gunEconomyConfigs.data = {GunEconomyConfigPerLevel{std::move(steps)}};
  }
  int Tokens() const {
    int n = 0;
    for (auto* p : places) n += p->data.level >= 0 ? 1 : 0;
    return n;
  }
};

}  // namespace game::testing
