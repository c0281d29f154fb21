/*
 * Describes the pooled objects of the field as factories: each function returns a closure that
 * builds a GameObject with its components when called, so making the tables creates no objects.
 * MakePools joins these closures to kinds and initial counts. Many kinds are found by parsing
 * formatted names, so the name patterns here must agree with those ParsePooleableObject knows.
 * TurretTemplate stays outside the pools and also installs the builder that adds a level's body
 * and barrels. The static ballPhysics values are read while a ball is being built, so a change to
 * them reaches the balls built after it.
 */
#include "game/assembly/FieldTemplates.h"
#include "game/assembly/ShapeBuild.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <fmt/format.h>

#include "engine/core/Layers.h"
#include "engine/core/Quality.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/assembly/GameLayers.h"
#include "game/core/UiStyle.h"
#include "game/balls/BallNew.h"
#include "game/balls/DollarBillController.h"
#include "game/balls/DollarGain.h"
#include "game/balls/DollarValueDestruct.h"
#include "game/core/GameManager.h"
#include "game/look/FieldEffect.h"
#include "game/look/Palette.h"
#include "game/turrets/DigiBullet.h"
#include "game/turrets/HomingMissiles.h"
#include "game/turrets/ITurretAnimation.h"
#include "game/turrets/PelkoBullet.h"
#include "game/turrets/Turret.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::ShapeRenderer;
using engine::Vec3;

