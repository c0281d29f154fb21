#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour;
class GameObject;

/// Runs the started routines of one engine. Owned by the engine; main thread only.
class RoutineScheduler {
 public:
  ~RoutineScheduler();
  /// Runs `routine` up to its first wait and keeps it while `owner` lives and stays active.
  RoutineHandle Start(Behaviour& owner, Routine routine);
  /// Ends the routine; one that is running at the moment ends at its next wait.
  void Stop(RoutineHandle handle);
  void StopAll(const Behaviour& owner);
  /// Ends the routines of every behaviour on `obj` (it was deactivated or destroyed).
  void StopAllOn(const GameObject& obj);
  /// Resumes the routines whose wait of this kind is over.
  void ResumeFrame();
  void ResumeFixed();
  size_t running() const { return entries_.size(); }

 private:
  struct Entry {
    uint64_t id;
    Ref<Behaviour> owner;
    GameObject* object;
    Routine::Handle top;
    RoutineState state;
    bool stop = false;
  };
  bool Ready(const Entry& e, bool fixedPhase) const;
  void Resume(Entry& e);
  void Compact();

  std::vector<std::unique_ptr<Entry>> entries_;
  Entry* running_ = nullptr;
  uint64_t nextId_ = 0;
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
