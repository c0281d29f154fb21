/*
 * Turns the game's stage and map events into times for the run summary: Ensure places one watcher
 * in the engine, OnStart subscribes it, and the handlers write the first-blast figure and the list
 * of map times.
 */
#include "autoplay/StageWatcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/EventManager.h"

namespace autoplay {

const engine::RunFigure StageWatcher::firstBlastSecond{"firstBlastSecond", engine::RunFigure::Kind::Amount, -1};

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
    // A negative figure means no blast yet, so later Destruct stages leave the first time alone.
    if (s == game::MapState::Destruct && engine::RunFigures::Get(firstBlastSecond) < 0)
      engine::RunFigures::Set(firstBlastSecond, engine::Time::time());
  });
  map_ = EventManager::Instance->OnMapChanged.Connect([this](int map) {
    // Going back to a map adds nothing: maps 2, 3, 2, 3 give two times.
    if (map <= highestMap_) return;
    highestMap_ = map;
    newMapSeconds_.push_back(engine::Time::time());
  });
}

void StageWatcher::OnDestroyed() {
  stage_.Reset();
  map_.Reset();
}

}  // namespace autoplay
