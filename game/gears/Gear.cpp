/*
 * Moves a gear between tray slot, holder and hand, keeping its saved record, its links to the
 * place and that place's occupied flag in step. The placement methods finish running tweens,
 * occupy the new place and put the gear on the pickable layer. PickUp frees the place but keeps
 * the links and the record, which ReturnToOrigin needs to put the gear back. Turn and
 * PutIntoGearHolder take their direction from the parity of the grid coordinates, so neighbours
 * rotate opposite ways.
 */
#include "game/gears/Gear.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/gears/GearHolder.h"
#include "game/gears/GearManager.h"

namespace game {

engine::Color GearMaterials::GetMaterialRecurring(int level) const {
  if (colors.empty()) return engine::Color::White();
  const int n = static_cast<int>(colors.size());
  // The second modulo keeps the index in range for negative levels too: with 10 colours, level 12
  // gives 2 and level -1 gives 9.
  return colors[static_cast<size_t>(((level % n) + n) % n)];
}

const GearMaterials& GearMaterials::Default() {
  static const GearMaterials materials{{engine::Color::Hex(0xB0BEC5), engine::Color::Hex(0x4FC3F7),
                                        engine::Color::Hex(0x81C784), engine::Color::Hex(0xFFD54F),
                                        engine::Color::Hex(0xFF8A65), engine::Color::Hex(0xBA68C8),
                                        engine::Color::Hex(0xF06292), engine::Color::Hex(0x4DB6AC),
                                        engine::Color::Hex(0xFFB300), engine::Color::Hex(0xE53935)}};
  return materials;
}

namespace {
void SetLayer(engine::GameObject& go, const char* name) {
  const int layer = engine::Layers::NameToLayer(name);
  go.SetLayer(layer >= 0 ? layer : 0);
}
}  // namespace

void Gear::Create(int level) {
  gearInfo.level = level;
  ChangeVisual();
}

void Gear::ChangeVisual() {
  if (levelText) levelText->SetText(std::to_string(gearInfo.level + 1));
  if (meshRenderer) {
    meshRenderer->fillColor = materialScriptable->GetMaterialRecurring(gearInfo.level);
    // More teeth every level up to a sturdy wheel, so two levels of one colour still differ.
    meshRenderer->teeth = 8 + std::min(gearInfo.level, 8);
  }
}

void Gear::FinishTweens() {
  if (move_.alive()) move_.Complete();
  if (rotate_.alive()) rotate_.Complete();
}

void Gear::Merge(Gear& other) {
  other.gearInfo.level += 1;
  other.ChangeVisual();
  engine::Tweens::PunchScale(other.transform(), engine::Vec3(0.2f), 0.3f);
  // The gear lives on while it shrinks, so the flag, layer and tag take it out of board scans and
  // picks at once.
  merging_ = true;
  SetLayer(gameObject(), "Default");
  gameObject().SetTag("Untagged");
  FinishTweens();
  engine::GameObject* self = &gameObject();
  engine::Tweens::Scale(transform(), 0.0f, kMergeSeconds).OnComplete([self] { engine::Destroy(self); });
}

void Gear::PutIntoGearHolder(GearHolder& target) {
  FinishTweens();
  // A gear moved straight from a slot (at load, by code) leaves the slot free.
  if (GearCreateRectangle* slot = createRectangle.get()) slot->Release();
  holder = &target;
  createRectangle.reset();
  // Only the movement takes time; the record, links and flags below change at once, so a save
  // during the glide already holds the new place.
  move_ = engine::Tweens::Move(transform(), target.PlacePosition(), kPlaceSeconds);
  // In step with the turning gears.
  gearInfo.gearState = static_cast<int32_t>(GearState::GearHolder);
  gearInfo.gridPlacement = target.coordinates;
  // The angle is absolute and counts the turns made so far: after 3 turns a gear at (1, 2) goes to
  // +270 degrees, one at (1, 1) to -270.
  const float sign = gearInfo.gridPlacement.IsEven() ? -1.0f : 1.0f;
  if (tr)
    rotate_ = engine::Tweens::RotateZ(*tr, sign * 90.0f * static_cast<float>(GearManager::turnAmount), kPlaceSeconds);
  target.Occupy();
  SetLayer(gameObject(), "GearLayer");
}

void Gear::PutIntoGearCreateRectangle(GearCreateRectangle& slot) {
  FinishTweens();
  if (GearHolder* h = holder.get(); h && h->occupied && gearInfo.state() == GearState::GearHolder) h->Release();
  createRectangle = &slot;
  holder.reset();
  transform().SetPosition(slot.transform().position());
  gearInfo.gearState = static_cast<int32_t>(GearState::CreateRectangle);
  // Slot 3 is recorded as (3, 3); loading reads the index back from x.
  gearInfo.gridPlacement = Vec2D(static_cast<float>(slot.order), static_cast<float>(slot.order));
  slot.Occupy();
  SetLayer(gameObject(), "GearLayer");
}

void Gear::RemoveFromGearHolder(GearHolder& from) {
  from.Release();
  // Cleared by hand because the chain test runs again only at the next save or refresh.
  from.canTurn = false;
}

void Gear::RemoveFromGearCreateRectangle(GearCreateRectangle& slot) { slot.Release(); }

void Gear::PickUp() {
  FinishTweens();
  if (GearHolder* h = holder.get()) RemoveFromGearHolder(*h);
  if (GearCreateRectangle* s = createRectangle.get()) RemoveFromGearCreateRectangle(*s);
  SetLayer(gameObject(), "Default");
}

void Gear::ReturnToOrigin() {
  // The recorded state decides first, so restore gearInfo before calling this. With neither link
  // set the gear stays where it is.
  if (gearInfo.state() == GearState::GearHolder && holder) {
    PutIntoGearHolder(*holder);
  } else if (GearCreateRectangle* slot = createRectangle.get()) {
    PutIntoGearCreateRectangle(*slot);
  } else if (GearHolder* h = holder.get()) {
    PutIntoGearHolder(*h);
  }
}

void Gear::Turn(float speedMultiplier) {
  if (!tr) return;
  // The new turn is relative, so the running one must reach its full quarter first or the wheel
  // would stay at a skewed angle.
  if (rotate_.alive()) rotate_.Complete();
  const float sign = gearInfo.gridPlacement.IsEven() ? -1.0f : 1.0f;
  rotate_ =
      engine::Tweens::RotateZ(*tr, sign * 90.0f, 0.3f * speedMultiplier).SetRelative().SetEase(engine::Ease::Linear);
}

}  // namespace game
