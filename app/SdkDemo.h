#pragma once

namespace app {

/// Adds to the current scene an object that asks the publisher SDK for one interstitial and then
/// one rewarded video as soon as each is loaded, logging how each ends, which remote segments
/// applied (and which wait for a first impression) and the resulting cooldown, grace period and
/// enabled ad types.
void AddSdkDemo();

}  // namespace app
