#include "app/Demo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/core.h>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextLabel.h"

using namespace engine;

namespace app {
namespace {

constexpr float kWallX = 5.0f;
constexpr float kFloorY = -6.5f;
constexpr float kGravity = -9.81f;
constexpr size_t kMaxBalls = 160;
constexpr glm::vec2 kButtonCentre{0.0f, -8.4f};
constexpr glm::vec2 kButtonSize{4.2f, 1.3f};
constexpr std::array<uint32_t, 6> kPalette = {0xFF5D5D, 0xFFB547, 0xFFE15D, 0x5DDB7A, 0x4FB3FF, 0xB57BFF};

struct Ball {
  Ref<GameObject> object;
  glm::vec2 position, velocity;
  float radius;
  bool landed = false;
};

void Pop(glm::vec2 at, Color color) {
  GameObject* go = GameObject::Create("Pop");
  go->transform().SetPosition({at, 0.0f});
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->burstCount = 14;
  ps->startSpeed = {1.5f, 3.5f};
  ps->startLifetime = {0.25f, 0.5f};
  ps->startSize = {0.12f, 0.25f};
  ps->startColor = color;
  ps->endColor = color.WithAlpha(0.0f);
  ps->gravity = -4.0f;
  ps->stopped.ConnectForever([go] { Destroy(go); });
}

/// Owns the circles: drops them from a routine and moves them with a small solver of its own.
class DemoWorld final : public Behaviour {
 public:
  static DemoWorld* Instance;
  std::vector<Ball> balls;

  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void Start() override { Drop(12); }

  void Drop(int count) {
    if (isActiveAndEnabled()) StartCoroutine(DropRoutine(count));
  }

  void FixedUpdate() override {
    const float dt = Time::fixedDeltaTime();
    for (Ball& b : balls) {
      b.velocity.y += kGravity * dt;
      b.position += b.velocity * dt;
      Bounds(b);
    }
    // Pairwise separation: enough for a pile to settle, no more.
    for (size_t i = 0; i < balls.size(); ++i) {
      for (size_t j = i + 1; j < balls.size(); ++j) {
        Ball& a = balls[i];
        Ball& b = balls[j];
        const glm::vec2 d = b.position - a.position;
        const float dist2 = d.x * d.x + d.y * d.y, minDist = a.radius + b.radius;
        if (dist2 >= minDist * minDist || dist2 < 1e-12f) continue;
        const float dist = std::sqrt(dist2);
        const glm::vec2 n = d / dist;
        const float push = (minDist - dist) * 0.5f;
        a.position -= n * push;
        b.position += n * push;
        const float closing = (b.velocity.x - a.velocity.x) * n.x + (b.velocity.y - a.velocity.y) * n.y;
        if (closing < 0.0f) {
          const glm::vec2 impulse = n * (closing * 0.6f);
          a.velocity += impulse;
          b.velocity -= impulse;
        }
      }
    }
    for (Ball& b : balls) {
      Bounds(b);
      if (GameObject* go = b.object) go->transform().SetPosition({b.position, 0.0f});
    }
  }

 private:
  Routine DropRoutine(int count) {
    for (int i = 0; i < count && balls.size() < kMaxBalls; ++i) {
      Spawn();
      co_await Seconds{0.2f};
    }
  }

  void Spawn() {
    const int level = Random::Range(0, static_cast<int>(kPalette.size()));
    const float radius = 0.35f + 0.06f * static_cast<float>(level);
    const Color color = Color::Hex(kPalette[static_cast<size_t>(level)]);
    GameObject* go = GameObject::Create("Ball");
    auto* shape = go->AddComponent<ShapeRenderer>();
    shape->radius = radius;
    shape->fillColor = color;
    shape->outlineColor = Color::Lerp(color, Color::Black(), 0.35f);
    shape->outlineWidth = 0.06f;
    auto* label = go->AddComponent<TextLabel>();
    label->SetText(std::to_string(1 << level));
    label->fontSize = radius * 0.9f;
    label->color = Color::Hex(0x1B1F2A);
    label->orderInLayer = 1;
    Ball b;
    b.object = go;
    b.radius = radius;
    b.position = {Random::Range(-kWallX + radius, kWallX - radius), 9.0f};
    b.velocity = {Random::Range(-1.0f, 1.0f), 0.0f};
    go->transform().SetPosition({b.position, 0.0f});
    balls.push_back(b);
  }

