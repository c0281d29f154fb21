#pragma once

namespace Zandor {

/// Creates the SDK once the first scene has loaded: an object "ZandorSDK" carrying the SDK
/// behaviour. Registered with the engine's after-first-scene hook at static initialisation.
struct ZandorSDKInitializer {
  /// Creates the SDK object unless the SDK already exists.
  static void CreateSDK();
};

}  // namespace Zandor
