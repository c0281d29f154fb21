/*
 * Runs one row's gear multiplier, from its saved unlock to its scrolling rope. On start it reads
 * the factor and the saved state, then brings the label, the occupancy flag and the rope into line
 * with them. While locked, it watches for a press and release on the button, which asks for a
 * rewarded video; the reward sets the saved flag. The factor counts only when that flag and the
 * occupancy flag are both set, so CheckAllHolders has to run again after a holder changes.
 */
#include "game/gears/MultiplierButton.h"

#include <cmath>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/TextLabel.h"
#include "game/core/RemoteConfigManager.h"
#include "game/core/SaveSystem.h"
#include "game/gears/GearHolder.h"
#include "game/gears/GearManager.h"
#include "game/offers/AdManager.h"

namespace game {

namespace {
// "x" and the float's plain text form: 2 reads "x2", 2.5 reads "x2.5".
std::string FactorText(float v) {
  std::ostringstream s;
  s << 'x' << v;
  return s.str();
}
}  // namespace

void MultiplierButton::OnStart() {
  // The object's name is the key for both the remote value and the save, so renaming the object
  // cuts it off from its stored unlock.
  multiplier = RemoteConfigManager::GetFloat(gameObject().name(), multiplier);
  multiplerData = SaveSystem::LoadData<MultiplerData>(gameObject().name()).value_or(MultiplerData{});
  Show();
  CheckAllHolders();
  PlaceRope();
  // The board may have counted this row before its saved state was read.
  if (multiplerData.isUnlocked && GearManager::Instance) GearManager::Instance->RefreshValue();
}

void MultiplierButton::Show() {
  if (label) label->SetText(FactorText(multiplier));
  if (unlocked) unlocked->SetActive(multiplerData.isUnlocked);
  if (locked) locked->SetActive(!multiplerData.isUnlocked);
}

double MultiplierButton::GetMultiplier() const {
  return multiplerData.isUnlocked && multiplierActive ? static_cast<double>(multiplier) : 1.0;
}

void MultiplierButton::CheckAllHolders() {
  // A row without holders does not count as full, and a null entry counts as an empty holder.
  multiplierActive = !holders.empty();
  for (const GearHolder* h : holders)
    if (!h || !h->occupied) multiplierActive = false;
  if (label) label->color = multiplierActive ? engine::Color(0, 1, 0, 1) : engine::Color(0.5f, 0.5f, 0.5f, 1);
}

void MultiplierButton::Turn(float speedMultiplier) {
  if (!multiplerData.isUnlocked || !firstHolder || !firstHolder->occupied || !firstHolder->canTurn) return;
  const float from = turn;
  // The tween dies with its target, so the callback holds the button itself: a turn on every
  // ball keeps off the heap.
  turnTween_ = engine::Tweens::Value(from, from + 0.33f, 0.3f * speedMultiplier,
                                     [this](float v) {
                                       turn = v;
                                       PlaceRope();
                                     })
                   .SetEase(engine::Ease::Linear)
                   .SetTarget(this);
}

void MultiplierButton::PlaceRope() {
  if (rope.empty()) return;
  const float step = ropeLength / static_cast<float>(rope.size());
  for (size_t i = 0; i < rope.size(); ++i) {
    // One unit of turn is three bead spacings: with 8 beads on a length of 8 the step is 1, so a
    // turn of 0.33 slides each bead 0.99, and fmod brings one that passes the end back to the
    // start.
    float x = std::fmod(static_cast<float>(i) * step + turn * step * 3.0f, ropeLength);
    rope[i]->SetLocalPosition({-x, 0, 0});
  }
}

void MultiplierButton::Unlock() {
  engine::Log::Debug("Unlock");
  if (!AdManager::Instance) return;
  // The video may outlast the button, so the callback holds a Ref and checks it before touching a
  // member.
  engine::Ref<MultiplierButton> self(this);
  AdManager::Instance->ShowRewardedVideo(Reward("gear_multiplier_rw", [self] {
    if (!self) return;
    self->multiplerData.isUnlocked = true;
    self->Show();
    SaveSystem::SaveData(self->multiplerData, self->gameObject().name());
    if (GearManager::Instance) GearManager::Instance->Save();
  }));
}

void MultiplierButton::OnFrame() {
  if (multiplerData.isUnlocked || !GearManager::BoardTakesInput()) return;
  const auto pick = [this] {
    const engine::Vec3 s = engine::Input::mousePosition();
    return engine::Physics2D::Pick(engine::Camera::main().ScreenToWorldPoint(engine::Vec2(s.x, s.y)), layerMask);
  };
  if (engine::Input::GetMouseButtonDown(0)) {
    firstRaycastHit = pick();
    if (firstRaycastHit) engine::Log::Debug("AA");
  }
  if (engine::Input::GetMouseButtonUp(0)) {
    secondRaycastHit = pick();
    if (secondRaycastHit) engine::Log::Debug("BB");
    // Press and release must hit the same collider, and the parent check keeps a tap on another
    // button from unlocking this one.
    const bool mine = firstRaycastHit && firstRaycastHit == secondRaycastHit &&
                      firstRaycastHit->gameObject().GetComponentInParent<MultiplierButton>() == this;
    firstRaycastHit = secondRaycastHit = nullptr;
    if (mine) Unlock();
  }
}

}  // namespace game
