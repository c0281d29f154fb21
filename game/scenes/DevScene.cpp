#include "game/scenes/DevScene.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/io/RunStats.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/RectTransform.h"
#include "game/assembly/CoreBindings.h"
#include "game/balls/BallBouncePoint.h"
#include "game/balls/BallDropperNew.h"
#include "game/balls/BallHitTimer.h"
#include "game/balls/BallKiller.h"
#include "game/balls/FieldStats.h"
#include "game/board/BoardScene.h"
#include "game/board/RandomTurretButton.h"
#include "game/board/TurretManager.h"
#include "game/board/UpgradeButton.h"
#include "game/board/Cell.h"
#include "game/board/GridHelper.h"
#include "game/board/MergeArea.h"
#include "game/board/MergePlace.h"
#include "game/turrets/Turret.h"
#include "game/core/SaveSystem.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/HapticManager.h"
#include "game/core/ObjectPooler.h"
#include "game/core/RemoteConfig.h"
#include "game/core/UIManager.h"
#include "game/offers/AdManager.h"
#include "game/gears/CreatePoint.h"
#include "game/gears/GearManager.h"
#include "game/progression/LevelLoader.h"
#include "game/progression/LevelUpProgressManager.h"
#include "game/scenes/Autosave.h"
#include "game/scenes/BallAirtime.h"
#include "game/scenes/FieldTemplates.h"
#include "game/scenes/GameArt.h"
#include "game/scenes/PlayScreen.h"
#include "game/scenes/GameSounds.h"
#include "game/core/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "game/scenes/Juice.h"
#include "game/scenes/InflationLabel.h"
#include "game/scenes/GameLayers.h"
#include "game/scenes/ProgressionScene.h"
#include "game/scenes/PromptsScene.h"
#include "game/progression/TutorialManager.h"
#include "game/scenes/TutorialScene.h"
#include "game/scenes/GearScene.h"
#include "game/scenes/StageScene.h"
#include "game/turrets/ChainLightning.h"
#include "game/turrets/CloneTurret.h"
#include "game/core/PopUpInfo.h"
#include "game/core/UiStyle.h"
#include "game/scenes/FeedbackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::ShapeRenderer;
using engine::Vec3;

