/*
 * Builds the lower stage of the field, 22.5 units under the growth stage, and gives the level
 * loader the scene objects it works with. BuildStages runs once the field exists, because it looks
 * up walls, pipes, the ball killer and board slots by name or type. It creates a set of shared
 * materials, puts them on the parts of both stages, then sets up templates, camera views, the map
 * change helper and the on-screen controls. The loader is told that the scene is rebuilt only at
 * the end, when its references are filled in.
 */
#include "game/assembly/StagesBuild.h"
#include "game/assembly/ShapeBuild.h"
#include "game/assembly/GameLayers.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/io/RunStats.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/CameraRig.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/balls/BallDropperNew.h"
#include "game/balls/BallKiller.h"
#include "game/balls/MultiplyObstacle.h"
#include "game/balls/SpecialBall.h"
#include "game/board/MergePlace.h"
#include "game/board/RandomTurretButton.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/UiBuild.h"
#include "game/core/UiStyle.h"
#include "game/progression/LevelLoader.h"
#include "game/progression/MapChangeHelper.h"
#include "game/assembly/FieldProbes.h"
#include "game/assembly/FieldTemplates.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::ShapeRenderer;
using engine::Vec3;

namespace {

constexpr float kStageDrop = kDestructStageDrop;
// Half of the field's 11.25 units, so 5.625 from the middle to either edge.
constexpr float kHalfWidth = 11.25f / 2.0f;

// Makes an unparented rounded box centred on a world position. The small corner radius is a
// default that a caller can change on the returned renderer, as the sky does to get square
// corners.
ShapeRenderer* Slab(const char* name, Vec3 at, glm::vec2 size, Color color, int sorting) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetPosition(at);
  ShapeRenderer* s = AddShape(go, ShapeKind::RoundedBox, color, sorting);
  s->size = size;
  s->cornerRadius = 0.08f;
  return s;
}

// Gives null both when no object has that name and when the object found carries no ShapeRenderer.
ShapeRenderer* RendererOf(const char* name) {
  GameObject* go = GameObject::Find(name);
  return go ? go->GetComponent<ShapeRenderer>() : nullptr;
}

// The material slots of the field: 0 the stage grounds, 1 the frame, 2 the pipe and its mouths,
// 3 the collectors. The map colours paint them per map and stage.
std::vector<std::shared_ptr<Material>> MaterialSlots() {
  // The order of the names is the contract: the builders below pick slots by index, so a new
  // material belongs at the end of the list.
  std::vector<std::shared_ptr<Material>> slots;
  for (const char* name : {"Ground", "Frame", "Pipe", "Collector"}) {
    auto m = std::make_shared<Material>();
    m->name = name;
    slots.push_back(std::move(m));
  }
  return slots;
}

