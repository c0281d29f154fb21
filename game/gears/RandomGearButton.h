#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/tween/Tween.h"
#include "game/board/WeightedRandom.h"
#include "game/core/DataArray.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class GearManager;

/// A free gear of a random level for a rewarded advert; the offer changes every
/// `waitTimeBeforeNextReward` seconds, on every map change and after each claim. Offers close
/// to the top level are highlighted. Main thread only.
class RandomGearButton final : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> rwLoaded, rwUnloaded;
  engine::Ref<engine::Image> timerImage;
  engine::Ref<engine::Image> gearIcon;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Button> button;
  engine::Color normalColorBlock = engine::Color::White();
  engine::Color highColorBlock = engine::Color::White();
  GearManager* gearManager = nullptr;
  DataArray<engine::Color> colors;
  float timer = 3.402823466e+38f;
  float waitTimeBeforeNextReward = 30;
  int gearLevel = 0;
  WeightedRandom weightedRandom;
  bool highlighted = false;

  void OnButtonClicked();
  void Reset();
  void UpdateRwLoading();

  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  engine::Subscription rwLoad_, map_;
  engine::Tween animation_;
};

}  // namespace game
