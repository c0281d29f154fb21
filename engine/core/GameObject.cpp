/*
 * Builds game objects, wakes and silences their components, and answers lookups by tag and name.
 * Create hands the new object to the current engine, which owns it, and Attach registers
 * behaviours there. Activity flows down the tree: SetActive changes an object's own flag, and
 * HierarchyChanged works out the effective one and passes it to the children. Waking waits while
 * the engine is building, so Instantiate can place an object before its OnCreate runs.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

int detail::NextComponentTypeId() {
  static int next = 0;
  return next++;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  auto* go = Engine::Current().AddObject(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
  if (parent) go->transform_.SetParent(parent, false);
  return go;
}

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("SetLayer: layer {} of '{}' is outside 0..31; kept {}", layer, name_, layer_);
    return;
  }
  // Setting the same layer again leaves the counter alone, so caches sorted by layer stay valid.
  if (layer != layer_) ++layerChanges_;
  layer_ = layer;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->gameObject_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  ++detail::hierarchyVersion;
  Engine& eng = Engine::Current();
  if (auto* b = dynamic_cast<Behaviour*>(raw)) eng.AddBehaviour(b);
  if (destroying_) return;
  if (eng.building()) return;  // EndBuild wakes it
  if (activeInHierarchy_) AwakeAndEnable();
}

void GameObject::AwakeAndEnable() {
  // OnCreate may add components, deactivate the object or destroy it, so the size and both flags
  // are read again on each pass, and an index is used because growth invalidates iterators.
  for (size_t i = 0; i < components_.size() && activeInHierarchy_ && !destroying_; ++i) {
    Component* c = components_[i].get();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
      if (b->destroyed_) continue;
      if (!b->awoken_) {
        // Set before the call: a component added inside OnCreate re-enters this loop through
        // Attach, which would otherwise create this behaviour twice.
        b->awoken_ = true;
        b->OnCreate();
      }
    }
    if (activeInHierarchy_) c->RefreshEnabled();
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  HierarchyChanged();
}

void GameObject::HierarchyChanged() {
  const Transform* p = transform_.parent();
  // With activeSelf_ true under an inactive parent this gives false, so switching on such a child
  // wakes nothing until the parent becomes active.
  bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  Engine& eng = Engine::Current();
  if (now) {
    if (!eng.building()) AwakeAndEnable();
  } else {
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshEnabled();
    eng.routines().StopAllOn(*this);
  }
  // Runs after activeInHierarchy_ is updated, because each child reads its parent's flag.
  for (size_t i = 0; i < transform_.children().size(); ++i) transform_.children()[i]->gameObject().HierarchyChanged();
}

// Marks the descendants as destroying but not this object, whose own flag is left to the caller.
void GameObject::Teardown() {
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->Teardown();
  Engine::Current().routines().StopAllOn(*this);
  for (size_t i = 0; i < transform_.children().size(); ++i) {
    GameObject& child = transform_.children()[i]->gameObject();
    child.destroying_ = true;
    child.Teardown();
  }
}

void GameObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  Engine& eng = Engine::Current();
  // Untag gets only the object, so it must run while tag_ still holds the old tag.
  eng.Untag(this);
  tag_ = std::move(tag);
  eng.Tag(this);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  FindGameObjectsWithTag(tag, out);
  return out;
}

void GameObject::FindGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out) {
  out.clear();
  for (GameObject* go : Engine::Current().Tagged(tag))
    if (go->activeInHierarchy_ && !go->destroying_) out.push_back(go);
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  for (GameObject* go : Engine::Current().Tagged(tag))
    if (go->activeInHierarchy_ && !go->destroying_) return go;
  return nullptr;
}

GameObject* GameObject::Find(const std::string& name) {
  for (auto& go : Engine::Current().objects())
    if (go->activeInHierarchy_ && !go->destroying_ && go->name_ == name) return go.get();
  return nullptr;
}

GameObject* Instantiate(const Template& tmpl, Vec3 position, Quat rotation, Transform* parent) {
  if (!tmpl) {
    Log::Error("Instantiate: the template is empty; nothing was created");
    return nullptr;
  }
  Engine& eng = Engine::Current();
  eng.BeginBuild();
  GameObject* go = tmpl();
  if (go) {
    if (parent) go->transform().SetParent(parent, false);
    // The pose is in world space, so it is set after parenting.
    go->transform().SetPosition(position);
    go->transform().SetRotation(rotation);
  } else {
    Log::Error("Instantiate: the template built nothing");
  }
  // Called even when go is null, to balance BeginBuild; otherwise building() would stay true and
  // later objects would never wake.
  eng.EndBuild(go);
  return go;
}

void Destroy(GameObject* obj, float delay) { Engine::Current().Destroy(obj, delay); }
void Destroy(Component* component) { Engine::Current().Destroy(component); }

void KeepAcrossScenes(GameObject* obj) {
  if (!obj) return;
  Transform* t = &obj->transform();
  while (t->parent()) t = t->parent();
  t->gameObject().persistent_ = true;
}

}  // namespace engine
