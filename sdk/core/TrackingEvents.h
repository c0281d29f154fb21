#pragma once
#include <map>
#include <string>

#include "engine/core/Log.h"

namespace Zandor {

/// The three level actions of the progression fan-out.
enum class BasicGameProgressionAction { Start = 0, Fail = 1, Complete = 2 };
inline const char* BasicGameProgressionActionName(BasicGameProgressionAction a) {
  switch (a) {
    case BasicGameProgressionAction::Start: return "Start";
    case BasicGameProgressionAction::Fail: return "Fail";
    case BasicGameProgressionAction::Complete: return "Complete";
  }
  return "Start";
}

/// Base of the game's event builders: up to ten named dimensions, set through chained calls.
template <class Derived>
class ZandorTrackingEventBase {
 public:
  static constexpr size_t MaxDimensionsCount = 10;

  /// Sets `key` to `value`; an empty key or value changes nothing. An eleventh distinct key is
  /// refused and logged as an error (the game keeps running) and the event is marked overflowed.
  Derived& SetDimension(const std::string& key, const std::string& value) {
    if (key.empty() || value.empty()) return self();
    if (!dimensions.count(key) && dimensions.size() >= MaxDimensionsCount) {
      overflowed_ = true;
      engine::Log::Error("Maximum number of dimensions reached. Cannot add more dimensions.");
      return self();
    }
    dimensions[key] = value;
    return self();
  }
  const std::map<std::string, std::string>& GetDimensions() const { return dimensions; }
  /// True once a dimension was refused for lack of room.
  bool overflowed() const { return overflowed_; }

 protected:
  std::map<std::string, std::string> dimensions;

 private:
  Derived& self() { return static_cast<Derived&>(*this); }
  bool overflowed_ = false;
};

/// A custom in-game event with the usual dimensions.
class ZandorCustomInGameEvent : public ZandorTrackingEventBase<ZandorCustomInGameEvent> {
 public:
  explicit ZandorCustomInGameEvent(std::string eventName) : EventName(std::move(eventName)) {}
  ZandorCustomInGameEvent& SetFeature(const std::string& v) { return SetDimension("feature", v); }
  ZandorCustomInGameEvent& SetAction(const std::string& v) { return SetDimension("action", v); }
  ZandorCustomInGameEvent& SetLocation(const std::string& v) { return SetDimension("location", v); }
  ZandorCustomInGameEvent& SetActionDetail(const std::string& v) { return SetDimension("action_detail", v); }
  ZandorCustomInGameEvent& SetRewards(const std::string& v) { return SetDimension("rewards", v); }
  ZandorCustomInGameEvent& SetCosts(const std::string& v) { return SetDimension("costs", v); }
  ZandorCustomInGameEvent& SetLevel(const std::string& v) { return SetDimension("level", v); }
  ZandorCustomInGameEvent& AddCustomDimension(const std::string& k, const std::string& v) { return SetDimension(k, v); }

  std::string EventName;
};

/// A progression event: an action and up to three progression levels.
template <class Derived>
class ZandorGameProgressionEventBase : public ZandorTrackingEventBase<Derived> {
 public:
  Derived& SetLevel(const std::string& v) { return this->SetDimension("level", v); }
  Derived& SetFeature(const std::string& v) { return this->SetDimension("feature", v); }
  Derived& SetLocation(const std::string& v) { return this->SetDimension("location", v); }
  Derived& SetActionDetails(const std::string& v) { return this->SetDimension("action_detail", v); }
  Derived& SetPlayerProgress(const std::string& v) { return this->SetDimension("player_progress", v); }

  std::string JtAction, JtProgression1, JtProgression2, JtProgression3;
};

/// A progression event with only its action set.
class ZandorGameProgressionEvent : public ZandorGameProgressionEventBase<ZandorGameProgressionEvent> {
 public:
  explicit ZandorGameProgressionEvent(std::string action) { JtAction = std::move(action); }
};

/// The main level progression: "main", then the level.
class ZandorMainProgressionEvent : public ZandorGameProgressionEventBase<ZandorMainProgressionEvent> {
 public:
  ZandorMainProgressionEvent(std::string action, std::string progression2) {
    JtAction = std::move(action);
    JtProgression1 = "main";
    JtProgression2 = std::move(progression2);
  }
};

/// A progression event of the game's own, with three levels.
class ZandorCustomProgressionEvent : public ZandorGameProgressionEventBase<ZandorCustomProgressionEvent> {
 public:
  ZandorCustomProgressionEvent(std::string action, std::string p1, std::string p2, std::string p3) {
    JtAction = std::move(action);
    JtProgression1 = std::move(p1);
    JtProgression2 = std::move(p2);
    JtProgression3 = std::move(p3);
  }
};

}  // namespace Zandor