namespace {

constexpr float kHalfWidth = 11.25f / 2.0f;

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

// The bottom of the screen, from the banner strip up: "NEW GUN" in the middle, then one row of
// the random-turret button, the merge slots and the trash, then the collector strip right under
// the lowest cells. Every row has its own band, so nothing covers anything else.
// Bottom-anchored elements stand on their lower edge.
constexpr float kRowItem = UiStyle::kRowItem;
constexpr float kRowGap = UiStyle::kRowGap;
constexpr float kNewGunY = UiStyle::kNewGunY;
constexpr float kRowY = UiStyle::kRowY;
// Canvas units per world unit: the 20-unit-high view fills the 1920-unit canvas.
constexpr float kCanvasPerUnit = 1920.0f / 20.0f;
constexpr float kRowTopWorldY = (kRowY + kRowItem - 960.0f) / kCanvasPerUnit;
constexpr float kRowBottomWorldY = (kRowY - 960.0f) / kCanvasPerUnit;
constexpr float kCollectorHeight = 0.46f;
constexpr float kCollectorY = kRowTopWorldY + 0.02f + kCollectorHeight / 2;
// The machine's end of the field stands just under the top bar, so that the pipe, both mouths
// and the bumper show on every phone shape (the camera keeps the bottom of the view on the
// bottom of the screen; a taller screen shows more sky above the pipe).
constexpr float kTopBarBottomWorldY = 10.0f - UiStyle::kTopBarHeight / kCanvasPerUnit;
constexpr float kPipeHeight = 0.9f;
constexpr float kPipeY = kTopBarBottomWorldY - 0.08f - kPipeHeight / 2;
constexpr float kMouthY = kPipeY - 0.25f;
// A 9:21 phone shows 4.4 units more than the 9:16 view; the backdrop reaches past that.
constexpr float kSkyExtra = 6.0f;

// The row holds the random-turret button, the board's slots and the trash, centred.
void PlaceInRow(engine::RectTransform& rt, size_t column, size_t columns, float builtSize) {
  const float x = (static_cast<float>(column) - static_cast<float>(columns - 1) / 2) * (kRowItem + kRowGap);
  rt.Pin({0.5f, 0}, {x, kRowY}, {builtSize, builtSize});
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
  gun->Pin({0.5f, 0}, {0, kNewGunY}, {gun->sizeDelta.x, UiStyle::kButtonHeight});
  const size_t columns = board.slots.size() + 2;
  for (size_t i = 0; i < board.slots.size(); ++i) {
    auto* rt = board.slots[i]->gameObject().GetComponent<engine::RectTransform>();
    PlaceInRow(*rt, i + 1, columns, rt->sizeDelta.x);
  }
  PlaceInRow(*board.trash, columns - 1, columns, kRowItem);
}

// The clone offer stands at the right edge under the money; its window says what it gives.
void AddCloneOffer(const Board& board, engine::RectTransform& hud) {
  GridHelper* grid = board.gridHelper;
  // Beside the left mouth's path, clear of the bumper.
  grid->cloneTurretPosition = {-2.6f, kMouthY - 2.4f, 0};
  grid->clonerTurret = [] {
    GameObject* go = GameObject::Create("ClonerTurret");
    auto* clone = go->AddComponent<CloneTurret>();
    clone->rotator = &go->transform();
    clone->muzzle = &go->transform();
    clone->ballLayer = engine::Layers::GetMask({"Ball"});
    auto* body = go->AddComponent<ShapeRenderer>();
    body->shape = ShapeKind::Circle;
    body->radius = 0.5f;
    body->fillColor = UiStyle::kPurple;
    body->sortingLayer = 4;
    return go;
  };
  engine::RectTransform* button = engine::CreateUIObject("CloneOffer", &hud.transform());
  button->Pin({1, 1}, {-UiStyle::kOfferColumnInset, -UiStyle::kTopBarHeight - 110},
             {UiStyle::kOfferButtonSize, UiStyle::kOfferButtonSize});
  auto* face = button->gameObject().AddComponent<engine::Image>();
  face->shape = engine::Image::Shape::RoundedRect;
  face->cornerRadius = UiStyle::kCorner;
  face->color = UiStyle::kPurple;
  // The offer's own picture: a ball and its copy.
  engine::RectTransform* picture = engine::CreateUIObject("Picture", &button->transform());
  picture->Pin({0.5f, 1}, {0, -8}, {96, 96});
  auto* icon = picture->gameObject().AddComponent<engine::Image>();
  icon->sprite = "clone_ball";
  icon->raycastTarget = false;
  engine::RectTransform* caption = engine::CreateUIObject("Label", &button->transform());
  caption->Pin({0.5f, 0}, {0, 6}, {150, 44});
  auto* text = caption->gameObject().AddComponent<engine::Text>();
  text->SetText("CLONE <sprite=0>");
  text->sprites = {"ad_mark"};
  text->shrinkToFit = true;
  text->fontSize = UiStyle::kLabelSize * 0.8f;
  text->color = UiStyle::kText;
  text->raycastTarget = false;
  grid->clonerPermaButton = &button->gameObject();
  engine::Ref<GridHelper> ref(grid);
  button->gameObject().AddComponent<engine::Button>()->onClick.ConnectForever([ref] {
    if (!ref || !UIManager::Instance) return;
    PopUpInfo info;
    info.iconSprite = "clone_ball";
    info.offerText = "CLONE TURRET";
    info.claimText = "CLAIM";
    info.extraInfo = "30 SECONDS";
    info.bg = UiStyle::kPanel;
    info.upperSide = UiStyle::kPurple;
    info.upperSideShadow = UiStyle::kInk;
    UIManager::Instance->OpenPopup(
        info, [ref] { if (ref) ref->CreateCloneBall(); }, [] {}, "cloner_turret", 0, -1, "No thanks", UiStyle::kPurple,
        TurretType::Default, 0);
  });
}

}  // namespace

void DevScene::Register() {
  BindCore();
  GameArt::Install();
  engine::SceneManager::Register(kBootScene, [] {
    DefineGameLayers();
    GameObject::Create("EventManager")->AddComponent<EventManager>();
    GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
    GameObject::Create("GameManager")->AddComponent<GameManager>();
    CreateUIManager();  // before the game state's first frame, which opens the loading screen
  });
  engine::SceneManager::Register(kGameScene, [] { BuildField(); });
}

