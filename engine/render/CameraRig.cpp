/*
 * Picks the view with the highest priority and puts the main camera there, by a cut or an eased
 * blend. SetView and SetPriority stamp the view they touch and call Evaluate, which compares the
 * winner's name with live_ to notice a change. A blend started there is carried on by OnLateFrame
 * until its time is up.
 */
#include "engine/render/CameraRig.h"

#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {
// Runs from 0 to 1 with zero slope at both ends; t = 0.25 gives 0.0625 * 2.5 = 0.156.
float EaseInOut(float t) { return t * t * (3.0f - 2.0f * t); }
const std::string kNone;
}  // namespace

void CameraRig::SetView(const std::string& name, glm::vec2 position, int priority) {
  for (View& v : views_) {
    if (v.name == name) {
      v.position = position;
      v.priority = priority;
      v.stamp = ++stamp_;
      Evaluate();
      return;
    }
  }
  views_.push_back({name, position, priority, ++stamp_});
  Evaluate();
}

void CameraRig::SetPriority(const std::string& name, int priority) {
  for (View& v : views_) {
    if (v.name == name) {
      v.priority = priority;
      v.stamp = ++stamp_;
      Evaluate();
      return;
    }
  }
  Log::Warning("CameraRig: there is no view named '{}'", name);
}

int CameraRig::priority(const std::string& name) const {
  for (const View& v : views_)
    if (v.name == name) return v.priority;
  return 0;
}

const std::string& CameraRig::liveView() const { return live_.empty() ? kNone : live_; }

const CameraRig::View* CameraRig::Live() const {
  const View* best = nullptr;
  for (const View& v : views_)
    if (!best || v.priority > best->priority || (v.priority == best->priority && v.stamp > best->stamp)) best = &v;
  return best;
}

void CameraRig::Evaluate() {
  const View* live = Live();
  if (!live) return;
  Camera& cam = Camera::main();
  if (live->name != live_) {
    const bool first = live_.empty();
    live_ = live->name;
    if (first || blendTime_ <= 0.0f) {
      blending_ = false;
      cam.SetPosition(live->position);
    } else {
      blending_ = true;
      // Starting from the camera's present position lets a change in mid-blend carry on without a
      // jump.
      from_ = glm::vec2(cam.position());
      elapsed_ = 0.0f;
      duration_ = blendTime_;
    }
  } else if (!blending_) {
    cam.SetPosition(live->position);  // the live view itself moved
  }
}

void CameraRig::OnLateFrame() {
  if (!blending_) return;
  // Looked up each frame, so a blend ends at the view's latest position even if it moved
  // meanwhile.
  const View* live = Live();
  if (!live) return;
  elapsed_ += Time::deltaTime();
  const float t = glm::clamp(elapsed_ / duration_, 0.0f, 1.0f);
  Camera::main().SetPosition(glm::mix(from_, live->position, EaseInOut(t)));
  if (t >= 1.0f) blending_ = false;
}

}  // namespace engine
