#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
struct TweenNode;
}

/// Owns and advances every tween of one engine, in the frame's tween phase (after OnFrame and the
/// routines, before OnLateFrame), each on game or real time. Created on first use by
/// Engine::GetSystem; games use it through Tweens and the Tween handles. Main thread only.
class TweenSystem final : public EngineSystem {
 public:
  TweenSystem();
  ~TweenSystem() override;

  /// Steps every playing tween by its clock's frame time; the engine calls it once per frame.
  void OnAfterRoutines() override;

  /// Tweens and sequences alive now (a sequence's own tweens count as part of it).
  int activeCount() const;

 private:
  friend class Tween;
  friend class Sequence;
  friend class Tweens;
  friend Tween detail::MakeTween(detail::Getter, detail::Setter, glm::vec4, float);
  using Node = detail::TweenNode;
  struct Guard;

  static TweenSystem* Current();
  static Tween Spawn(std::unique_ptr<Node> node);
  Node* Find(const Tween& handle) const;
  Tween Add(std::unique_ptr<Node> node);
  void AddChild(Node& sequence, float at, std::unique_ptr<Node> child);
  /// Hands a fresh top-level tween over to a sequence; null (and a log line) when it cannot be.
  std::unique_ptr<Node> Take(const Tween& handle, const Node& sequence);
  void Advance(Node& node, double elapsed);
  bool AdvanceChildren(Node& sequence, double time);
  void Finish(Node& node);
  void Rewind(Node& node);
  void Kill(Node& node, bool complete);
  void Complete(Node& node);
  void Restart(Node& node);
  void Retire(Node& node);
  void Invoke(Node& node, std::function<void()> Node::*callback);
  template <class M, class A>
  int ForEachMatching(M&& matches, A&& action);
  void ReclaimRetired();

  std::vector<std::unique_ptr<Node>> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<uint32_t> retired_;
  int depth_ = 0;  // > 0 while tweens are stepping or a callback runs: nodes are not freed then
};

}  // namespace engine
