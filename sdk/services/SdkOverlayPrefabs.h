#pragma once
#include "engine/core/GameObject.h"

namespace Zandor {

/// The SDK overlay's assets, as templates the SDK instantiates at start-up.
struct SdkOverlayPrefabs {
  static constexpr const char* kUIManager = "Prefabs/ZandorSDKUIManager";
  static constexpr const char* kBannerWhiteSpace = "BannerWhiteSpace";
  /// Sorting order of the overlay canvas until a panel lifts it: above the game's interface.
  static constexpr int kOverlaySortingOrder = 1000;
  /// Sorting order of the white-space strip: over the game, under its interface and adverts.
  static constexpr int kWhiteSpaceSortingOrder = -1;

  /// The overlay: a canvas with the update, no-internet, feedback and medium-rectangle panels
  /// and the ZandorSDKUIManager that drives them.
  static engine::Template ZandorSDKUIManager();
  /// The white strip at the bottom of the screen with its BannerWhiteSpaceHandler.
  static engine::Template BannerWhiteSpace();
};

}  // namespace Zandor
