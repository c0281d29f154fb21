/*
 * Adds short effects to the board by watching it for changes. OnStart stores the state of cells,
 * slots and coins and registers the drawing overlays. OnFrame first ages the running effects and
 * finishes those that are due, then compares the board with the stored state, spawns effects for
 * the differences and stores the new state. Draw only paints the effects from their age, so timing
 * stays in OnFrame. The stored coins are replaced last, because the slot and coin checks both need
 * the previous total.
 */
#include "game/look/Juice.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "game/look/DragLift.h"
#include "engine/io/RunFigures.h"
#include "game/look/Palette.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/Cell.h"
#include "game/board/GridHelper.h"
#include "game/board/MergeArea.h"
#include "game/board/MergePlace.h"
#include "game/board/TurretMover.h"
#include "engine/render/ShapeRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/core/UiStyle.h"
#include "game/turrets/Turret.h"

namespace game {

const engine::RunFigure Juice::bursts{"mergeBursts"}, Juice::pops{"pops"}, Juice::coinFlights{"coinFlights"},
    Juice::lifts{"turretsLifted"};
namespace {
// Above the interface canvases' layer, below the topmost one (adverts).
constexpr int kOverlayOrder = 10;
// Over the field, under every interface canvas.
constexpr int kBackdropOrder = -1;
constexpr float kCoinSeconds = 0.55f;
// Shortest time in seconds between two coin flights, so a steady income does not fill the effect
// slots.
constexpr double kCoinGap = 0.18;

// One punch at a time per object: a second one ends the first at its rest scale.
void Punch(engine::Transform& t, float amount) {
  const std::string id = "punch" + std::to_string(t.gameObject().GetInstanceID());
  engine::Tweens::Kill(id, true);
  engine::Tweens::PunchScale(t, {amount, amount, 0}, 0.35f, 6).SetUnscaled().SetId(id);
}
}  // namespace

engine::Vec2 Juice::Pixels(engine::Vec3 world) {
  const engine::Camera& cam = engine::Camera::main();
  const engine::Vec2 s = cam.WorldToScreenPoint(engine::Vec2(world.x, world.y));
  // World to screen counts y up from the bottom, while drawing counts down from the top: on a
  // screen 1920 high, 400 becomes 1520.
  return {s.x, cam.screenSize().y - s.y};
}

void Juice::OnStart() {
  // Null cells keep a default state, so the indices stay in step with the grid.
  if (grid) cells_.assign(grid->cells.size(), {});
  if (grid)
    for (size_t i = 0; i < grid->cells.size(); ++i)
      if (Cell* c = grid->cells[i]) cells_[i] = {c->data.isUnlocked, c->data.isOccupied, c->data.occupiedTurretLevel};
  if (mergeArea)
    for (MergePlace* p : mergeArea->mergePlaces) slots_.push_back(p ? p->data.level : -1);
  coins_ = GameManager::Instance ? GameManager::Instance->Coins() : 0;
  overlay_ = engine::Engine::Current().GetSystem<engine::RenderSystem>().AddOverlay(
      kOverlayOrder, [this](engine::Renderer& r) { Draw(r); });
  // The backdrop takes its height from the first slot, so it is registered only when there is one;
  // DrawTrayBackdrop relies on mergeArea being set.
  if (mergeArea && !mergeArea->mergePlaces.empty() && mergeArea->mergePlaces.front()) {
    trayGroup_ = mergeArea->mergePlaces.front()->gameObject().GetComponentInParent<engine::CanvasGroup>();
    backdrop_ = engine::Engine::Current().GetSystem<engine::RenderSystem>().AddOverlay(
        kBackdropOrder, [this](engine::Renderer& r) { DrawTrayBackdrop(r); });
  }
  if (!gameObject().GetComponent<DragLift>()) gameObject().AddComponent<DragLift>();
}

void Juice::OnDestroyed() {
  // The overlay callbacks capture this, so they are released when the object goes.
  overlay_ = {};
  backdrop_ = {};
}

void Juice::DrawTrayBackdrop(engine::Renderer& r) {
  // The bottom controls stand on a backdrop of their own: a ball that falls past the collector
  // goes behind the tray and the buttons instead of over them. Drawn, not built, so the field
  // keeps the objects (and the identifiers) it had.
  MergePlace* slot = mergeArea->mergePlaces.front();
  auto* rt = slot ? slot->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  const float alpha = trayGroup_ ? trayGroup_->alpha : 1.0f;
  if (!rt || !slot->gameObject().activeInHierarchy() || alpha <= 0.0f) return;
  const glm::vec2 out = r.outputSize();
  const engine::Rect box = rt->screenRect();  // bottom-left origin
  // screenRect counts from the bottom, so the slot's upper edge is flipped, then raised by 8% of
  // its height. With an output 1920 high and a slot at y 200, 150 high: 1920 - 350 - 12 = 1558,
  // and the backdrop fills the 362 below.
  const float top = std::clamp(out.y - (box.y + box.h) - box.h * 0.08f, 0.0f, out.y);
  r.FillRoundedRect({0, top, out.x, out.y - top}, 0.0f, UiStyle::kTrayBackdrop.WithAlpha(alpha));
}

Juice::Effect& Juice::Spawn(Effect::Kind kind, engine::Vec2 from, engine::Vec2 to, float life, engine::Color color) {
  Effect e;
  e.kind = kind;
  e.from = from;
  e.to = to;
  e.life = life;
  e.color = color;
  Effect* slot = &effects_[0];
  for (Effect& x : effects_) {
    if (x.kind == Effect::Kind::None) {
      slot = &x;
      break;
    }
    // With no free slot, the effect furthest through its life is replaced: 0.4 of 0.5 s (0.8) goes
    // before 0.3 of 0.45 s (0.67).
    if (x.age / x.life > slot->age / slot->life) slot = &x;
  }
  *slot = e;
  return *slot;
}

void Juice::OnFrame() {
  const float dt = engine::Time::unscaledDeltaTime();
  // Ageing runs before the spawns below, so a new effect starts at age 0 rather than one frame in.
  for (Effect& e : effects_) {
    if (e.kind == Effect::Kind::None) continue;
    e.age += dt;
    if (e.age < e.life) continue;
    // The counter reacts when the coin lands, not when the money is paid.
    if (e.kind == Effect::Kind::Coin && UIManager::Instance) UIManager::Instance->CoinIncreaseAnimation();
    if (e.kind == Effect::Kind::Token) PopIn(e.slot);
    e.kind = Effect::Kind::None;
  }
  // Cells are matched by index, so the comparison is skipped if the grid's size has changed since
  // OnStart.
  if (grid && cells_.size() == grid->cells.size())
    for (size_t i = 0; i < cells_.size(); ++i) {
      Cell* c = grid->cells[i];
      if (!c) continue;
      const CellState now{c->data.isUnlocked, c->data.isOccupied, c->data.occupiedTurretLevel};
      CellState& was = cells_[i];
      // An unlock is tested first. After it, a cell occupied on both frames with a higher level
      // means a merge; a turret dropped into an empty cell fails that test because the cell was
      // free before.
      if (now.unlocked && !was.unlocked) {
        const engine::Vec2 at = Pixels(c->transform().position());
        Punch(c->transform(), 0.25f);
        Spawn(Effect::Kind::Ring, at, at, 0.45f, UiStyle::kGold);
        engine::RunFigures::Add(pops);
      } else if (now.occupied && was.occupied && now.level > was.level) {
        // Two became one of the next level, here.
        const engine::Vec2 at = Pixels(c->transform().position());
        if (Turret* t = c->occupyingTurret.get()) Punch(t->transform(), 0.35f);
        const engine::Color color = LevelColor(now.level);
        Spawn(Effect::Kind::Burst, at, at, 0.5f, color);
        Spawn(Effect::Kind::Ring, at, at, 0.35f, engine::Color::White());
        engine::RunFigures::Add(bursts);
      }
      was = now;
    }
  const double coins = GameManager::Instance ? GameManager::Instance->Coins() : coins_;
  if (mergeArea && slots_.size() == mergeArea->mergePlaces.size())
    for (size_t i = 0; i < slots_.size(); ++i) {
      MergePlace* p = mergeArea->mergePlaces[i];
      if (!p) continue;
      if (slots_[i] < 0 && p->data.level >= 0 && p->turretIcon) {
        auto* from = buyButton ? buyButton->GetComponent<engine::RectTransform>() : nullptr;
        auto* to = p->GetComponent<engine::RectTransform>();
        // Coins below last frame's total mark the new turret as bought; other arrivals pop in
        // place.
        if (coins < coins_ && from && to && buyButton->activeInHierarchy()) {
          // Bought: the token flies from the button and pops into its slot on arrival.
          const float h = engine::Camera::main().screenSize().y;
          const engine::Vec2 a = from->screenRect().center(), b = to->screenRect().center();
          // The icon is hidden at zero scale while the token stands in for it; PopIn brings it
          // back when the token lands.
          p->turretIcon->transform().SetLocalScale(engine::Vec3(0.0f, 0.0f, 1.0f));
          Spawn(Effect::Kind::Token, {a.x, h - a.y}, {b.x, h - b.y}, 0.3f, engine::Color::White()).slot = i;
        } else {
          PopIn(i);
        }
        engine::RunFigures::Add(pops);
      }
      slots_[i] = p->data.level;
    }
  const double now = engine::Time::unscaledTime();
  UIManager* ui = UIManager::Instance;
  if (coins > coins_ && collector && ui && ui->coinText && !ui->isPopUpOpen && now - lastCoin_ > kCoinGap) {
    lastCoin_ = now;
    const engine::Camera& cam = engine::Camera::main();
    // The coin lands on the counter's icon, not on its digits, which it would cover at its end.
    const engine::Component* icon = ui->currencyImage ? static_cast<engine::Component*>(ui->currencyImage.get())
                                                      : static_cast<engine::Component*>(ui->coinText.get());
    const engine::Vec2 target = icon->gameObject().GetComponent<engine::RectTransform>()->screenRect().center();
    engine::Vec3 from = collector->position();
    // The clock scatters the start over -4 to 4 units: at 10 s, 73 mod 8 is 1, giving -3.
    from.x += static_cast<float>(std::fmod(now * 7.3, 8.0) - 4.0);
    Spawn(Effect::Kind::Coin, Pixels(from), {target.x, cam.screenSize().y - target.y}, kCoinSeconds, UiStyle::kGold);
    engine::RunFigures::Add(coinFlights);
  }
  coins_ = coins;
}

void Juice::PopIn(size_t slot) {
  if (!mergeArea || slot >= mergeArea->mergePlaces.size()) return;
  MergePlace* p = mergeArea->mergePlaces[slot];
  if (!p || !p->turretIcon) return;
  engine::Transform& icon = p->turretIcon->transform();
  const std::string id = "pop" + std::to_string(icon.gameObject().GetInstanceID());
  // The old tween goes first, or it could write over the start scale set next.
  engine::Tweens::Kill(id, true);
  icon.SetLocalScale(engine::Vec3(0.2f, 0.2f, 1.0f));
  engine::Tweens::Scale(icon, 1.0f, 0.3f).SetEase(engine::Ease::OutBack).SetUnscaled().SetId(id);
}

void Juice::Draw(engine::Renderer& r) {
  // Effect sizes are world units times this value, so they keep their proportion to the board.
  const float ppu = engine::Camera::main().pixelsPerUnit();
  for (const Effect& e : effects_) {
    if (e.kind == Effect::Kind::None) continue;
    const float u = std::min(e.age / e.life, 1.0f);
    const float fade = 1.0f - u;
    switch (e.kind) {
      case Effect::Kind::Burst:
        // Sparks thrown out in a ring, slowing and fading.
        for (int k = 0; k < 12; ++k) {
          // Odd sparks are turned 15 degrees further, so the angles run 0, 45, 60, 105 and the
          // ring looks uneven.
          const float a = static_cast<float>(k) * 30.0f + 15.0f * static_cast<float>(k % 2);
          // Fast at first, then slowing: at half its life a spark is 0.3 + 1.2 x 0.75 = 1.2 units
          // out.
          const float d = ppu * (0.3f + 1.2f * (1 - (1 - u) * (1 - u)));
          const engine::Vec2 p = e.from + d * engine::Vec2(std::cos(a * 0.01745329f), std::sin(a * 0.01745329f));
          r.FillCircle(p, ppu * 0.09f * (0.5f + fade), e.color.WithAlpha(fade));
        }
        break;
      case Effect::Kind::Ring:
        r.DrawCircle(e.from, ppu * (0.4f + 0.7f * u), ppu * 0.08f * fade + 1.0f, e.color.WithAlpha(0.8f * fade));
        break;
      case Effect::Kind::Coin: {
        // Up in an arc to the counter, easing in as it nears.
        const float t = u * u * (3 - 2 * u);
        engine::Vec2 p = e.from + (e.to - e.from) * t;
        // Here y grows downward, so subtracting lifts the coin, by 1.5 units at mid-flight and by
        // nothing at either end.
        p.y -= std::sin(u * 3.14159f) * ppu * 1.5f;
        const float s = ppu * (0.55f - 0.2f * u);
        r.DrawSprite("coin", {p.x - s / 2, p.y - s / 2, s, s}, engine::Color::White());
        break;
      }
      case Effect::Kind::Token: {
        MergePlace* p = mergeArea && e.slot < mergeArea->mergePlaces.size() ? mergeArea->mergePlaces[e.slot] : nullptr;
        if (!p || !p->turretIcon) break;
        // Quick start, soft landing: at u = 0.5 the token has covered 0.75 of the way.
        const float t = 1 - (1 - u) * (1 - u);
        engine::Vec2 at = e.from + (e.to - e.from) * t;
        at.y -= std::sin(u * 3.14159f) * ppu * 0.8f;
        const float s = ppu * (1.1f - 0.2f * u);
        r.DrawSprite(p->turretIcon->sprite, {at.x - s / 2, at.y - s / 2, s, s}, engine::Color::White());
        break;
      }
      case Effect::Kind::None: break;
    }
  }
}

}  // namespace game