namespace {

// Draw order of the field, back to front.
enum Sorting {
  kBackground = 0,
  // Shared with other code through DrawLayer; it has to stay between the background and the
  // turrets for this order to hold.
  kBills = DrawLayer::kBills,
  kTurrets = 2,
  kBalls = 3,
  kBullets = 4,
  kEffects = 5,
  kTexts = 6
};

// Sets what the field's labels have in common. Colour, givesWay and the screen limits are left to
// the callers, because they differ from label to label.
engine::TextLabel* AddText(GameObject* go, float size, int sorting) {
  auto* t = go->AddComponent<engine::TextLabel>();
  t->fontSize = size;
  t->sortingLayer = sorting;
  // Values and pop-ups read over balls, turrets and bills alike, and stay on the screen.
  t->outline = UiStyle::kTextOutline;
  t->keepOnScreen = true;
  t->upright = true;
  return t;
}

// An empty result means the name is no known kind. MakePools skips such entries, and a bullet
// keeps the empty value for that companion.
std::optional<PooleableObject> Kind(const std::string& name) { return ParsePooleableObject(name); }

// The six kinds of one bullet family, by their names.
struct BulletFamily {
  std::string bullet, visual, explosion, muzzle, muzzleSfx, explosionSfx;
  Color color;
  float speed;
  bool destruct;
  bool digit;
};

// Gives 40 families: 16 growth, 13 destruct, 4 mini-gun, 5 growth-2, the clone and the digit
// bullet. A longer loop here also needs the matching names in the kinds and, where a turret fires
// them, a longer list in TurretTemplate.
std::vector<BulletFamily> BulletFamilies() {
  std::vector<BulletFamily> out;
  // Names count from 1 and levels from 0, hence k - 1: Bullet1 has the colour of level 0, the same
  // one a level 0 turret body takes.
  for (int k = 1; k <= 16; ++k)
    out.push_back({fmt::format("Bullet{}", k), fmt::format("BulletVisual{}", k), fmt::format("Explosion{}", k),
                   fmt::format("Muzzle{}", k), fmt::format("MuzzleSound{}", k), fmt::format("ExplosionSound{}", k),
                   LevelColor(k - 1), 18.0f, false, false});
  // The hue climbs from 0.03 for d_Bullet1 to 0.15 for d_Bullet13, so the destruct bullets stay
  // between red and yellow.
  for (int k = 1; k <= 13; ++k)
    out.push_back({fmt::format("d_Bullet{}", k), fmt::format("d_BulletVisual{}", k), fmt::format("d_Explosion{}", k),
                   fmt::format("d_Muzzle{}", k), fmt::format("d_MuzzleSound{}", k),
                   fmt::format("d_ExplosionSound{}", k), Hsv(0.02f + 0.01f * static_cast<float>(k), 0.8f, 1.0f), 18.0f,
                   true, false});
  for (int k = 1; k <= 4; ++k)
    out.push_back({fmt::format("MiniBullet{}", k), fmt::format("MiniGunVisual{}", k), fmt::format("MiniExplo{}", k),
                   fmt::format("MiniMuzzle{}", k), "", "", Color::Hex(0xFFE15D), 24.0f, true, false});
  // Here the hue runs from 0.50 to 0.70, cyan to blue, which keeps these bullets apart from the
  // warm destruct ones.
  for (int k = 1; k <= 5; ++k)
    out.push_back({fmt::format("Growth2_{}Bullet", k), fmt::format("Growth2_{}Visual", k),
                   fmt::format("Growth2_{}Explosion", k), fmt::format("Growth2_{}Muzzle", k),
                   fmt::format("Growth2_{}MuzzleSfx", k), fmt::format("Growth2_{}ExplosionSfx", k),
                   Hsv(0.45f + 0.05f * static_cast<float>(k), 0.7f, 1.0f), 18.0f, false, false});
  out.push_back({"CloneBullet", "CloneBulletVisual", "CloneExplosion", "CloneMuzzle", "CloneMuzzleSound",
                 "CloneExplosionSound", Color::Hex(0x5DFF8E), 16.0f, false, false});
  out.push_back({"DigiBullet", "DigiBulletVisual", "DigiBulletExplosion", "DigiBulletMuzzle", "DigiBulletMuzzleSound",
                 "DigiBulletExplosionSound", Color::Hex(0x5DDB7A), 16.0f, false, true});
  return out;
}

engine::Template BulletTemplate(const BulletFamily& f, PooleableObject kind) {
  // The family is captured by value because the closure outlives it: MakePools walks a temporary
  // vector that is gone by the time the pool calls the template.
  return [f, kind] {
    GameObject* go = GameObject::Create(f.bullet);
    auto* b = go->AddComponent<PelkoBullet>();
    b->poolableType = kind;
    // The bullet has no shape or collider of its own. It names the kinds of its companions
    // (visual, effects and sounds), which are pooled separately, and looks for balls through the
    // layer mask.
    b->visual = Kind(f.visual);
    b->hitFx = Kind(f.explosion);
    b->muzzle = Kind(f.muzzle);
    b->muzzleSfx = Kind(f.muzzleSfx);
    b->explosionSfx = Kind(f.explosionSfx);
    b->speed = f.speed;
    b->layersToCheck = engine::Layers::GetMask({"Ball"});
    return go;
  };
}

engine::Template BulletVisualTemplate(const BulletFamily& f) {
  return [f] {
    GameObject* go = GameObject::Create(f.visual);
    auto* s = AddShape(go, ShapeKind::RoundedBox, f.color, kBullets);
    // A digit bullet is a square tile with room for its character; the others are slim and longer
    // along y.
    s->size = f.digit ? glm::vec2{0.5f, 0.5f} : glm::vec2{0.16f, 0.42f};
    s->cornerRadius = 0.08f;
    s->outlineColor = Color::White().WithAlpha(0.7f);
    s->outlineWidth = 0.03f;
    if (f.digit) {
      GameObject* label = GameObject::Create("Digit", &go->transform());
      // The component sits on the root while its text sits on the child, so the pointer set below
      // is what ties the two together.
      auto* digit = go->AddComponent<DigiBullet>();
      digit->text = AddText(label, 0.35f, kBullets);
      digit->text->color = Color::Black();
    }
    return go;
  };
}

engine::Template BurstTemplate(const std::string& name, PooleableObject kind, Color color, int count, float speed,
                               float life) {
  return [=] {
    GameObject* go = GameObject::Create(name);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->burstCount = count;
    ps->startSpeed = {speed * 0.5f, speed};
    ps->startLifetime = {life * 0.5f, life};
    ps->startSize = {0.08f, 0.2f};
    ps->startColor = color;
    ps->endColor = color.WithAlpha(0.0f);
    ps->sortingLayer = kEffects;
    auto* fx = go->AddComponent<FieldEffect>();
    fx->kind = kind;
    // The effect outlasts its longest-lived particle by 0.05, so that the object does not end
    // while one is still fading. A life of 0.3 gives 0.35.
    fx->lifeTime = life + 0.05f;
    return go;
  };
}

// A sound is an object with a FieldEffect and nothing to draw. Apart from the object's name,
// `kind` is all that tells one sound from another, and they share one lifetime.
engine::Template SoundTemplate(const std::string& name, PooleableObject kind) {
  return [=] {
    GameObject* go = GameObject::Create(name);
    auto* fx = go->AddComponent<FieldEffect>();
    fx->kind = kind;
    fx->lifeTime = 0.25f;
    return go;
  };
}

engine::Template LightningTemplate() {
  return [] {
    GameObject* go = GameObject::Create("Lightning");
    auto* line = go->AddComponent<engine::LineRenderer>();
    // The points are local, so the bolt goes wherever the object is placed. The last point is the
    // origin: the bolt comes down from 6 units above and ends at the object's position.
    line->useWorldSpace = false;
    line->points = {{0, 6}, {0.3f, 4.5f}, {-0.2f, 3}, {0.25f, 1.5f}, {0, 0}};
    line->width = 0.08f;
    line->color = Color::Hex(0xFFF05A);
    line->sortingLayer = kEffects;
    auto* fx = go->AddComponent<FieldEffect>();
    fx->kind = PooleableObject::Lightning;
    fx->lifeTime = 0.15f;
    return go;
  };
}

// Serves both gain kinds. They have the same name and look, so the kind stored in the component is
// what tells them apart.
engine::Template DollarGainTemplate(PooleableObject kind) {
  return [kind] {
    GameObject* go = GameObject::Create("DollarGain");
    auto* gain = go->AddComponent<DollarGain>();
    gain->pooleableObject = kind;
    gain->text = AddText(go, 0.45f, kTexts);
    gain->text->givesWay = true;
    gain->text->maxScreenShare = 0.3f;
    gain->text->maxHeightShare = 0.045f;
    return go;
  };
}

engine::Template DollarValueTemplate() {
  return [] {
    GameObject* go = GameObject::Create("DollarValue");
    // With no gravity and no collider, the label moves only as code drives its body.
    auto* rb = go->AddComponent<engine::Rigidbody2D>(engine::Rigidbody2DDef{.gravityScale = 0.0f});
    auto* d = go->AddComponent<DollarValueDestruct>();
    d->rb2d = rb;
    d->text = AddText(go, 0.45f, kTexts);
    d->text->color = Color::Hex(0x5DDB7A);
    d->text->givesWay = true;
    return go;
  };
}

engine::Template DollarBillTemplate() {
  return [] {
    GameObject* go = GameObject::Create("DollarBill");
    go->SetLayer(engine::Layers::NameToLayer("DollarBill"));
    auto* rb = go->AddComponent<engine::Rigidbody2D>(engine::Rigidbody2DDef{.mass = 0.05f, .drag = 0.5f});
    auto* bill = go->AddComponent<DollarBillController>();
    bill->rb2d = rb;
    struct Look {
      CurrencyTypes type;
      Color color;
      ShapeKind shape;
    };
    // Every bill carries both looks. The visuals are children, while both colliders sit on the
    // root beside the body, and `currencies` pairs each visual with its collider by type. The
    // choice between them is not made here.
    for (const Look& l : {Look{CurrencyTypes::Note, Color::Hex(0x4CAF50), ShapeKind::RoundedBox},
                          Look{CurrencyTypes::Coin, Color::Hex(0xFFC83B), ShapeKind::Circle}}) {
      GameObject* visual = GameObject::Create("Currency", &go->transform());
      auto* s = AddShape(visual, l.shape, l.color, kBills);
      s->orderInLayer = DrawLayer::kBillsOrder;
      // Size and radius are set for both looks, and the shape kind decides which one counts. The
      // colliders below repeat 0.5 by 0.26 and 0.16, so change these numbers together or the bill
      // will touch things where it is not drawn.
      s->size = {0.5f, 0.26f};
      s->radius = 0.16f;
      s->cornerRadius = 0.04f;
      s->outlineColor = Color::Hex(0x1B5E20);
      s->outlineWidth = 0.02f;
      s->sprite = l.type == CurrencyTypes::Note ? "bill" : "coin";
      // The cast gives both branches one type: pointers to two sibling classes have no common type
      // for the conditional operator to find.
      engine::Collider2D* c = l.shape == ShapeKind::Circle
                                  ? static_cast<engine::Collider2D*>(go->AddComponent<engine::CircleCollider2D>(0.16f))
                                  : go->AddComponent<engine::BoxCollider2D>(engine::Vec2{0.5f, 0.26f});
      bill->currencies[l.type] = {visual, c};
    }
    return go;
  };
}

// The launcher has no look or body. It only holds its own kind and the kind of rocket that goes
// with it.
engine::Template MissileTemplates(PooleableObject launcher, PooleableObject rocket) {
  return [=] {
    GameObject* go = GameObject::Create("Missiles");
    auto* m = go->AddComponent<HomingMissiles>();
    m->pooleableType = launcher;
    m->rocketPoolableType = rocket;
    return go;
  };
}

engine::Template RocketTemplate(PooleableObject rocket) {
  return [=] {
    GameObject* go = GameObject::Create("Rocket");
    go->SetLayer(engine::Layers::NameToLayer("Bullet"));
    auto* rb = go->AddComponent<engine::Rigidbody2D>(engine::Rigidbody2DDef{.gravityScale = 0.0f});
    auto* c = go->AddComponent<engine::CircleCollider2D>(0.15f);
    // As a trigger the rocket overlaps what it meets instead of bouncing off it. It also has no
    // gravity, so its course is left to HomingMissile.
    c->SetIsTrigger(true);
    auto* s = AddShape(go, ShapeKind::RoundedBox, Color::Hex(0xFF6F3B), kBullets);
    s->size = {0.18f, 0.5f};
    auto* h = go->AddComponent<HomingMissile>();
    h->rb2d = rb;
    h->pooleableType = rocket;
    return go;
  };
}

// Rises steeply at first and then flattens, with 0 and 1 kept in place: 0.1 gives about 0.45 and
// 0.5 about 0.78. `t` must not be negative, since a fractional power of a negative number is NaN.
float BallCurve(float t) { return std::pow(t, 0.35f); }

}  // namespace