  void Bounds(Ball& b) {
    if (b.position.y - b.radius < kFloorY) {
      b.position.y = kFloorY + b.radius;
      if (b.velocity.y < 0.0f) b.velocity.y *= -0.35f;
      b.velocity.x *= 0.98f;
      if (!b.landed) {
        b.landed = true;
        if (GameObject* go = b.object)
          if (auto* s = go->GetComponent<ShapeRenderer>()) Pop({b.position.x, kFloorY}, s->fillColor);
      }
    }
    for (float side : {-1.0f, 1.0f}) {
      const float limit = side * (kWallX - b.radius);
      if (side * b.position.x > side * limit) {
        b.position.x = limit;
        if (side * b.velocity.x > 0.0f) b.velocity.x *= -0.5f;
      }
    }
  }
};
DemoWorld* DemoWorld::Instance = nullptr;
StaticReset reset([] { DemoWorld::Instance = nullptr; });

/// Turns its object a notch at a time, as a clockwork would.
class Spinner final : public Behaviour {
 public:
  void Start() override { StartCoroutine(Tick()); }

 private:
  Routine Tick() {
    for (;;) {
      co_await Seconds{0.25f};
      transform().SetAngleZ(transform().angleZ() - 10.0f);
    }
  }
};

/// Draws the frame rate over the world.
class FrameRateLabel final : public Behaviour {
 public:
  void OnEnable() override {
    overlay_ = Engine::Current().GetSystem<RenderSystem>().AddOverlay(100, [this](Renderer& r) { Draw(r); });
  }
  void OnDisable() override { overlay_.Reset(); }
  void Update() override {
    const float dt = Time::unscaledDeltaTime();
    if (dt > 0.0f) fps_ = fps_ <= 0.0f ? 1.0f / dt : fps_ + (1.0f / dt - fps_) * 0.1f;
  }

 private:
  void Draw(Renderer& r) {
    const float size = std::max(14.0f, r.outputSize().y * 0.028f);
    TextStyle style{size, Color::White(), TextAlign::Left, TextVAlign::Top, true};
    const int balls = DemoWorld::Instance ? static_cast<int>(DemoWorld::Instance->balls.size()) : 0;
    r.DrawText(fmt::format("{:.0f} fps", fps_), {size * 0.6f, size * 0.5f}, style);
    style.align = TextAlign::Right;
    style.color = Color::Hex(0xFFE15D);
    r.DrawText(fmt::format("{} balls", balls), {r.outputSize().x - size * 0.6f, size * 0.5f}, style);
  }
  float fps_ = 0.0f;
  Subscription overlay_;
};

void BuildScene() {
  Engine::Current().GetSystem<RenderSystem>().clearColor = Color::Hex(0x1B1F2A);
  Camera::main().SetPosition(glm::vec2(0.0f, 0.0f));

  GameObject* frame = GameObject::Create("Frame");
  auto* line = frame->AddComponent<LineRenderer>();
  line->points = {{-kWallX, 7.5f}, {-kWallX, kFloorY}, {kWallX, kFloorY}, {kWallX, 7.5f}};
  line->width = 0.18f;
  line->color = Color::Hex(0xC9D1E0);
  line->sortingLayer = 1;

  GameObject* button = GameObject::Create("DropButton");
  button->transform().SetPosition({kButtonCentre, 0.0f});
  auto* box = button->AddComponent<ShapeRenderer>();
  box->shape = ShapeKind::RoundedBox;
  box->size = kButtonSize;
  box->cornerRadius = 0.35f;
  box->fillColor = Color::Hex(0x3FAE5A);
  box->outlineColor = Color::Hex(0x2A7A3E);
  box->outlineWidth = 0.08f;
  auto* caption = button->AddComponent<TextLabel>();
  caption->SetText("DROP <color=#FFE15D>+10</color>");
  caption->fontSize = 0.6f;
  caption->orderInLayer = 1;

  GameObject* gear = GameObject::Create("Gear");
  gear->transform().SetPosition({3.9f, -8.4f, 0.0f});
  auto* g = gear->AddComponent<ShapeRenderer>();
  g->shape = ShapeKind::Gear;
  g->teeth = 9;
  g->innerRadius = 0.55f;
  g->outerRadius = 0.75f;
  g->fillColor = Color::Hex(0x8892A6);
  g->outlineColor = Color::Hex(0x5A6275);
  g->outlineWidth = 0.05f;
  gear->AddComponent<Spinner>();

  GameObject* world = GameObject::Create("DemoWorld");
  world->AddComponent<DemoWorld>();
  world->AddComponent<FrameRateLabel>();
}

}  // namespace

void Demo::Register() { SceneManager::Register(kScene, BuildScene); }

void Demo::Press(glm::vec2 screen) {
  const glm::vec2 w = Camera::main().ScreenToWorldPoint(screen);
  const glm::vec2 d = glm::abs(w - kButtonCentre);
  if (d.x <= kButtonSize.x * 0.5f && d.y <= kButtonSize.y * 0.5f && DemoWorld::Instance) DemoWorld::Instance->Drop(10);
}

void Demo::Key(const std::string& key) {
  if (key == "Space" && DemoWorld::Instance) DemoWorld::Instance->Drop(10);
}

int Demo::balls() { return DemoWorld::Instance ? static_cast<int>(DemoWorld::Instance->balls.size()) : 0; }

}  // namespace app
