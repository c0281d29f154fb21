#pragma once
#include <glm/vec2.hpp>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

/// Moves the main camera between named views. Each view is a position with a priority; the live
/// view is the one with the highest priority (on a tie, the one whose priority was set last).
/// When the live view changes the camera blends to it over `blendTime` seconds of game time
/// (ease in and out) from wherever it is; a blend time of 0 cuts at once. Put one in a scene.
class CameraRig final : public Behaviour {
 public:
  /// Adds the view `name`, or moves it and changes its priority.
  void SetView(const std::string& name, glm::vec2 position, int priority = 0);
  /// Changes the priority of a known view; an unknown name logs and does nothing.
  void SetPriority(const std::string& name, int priority);
  /// The priority of `name`, or 0 when there is no such view.
  int priority(const std::string& name) const;

  /// The blend used by the next change of the live view.
  float blendTime() const { return blendTime_; }
  void SetBlendTime(float seconds) { blendTime_ = seconds > 0.0f ? seconds : 0.0f; }

  /// The name of the live view, or "" when the rig has none.
  const std::string& liveView() const;
  bool isBlending() const { return blending_; }

  void OnLateFrame() override;

 private:
  struct View {
    std::string name;
    glm::vec2 position;
    int priority;
    uint64_t stamp;
  };
  void Evaluate();
  const View* Live() const;

  std::vector<View> views_;
  uint64_t stamp_ = 0;
  float blendTime_ = 0.0f;
  std::string live_;
  bool blending_ = false;
  glm::vec2 from_{0.0f};
  float elapsed_ = 0.0f, duration_ = 0.0f;
};

}  // namespace engine