// The destruct stage: the growth layout lowered, with open walls down to where balls leave, a
// chute where the balls come in from above and the collector strip whose floor catches the bills.
void BuildDestructStage(const std::vector<std::shared_ptr<Material>>& slots, float collectorY) {
  // The ground is centred at -22.5 and 20 units high, so it reaches from -12.5 down to -32.5.
  slots[0]->Wear(
      Slab("DestructBackground", {0, -kStageDrop, 0}, {11.25f, 20.0f}, Color::Hex(0x2A1E2E), DrawLayer::kGround));
  for (float side : {-1.0f, 1.0f}) {
    GameObject* wall = GameObject::Create(side < 0 ? "DestructWallLeft" : "DestructWallRight");
    wall->SetTag("Frame");
    wall->SetLayer(engine::Layers::NameToLayer("Frame"));
    // From under the growth walls to past the bottom of the destruct stage.
    wall->transform().SetPosition({side * (kHalfWidth - 0.15f), -26.0f, 0});
    // Centred at -26 and 32 high, the wall runs from -10 to -42, which is 9.5 units past the lower
    // edge of the ground. Its middle stands 0.15 inside the field's edge, half its thickness, so
    // its outer face is flush with that edge. The drawn shape repeats this size and must change
    // with it.
    wall->AddComponent<engine::BoxCollider2D>(engine::Vec2{0.3f, 32.0f});
    ShapeRenderer* s = AddShape(wall, ShapeKind::RoundedBox, Color::Hex(0x455A64), 0);
    s->size = {0.3f, 32.0f};
    slots[1]->Wear(s);
  }
  // The growth pipe lowered would close the stage; only its rim is drawn, open in the middle.
  for (float side : {-1.0f, 1.0f}) {
    // Each half is 4.05 wide and centred 3.6 from the middle, so it covers 1.575 to 5.625 and
    // leaves a mouth 3.15 wide for the balls. Its height is 9.45 - 22.5 = -13.05.
    ShapeRenderer* rim = Slab(side < 0 ? "ChuteLeft" : "ChuteRight", {side * 3.6f, 9.45f - kStageDrop, 0},
                              {4.05f, 0.5f}, Color::Hex(0x607D8B), DrawLayer::kFieldParts);
    slots[2]->Wear(rim);
  }
  // The strip lies exactly one stage drop under the growth collector: with a collector at -4.9 it
  // stands at -27.4, and the bills' floor below it at -27.8.
  ShapeRenderer* strip = Slab("DestructCollector", {0, collectorY - kStageDrop, 0}, {11.25f, 0.46f},
                              Color::Hex(0x8E2430).WithAlpha(0.85f), 1);
  slots[3]->Wear(strip);
  // As a child of the strip, the caption takes its place from it and needs no position of its own.
  GameObject* caption = GameObject::Create("DestructCollectorLabel", &strip->transform());
  auto* text = caption->AddComponent<engine::TextLabel>();
  text->SetText("DESTROY THEM BEFORE THEY PASS");
  text->fontSize = 0.3f;
  text->sortingLayer = DrawLayer::kTexts;
  // Bills that fell through the opened money holder come to rest here.
  GameObject* floor = GameObject::Create("DestructMoneyHolder");
  floor->SetLayer(engine::Layers::NameToLayer("DollarFloor"));
  floor->transform().SetPosition({0, collectorY - kStageDrop - kDestructBillFloorBelow, 0});
  floor->AddComponent<engine::BoxCollider2D>(engine::Vec2{11.25f, 0.3f});
}

// Returns a recipe, not an object: each call of the lambda builds a new obstacle. The collider
// sits on the root, while the circle and its label hang under a separate visual child, so the
// visual can be moved or scaled without touching the collider.
engine::Template MultiplyObstacleTemplate() {
  return [] {
    GameObject* go = GameObject::Create("MultiplyObstacle");
    go->AddComponent<engine::CircleCollider2D>(0.45f)->SetBounciness(0.6f);
    auto* obstacle = go->AddComponent<MultiplyObstacle>();
    GameObject* visual = GameObject::Create("Visual", &go->transform());
    obstacle->visual = &visual->transform();
    obstacle->defaultMaterials = Color::Hex(0x3DCC74);
    obstacle->hitMaterials = Color::Hex(0xEFFFF4);
    // The fill is read from defaultMaterials, so that colour has to be set first. The radius below
    // matches the collider's 0.45; change them together.
    obstacle->meshRenderer = AddShape(visual, ShapeKind::Circle, obstacle->defaultMaterials, DrawLayer::kFieldParts);
    obstacle->meshRenderer->radius = 0.45f;
    obstacle->meshRenderer->outlineColor = Color::White().WithAlpha(0.8f);
    obstacle->meshRenderer->outlineWidth = 0.06f;
    GameObject* label = GameObject::Create("Multiply", &visual->transform());
    obstacle->label = label->AddComponent<engine::TextLabel>();
    obstacle->label->fontSize = 0.34f;
    obstacle->label->color = UiStyle::kTextDark;
    obstacle->label->sortingLayer = DrawLayer::kTexts;
    return go;
  };
}