// Against gravity ×2 (19.6 m/s²), 120 hits a second lift a ball by at most 120 × 0.25 × 0.5
// m/s² while it rises: it cannot climb, and it falls through the field in about 3 s.
FieldTemplates::BallPhysics FieldTemplates::ballPhysics{1.5f, 0.25f, 2.0f, {0.0f, 0.0f}, 0.0f};

// DigiBall gets a tile with a box collider; any other kind builds the round ball. The two share
// the rest of the setup, so a change below the branches affects both.
engine::Template FieldTemplates::BallTemplate(PooleableObject kind) {
  return [kind] {
    const bool digit = kind == PooleableObject::DigiBall;
    GameObject* go = GameObject::Create(digit ? "DigiBall" : "Ball");
    // A new ball does not start in "Ball", the layer that the bullets' and turrets' masks ask for.
    // Those masks match it only once its layer has been changed.
    go->SetLayer(engine::Layers::NameToLayer("BallBouncePoint"));
    auto* rb = go->AddComponent<engine::Rigidbody2D>(engine::Rigidbody2DDef{.drag = 0.1f});
    auto* ball = go->AddComponent<BallNew>();
    ball->pooleableType = kind;
    ball->rb2d = rb;
    // Fills the ball's own fields from the shared values. The body is not touched, so its
    // definition above gives it only a drag.
    ApplyBallPhysics(*ball);
    if (digit) {
      // Only the digit ball fills boxCollider2D. The round ball's circle is not kept in the
      // component, so code that uses this field must know which kind it holds.
      ball->boxCollider2D = go->AddComponent<engine::BoxCollider2D>(engine::Vec2{0.5f, 1.0f});
      ball->boxCollider2D->SetBounciness(0.3f);
      ball->boxCollider2D->SetFriction(ballPhysics.friction);
    } else {
      auto* circle = go->AddComponent<engine::CircleCollider2D>(0.3f);
      circle->SetBounciness(0.3f);
      circle->SetFriction(ballPhysics.friction);
    }
    ball->meshRenderer = AddShape(go, digit ? ShapeKind::RoundedBox : ShapeKind::Circle, Color::White(), kBalls);
    // Radius and size repeat the collider measures above, so that either kind is drawn as large as
    // it collides. Change them together.
    ball->meshRenderer->radius = 0.3f;
    ball->meshRenderer->size = {0.5f, 1.0f};
    ball->meshRenderer->outlineColor = Color::White().WithAlpha(0.85f);
    // Round (or raised, for a digit's tile), with a dark line inside the rim whose width grows
    // with the value's grade, so the grade reads on any body colour.
    ball->meshRenderer->shade = digit ? 0.3f : 0.26f;
    ball->meshRenderer->innerRimColor = Color::Black().WithAlpha(0.3f);
    if (!digit) {
      // A soft shadow under the ball and a shine on it: round, not a flat disc. The shadow is
      // built on every device and only drawn where the quality tier draws shadows, so a ball is
      // the same objects (and the same identifiers, which seed the draws) on every device.
      GameObject* shadow = GameObject::Create("Shadow", &go->transform());
      shadow->transform().SetLocalPosition({0.03f, -0.06f, 0});
      auto* under = AddShape(shadow, ShapeKind::Circle, Color::Black().WithAlpha(0.3f), kBalls);
      under->radius = 0.33f;
      // Parts of a ball share one layer and stack by this number: the shadow at -1, the body at
      // its default, shine and cracks at 1, the ice at 2 and the value at 3. The ice therefore
      // covers the cracks but leaves the number readable.
      under->orderInLayer = -1;
      under->SetEnabled(engine::Quality::shadows());
      GameObject* shine = GameObject::Create("Shine", &go->transform());
      shine->transform().SetLocalPosition({-0.1f, 0.11f, 0});
      auto* spot = AddShape(shine, ShapeKind::Circle, Color::White().WithAlpha(0.4f), kBalls);
      spot->radius = 0.09f;
      spot->orderInLayer = 1;
    }
    for (uint32_t hex :
         {0xEDEDED, 0xFFE15D, 0xFFB547, 0xFF7F50, 0xFF5D5D, 0xFF4FA3, 0xB57BFF, 0x4FB3FF, 0x3BE0C8, 0xFFD700})
      ball->valueMaterials.push_back(Color::Hex(hex));
    // These are plain rising numbers, not meshes. There are seven of them against ten colours, so
    // an index that is valid for the colours may be too large here.
    ball->valueMeshes = {0.0f, 0.02f, 0.035f, 0.05f, 0.065f, 0.08f, 0.1f};
    // Three overlays of growing darkness, from a quarter to well over half opaque.
    ball->destructionMaterials = {Color::Black().WithAlpha(0.25f), Color::Black().WithAlpha(0.4f),
                                  Color::Black().WithAlpha(0.6f)};
    ball->hitMaterial = Color::White();
    ball->curve = &BallCurve;
    GameObject* crack = GameObject::Create("Cracks", &go->transform());
    ball->destructionMeshRenderer = AddShape(crack, ShapeKind::Circle, Color::Black().WithAlpha(0.3f), kBalls);
    ball->destructionMeshRenderer->radius = 0.18f;
    ball->destructionMeshRenderer->orderInLayer = 1;
    // Cracks and ice are built with the ball but start inactive, so showing them later needs no
    // new objects. The ball keeps the renderer of the cracks but the object of the ice.
    crack->SetActive(false);
    GameObject* frost = GameObject::Create("Ice", &go->transform());
    auto* ice = AddShape(frost, ShapeKind::Circle, Color(0.6f, 0.9f, 1.0f, 0.45f), kBalls);
    ice->radius = 0.4f;
    ice->orderInLayer = 2;
    ice->outlineColor = Color(0.85f, 0.97f, 1.0f, 0.9f);
    ice->outlineWidth = 0.04f;
    ball->frostEffect = frost;
    frost->SetActive(false);
    GameObject* label = GameObject::Create("Value", &go->transform());
    ball->valueText = AddText(label, 0.28f, kBalls);
    ball->valueText->orderInLayer = 3;
    ball->valueText->color = Color::Hex(0x222222);
    // Balls piled at the pipe: one value a pile reads, a heap of them does not.
    ball->valueText->givesWay = true;
    // A ball grows with its value; its label stops at a size that leaves the field readable.
    ball->valueText->maxScreenShare = 0.2f;
    ball->valueText->maxHeightShare = 0.035f;
    return go;
  };
}

