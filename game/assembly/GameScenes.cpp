#include "game/assembly/GameScenes.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/RectTransform.h"
#include "game/assembly/BoardBuild.h"
#include "game/assembly/CloneOfferBuild.h"
#include "game/assembly/CoreBindings.h"
#include "game/assembly/FieldProbes.h"
#include "game/assembly/FieldTemplates.h"
#include "game/assembly/GameArt.h"
#include "game/assembly/GameHooks.h"
#include "game/assembly/GameLayers.h"
#include "game/assembly/GearBoardBuild.h"
#include "game/assembly/InterfaceBuild.h"
#include "game/assembly/ProgressionBuild.h"
#include "game/assembly/PromptsBuild.h"
#include "game/assembly/StagesBuild.h"
#include "game/assembly/TutorialBuild.h"
#include "game/balls/BallBouncePoint.h"
#include "game/balls/BallDropperNew.h"
#include "game/balls/BallHitTimer.h"
#include "game/balls/BallKiller.h"
#include "game/board/MergeArea.h"
#include "game/board/MergePlace.h"
#include "game/board/RandomTurretButton.h"
#include "game/board/TurretManager.h"
#include "game/board/UpgradeButton.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/Autosave.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/HapticManager.h"
#include "game/core/ObjectPooler.h"
#include "game/core/RemoteConfig.h"
#include "game/core/SoundManager.h"
#include "game/core/UIManager.h"
#include "game/core/UiStyle.h"
#include "game/gears/CreatePoint.h"
#include "game/gears/GearManager.h"
#include "game/look/FeedbackButton.h"
#include "game/look/FirstRunHintPlacer.h"
#include "game/look/GameSounds.h"
#include "game/look/InflationLabel.h"
#include "game/look/Juice.h"
#include "game/offers/AdManager.h"
#include "game/progression/LevelLoader.h"
#include "game/progression/LevelUpProgressManager.h"
#include "game/progression/TutorialManager.h"
#include "game/turrets/ChainLightning.h"