// A recipe like the obstacle's, for a ball with health. Its parts share the balls' draw layer and
// are stacked by order: body 0, cracks 1, damage ring 2, health number 3.
engine::Template SpecialBallTemplate() {
  return [] {
    GameObject* go = GameObject::Create("SpecialBall");
    go->SetLayer(engine::Layers::NameToLayer("BallBouncePoint"));
    auto* rb = go->AddComponent<engine::Rigidbody2D>(engine::Rigidbody2DDef{.drag = 0.1f});
    auto* circle = go->AddComponent<engine::CircleCollider2D>(0.45f);
    circle->SetBounciness(0.3f);
    // Read inside the lambda, so a ball gets the friction in force when it is spawned, not when
    // the template was made.
    circle->SetFriction(FieldTemplates::ballPhysics.friction);
    auto* ball = go->AddComponent<SpecialBall>();
    ball->rb2d = rb;
    FieldTemplates::ApplyBallPhysics(*ball);
    ball->ballInfo.material = Color::Hex(0x9B5CFF);
    ball->hitMaterial = Color::White();
    ball->meshRenderer = AddShape(go, ShapeKind::Circle, ball->ballInfo.material, DrawLayer::kBalls);
    ball->meshRenderer->radius = 0.45f;
    ball->meshRenderer->outlineColor = Color::Hex(0xFFC83D);
    ball->meshRenderer->outlineWidth = 0.05f;
    ball->meshRenderer->shade = 0.3f;
    ball->meshRenderer->innerRimColor = Color::Black().WithAlpha(0.3f);
    // Cracks that grow as it weakens.
    const float crackSizes[] = {0.14f, 0.24f, 0.34f};
    // The index is the stage of damage, from the smallest crack to the largest. Each is a ring
    // whose hole is 0.6 of its radius, for example 0.34 outside and 0.204 inside, and stays within
    // the 0.45 body.
    for (size_t i = 0; i < 3; ++i) {
      GameObject* crack = GameObject::Create("Damage", &go->transform());
      ShapeRenderer* s = AddShape(crack, ShapeKind::Disc, Color::Black().WithAlpha(0.35f), DrawLayer::kBalls);
      s->radius = crackSizes[i];
      s->holeRadius = crackSizes[i] * 0.6f;
      s->orderInLayer = 1;
      crack->SetActive(false);
      ball->hitVisuals[i] = crack;
    }
    GameObject* ring = GameObject::Create("DamageRing", &go->transform());
    ball->disc = ring->AddComponent<engine::LineRenderer>();
    // Points are taken in the ball's own space, so the ring travels with the ball. Its radius of
    // 0.6 keeps it outside the body.
    ball->disc->useWorldSpace = false;
    ball->disc->width = 0.1f;
    ball->disc->color = Color::Hex(0xF0506E);
    ball->disc->sortingLayer = DrawLayer::kBalls;
    ball->disc->orderInLayer = 2;
    ball->discRadius = 0.6f;
    GameObject* count = GameObject::Create("Health", &go->transform());
    ball->healthText = count->AddComponent<engine::TextLabel>();
    ball->healthText->fontSize = 0.36f;
    ball->healthText->sortingLayer = DrawLayer::kBalls;
    ball->healthText->orderInLayer = 3;
    GameObject* burst = GameObject::Create("BurstVfx", &go->transform());
    auto* ps = burst->AddComponent<engine::ParticleSystem>();
    ps->burstCount = 24;
    ps->startSpeed = {2.0f, 5.0f};
    ps->startLifetime = {0.4f, 0.8f};
    ps->startSize = {0.1f, 0.25f};
    ps->startColor = Color::Hex(0xFFC83D);
    ps->endColor = Color::Hex(0x9B5CFF).WithAlpha(0.0f);
    ps->sortingLayer = 5;
    // Starts inactive, so that a fresh ball does not show its burst.
    burst->SetActive(false);
    ball->vfx = burst;
    ball->popUpInfo.iconSprite = "coin";
    ball->popUpInfo.offerText = "SPECIAL BALL";
    ball->popUpInfo.claimText = "CLAIM";
    ball->popUpInfo.bg = UiStyle::kPanel;
    ball->popUpInfo.upperSide = UiStyle::kPurple;
    ball->popUpInfo.upperSideShadow = UiStyle::kInk;
    return go;
  };
}

// One stage control: a face with its label and, for the unlock controls, the price under it.
struct Control {
  // The parts the loader is given to write on and recolour. The price stays null for a control
  // built without one.
  engine::RectTransform* rect = nullptr;
  engine::Image* face = nullptr;
  engine::Text* label = nullptr;
  engine::Text* price = nullptr;
};

// The control fills its parent, so several made in one holder lie on top of each other and should
// be shown one at a time. Label and price start empty. An empty handler gives a plain face with no
// Button.
Control MakeControl(engine::RectTransform* parent, const char* name, Color color, bool priced,
                    std::function<void()> onClick) {
  Control c;
  c.rect = ui::Stretched(name, parent);
  c.face = ui::Fill(c.rect, color, engine::Image::Shape::RoundedRect, UiStyle::kButtonCorner);
  // A priced control has its label 8 units higher, at -14 instead of -22, to leave room for the
  // price at the foot.
  c.label = ui::Label(ui::Pinned("Label", c.rect, {0.5f, 1.0f}, {0, priced ? -14.0f : -22.0f}, {200, 72}), "",
                      UiStyle::kBodySize, UiStyle::kText);
  if (priced)
    c.price = ui::Label(ui::Pinned("Price", c.rect, {0.5f, 0.0f}, {0, 18}, {200, 62}), "", UiStyle::kLabelSize,
                        UiStyle::kGold);
  if (onClick) c.rect->gameObject().AddComponent<engine::Button>()->onClick.ConnectForever(std::move(onClick));
  return c;
}

