/*
 * Builds a small physics scene in which numbered circles drop into an open frame, and registers it
 * under Demo::kScene. BuildScene makes the frame, a canvas button, a turning gear and the object
 * that carries DemoWorld and the frame rate label. DemoWorld::Instance links them: the button asks
 * it for more circles, while the label and Demo::balls read its count. A drop runs as a routine
 * that spawns circles one by one, and each circle bursts into particles at its first touch of the
 * frame.
 */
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
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace app {
namespace {

constexpr float kWallX = 5.0f;
constexpr float kFloorY = -6.5f;
// Nothing in this scene lowers the count, so this caps the circles dropped over the whole life of
// a DemoWorld, not the number on screen.
constexpr int kMaxBalls = 160;
// Indexed by a circle's level, so adding a colour also adds a bigger circle with a higher number.
constexpr std::array<uint32_t, 6> kPalette = {0xFF5D5D, 0xFFB547, 0xFFE15D, 0x5DDB7A, 0x4FB3FF, 0xB57BFF};

// Makes a one-off burst on an object of its own, which outlives the call and is destroyed by its
// own `stopped` signal.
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
  // The pointer is captured by value because this function has long returned when the particles
  // end. Without the handler every landing would leave an empty object behind.
  ps->stopped.ConnectForever([go] { Destroy(go); });
}

/// A falling circle: pops once when it first lands on the frame.
class DemoBall final : public Behaviour {
 public:
  explicit DemoBall(Color color) : color_(color) {}
  void OnContact(const Collision2D& c) override {
    // Contacts with other circles are ignored and don't use up the one burst. The walls belong to
    // the same tagged object as the floor, so brushing a wall counts as landing.
    if (landed_ || !c.gameObject || !c.gameObject->CompareTag("Frame")) return;
    landed_ = true;
    Pop(c.point, color_);
  }

 private:
  Color color_;
  bool landed_ = false;
};

/// Drops the circles from a routine; the physics world moves them.
class DemoWorld final : public Behaviour {
 public:
  // Null while no DemoWorld exists, so readers test it first.
  static DemoWorld* Instance;
  int balls = 0;

  void OnCreate() override { Instance = this; }
  void OnDestroyed() override {
    // Clears the pointer only if it is still this object's, so that a newer DemoWorld created
    // before this one is destroyed stays registered.
    if (Instance == this) Instance = nullptr;
  }
  void OnStart() override { Drop(12); }
  void OnFrame() override {
    if (Input::GetKeyDown(Key::Space)) Drop(10);
  }

  // Each call starts its own routine, so quick presses overlap and their circles fall side by
  // side.
  void Drop(int count) {
    if (isActiveAndEnabled()) StartRoutine(DropRoutine(count));
  }

 private:
  Routine DropRoutine(int count) {
    // The cap is tested before each circle because overlapping routines share `balls`. At 155
    // circles, a drop of 10 stops after 5.
    for (int i = 0; i < count && balls < kMaxBalls; ++i) {
      Spawn();
      // All circles start at the same height, so the pause keeps those of one drop from appearing
      // together. A drop of 12 takes about 2.2 seconds from first to last.
      co_await Seconds{0.2f};
    }
  }

  void Spawn() {
    // The level indexes kPalette, so this relies on Range leaving out its upper bound: levels run
    // from 0 to 5.
    const int level = Random::Range(0, static_cast<int>(kPalette.size()));
    // Radii run from 0.35 to 0.65; level 3 gives 0.53 and, below, the label 1 << 3 = 8.
    const float radius = 0.35f + 0.06f * static_cast<float>(level);
    const Color color = Color::Hex(kPalette[static_cast<size_t>(level)]);
    GameObject* go = GameObject::Create("Ball");
    // The centre stays a radius away from the wall lines, within 4.35 either side for the largest
    // circle. Height 9 is above the frame's open top at 7.5.
    go->transform().SetPosition({Random::Range(-kWallX + radius, kWallX - radius), 9.0f, 0.0f});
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
    Rigidbody2DDef body;
    body.velocity = {Random::Range(-1.0f, 1.0f), 0.0f};
    go->AddComponent<Rigidbody2D>(body);
    go->AddComponent<CircleCollider2D>(radius)->SetBounciness(0.3f);
    go->AddComponent<DemoBall>(color);
    // Circles grow in as they appear.
    go->transform().SetLocalScale(Vec3(0.2f));
    Tweens::Scale(go->transform(), 1.0f, 0.35f).SetEase(Ease::OutBack);
    ++balls;
  }
};
DemoWorld* DemoWorld::Instance = nullptr;
// The instance.
StaticReset reset([] { DemoWorld::Instance = nullptr; });

/// Turns its object a notch at a time, as a clockwork would.
class Spinner final : public Behaviour {
 public:
  void OnStart() override { StartRoutine(Tick()); }

 private:
  // Ten degrees every quarter second make a full turn in 9 seconds. The gear has 9 teeth, 40
  // degrees apart, so it looks the same again after four notches.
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
  void OnActivate() override {
    // The callback holds `this`, so the subscription has to be dropped on deactivation; activating
    // again adds a new one.
    overlay_ = Engine::Current().GetSystem<RenderSystem>().AddOverlay(100, [this](Renderer& r) { Draw(r); });
  }
  void OnDeactivate() override { overlay_.Reset(); }
  void OnFrame() override {
    const float dt = Time::unscaledDeltaTime();
    // The first sample is taken as it is, and later ones move the figure a tenth of the way, to
    // steady the display: at 60, a frame of 0.02 s (50 fps) gives 59. A zero step is skipped, as
    // it would divide by zero.
    if (dt > 0.0f) fps_ = fps_ <= 0.0f ? 1.0f / dt : fps_ + (1.0f / dt - fps_) * 0.1f;
  }

 private:
  void Draw(Renderer& r) {
    // Text scales with the output height but stays at 14 or more: a height of 960 gives about
    // 26.9, and the minimum applies below 500.
    const float size = std::max(14.0f, r.outputSize().y * 0.028f);
    TextStyle style{size, Color::White(), TextAlign::Left, TextVAlign::Top, true};
    const int balls = DemoWorld::Instance ? DemoWorld::Instance->balls : 0;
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
  // The points run down the left wall, along the floor and up the right wall. There is no top
  // edge, which is how the circles get in.
  line->points = {{-kWallX, 7.5f}, {-kWallX, kFloorY}, {kWallX, kFloorY}, {kWallX, 7.5f}};
  line->width = 0.18f;
  line->color = Color::Hex(0xC9D1E0);
  line->sortingLayer = 1;
  frame->SetTag("Frame");
  // The circles stop at the inner edge of the drawn line.
  const float in = line->width * 0.5f;
  // With a width of 0.18 the collider lies 0.09 inside the line's centre: walls at 4.91 either
  // side, floor at -6.41.
  frame->AddComponent<EdgeCollider2D>(std::vector<glm::vec2>{
      {-kWallX + in, 7.5f}, {-kWallX + in, kFloorY + in}, {kWallX - in, kFloorY + in}, {kWallX - in, 7.5f}});

  // The drop button lives on the screen-space canvas, pinned to the bottom centre.
  RectTransform* canvasRect = CreateUIObject("Canvas");
  canvasRect->gameObject().AddComponent<Canvas>();
  RectTransform* buttonRect = CreateUIObject("DropButton", &canvasRect->transform());
  buttonRect->Pin({0.5f, 0.0f}, {0.0f, 165.0f}, {420.0f, 130.0f});  // above the banner strip
  auto* face = buttonRect->gameObject().AddComponent<Image>();
  face->shape = Image::Shape::RoundedRect;
  face->cornerRadius = 36.0f;
  face->color = Color::Hex(0x3FAE5A);
  auto* button = buttonRect->gameObject().AddComponent<Button>();
  // Looks up the DemoWorld at each press instead of capturing it, since that object is created
  // further down.
  button->onClick.ConnectForever([buttonRect] {
    Tweens::PunchScale(buttonRect->transform(), Vec3(0.12f, 0.12f, 0.0f), 0.3f);
    if (DemoWorld::Instance) DemoWorld::Instance->Drop(10);
  });
  RectTransform* captionRect = CreateUIObject("Caption", &buttonRect->transform());
  captionRect->Stretch();
  auto* caption = captionRect->gameObject().AddComponent<Text>();
  caption->SetText("DROP <color=#FFE15D>+10</color>");
  caption->fontSize = 58.0f;

  // Decoration below the floor; it has no collider, so the circles don't meet it.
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

// Hands over the builder function; the objects are made when the scene is loaded.
void Demo::Register() { SceneManager::Register(kScene, BuildScene); }

// Gives 0 when the demo scene isn't loaded.
int Demo::balls() { return DemoWorld::Instance ? DemoWorld::Instance->balls : 0; }

}  // namespace app