void DevScene::RegisterStats() {
  SaveSystem::RegisterStats();
  BallAirtime::RegisterStats();
  using engine::RunStats;
  RunStats::Register("ballsMade", [] { return RunStats::Value(FieldStats::ballsMade); });
  RunStats::Register("ballsCollected", [] { return RunStats::Value(FieldStats::ballsCollected); });
  RunStats::Register("ballHits", [] { return RunStats::Value(FieldStats::ballHits); });
  const char* names[] = {"", "specialShotsClone", "specialShotsRicochet", "specialShotsLightning", "specialShotsStun"};
  for (int i = 1; i < 5; ++i)
    RunStats::Register(names[i], [i] { return RunStats::Value(FieldStats::specialShots[static_cast<size_t>(i)]); });
  RunStats::Register("coins", [] { return RunStats::Value(GameManager::Instance ? GameManager::Instance->Coins() : 0.0); });
  RunStats::Register("totalEarned", [] { return RunStats::Value(FieldStats::totalEarned); });
  RunStats::Register("valueEscaped", [] { return RunStats::Value(FieldStats::valueEscaped); });
  // The board as the player sees it: every cell (locked "-", open "o", or the level of the
  // turret standing on it) and every slot's token, so that two runs can be compared.
  RunStats::Register("board", [] {
    std::string out;
    if (auto* grid = engine::FindFirst<GridHelper>())
      for (Cell* c : grid->cells) {
        out += c->data.name + ":";
        if (!c->data.isUnlocked) out += "-";
        else if (!c->data.isOccupied) out += "o";
        else if (Turret* t = c->occupyingTurret.get()) out += std::to_string(t->turretData.Level());
        else out += "missing";
        out += " ";
      }
    out += "|";
    for (MergePlace* s : engine::FindAll<MergePlace>())
      out += " " + (s->isMysteryBox ? std::string("box") : std::to_string(s->data.level));
    return RunStats::Value(out);
  });
  RunStats::Register("highestTurretLevel", [] {
    return RunStats::Value(int64_t{TurretManager::Instance ? TurretManager::Instance->GetHighest() : 0});
  });
  RunStats::Register("mergeBursts", [] { return RunStats::Value(int64_t{Juice::bursts}); });
  RunStats::Register("coinFlights", [] { return RunStats::Value(int64_t{Juice::coinFlights}); });
  RunStats::Register("turretsLifted", [] { return RunStats::Value(int64_t{Juice::lifts}); });
  RunStats::Register("soundsPlayed", [] { return RunStats::Value(int64_t{GameSounds::played}); });
  RunStats::Register("advertsWatched", [] { return RunStats::Value(int64_t{AdManager::rewardsPaid}); });
  // The price the button shows. GetPrice would fix the next price at the moment of the reading,
  // so that watching a run would change it.
  RunStats::Register("nextTurretPrice", [] {
    return RunStats::Value(TurretManager::Instance ? TurretManager::Instance->lastTurretPrice.value : 0.0);
  });
  RegisterProgressionStats();
  RunStats::Register("highScore", [] {
    auto* killer = engine::FindFirst<BallKiller>();
    return RunStats::Value(killer ? killer->ballKillerData.highScore : 0.0);
  });
  // The pile, and how much of it lies settled out of the simulation.
  RunStats::Register("billsOnField", [] {
    auto* killer = engine::FindFirst<BallKiller>();
    return RunStats::Value(static_cast<int64_t>(killer ? killer->createdDollars.size() : 0));
  });
  RunStats::Register("billsSettled", [] {
    auto* killer = engine::FindFirst<BallKiller>();
    return RunStats::Value(static_cast<int64_t>(killer ? killer->SettledBills() : 0));
  });
  RegisterPromptStats();
  RegisterTutorialStats();
  RegisterGearStats();
  RegisterStageStats();
}

