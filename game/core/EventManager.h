/*
 * Gathers the game-wide signals in one object, so that senders and listeners share only the hub.
 * Senders raise a signal through the static instance, and listeners keep the subscription they get
 * from connecting.
 */
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "game/core/GameTypes.h"

namespace game {

using GameStartEvent = engine::Signal<int /*level*/>;
using MapChangedEvent = engine::Signal<int /*map*/>;
using StateChangeEvent = engine::Signal<MapState /*mapState*/>;
using MoneySpentEvent = engine::Signal<double /*originalAmount*/, double /*spentAmount*/>;
using MoneyChangeEvent = engine::Signal<>;
using GameWonEvent = engine::Signal<int /*level*/>;
using GameLoseEvent = engine::Signal<int /*level*/>;
using LevelAdvanceEvent = engine::Signal<>;
using LevelRestartEvent = engine::Signal<>;
using TutorialOverEvent = engine::Signal<>;
using IdleIncomeEvent = engine::Signal<double /*income*/>;

/// The game's event hub. The first instance is `Instance` and survives scene loads.
class EventManager final : public engine::Behaviour {
 public:
  // Starts out null, so users test it before raising or connecting.
  static EventManager* Instance;

  // The number depends on the sender: GameManager passes its level or its map, AnalyticsManager
  // the reported map.
  GameStartEvent OnLevelStart;
  MapChangedEvent OnMapChanged;
  StateChangeEvent OnStageChanged;
  // Raised before the balance changes: going from 100 to 70 sends (100, 30).
  MoneySpentEvent OnMoneySpent;
  MoneyChangeEvent OnMoneyChange;
  GameWonEvent OnLevelWon;
  GameLoseEvent OnLevelLose;
  LevelAdvanceEvent OnLevelAdvance;
  LevelRestartEvent OnLevelRestart;
  TutorialOverEvent OnTutorialOver;
  TutorialOverEvent OnGearTutorialOver;
  IdleIncomeEvent OnIdleIncome;

  void OnCreate() override;
  void OnDestroyed() override;
};

}  // namespace game