// The stage and map controls stand under the money, right of the gear board's switch (positions
// are of their top left corners); the way
// back up shows only in the destruct stage, where no bumper stands under it.
constexpr float kControlsX = 262;
constexpr float kControlsWidth = 210;
// Builds the controls hidden, hands their parts to the loader and returns the group through which
// they can be faded together. The loader must already have its stateChangeColor, which is read
// here for the faces.
engine::CanvasGroup* BuildControls(LevelLoader& loader, engine::Transform* hud) {
  // Among the board's controls, so that the gear board's switch hides them with the rest.
  engine::RectTransform* canvasRect = engine::CreateUIObject("StageControls", hud);
  // Under a board the controls fill its rectangle; with a null hud they get a canvas of their own,
  // so they still appear.
  if (hud) {
    canvasRect->Stretch();
  } else {
    canvasRect->gameObject().AddComponent<engine::Canvas>()->sortingOrder = UiStyle::kHudOrder;
  }
  auto* group = canvasRect->gameObject().AddComponent<engine::CanvasGroup>();
  // The handlers keep a Ref and test it at each tap, so a tap after the loader is gone does
  // nothing.
  engine::Ref<LevelLoader> ref(&loader);
  auto next = [ref] {
    if (ref) ref->GoToNextLevel();
  };
  auto previous = [ref] {
    if (ref) ref->GoToPreviousLevel();
  };
  // This holder is 170 high and starts 100 under the top bar, so it ends at 270; the way back
  // starts at 280, which leaves a gap of 10.
  engine::RectTransform* nextHolder =
      ui::Pinned("NextControl", canvasRect, {0, 1}, {kControlsX, -UiStyle::kTopBarHeight - 100}, {kControlsWidth, 170});
  const Control open = MakeControl(nextHolder, "NextLevelCanBeOpened", loader.stateChangeColor, true, next);
  // No handler, so the locked control cannot be tapped.
  const Control locked = MakeControl(nextHolder, "NextLevelCantBeOpened", UiStyle::kGrey, true, nullptr);
  // Dimmed towards the ink but opaque: balls that rise behind the control do not show through.
  locked.face->color = engine::Color::Lerp(UiStyle::kGrey, UiStyle::kInk, 0.15f);
  locked.price->color = UiStyle::kTextMuted;
  const Control free = MakeControl(nextHolder, "NextMapButton", loader.stateChangeColor, false, next);
  // The arrow takes the place at the foot where the priced controls show their price.
  ui::Label(ui::Pinned("Arrow", free.rect, {0.5f, 0.0f}, {0, 18}, {120, 62}), "\u25BC", UiStyle::kBodySize,
            UiStyle::kText);
  engine::RectTransform* previousHolder = ui::Pinned(
      "PreviousControl", canvasRect, {0, 1}, {kControlsX, -UiStyle::kTopBarHeight - 280}, {kControlsWidth, 120});
  const Control back = MakeControl(previousHolder, "PreviousMapButton", loader.stateChangeColor, false, previous);
  ui::Label(ui::Stretched("Arrow", back.rect), "\u25B2", UiStyle::kHeadingSize, UiStyle::kText);

  loader.nextLevelCanBeOpened = &open.rect->gameObject();
  loader.nextCanBeOpenedImage = open.face;
  loader.nextLevelUnlockedText = open.label;
  loader.price1 = open.price;
  loader.nextLevelCantBeOpened = &locked.rect->gameObject();
  loader.nextLevelLockedText = locked.label;
  loader.price2 = locked.price;
  loader.nextMapButton = &free.rect->gameObject();
  loader.nextMapImage = free.face;
  loader.nextLevelText = free.label;
  loader.previousMapButton = &back.rect->gameObject();
  loader.previousMapImage = back.face;
  loader.previousLevelText = back.label;
  // Three of the four share one holder and would cover each other, so none is shown until
  // something picks the right one.
  for (GameObject* go :
       {&open.rect->gameObject(), &locked.rect->gameObject(), &free.rect->gameObject(), &back.rect->gameObject()})
    go->SetActive(false);
  return group;
}

}  // namespace