// Builds the parts that do not depend on the level: the base, an empty rotator, a hidden range
// disc and two labels. The body and barrels appear only when visualBuilder is called with a level.
engine::Template FieldTemplates::TurretTemplate() {
  return [] {
    GameObject* go = GameObject::Create("Turret");
    go->SetTag("Turret");
    go->SetLayer(engine::Layers::NameToLayer("Turret"));
    auto* base = AddShape(go, ShapeKind::RoundedBox, Color::Hex(0x37474F), kTurrets);
    base->size = {1.0f, 1.0f};
    base->cornerRadius = 0.2f;
    auto* turret = go->AddComponent<Turret>();
    // The template's copy of the stat tables serves until the turret's own load at its first frame.
    turret->turretData.LoadTurretData();
    GameObject* rot = GameObject::Create("Rotator", &go->transform());
    turret->rotator = &rot->transform();
    GameObject* discGo = GameObject::Create("Range", &go->transform());
    // The disc lies in the background layer, so a shown range stays beneath bills, turrets and
    // balls.
    turret->disc = AddShape(discGo, ShapeKind::Disc, Color(1, 1, 1, 0.08f), kBackground);
    discGo->SetActive(false);
    GameObject* lvl = GameObject::Create("Level", &go->transform());
    lvl->transform().SetLocalPosition({0, -0.62f, 0});
    // A turret's level stands with the turret, over its barrels and under the balls: a ball that
    // passes keeps its value readable.
    turret->tmp = AddText(lvl, 0.3f, kTurrets);
    GameObject* digit = GameObject::Create("Digit", &go->transform());
    // The digit label stands exactly where the level label does, so the two would overlap if both
    // showed text.
    digit->transform().SetLocalPosition({0, -0.62f, 0});
    turret->digitTmp = AddText(digit, 0.3f, kTurrets);
    // The labels share the turrets' layer with the body at order 2 and the barrels at 3, so 10
    // lifts them above both.
    for (engine::TextLabel* t : {turret->tmp, turret->digitTmp}) t->orderInLayer = 10;
    turret->ballLayer = engine::Layers::GetMask({"Ball"});
    // Each list starts at number 1, so index 0 holds Bullet1 and its like. The results are
    // dereferenced untested, so these names must all be known kinds. The loop ends match those in
    // BulletFamilies and MakePools; a kind listed here but not there would have no pool.
    for (int k = 1; k <= 16; ++k) turret->bulletPoolableTypes.push_back(*Kind(fmt::format("Bullet{}", k)));
    for (int k = 1; k <= 13; ++k) turret->destructBulletPoolableTypes.push_back(*Kind(fmt::format("d_Bullet{}", k)));
    for (int k = 1; k <= 4; ++k) turret->miniGunBullets.push_back(*Kind(fmt::format("MiniBullet{}", k)));
    for (int k = 1; k <= 4; ++k) turret->missileBullets.push_back(*Kind(fmt::format("Missile{}", k)));
    for (int k = 1; k <= 5; ++k) turret->growth2Bullets.push_back(*Kind(fmt::format("Growth2_{}Bullet", k)));
    // One more barrel every three levels; missiles get pods, mini-guns a rotary cluster.
    turret->visualBuilder = [](Turret& t, engine::Transform& parent, int level) {
      // Adds one level's look to `parent` and returns the points that shots leave from. It clears
      // nothing, so `parent` should not still carry an earlier look. The returned transforms
      // belong to objects under `parent` and are valid only as long as those objects live.
      std::vector<engine::Transform*> muzzles;
      const bool missile = t.turretType == TurretType::DestructMissile;
      const bool minigun = t.turretType == TurretType::DestructMiniGun;
      // Growth-2 maps (2, 6, 10, ...) have their own set: toothed bodies in a greener ramp.
      const bool growth2 = !t.isDestructTurret && GameManager::Instance && (GameManager::Instance->map + 1) % 4 == 3;
      // The destruct test comes first, so a destruct turret keeps its warm ramp on any map. At
      // level 5 its hue is 0.10, and a growth-2 turret's is 0.45.
      const Color color = t.isDestructTurret ? Hsv(0.0f + 0.02f * static_cast<float>(level), 0.7f, 0.9f)
                          : growth2          ? Hsv(0.3f + 0.03f * static_cast<float>(level), 0.7f, 0.9f)
                                             : LevelColor(level);
      auto* body = AddShape(&parent.gameObject(),
                            missile   ? ShapeKind::RoundedBox
                            : growth2 ? ShapeKind::Gear
                                      : ShapeKind::Circle,
                            color, kTurrets);
      // The measures for all three shapes are set whichever was chosen: teeth with inner and outer
      // radius for the gear, radius for the circle, size for the box. The gear has 8 teeth at
      // level 0 and stops at 16 from level 8 on.
      body->teeth = 8 + std::min(level, 8);
      body->innerRadius = 0.38f;
      body->outerRadius = 0.47f;
      body->radius = 0.45f;
      body->size = {0.9f, 0.7f};
      body->orderInLayer = 2;
      body->outlineColor = Color::White().WithAlpha(0.6f);
      // The outline grows from 0.04 at level 0 to 0.115 at level 15 and then stays, so that high
      // levels do not fill the body with white.
      body->outlineWidth = 0.04f + 0.005f * static_cast<float>(std::min(level, 15));
      // Integer division makes the steps: levels 0 to 2 have one barrel, 3 to 5 two, and from
      // level 12 on there are five. A mini-gun has three at any level.
      const int barrels = minigun ? 3 : std::min(1 + level / 3, 5);
      GameObject* barrelRoot = GameObject::Create("Barrels", &parent);
      auto* anim = parent.gameObject().AddComponent<TurretAnimationSingle>();
      // The animation gets the root of the barrels, so they move together along y, and the
      // muzzles, being their children, go with them.
      anim->barrel = &barrelRoot->transform();
      anim->localMoveType = LocalMoveType::Y;
      const float spacing = minigun ? 0.14f : 0.2f;
      for (int i = 0; i < barrels; ++i) {
        // Centres the row on the turret: two barrels at spacing 0.2 stand at -0.1 and 0.1, three
        // at 0.14 stand at -0.14, 0 and 0.14.
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(barrels - 1)) * spacing;
        GameObject* barrel = GameObject::Create("Barrel", &barrelRoot->transform());
        barrel->transform().SetLocalPosition({x, 0.5f, 0});
        auto* s = AddShape(barrel, ShapeKind::RoundedBox, color, kTurrets);
        s->size = missile ? glm::vec2{0.22f, 0.6f} : glm::vec2{0.14f, 0.75f};
        s->cornerRadius = 0.05f;
        s->orderInLayer = 3;
        s->outlineColor = Color::Black().WithAlpha(0.35f);
        s->outlineWidth = 0.02f;
        GameObject* tip = GameObject::Create("Muzzle", &barrel->transform());
        // A barrel is 0.75 long and centred on its transform, so 0.38 is just past its end. For
        // the shorter missile pod the point lies 0.08 beyond the end.
        tip->transform().SetLocalPosition({0, 0.38f, 0});
        muzzles.push_back(&tip->transform());
      }
      // Mini-guns fire one stream; several muzzles would only multiply it.
      if (minigun) muzzles.resize(1);
      return muzzles;
    };
    return go;
  };
}

