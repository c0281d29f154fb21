#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"

#include "engine/core/Object.h"
#include "engine/io/RunFigures.h"

namespace engine {
class CanvasGroup;
class Renderer;
class ShapeRenderer;
}  // namespace engine

namespace game {

class GridHelper;
class MergeArea;

/// The play screen's feedback, from what the board and the money do: a merge bursts sparks and
/// punches the new turret, an opened cell pops, a bought token flies from the button into its
/// slot and pops there, and collected
/// money flies as coins to the counter, which punches when they land. Sparks and coins are drawn
/// over the field from a fixed pool (no allocation in a frame). Lives with the field.
class Juice final : public engine::Behaviour {
 public:
  GridHelper* grid = nullptr;
  MergeArea* mergeArea = nullptr;
  /// Where collected money comes from (the collector).
  engine::Transform* collector = nullptr;
  /// Where bought tokens come from ("NEW GUN"); null pops them in place.
  engine::GameObject* buyButton = nullptr;

  /// Feedback started this run, for the run summary.
  static const engine::RunFigure bursts, pops, coinFlights;
  /// Drags whose turret floated (for the run summary).
  static const engine::RunFigure lifts;

  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  struct Effect {
    enum class Kind { None, Burst, Ring, Coin, Token } kind = Kind::None;
    engine::Vec2 from{0.0f}, to{0.0f};  // screen pixels, top-left origin
    float age = 0, life = 0;
    engine::Color color;
    /// Token: the slot it flies to (its icon pops in on arrival).
    size_t slot = 0;
  };
  Effect& Spawn(Effect::Kind kind, engine::Vec2 from, engine::Vec2 to, float life, engine::Color color);
  void Draw(engine::Renderer& r);
  void DrawTrayBackdrop(engine::Renderer& r);
  void PopIn(size_t slot);
  static engine::Vec2 Pixels(engine::Vec3 world);

  struct CellState {
    bool unlocked = false, occupied = false;
    int level = -1;
  };
  std::vector<CellState> cells_;
  std::vector<int> slots_;
  Effect effects_[48];
  double coins_ = 0;
  double lastCoin_ = 0;
  engine::Subscription overlay_, backdrop_;
  engine::CanvasGroup* trayGroup_ = nullptr;
};

}  // namespace game