// The order matters: materials before the parts that wear them, the killer before the destruct
// stage that copies its height, the board before the controls placed on it.
void BuildStages(LevelLoader& loader) {
  if (FieldProbes::atStages) FieldProbes::atStages();
  GameManager* gm = GameManager::Instance;
  // Filled only when empty, so lists that are already set are kept when the scene is built again.
  if (gm && gm->currencies.empty()) {
    // Maps 2k and 2k+1 share a currency; every second pair has the other one.
    gm->currencies = {CurrencyTypes::Note, CurrencyTypes::Coin};
    gm->icons = {{CurrencyTypes::Note, "note"}, {CurrencyTypes::Coin, "coin"}};
  }

  // The sky shows between the stages and through their grounds.
  Slab("Sky", {0, -12.0f, 0}, {11.25f, 66.0f}, Color::Hex(0x101626), DrawLayer::kBackdrop)->cornerRadius = 0;
  // Found by name, so this has to come after the slab above is made.
  loader.sky = RendererOf("Sky");
  loader.skyboxes = {Color::Hex(0x101626), Color::Hex(0x1A1030), Color::Hex(0x0E2220), Color::Hex(0x261414)};
  auto slots = MaterialSlots();
  // The growth parts wear the same materials as their destruct counterparts, so one repaint of a
  // slot can reach both stages. The names must match those the field's build gave them.
  for (const char* wall : {"WallLeft", "WallRight"}) slots[1]->Wear(RendererOf(wall));
  for (const char* pipe : {"Pipe", "CreatePointLeft", "CreatePointRight"}) slots[2]->Wear(RendererOf(pipe));
  BallKiller* killer = engine::FindFirst<BallKiller>();
  if (killer) slots[3]->Wear(killer->gameObject().GetComponent<ShapeRenderer>());
  // Without a killer the destruct stage is still built, from a fallback height.
  const float collectorY = killer ? killer->transform().position().y : -4.9f;
  BuildDestructStage(slots, collectorY);
  // The loader gets the very materials the shapes wear, not fresh ones, so it can paint the field
  // through them.
  loader.emmisionMaterials = slots;
  loader.colorPalette = std::make_shared<Material>();
  loader.mapTextures = {"map_texture_0", "map_texture_1"};
  loader.MultiplyObstacle = MultiplyObstacleTemplate();
  if (BallDropperNew* dropper = engine::FindFirst<BallDropperNew>()) dropper->specialBallPrefab = SpecialBallTemplate();

  // The camera rig: the growth view, and the destruct view that a stage change makes live.
  engine::CameraRig* rig = engine::FindFirst<engine::CameraRig>();
  if (!rig) rig = GameObject::Create("CameraRig")->AddComponent<engine::CameraRig>();
  // Priority 0 is taken to mean that the growth view is not set yet; a view that has a priority is
  // left as it is.
  if (rig->priority(MapChangeHelper::kFirstPartView) == 0)
    rig->SetView(MapChangeHelper::kFirstPartView, {0, 0}, MapChangeHelper::kFirstPartPriority);
  rig->SetView(MapChangeHelper::kSecondPartView, {0, -kStageDrop}, 0);

  auto* helper = GameObject::Create("MapChangeHelper")->AddComponent<MapChangeHelper>();
  helper->cinemachineBrain = rig;
  helper->ballKiller = killer;
  helper->moneyHolder = GameObject::Find("MoneyHolder");
  helper->moneyHolderCollider = GameObject::Find("MoneyHolder");
  auto* random = engine::FindFirst<RandomTurretButton>();
  helper->randomTurretButton = random;
  // The board's controls fade with the stage controls while the camera glides.
  engine::Transform* hud = nullptr;
  // The board has no direct handle here, so the parent of any merge slot stands for it. With no
  // slot, hud stays null and the stage controls make their own canvas.
  if (MergePlace* slot = engine::FindFirst<MergePlace>()) hud = slot->transform().parent();
  if (hud) {
    // An existing group is reused, so the board is not given a second one.
    auto* group = hud->gameObject().GetComponent<engine::CanvasGroup>();
    helper->canvasGroup1 = group ? group : hud->gameObject().AddComponent<engine::CanvasGroup>();
  }
  helper->canvasGroup2 = BuildControls(loader, hud);
  loader.mapChangeHelper = helper;
  loader.randomTurretButton = random;
  // Must stay last: a loader that lays its map out again here needs the templates, materials,
  // controls and helper assigned above.
  loader.SceneRebuilt();
}

}  // namespace game
