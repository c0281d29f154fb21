#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "game/core/DataArray.h"
#include "game/gears/GearInfo.h"
#include "game/core/PopUpInfo.h"

namespace game {

class GearManager;

/// The one-more-gear offer: when a new top gear level stands alone, a free gear one level
/// below it for a rewarded advert, offered at most once per level and install.
class GearOneMorePromptsManager final : public engine::Behaviour {
 public:
  /// In the data folder's root; the turret offer keeps a file of the same name in the map folders.
  static constexpr const char* ONE_MORE_GEAR_FILENAME = "OneMoreGun";

  PopUpInfo popUpInfo;
  std::string sprite = "gear";
  GearManager* gearManager = nullptr;
  DataArray<engine::Color> colors;
  int lastGearLevel = 0;
  GearPopUpShown popUpShown;

  /// Opens the offer for `gunLevel`; false when that level was offered before or the tray is full.
  bool OnOneMoreGear(int gunLevel);
  /// The popup's claim: the advert, then the gear.
  void OneMoreGear();

  void OnStart() override;

 private:
  void SaveShown() const;
};

}  // namespace game
