#include "autoplay/StageWatcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "game/core/EventManager.h"

namespace autoplay {

double StageWatcher::firstBlastSecond = -1;
std::vector<double> StageWatcher::newMapSeconds;
int StageWatcher::highestMap = 0;
static engine::StaticReset resetStageWatcher([] {
  StageWatcher::firstBlastSecond = -1;
  StageWatcher::newMapSeconds.clear();
  StageWatcher::highestMap = 0;
});

void StageWatcher::Ensure() {
  if (engine::FindFirst<StageWatcher>()) return;
  engine::GameObject* watcher = engine::GameObject::Create("StageWatcher");
  engine::KeepAcrossScenes(watcher);
  watcher->AddComponent<StageWatcher>();
}

void StageWatcher::OnStart() {
  using game::EventManager;
  if (!EventManager::Instance) return;
  stage_ = EventManager::Instance->OnStageChanged.Connect([](game::MapState s) {
    if (s == game::MapState::Destruct && firstBlastSecond < 0) firstBlastSecond = engine::Time::unscaledTime();
  });
  map_ = EventManager::Instance->OnMapChanged.Connect([](int map) {
    if (map <= highestMap) return;
    highestMap = map;
    newMapSeconds.push_back(engine::Time::unscaledTime());
  });
}

void StageWatcher::OnDestroyed() {
  stage_.Reset();
  map_.Reset();
}

}  // namespace autoplay
