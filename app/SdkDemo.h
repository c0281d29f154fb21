#pragma once

namespace app {

/// Adds to the current scene an object that asks the publisher SDK for one interstitial and then
/// one rewarded video as soon as each is loaded, logging how each ends.
void AddSdkDemo();

}  // namespace app
