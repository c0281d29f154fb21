#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/tween/Tween.h"
#include "game/balls/BallSave.h"
#include "game/balls/BallValues.h"
#include "game/core/DataArray.h"
#include "game/core/PooleableObject.h"
#include "game/turrets/IShootable.h"

namespace engine {
class Rigidbody2D;
class BoxCollider2D;
class ShapeRenderer;
class TextLabel;
}  // namespace engine

namespace game {

/// The ball: a pooled body that carries a dollar value, shows it, and changes size, colour and
/// outline as the value grows. Hits reach it through OnShot.
class BallNew final : public engine::Behaviour, public IShootable {
 public:
  // Shared by all balls.
  static constexpr float minScale = 0.75f;
  static constexpr float maxScale = 3.0f;
  static constexpr double minDollarValue = 1;
  static double maxDollarValueForScale;
  static IceValues iceValues;
  static DataArray<double> ballShapeChangeValues;
  static DataArray<double> materialLevelSpaces;
  static bool tablesLoaded;
  /// Loads the three shared documents once per world.
  static void LoadSharedTables();

  // Scene data (set by the template).
  PooleableObject pooleableType = PooleableObject::Ball;
  engine::Rigidbody2D* rb2d = nullptr;
  engine::BoxCollider2D* boxCollider2D = nullptr;
  engine::ShapeRenderer* meshRenderer = nullptr;
  engine::ShapeRenderer* destructionMeshRenderer = nullptr;
  engine::TextLabel* valueText = nullptr;
  engine::GameObject* frostEffect = nullptr;
  std::vector<engine::Color> valueMaterials;
  /// Outline widths standing in for the body meshes of each value step.
  std::vector<float> valueMeshes;
  std::vector<engine::Color> destructionMaterials;
  engine::Color hitMaterial = engine::Color::White();
  float bulletForceX = 1.5f, bulletForceY = 1.5f;
  float maxSpeed = 9.0f;
  float drag = 0.1f, mass = 1.0f, gravity = 1.0f;
  engine::Vec2 upHelperForce{0.0f, 0.3f};
  /// Maps the value fraction to the size fraction.
  float (*curve)(float) = nullptr;

  // Run-time.
  float orginalMaxSpeed = 0;
  engine::Vec2 collisionForce{0.0f};
  bool canClampSpeed = false;
  bool destructionStarted = false;
  double destructionStartValue = 0;
  double destructionMaterialChangeValues[3] = {0, 0, 0};
  bool isStunned = false;
  float stunTimer = 0;
  static constexpr float hitRoutineTime = 0.05f;
  std::string stringValue;

  double DollarValue() const { return dollarValue; }
  /// Sets the value and refreshes the looks.
  void SetDollarValue(double value);

  void OnShot(engine::Vec3 position, float dmg, float multiplier, BulletType bulletType, bool isDestruct,
              TurretType turretType) override;
  void Initialize(double value);
  void InitializeForLoad(const BallSave& save);
  BallSave GetSaveData() const;
  /// The same into `s`; its layer name is kept when it already reads so and nothing else holds it.
  void GetSaveData(BallSave& s) const;
  void OnFactoryCreate();
  void InitialPipeHit();
  void OnMultiplierHit(float multiply);
  void AddExternalForce(engine::Vec2 force);
  void GiveRandomSpin();
  bool IsBallOnDestructSide() const;
  PooleableObject GetPooleableObject() const { return pooleableType; }
  void CalculateDollarValue(float dmg, float multiplier, bool isDestruct, TurretType turretType);
  void GainDollarFromDestruct(double damageDone);
  /// Sends the ball back to its pool.
  void ReturnToPool();
  float GetScaleValue() const;
  /// Looks for the value: size, colour, outline and the two texts.
  void DollarValueChange();
  /// The rich label's text for an already formatted value: the suffix letter smaller.
  static std::string RichValueText(const std::string& s);
  /// The same into `out`, reusing its storage.
  static void RichValueText(const std::string& s, std::string& out);

  void OnCreate() override;
  void OnActivate() override;
  void OnPhysicsStep() override;
  void OnLateFrame() override;

 private:
  void Clone();
  void StartStun();
  engine::Routine StunRoutine();
  int MaterialIndex() const;
  engine::Color BodyColor() const;

  double dollarValue = 1;
  engine::Tween frostTween;
  bool flashing = false;
  float flashTimer = 0;
};

}  // namespace game
