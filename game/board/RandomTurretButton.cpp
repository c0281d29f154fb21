/*
 * Offers a random turret for a rewarded video and builds the button that shows the offer. OnFrame
 * counts the timer up, and Reset(false) draws a new level when it runs out, after a reward and on
 * a map change; Reset(true) instead swaps the offers of the two stages. Both end in UpdateVisual,
 * which also draws the turret type. A click shows the video, and its reward creates the turret and
 * then draws the next offer. CreateRandomTurretButton wires up the parts that the methods update.
 */
#include "game/board/RandomTurretButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/DoubleWrapper.h"
#include "game/board/MergePlace.h"
#include "game/board/TurretManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/core/UiStyle.h"
#include "game/offers/AdManager.h"
#include "game/progression/LevelLoader.h"
#include "game/turrets/TurretData.h"

namespace game {

namespace {
MapState Stage() { return LevelLoader::Instance ? LevelLoader::Instance->mapState : MapState::Growth; }
// The scene's own reference wins over the singleton; the result can be null, so callers test it.
TurretManager* Manager(const engine::Ref<TurretManager>& m) { return m ? m.get() : TurretManager::Instance; }

// The digit a digit turret of `level` adds or multiplies by, as the tables' default form shows it.
std::string DigitOf(int level, TurretType type) {
  const char* key = type == TurretType::DigitAddition ? "TurretDataAddition" : "TurretDataMultiplication";
  const float dmg = TurretData::LoadTable(key).GetData(level).dmg;
  std::string s = std::to_string(dmg);
  // std::to_string writes six decimals: 1.500000 becomes 1.5, while 10.000000 is cut back to the
  // dot and then loses it, giving 10.
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
}  // namespace

void RandomTurretButton::OnStart() {
  // The handlers capture this, so both subscriptions are kept as members and released in
  // OnDestroyed.
  if (AdManager::Instance)
    loadedSubscription_ = AdManager::Instance->OnRewardedLoadEvent.Connect([this] { UpdateRwLoading(); });
  if (EventManager::Instance)
    mapSubscription_ =
        EventManager::Instance->OnMapChanged.Connect([this](int map) { ResetTurretToMinLevelForMap(map); });
  DoubleWrapper weights;
  engine::JsonRead(RemoteConfigManager::GetJsonString("RandomTurretChanceList"), weights);
  weightedRandom = WeightedRandom(weights.data);
  UpdateRwLoading();
  waitTimeBeforeNextReward = RemoteConfigManager::GetFloat("RandomTurretWaitTime", 30);
  if (button) button->onClick.ConnectForever([this] { OnButtonClicked(); });
}

void RandomTurretButton::OnDestroyed() {
  loadedSubscription_ = {};
  mapSubscription_ = {};
  // The attention tween loops without end on this transform, so it has to be killed here.
  attention_.Kill();
}

void RandomTurretButton::UpdateRwLoading() {
  const bool ready = AdManager::Instance && AdManager::Instance->IsRewardedAvailable();
  if (rwLoaded) rwLoaded->SetActive(ready);
  if (rwUnloaded) rwUnloaded->SetActive(!ready);
}

void RandomTurretButton::OnFrame() {
  // timer starts at a huge value, so the first frame draws the first offer at once.
  if (timer >= waitTimeBeforeNextReward) Reset(false);
  timer += engine::Time::deltaTime();
  if (timerImage) timerImage->fillAmount = 1.0f - timer / waitTimeBeforeNextReward;
}

int RandomTurretButton::GetRandomLevel() {
  auto* tm = Manager(turretManager);
  const int h = tm ? tm->GetHighest() : 0;
  // The min keeps the offer at or below the player's highest level, which counts as 0 without a
  // manager.
  return std::min(h, weightedRandom.Next(h - 1, turretLevel));
}

void RandomTurretButton::Reset(bool isMapChange) {
  if (!isMapChange) {
    turretLevel = GetRandomLevel();
    timer = 0;
  } else if (Stage() == MapState::Growth) {
    // Stage() is taken as the stage being entered, so the current offer belongs to the one just
    // left and is stored there. A growth offer of level 5 at 12 seconds goes to g_level and
    // g_timer on the way to destruct, and coming back restores 5 and 12: its countdown stands
    // still meanwhile.
    randomTurretTime.d_level = turretLevel;
    randomTurretTime.d_timer = timer;
    // With nothing kept for this stage yet, the present level and timer carry over.
    if (randomTurretTime.g_level != -1) {
      turretLevel = randomTurretTime.g_level;
      timer = randomTurretTime.g_timer;
    }
  } else {
    randomTurretTime.g_level = turretLevel;
    randomTurretTime.g_timer = timer;
    if (randomTurretTime.d_level != -1) {
      turretLevel = randomTurretTime.d_level;
      timer = randomTurretTime.d_timer;
    }
  }
  auto* tm = Manager(turretManager);
  const int h = tm ? tm->GetHighest() : 0;
  // Highlights an offer of level 4 or more that is at most two below the highest: with h at 7,
  // level 5 qualifies and level 4 does not.
  if (turretLevel > 3 && h - turretLevel < 3) StartAttention();
  else StopAttention();
  UpdateVisual();
}

void RandomTurretButton::StartAttention() {
  highlighted = true;
  // Reset can highlight one offer after another, so the old loop is killed before a new one
  // starts.
  attention_.Kill();
  attention_ = engine::Tweens::Scale(transform(), 1.08f, 0.45f).SetLoops(-1, engine::LoopType::Yoyo);
  if (button) button->normalColor = highColorBlock;
}

void RandomTurretButton::StopAttention() {
  highlighted = false;
  attention_.Kill();
  // The kill can land in the middle of a pulse, so the scale is put back to 1.
  transform().SetLocalScale(engine::Vec3(1.0f));
  if (button) button->normalColor = normalColorBlock;
}

void RandomTurretButton::UpdateVisual() {
  // Each call draws a new type, so this is more than a redraw: it changes what the reward gives.
  // The offer kept per stage holds level and timer but no type.
  lastTurretType = MergePlace::GetTurretType();
  const int map = GameManager::Instance ? GameManager::Instance->map : 0;
  if (turretIcon)
    turretIcon->sprite = icons.GetIcon(map, turretLevel, Stage(), lastTurretType)
                             .value_or(MergePlace::TokenSprite(map, Stage(), lastTurretType, turretLevel));
  const bool digit = lastTurretType == TurretType::DigitAddition || lastTurretType == TurretType::DigitMultiplication;
  if (digiText) {
    digiText->gameObject().SetActive(digit);
    if (digit) {
      const bool add = lastTurretType == TurretType::DigitAddition;
      digiText->SetText((add ? "+" : "x") + DigitOf(turretLevel, lastTurretType));
      digiText->color = add ? additionColor : multiplicationColor;
    }
  }
  if (levelText) levelText->SetText("LVL <size=150%>" + std::to_string(turretLevel + 1));
}

// The map number is not used: a new map draws a fresh random level and restarts the countdown, as
// when the timer runs out.
void RandomTurretButton::ResetTurretToMinLevelForMap(int) { Reset(false); }

void RandomTurretButton::UpdateInteractable(bool isMergeAreaFree) {
  if (button) button->interactable = isMergeAreaFree;
}

void RandomTurretButton::OnButtonClicked() {
  auto* tm = Manager(turretManager);
  // Room is checked before the video starts, so the player does not watch one for a turret that
  // has no free slot.
  if (!AdManager::Instance || !AdManager::Instance->IsRewardedAvailable() || !tm || !tm->IsMergeAreaFree()) return;
  engine::Ref<RandomTurretButton> self(this);
  // Copies for the case that the button is gone when the reward arrives.
  const int level = turretLevel;
  const TurretType type = lastTurretType;
  // The offer is read when the reward arrives: a stage or map change during the advert has reset
  // it to the new board's type (a turret of the old board's type would not fit there).
  AdManager::Instance->ShowRewardedVideo({"random_turret_" + std::to_string(level), [self, level, type] {
                                            if (auto* m = TurretManager::Instance)
                                              m->CreateTurret(self ? self->turretLevel : level, false,
                                                              self ? self->lastTurretType : type);
                                            // Comes after CreateTurret, because it replaces the
                                            // level and type which that call reads.
                                            if (self) self->Reset(false);
                                          }});
}

}  // namespace game

namespace game {

namespace {
engine::RectTransform* Part(engine::RectTransform* parent, const char* name, engine::Vec2 anchor, engine::Vec2 pos,
                            engine::Vec2 size) {
  engine::RectTransform* rt = engine::CreateUIObject(name, &parent->transform());
  rt->Pin(anchor, pos, size);
  return rt;
}

engine::Image* Shape(engine::RectTransform* rt, engine::Color color, engine::Image::Shape shape) {
  auto* image = rt->gameObject().AddComponent<engine::Image>();
  image->shape = shape;
  image->cornerRadius = UiStyle::kCorner;
  image->color = color;
  return image;
}

engine::Text* Caption(engine::RectTransform* rt, const std::string& text, float size, engine::Color color) {
  auto* label = rt->gameObject().AddComponent<engine::Text>();
  label->SetText(text);
  label->fontSize = size;
  label->color = color;
  return label;
}
}  // namespace

RandomTurretButton* CreateRandomTurretButton(engine::RectTransform* parent) {
  constexpr float kSize = 150.0f;
  // Bottom left, in the row under the merge slots, mirroring the trash on the right.
  engine::RectTransform* root =
      Part(parent, "RandomTurretButton", {0.0f, 0.0f}, {110.0f, UiStyle::BannerHeight() + 15.0f}, {kSize, kSize});
  Shape(root, UiStyle::kPanel, engine::Image::Shape::RoundedRect);
  auto* button = root->gameObject().AddComponent<engine::Button>();

  engine::Image* ring =
      Shape(Part(root, "Timer", {0.5f, 0.5f}, {0, 18}, {104, 104}), UiStyle::kGold, engine::Image::Shape::Circle);
  // The fillAmount set in OnFrame needs a filled radial image to show as a countdown.
  ring->type = engine::Image::Type::Filled;
  ring->fillMethod = engine::Image::FillMethod::Radial360;
  ring->fillOrigin = 2;
  // Decoration takes no pointer hits, so that they reach the button underneath.
  ring->raycastTarget = false;
  // 20 units smaller than the ring on the same centre, which leaves a 10-unit rim of it as the
  // countdown.
  engine::Image* face =
      Shape(Part(root, "Face", {0.5f, 0.5f}, {0, 18}, {84, 84}), UiStyle::kInk, engine::Image::Shape::Circle);
  face->raycastTarget = false;
  // The offered turret as its token, the same drawing the merge slots show.
  engine::Image* icon = Shape(Part(root, "Icon", {0.5f, 0.5f}, {0, 18}, {78, 78}), engine::Color::White(),
                              engine::Image::Shape::RoundedRect);
  icon->raycastTarget = false;
  engine::RectTransform* pill = Part(root, "LevelPill", {0.5f, 0.0f}, {0, 6}, {124, 36});
  Shape(pill, UiStyle::kInk, engine::Image::Shape::RoundedRect)->raycastTarget = false;
  // Reads as level 0 until the first UpdateVisual.
  engine::Text* level = Caption(Part(pill, "Level", {0.5f, 0.5f}, {0, 0}, {124, 36}), "LVL <size=150%>1",
                                UiStyle::kLabelSize * 0.7f, UiStyle::kText);
  engine::Text* digit =
      Caption(Part(root, "Digit", {0.5f, 0.5f}, {0, 18}, {kSize, 50}), "", UiStyle::kLabelSize, UiStyle::kText);
  // The advert mark says the turret costs a video: full once one is ready, dimmed while it loads.
  engine::RectTransform* loaded = Part(root, "AdReady", {1.0f, 1.0f}, {-4, -4}, {56, 40});
  engine::Image* ready = Shape(loaded, engine::Color::White(), engine::Image::Shape::RoundedRect);
  ready->sprite = "ad_mark";
  ready->raycastTarget = false;
  Caption(Part(loaded, "Ad", {0.5f, 0.5f}, {0, 0}, {56, 36}), "", UiStyle::kLabelSize * 0.7f, UiStyle::kText);
  // Same corner and size as AdReady, since UpdateRwLoading shows one of the two at a time.
  engine::RectTransform* unloaded = Part(root, "AdLoading", {1.0f, 1.0f}, {-4, -4}, {56, 40});
  engine::Image* waiting = Shape(unloaded, engine::Color(0.6f, 0.62f, 0.7f, 0.7f), engine::Image::Shape::RoundedRect);
  waiting->sprite = "ad_mark";
  waiting->raycastTarget = false;
  Caption(Part(unloaded, "Wait", {0.5f, 0.5f}, {0, 0}, {56, 36}), "", UiStyle::kLabelSize * 0.7f, UiStyle::kText);

  auto* rb = root->gameObject().AddComponent<RandomTurretButton>();
  // OnStart connects the click to button just once, so button has to be set before it runs.
  rb->button = button;
  rb->timerImage = ring;
  rb->turretIcon = icon;
  rb->levelText = level;
  rb->digiText = digit;
  rb->rwLoaded = &loaded->gameObject();
  rb->rwUnloaded = &unloaded->gameObject();
  rb->normalColorBlock = engine::Color::White();
  rb->highColorBlock = UiStyle::kGold;
  rb->additionColor = UiStyle::kGreen;
  rb->multiplicationColor = UiStyle::kGold;
  return rb;
}

}  // namespace game
