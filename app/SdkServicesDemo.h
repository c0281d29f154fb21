#pragma once

namespace app {

/// Adds to the current scene an object that walks through the SDK's own panels as a player
/// would, by pointer and typed input: it closes a soft update panel (a hard one stays), waits on
/// the no-internet panel until the connection is back and presses continue, then opens the
/// feedback form, picks a category, types a message and sends it. What the services file (the
/// scenario) configures decides which panels appear.
void AddSdkServicesDemo();

/// Registers the services' figures with the run's --stats.
void RegisterSdkServicesStats();

}  // namespace app