void DevScene::BuildField() {
  DefineGameLayers();
  engine::Camera::main().verticalAnchor = 0.0f;
  // Field labels keep clear of the top bar and of the bottom controls (the canvas matches the
  // screen's width).
  engine::TextLabel::safeArea = [](glm::vec2 out) {
    const float bar = UiStyle::kTopBarHeight * out.x / 1080.0f;
    const float controls = (UiStyle::kRowY + UiStyle::kRowItem) * out.x / 1080.0f;
    return engine::Rect{2, bar, out.x - 4, std::max(0.0f, out.y - bar - controls)};
  };
  // Managers that outlive the scene; a later copy destroys itself.
  LevelLoader* loader = LevelLoader::Instance;
  if (!loader) loader = GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
  if (!LevelUpProgressManager::Instance)
    GameObject::Create("LevelUpProgressManager")->AddComponent<LevelUpProgressManager>();
  if (!HapticManager::Instance) GameObject::Create("HapticManager")->AddComponent<HapticManager>();
  if (!ChainLightning::Instance) GameObject::Create("ChainLightning")->AddComponent<ChainLightning>();
  if (!ObjectPooler::Instance) {
    auto* pooler = GameObject::Create("ObjectPooler")->AddComponent<ObjectPooler>();
    pooler->m_PoolableObjectDictionary = FieldTemplates::MakePools();
  }
  TurretManager* tm = TurretManager::Instance;
  if (!tm) {
    tm = GameObject::Create("TurretManager")->AddComponent<TurretManager>();
    tm->turretPrefab = FieldTemplates::TurretTemplate();
  }
  GameObject::Create("BallHitTimer")->AddComponent<BallHitTimer>();
  GameObject::Create("Autosave")->AddComponent<Autosave>();

  // Background and frame.
  GameObject* bg = GameObject::Create("Background");
  // The field's ground is the frame's clear colour: a clear costs the software renderer a fill,
  // a full-screen shape a blend-free triangle pass over every pixel.
  (void)bg;
  engine::Engine::Current().GetSystem<engine::RenderSystem>().clearColor = Color::Hex(0x1E2A38);
  Wall("WallLeft", {-kHalfWidth + 0.15f, kSkyExtra / 2, 0}, {0.3f, 20.0f + kSkyExtra}, Color::Hex(0x455A64));
  Wall("WallRight", {kHalfWidth - 0.15f, kSkyExtra / 2, 0}, {0.3f, 20.0f + kSkyExtra}, Color::Hex(0x455A64));

  // The pipe across the top with its two mouths, each with a path that turns down to the middle.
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

  // The bounce point under the mouths puts each falling ball in play.
  GameObject* bounce = GameObject::Create("BallBouncePoint");
  bounce->SetLayer(engine::Layers::NameToLayer("BallBouncePoint"));
  bounce->transform().SetPosition({0, kMouthY - 2.8f, 0});
  // A round bumper: balls from either mouth glance off it to their own side.
  bounce->AddComponent<engine::CircleCollider2D>(0.35f)->SetBounciness(0.5f);
  auto* bumper = bounce->AddComponent<ShapeRenderer>();
  bumper->radius = 0.35f;
  bumper->fillColor = Color::Hex(0xFFB547);
  bumper->sortingLayer = 2;
  bounce->AddComponent<BallBouncePoint>();

  // The collector across the field below the growth turrets, the bills' floor and the money holder.
  GameObject* collector = GameObject::Create("BallKiller");
  collector->transform().SetPosition({0, kCollectorY, 0});
  auto* trigger = collector->AddComponent<engine::BoxCollider2D>(engine::Vec2{11.25f, kCollectorHeight});
  trigger->SetIsTrigger(true);
  Box(collector, {11.25f, kCollectorHeight}, Color::Hex(0x2E7D32).WithAlpha(0.85f), 1);
  auto* killer = collector->AddComponent<BallKiller>();
  collector->AddComponent<BallAirtime>();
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
  floor->transform().SetPosition({0, kRowBottomWorldY - 0.15f, 0});
  floor->AddComponent<engine::BoxCollider2D>(engine::Vec2{11.25f, 0.3f});
  Box(floor, {11.25f, 0.3f}, Color::Hex(0x263238), 1);

  // Below y = -15 lies the destruct stage (built with the stages); balls leave at y = -40.
  // The interface comes before the board so that the board's controls draw above the panels.
  if (!engine::FindFirst<RemoteConfig>()) GameObject::Create("RemoteConfig")->AddComponent<RemoteConfig>();
  if (!AdManager::Instance) GameObject::Create("AdManager")->AddComponent<AdManager>();
  CreateUIManager();
  TutorialManager& tutorial = CreateTutorial();
  BoardDef def;
  def.turretManager = tm;
  def.levelLoader = loader;
  Board board = BuildBoard(def);
  auto* hud = board.trash->transform().parent()->gameObject().GetComponent<engine::RectTransform>();
  UpgradeButton* newGun = CreateUpgradeButton(hud);
  tm->upgradeButton = newGun;
  RandomTurretButton* random = RandomTurretButtonInRow(*hud, board.slots.size() + 2);
  random->turretManager = tm;
  board.mergeArea->randomTurretButton = random->button;
  LayOutBottom(board, *newGun);
  AddCloneOffer(board, *hud);
  BuildProgression();
  BuildPrompts(*hud, *tm);
  BuildTutorialLook(tutorial, *hud, board, *newGun);
  BuildGearTutorialLook(tutorial, *gears, BuildGearBoard(*gears, *hud));
  AddFeedbackButton(*hud);
  BuildStages(*loader);
  // The interface's own sounds (the options switches), through the game's tap clip.
  if (!SoundManager::Instance) {
    GameObject* go = GameObject::Create("SoundManager");
    auto* manager = go->AddComponent<SoundManager>();
    manager->sounds[SoundTrigger::Switch] = go->AddComponent<engine::AudioSource>(0.12f);
    manager->clips[SoundTrigger::Switch] = "tap";
  }
  auto* sounds = GameObject::Create("GameSounds")->AddComponent<GameSounds>();
  sounds->grid = board.gridHelper;
  sounds->mergeArea = board.mergeArea;
  auto* juice = GameObject::Create("Juice")->AddComponent<Juice>();
  juice->grid = board.gridHelper;
  juice->mergeArea = board.mergeArea;
  juice->collector = &collector->transform();
  juice->buyButton = &newGun->gameObject();
  GameArt::DressCells(*board.gridHelper);
  FirstRunHintPlacer::Install(*board.gridHelper);
}

}  // namespace game
