#include "game/look/FirstRunHintPlacer.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Cell.h"
#include "game/board/GridHelper.h"
#include "game/core/UIManager.h"

namespace game {

void FirstRunHintPlacer::Install(GridHelper& grid) {
  engine::GameObject::Create("FirstRunHintPlacer")->AddComponent<FirstRunHintPlacer>()->grid = &grid;
}

void FirstRunHintPlacer::OnLateFrame() {
  UIManager* ui = UIManager::Instance;
  if (!grid || !ui || !ui->firstRunHint || !ui->firstRunHint->activeInHierarchy()) return;
  auto* box = ui->firstRunHint->GetComponent<engine::RectTransform>();
  const engine::Camera& cam = engine::Camera::main();
  const float width = cam.screenSize().x;
  if (!box || width <= 0) return;
  // The growth rows' heights on the screen, top first, in canvas units from the screen's foot
  // (the canvas matches the screen's width: 1080 units across).
  std::vector<float> rows;
  for (Cell* cell : grid->cells) {
    if (!cell || cell->data.IsDestruct()) continue;
    const engine::Vec3 p = cell->transform().position();
    const float y = cam.WorldToScreenPoint(engine::Vec2(p.x, p.y)).y * 1080.0f / width;
    if (std::none_of(rows.begin(), rows.end(), [y](float r) { return std::abs(r - y) < 1.0f; })) rows.push_back(y);
  }
  std::sort(rows.begin(), rows.end(), std::greater<float>());
  if (rows.size() < 3) return;
  // Each line fills the gap between two rows of tiles (2.1 world units high, 96 canvas units
  // to the world unit).
  const float tile = 2.1f * 96.0f;
  const float tapGap = (rows[0] + rows[1]) * 0.5f, adviceGap = (rows[1] + rows[2]) * 0.5f;
  const float tapHigh = std::max(40.0f, rows[0] - rows[1] - tile - 4),
              adviceHigh = std::max(30.0f, rows[1] - rows[2] - tile - 4);
  const float bottom = adviceGap - adviceHigh * 0.5f;
  const engine::Vec2 at{0, bottom}, size{1040.0f, tapGap + tapHigh * 0.5f - bottom};
  if (box->anchoredPosition == at && box->sizeDelta == size) return;
  box->anchoredPosition = at;
  box->sizeDelta = size;
  struct Line {
    const char* name;
    float centre, high;
  };
  for (const Line& l : {Line{"TapToPlay", tapGap, tapHigh}, Line{"Hint", adviceGap, adviceHigh}})
    if (engine::Transform* t = box->transform().Find(l.name))
      if (auto* rt = t->gameObject().GetComponent<engine::RectTransform>())
        rt->Pin({0.5f, 0.0f}, {0, l.centre - l.high * 0.5f - bottom}, {size.x, l.high});
}

}  // namespace game