namespace game {

void (*FieldProbes::atCollector)(engine::GameObject&) = nullptr;
void (*FieldProbes::atStages)() = nullptr;
// Probes belong to the run that installed them.
static engine::StaticReset resetFieldProbes([] {
  FieldProbes::atCollector = nullptr;
  FieldProbes::atStages = nullptr;
});

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::ShapeRenderer;
using engine::Vec3;

namespace {

constexpr float kHalfWidth = 11.25f / 2.0f;

// The bottom of the screen, from the banner strip up (its height follows the screen's density):
// "NEW GUN" in the middle, then one row of the random-turret button, the merge slots and the
// trash, then the collector strip right under the lowest cells. Every row has its own band, so
// nothing covers anything else. Bottom-anchored elements stand on their lower edge.
constexpr float kRowItem = UiStyle::kRowItem;
constexpr float kRowGap = UiStyle::kRowGap;
// Canvas units per world unit: the 20-unit-high view fills the 1920-unit canvas.
constexpr float kCanvasPerUnit = 1920.0f / 20.0f;
float RowTopWorldY() { return (UiStyle::RowY() + kRowItem - 960.0f) / kCanvasPerUnit; }
float RowBottomWorldY() { return (UiStyle::RowY() - 960.0f) / kCanvasPerUnit; }
constexpr float kCollectorHeight = 0.46f;
float CollectorY() { return RowTopWorldY() + 0.02f + kCollectorHeight / 2; }
// The machine's end of the field stands just under the top bar, so that the pipe, both mouths
// and the bumper show on every phone shape (the camera keeps the bottom of the view on the
// bottom of the screen; a taller screen shows more sky above the pipe).
constexpr float kTopBarBottomWorldY = 10.0f - UiStyle::kTopBarHeight / kCanvasPerUnit;
constexpr float kPipeHeight = 0.9f;
constexpr float kPipeY = kTopBarBottomWorldY - 0.08f - kPipeHeight / 2;
constexpr float kMouthY = kPipeY - 0.25f;
// A 9:21 phone shows 4.4 units more than the 9:16 view; the backdrop reaches past that.
constexpr float kSkyExtra = 6.0f;
// The clone turret stands beside the left mouth's path, clear of the bumper.
constexpr Vec3 kCloneTurretAt{-2.6f, kMouthY - 2.4f, 0};

ShapeRenderer* Box(GameObject* go, glm::vec2 size, Color color, int sorting = 0) {
  auto* s = go->AddComponent<ShapeRenderer>();
  s->shape = ShapeKind::RoundedBox;
  s->size = size;
  s->cornerRadius = 0.08f;
  s->fillColor = color;
  s->sortingLayer = sorting;
  return s;
}

GameObject* Wall(const char* name, Vec3 at, glm::vec2 size, Color color) {
  GameObject* go = GameObject::Create(name);
  go->SetTag("Frame");
  go->SetLayer(engine::Layers::NameToLayer("Frame"));
  go->transform().SetPosition(at);
  go->AddComponent<engine::BoxCollider2D>(engine::Vec2{size.x, size.y});
  Box(go, size, color);
  return go;
}

// The row holds the random-turret button, the board's slots and the trash, centred.
void PlaceInRow(engine::RectTransform& rt, size_t column, size_t columns, float builtSize) {
  const float x = (static_cast<float>(column) - static_cast<float>(columns - 1) / 2) * (kRowItem + kRowGap);
  rt.Pin({0.5f, 0}, {x, UiStyle::RowY()}, {builtSize, builtSize});
  // Built at their own size; shown at the row's, with their insides in proportion.
  const float k = kRowItem / builtSize;
  rt.transform().SetLocalScale({k, k, 1});
}

// The random-turret button scales itself when it calls for attention, so its row place is a
// holder that it fills.
RandomTurretButton* RandomTurretButtonInRow(engine::RectTransform& hud, size_t columns) {
  engine::RectTransform* holder = engine::CreateUIObject("RandomTurretPlace", &hud.transform());
  RandomTurretButton* random = CreateRandomTurretButton(holder);
  auto* rt = random->gameObject().GetComponent<engine::RectTransform>();
  const float built = rt->sizeDelta.x;
  rt->Pin({0.5f, 0.5f}, {0, 0}, {built, built});
  PlaceInRow(*holder, 0, columns, built);
  return random;
}

void LayOutBottom(const Board& board, UpgradeButton& newGun) {
  auto* gun = newGun.gameObject().GetComponent<engine::RectTransform>();
  gun->Pin({0.5f, 0}, {0, UiStyle::NewGunY()}, {gun->sizeDelta.x, UiStyle::kButtonHeight});
  const size_t columns = board.slots.size() + 2;
  for (size_t i = 0; i < board.slots.size(); ++i) {
    auto* rt = board.slots[i]->gameObject().GetComponent<engine::RectTransform>();
    PlaceInRow(*rt, i + 1, columns, rt->sizeDelta.x);
  }
  PlaceInRow(*board.trash, columns - 1, columns, kRowItem);
}

// The camera stands on the bottom of the screen; field labels keep clear of the top bar and of
// the bottom controls (the canvas matches the screen's width).
void SetUpView() {
  engine::Camera::main().verticalAnchor = 0.0f;
  engine::TextLabel::safeArea = [](glm::vec2 out) {
    const float bar = UiStyle::kTopBarHeight * out.x / 1080.0f;
    const float controls = (UiStyle::RowY() + UiStyle::kRowItem) * out.x / 1080.0f;
    return engine::Rect{2, bar, out.x - 4, std::max(0.0f, out.y - bar - controls)};
  };
}

struct FieldManagers {
  LevelLoader* loader = nullptr;
  TurretManager* turrets = nullptr;
};

// Managers that outlive the scene (a later copy destroys itself), then the field's own.
FieldManagers CreateManagers() {
  FieldManagers m;
  m.loader = LevelLoader::Instance;
  if (!m.loader) m.loader = GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
  if (!LevelUpProgressManager::Instance)
    GameObject::Create("LevelUpProgressManager")->AddComponent<LevelUpProgressManager>();
  if (!HapticManager::Instance) GameObject::Create("HapticManager")->AddComponent<HapticManager>();
  if (!ChainLightning::Instance) GameObject::Create("ChainLightning")->AddComponent<ChainLightning>();
  if (!ObjectPooler::Instance) {
    auto* pooler = GameObject::Create("ObjectPooler")->AddComponent<ObjectPooler>();
    pooler->m_PoolableObjectDictionary = FieldTemplates::MakePools();
  }
  m.turrets = TurretManager::Instance;
  if (!m.turrets) {
    m.turrets = GameObject::Create("TurretManager")->AddComponent<TurretManager>();
    m.turrets->turretPrefab = FieldTemplates::TurretTemplate();
  }
  GameObject::Create("BallHitTimer")->AddComponent<BallHitTimer>();
  GameObject::Create("Autosave")->AddComponent<Autosave>();
  return m;
}

// The ground and the side walls. The field's ground is the frame's clear colour: a clear costs
// the software renderer a fill, a full-screen shape a blend-free triangle pass over every pixel.
void BuildFrame() {
  // Nothing reads this object. It stays for its identifier: identifiers seed the game's draws,
  // so removing it changes every seeded run; remove it when the seeded figures are re-based.
  GameObject::Create("Background");
  engine::Engine::Current().GetSystem<engine::RenderSystem>().clearColor = Color::Hex(0x1E2A38);
  Wall("WallLeft", {-kHalfWidth + 0.15f, kSkyExtra / 2, 0}, {0.3f, 20.0f + kSkyExtra}, Color::Hex(0x455A64));
  Wall("WallRight", {kHalfWidth - 0.15f, kSkyExtra / 2, 0}, {0.3f, 20.0f + kSkyExtra}, Color::Hex(0x455A64));
}

// The pipe across the top with the dropper and the two mouths, each with a path that turns
// down to the middle; the gear machine drives the mouths.
GearManager& BuildPipe() {
  GameObject* pipe = GameObject::Create("Pipe");
  pipe->transform().SetPosition({0, kPipeY, 0});
  Box(pipe, {11.25f, kPipeHeight}, Color::Hex(0x607D8B), 2);
  auto* dropper = GameObject::Create("BallDropperNew")->AddComponent<BallDropperNew>();
  GameObject* init = GameObject::Create("InitializePosition");
  init->transform().SetPosition({0, kMouthY - 1.7f, 0});
  dropper->initializePosition = &init->transform();
  auto* gears = GameObject::Create("GearManager")->AddComponent<GearManager>();
  gears->ballDropperNew = dropper;
  for (float side : {-1.0f, 1.0f}) {
    GameObject* mouth = GameObject::Create(side < 0 ? "CreatePointLeft" : "CreatePointRight");
    mouth->transform().SetPosition({side * 4.6f, kMouthY, 0});
    Box(mouth, {0.9f, 0.9f}, Color::Hex(0x78909C), 2);
    auto* point = mouth->AddComponent<CreatePoint>();
    GameObject* carrier = GameObject::Create("Carrier", &mouth->transform());
    engine::SplinePath path({{side * 4.6f, kMouthY, 0},
                             {side * 3.0f, kMouthY - 0.2f, 0},
                             {side * 1.4f, kMouthY - 0.7f, 0},
                             {side * 0.5f, kMouthY - 1.2f, 0}});
    point->splineFollower = carrier->AddComponent<engine::SplineFollower>(path, 1.5f);
    gears->createPoints.push_back(point);
  }
  return *gears;
}

// The bounce point under the mouths puts each falling ball in play: a round bumper, off which
// balls from either mouth glance to their own side.
void BuildBumper() {
  GameObject* bounce = GameObject::Create("BallBouncePoint");
  bounce->SetLayer(engine::Layers::NameToLayer("BallBouncePoint"));
  bounce->transform().SetPosition({0, kMouthY - 2.8f, 0});
  bounce->AddComponent<engine::CircleCollider2D>(0.35f)->SetBounciness(0.5f);
  auto* bumper = bounce->AddComponent<ShapeRenderer>();
  bumper->radius = 0.35f;
  bumper->fillColor = Color::Hex(0xFFB547);
  bumper->sortingLayer = 2;
  bounce->AddComponent<BallBouncePoint>();
}

// The collector across the field below the growth turrets with its high score and inflation
// labels, then the bills' floor. Below y = -15 lies the destruct stage (built with the stages);
// balls leave at y = -40.
engine::Transform& BuildCollector() {
  GameObject* collector = GameObject::Create("BallKiller");
  collector->transform().SetPosition({0, CollectorY(), 0});
  auto* trigger = collector->AddComponent<engine::BoxCollider2D>(engine::Vec2{11.25f, kCollectorHeight});
  trigger->SetIsTrigger(true);
  Box(collector, {11.25f, kCollectorHeight}, Color::Hex(0x2E7D32).WithAlpha(0.85f), 1);
  auto* killer = collector->AddComponent<BallKiller>();
  if (FieldProbes::atCollector) FieldProbes::atCollector(*collector);
  GameObject* best = GameObject::Create("HighScore", &collector->transform());
  best->transform().SetLocalPosition({-3.6f, 0, 0});
  killer->highScore = best->AddComponent<engine::TextLabel>();
  killer->highScore->fontSize = 0.4f;
  killer->highScore->sortingLayer = 6;
  GameObject* label = GameObject::Create("CollectorLabel", &collector->transform());
  label->transform().SetLocalPosition({2.6f, 0, 0});
  auto* text = label->AddComponent<engine::TextLabel>();
  text->SetText("$ x INFLATION");
  label->AddComponent<InflationLabel>();
  text->fontSize = 0.32f;
  text->sortingLayer = 6;
  killer->dollarTexts.push_back(label);
  GameObject* floor = GameObject::Create("MoneyHolder");
  floor->SetLayer(engine::Layers::NameToLayer("DollarFloor"));
  // At the foot of the slot row: the bills pile up behind it instead of over the lowest cells.
  floor->transform().SetPosition({0, RowBottomWorldY() - 0.15f, 0});
  floor->AddComponent<engine::BoxCollider2D>(engine::Vec2{11.25f, 0.3f});
  Box(floor, {11.25f, 0.3f}, Color::Hex(0x263238), 1);
  return collector->transform();
}

struct BoardControls {
  Board board;
  engine::RectTransform* hud = nullptr;
  UpgradeButton* newGun = nullptr;
};

// The interface, then the turret board and its bottom row ("NEW GUN", the random turret, the
// slots, the trash). The interface comes before the board so that the board's controls draw
// above the panels; the tutorial before the board, whose cells name its placing target.
BoardControls BuildBoardControls(const FieldManagers& m, TutorialManager*& tutorial) {
  if (!engine::FindFirst<RemoteConfig>()) GameObject::Create("RemoteConfig")->AddComponent<RemoteConfig>();
  if (!AdManager::Instance) GameObject::Create("AdManager")->AddComponent<AdManager>();
  CreateUIManager();
  tutorial = &CreateTutorial();
  BoardDef def;
  def.turretManager = m.turrets;
  def.levelLoader = m.loader;
  BoardControls c;
  c.board = BuildBoard(def);
  c.hud = c.board.trash->transform().parent()->gameObject().GetComponent<engine::RectTransform>();
  c.newGun = CreateUpgradeButton(c.hud);
  m.turrets->upgradeButton = c.newGun;
  RandomTurretButton* random = RandomTurretButtonInRow(*c.hud, c.board.slots.size() + 2);
  random->turretManager = m.turrets;
  c.board.mergeArea->randomTurretButton = random->button;
  LayOutBottom(c.board, *c.newGun);
  return c;
}

// The sounds and the feedback of the play screen, the cells' art and the first-run hint.
void DressField(const BoardControls& c, engine::Transform& collector) {
  // The interface's own sounds (the options switches), through the game's tap clip.
  if (!SoundManager::Instance) {
    GameObject* go = GameObject::Create("SoundManager");
    auto* manager = go->AddComponent<SoundManager>();
    manager->sounds[SoundTrigger::Switch] = go->AddComponent<engine::AudioSource>(0.12f);
    manager->clips[SoundTrigger::Switch] = "tap";
  }
  auto* sounds = GameObject::Create("GameSounds")->AddComponent<GameSounds>();
  sounds->grid = c.board.gridHelper;
  sounds->mergeArea = c.board.mergeArea;
  auto* juice = GameObject::Create("Juice")->AddComponent<Juice>();
  juice->grid = c.board.gridHelper;
  juice->mergeArea = c.board.mergeArea;
  juice->collector = &collector;
  juice->buyButton = &c.newGun->gameObject();
  GameArt::DressCells(*c.board.gridHelper);
  FirstRunHintPlacer::Install(*c.board.gridHelper);
}

}  // namespace

void GameScenes::Register() {
  GameArt::Install();
  engine::SceneManager::Register(kBootScene, [] {
    DefineGameLayers();
    InstallGameHooks();
    BindCore();
    GameObject::Create("EventManager")->AddComponent<EventManager>();
    GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
    GameObject::Create("GameManager")->AddComponent<GameManager>();
    CreateUIManager();  // before the game state's first frame, which opens the loading screen
  });
  engine::SceneManager::Register(kGameScene, [] { BuildField(); });
}

// The order of the steps is the order the objects are made in, which the seeded runs rely on.
void GameScenes::BuildField() {
  DefineGameLayers();
  InstallGameHooks();
  BindCore();
  SetUpView();
  const FieldManagers managers = CreateManagers();
  BuildFrame();
  GearManager& gears = BuildPipe();
  BuildBumper();
  engine::Transform& collector = BuildCollector();
  TutorialManager* tutorial = nullptr;
  const BoardControls controls = BuildBoardControls(managers, tutorial);
  BuildCloneOffer(controls.board, *controls.hud, kCloneTurretAt);
  BuildProgression();
  BuildPrompts(*controls.hud, *managers.turrets);
  BuildTutorialLook(*tutorial, *controls.hud, controls.board, *controls.newGun);
  BuildGearTutorialLook(*tutorial, gears, BuildGearBoard(gears, *controls.hud));
  AddFeedbackButton(*controls.hud);
  BuildStages(*managers.loader);
  DressField(controls, collector);
}

}  // namespace game