// The list keeps the order of the calls to `add`. The counts are the initial stock of each pool:
// highest for balls and bills, and 0 for kinds that are not stocked in advance.
std::vector<std::pair<PooleableObject, Pool>> FieldTemplates::MakePools() {
  std::vector<std::pair<PooleableObject, Pool>> pools;
  std::set<PooleableObject> seen;
  auto add = [&](std::optional<PooleableObject> kind, engine::Template tmpl, int initial) {
    // The first entry for a kind wins, and later ones are dropped without notice, with their
    // colours and counts. Explosion1, for instance, is named by Bullet1's family before its own
    // entry further down, so the order of these calls matters.
    if (!kind || !seen.insert(*kind).second) return;
    Pool pool;
    pool.ObjectPrefab = std::move(tmpl);
    pool.initialPoolCount = initial;
    pools.emplace_back(*kind, std::move(pool));
  };
  add(PooleableObject::Ball, BallTemplate(PooleableObject::Ball), 24);
  add(PooleableObject::DigiBall, BallTemplate(PooleableObject::DigiBall), 0);
  for (const BulletFamily& f : BulletFamilies()) {
    const auto kind = Kind(f.bullet);
    // An unknown bullet name drops its whole family, while an unknown visual, effect or sound name
    // drops only that one entry.
    if (!kind) continue;
    const int initial = f.bullet == "Bullet1" ? 8 : 0;
    add(kind, BulletTemplate(f, *kind), initial);
    add(Kind(f.visual), BulletVisualTemplate(f), initial);
    // The template needs the kind's value itself, so the test has to come before the call; for the
    // visual above, the one inside `add` is enough.
    if (auto k = Kind(f.explosion)) add(k, BurstTemplate(f.explosion, *k, f.color, 8, 3.0f, 0.3f), initial);
    if (auto k = Kind(f.muzzle)) add(k, BurstTemplate(f.muzzle, *k, Color(1, 0.95f, 0.7f), 4, 2.0f, 0.12f), initial);
    if (auto k = Kind(f.muzzleSfx)) add(k, SoundTemplate(f.muzzleSfx, *k), initial);
    if (auto k = Kind(f.explosionSfx)) add(k, SoundTemplate(f.explosionSfx, *k), initial);
  }
  for (int k = 1; k <= 4; ++k) {
    // Launcher and rocket are separate pools joined by number: Missile2 carries the kind Rocket2.
    // Both names must be known, since they are dereferenced at once.
    const auto launcher = *Kind(fmt::format("Missile{}", k));
    const auto rocket = *Kind(fmt::format("Rocket{}", k));
    add(launcher, MissileTemplates(launcher, rocket), 0);
    add(rocket, RocketTemplate(rocket), 0);
  }
  add(PooleableObject::Explosion1,
      BurstTemplate("Explosion1", PooleableObject::Explosion1, Color::Hex(0xFF7F50), 10, 3.0f, 0.3f), 0);
  add(PooleableObject::PopVfx, BurstTemplate("PopVfx", PooleableObject::PopVfx, Color::Hex(0xFFE15D), 14, 3.5f, 0.45f),
      4);
  add(PooleableObject::PopSound, SoundTemplate("PopSound", PooleableObject::PopSound), 2);
  add(PooleableObject::StunStartVfx,
      BurstTemplate("StunStartVfx", PooleableObject::StunStartVfx, Color::Hex(0x9FE8FF), 12, 2.5f, 0.4f), 2);
  add(PooleableObject::StunEndVfx,
      BurstTemplate("StunEndVfx", PooleableObject::StunEndVfx, Color::Hex(0xDFF7FF), 10, 2.0f, 0.35f), 2);
  add(PooleableObject::Lightning, LightningTemplate(), 4);
  add(PooleableObject::DollarGain, DollarGainTemplate(PooleableObject::DollarGain), 6);
  add(PooleableObject::DollarGain2, DollarGainTemplate(PooleableObject::DollarGain2), 0);
  add(PooleableObject::DollarValue, DollarValueTemplate(), 0);
  add(PooleableObject::DollarBill, DollarBillTemplate(), 20);
  return pools;
}

}  // namespace game
