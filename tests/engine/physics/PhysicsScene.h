/*
 * Builds small physics scenes for tests: a ball with a rigidbody, a ground box without one, and on
 * both a log that keeps the contact callbacks. A test makes the objects, steps the world and reads
 * the entries through LogOf, or sets onContact to act from inside the callback.
 */
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::testing {

/// Remembers every contact its object is told about, and can act on it.
class ContactLog final : public Behaviour {
 public:
  struct Entry {
    Collision2D collision;
    Collider2D* trigger = nullptr;
    Vec3 ownPosition{0.0f};  // the transform as the callback saw it
  };
  std::vector<Entry> collisions;
  std::vector<Entry> triggers;
  std::function<void(ContactLog&)> onContact;

  void OnContact(const Collision2D& c) override {
    collisions.push_back({c, nullptr, transform().position()});
    // Runs after the entry is stored, so the handler finds the current contact at the back of the
    // list.
    if (onContact) onContact(*this);
  }
  void OnTriggerContact(Collider2D* other) override {
    triggers.push_back({{}, other, transform().position()});
    if (onContact) onContact(*this);
  }
};

inline GameObject* MakeBall(Vec2 at, float radius = 0.5f, int layer = 0) {
  GameObject* go = GameObject::Create("ball");
  go->transform().SetPosition(Vec3(at, 0.0f));
  go->SetLayer(layer);
  go->AddComponent<Rigidbody2D>();
  go->AddComponent<CircleCollider2D>(radius);
  go->AddComponent<ContactLog>();
  return go;
}

/// A static box whose top face is at `top`.
inline GameObject* MakeGround(float top = 0.0f, Vec2 size = Vec2(20.0f, 1.0f), int layer = 0) {
  GameObject* go = GameObject::Create("ground");
  // The position is the box's centre: top 0 and height 1 put it at y = -0.5.
  go->transform().SetPosition(Vec3(0.0f, top - size.y / 2, 0.0f));
  go->SetLayer(layer);
  go->AddComponent<BoxCollider2D>(size);
  go->AddComponent<ContactLog>();
  return go;
}

// The object must carry a ContactLog, as those from MakeBall and MakeGround do.
inline ContactLog& LogOf(GameObject* go) { return *go->GetComponent<ContactLog>(); }

}  // namespace engine::testing
