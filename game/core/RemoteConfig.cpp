/*
 * Brings up the remote settings in one routine that checks once per frame whether the pending
 * callback has answered. The values are only logged here; game code reads them through
 * RemoteConfigManager.
 */
#include "game/core/RemoteConfig.h"

#include <memory>

#include "engine/core/Log.h"
#include "platform/RemoteSettings.h"

namespace game {

void RemoteConfig::OnStart() { StartRoutine(FetchSequence()); }

engine::Routine RemoteConfig::FetchSequence() {
  auto& service = platform::RemoteSettings::Current();
  // Offline, both initialisation and sign-in are skipped and the fetch is still requested.
  if (service.IsInternetReachable()) {
    // Shared with the callbacks: they may arrive after this routine has been stopped.
    struct Answer {
      bool done = false;
      bool ok = false;
    };
    auto init = std::make_shared<Answer>();
    service.InitializeServices([init](bool ok) { *init = {true, ok}; });
    while (!init->done) co_await engine::NextFrame{};
    if (!init->ok) {
      engine::Log::Warning("remote settings: the online services could not be initialised; using defaults");
      co_return;
    }
    // A session that is already signed in goes straight to the fetch.
    if (!service.IsSignedIn()) {
      auto signIn = std::make_shared<Answer>();
      service.SignInAnonymously([signIn](bool ok) { *signIn = {true, ok}; });
      while (!signIn->done) co_await engine::NextFrame{};
      if (!signIn->ok) {
        engine::Log::Warning("remote settings: anonymous sign-in failed; using defaults");
        co_return;
      }
    }
  }
  // Connected before the fetch is requested, so that even an answer given during that call is
  // heard.
  fetched_ = service.fetchCompleted.Connect([this] { ApplyRemoteSettings(); });
  service.FetchConfigs("{}", "{}");
}

void RemoteConfig::ApplyRemoteSettings() {
  engine::Log::Debug("ApplyRemoteSettings " + platform::RemoteSettings::Current().ConfigJson());
}

}  // namespace game
