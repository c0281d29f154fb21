#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Quality.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"

namespace engine {

namespace detail {
/// A small dense number per engine system class, handed out on first use. Any thread.
size_t NextSystemTypeId();
template <class T>
size_t SystemTypeId() {
  static const size_t id = NextSystemTypeId();
  return id;
}
}  // namespace detail

class GameObject;
class Behaviour;
class Component;
class Dispatcher;
class PreferenceStore;
class Resources;
class RoutineScheduler;
struct AsyncOperation;

/// Creation parameters of an Engine.
struct EngineDef {
  std::string identifier = "com.zandor.idle";
  std::string productName = "zandor-idle";
  std::string version = "1.0.0";
  /// Persistent data folder; empty means $XDG_DATA_HOME/<productName> or ~/.local/share/<productName>.
  std::filesystem::path dataFolder;
  /// Folder whose files override the embedded text resources; empty means none.
  std::filesystem::path contentOverride;
  /// Wall clock; not owned, must outlive the engine. Null means the system clock.
  IClock* clock = nullptr;
  int seed = 0;
  float fixedDeltaTime = 0.02f;
  /// Game time of one frame never exceeds this (a long frame is not caught up).
  float maximumDeltaTime = 1.0f / 3.0f;
  /// Fixed steps run per frame at most; time beyond them is dropped.
  int maxFixedStepsPerFrame = 8;
  /// The device's memory in MB, from which the quality tier is chosen (Quality); 0 means what
  /// the system reports.
  int deviceMemoryMB = 0;
};

/// A part of the engine that runs in fixed places of every frame (input, physics, tweens,
/// rendering). Created on first use through Engine::GetSystem and owned by the engine.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Before anything else in the frame (input is read here).
  virtual void OnFrameStart() {}
  /// In each fixed step, after every OnPhysicsStep (physics steps and delivers contacts here).
  virtual void OnFixedStep(float /*dt*/) {}
  /// After OnFrame and the routines, before OnLateFrame (tweens advance here).
  virtual void OnAfterRoutines() {}
  /// After the deferred destroys (the frame is drawn here).
  virtual void OnFrameEnd() {}
  /// An object is about to be freed (systems drop what refers to it).
  virtual void OnObjectDestroyed(GameObject&) {}
};

/// The world: objects, time, routines, systems and services of one run. One engine exists at a
/// time and is reached through Engine::Current(); creating a new one resets every registered
/// static. Main thread only, except where a member says otherwise.
class Engine {
 public:
  explicit Engine(EngineDef def = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The live engine; aborts with a message when there is none.
  static Engine& Current();
  static Engine* TryCurrent();

  /// Builds `scene` at once, before the first frame, then runs the after-first-scene hooks.
  void LoadFirstScene(const std::string& scene);
  /// Runs one frame of `realDt` real seconds. A negative time counts as 0, a long one is
  /// clamped to maximumDeltaTime for game time (both logged).
  void Frame(float realDt);
  /// Runs `n` frames of `dt` seconds each (headless runs and tests).
  void RunFrames(int n, float dt);
  /// Runs frames paced by the real clock at `fps` until `keepRunning` answers false or Quit.
  /// Frames start on a fixed schedule: one that starts a little late (a slow frame, a sleep
  /// that overslept) is made up by the next ones, so the rate holds; after a stall of more
  /// than a few frames the schedule starts afresh instead of rushing.
  void RunRealtime(float fps, const std::function<bool()>& keepRunning);
  /// The spread of the wall time between frame starts in RunRealtime, in 0.1 ms steps.
  struct FrameTimes {
    static constexpr int kBuckets = 2000;  // up to 200 ms; longer ones count in the last
    std::vector<int> counts = std::vector<int>(kBuckets, 0);
    int64_t frames = 0;
    double maxMs = 0;
    void Add(double ms);
    /// The interval that fraction `p` of the frames stay at or under, in milliseconds.
    double Percentile(double p) const;
  };
  const FrameTimes& frameTimes() const { return frameTimes_; }
  /// Sends OnQuit, saves the preferences and stops the loops.
  void Quit();
  bool quitRequested() const { return quitRequested_; }
  /// The application goes to the background (true) or comes back (false), as a phone's app
  /// does when the system covers it (minimised, a page hidden, a full-screen advert). Each
  /// caller pairs its own calls; the app is paused while any caller holds it, and OnPause goes
  /// to every behaviour when that changes. While paused, frames only bring in posted callbacks,
  /// input and drawing: game time stands still, and no hook, fixed step, routine or tween runs.
  void SetPaused(bool paused);
  bool paused() const { return pauseHolds_ > 0; }
  /// Real seconds spent paused so far.
  double pausedSeconds() const { return pausedSeconds_; }
  /// Sends OnFocus to every behaviour.
  void SetFocused(bool focused);
  bool focused() const { return focused_; }

  /// The system of type T, created on first use.
  template <class T>
  T& GetSystem() {
    // Asked for many times a frame (the camera, the renderer): a slot per system class.
    const size_t id = detail::SystemTypeId<T>();
    if (id < systemById_.size() && systemById_[id]) return static_cast<T&>(*systemById_[id]);
    auto sys = std::make_unique<T>();
    T& ref = *sys;
    if (systemById_.size() <= id) systemById_.resize(id + 1, nullptr);
    systemById_[id] = &ref;
    systems_.push_back(std::move(sys));
    return ref;
  }
  template <class T>
  T* FindSystem() {
    const size_t id = detail::SystemTypeId<T>();
    return id < systemById_.size() ? static_cast<T*>(systemById_[id]) : nullptr;
  }

  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  size_t objectCount() const { return objects_.size(); }

  const EngineDef& def() const { return def_; }
  QualityTier qualityTier() const { return qualityTier_; }
  int deviceMemoryMB() const { return deviceMemoryMB_; }
  IClock& clock() { return *clock_; }
  RandomGenerator& random() { return random_; }
  Dispatcher& dispatcher() { return *dispatcher_; }
  std::shared_ptr<Dispatcher> dispatcherPtr() { return dispatcher_; }
  PreferenceStore& prefs() { return *prefs_; }
  Resources& resources() { return *resources_; }
  RoutineScheduler& routines() { return *routines_; }
  const std::filesystem::path& dataFolder() const { return dataFolder_; }

  // Time (see Time).
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s);
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float s);
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  int frameCount() const { return frameCount_; }
  int NextInstanceId() { return ++lastInstanceId_; }

  // Scenes (see SceneManager).
  void RegisterScene(const std::string& name, std::function<void()> builder);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  const std::string& activeSceneName() const { return activeScene_; }

  // Object bookkeeping used by GameObject and Behaviour.
  GameObject* AddObject(std::unique_ptr<GameObject> obj);
  void AddBehaviour(Behaviour* b);
  void Destroy(GameObject* obj, float delay);
  void Destroy(Component* component);
  /// While a template or scene builder runs, OnCreate waits until it returns.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild(GameObject* root);
  bool building() const { return buildDepth_ > 0; }
  void RemoveBehaviour(Behaviour* b);
  /// A behaviour became live (enabled and active in hierarchy) or stopped being live.
  void BehaviourLiveChanged(Behaviour* b);
  /// Every object (active or not) with `tag`, in creation order; kept as tags change.
  const std::vector<GameObject*>& Tagged(const std::string& tag);
  void Tag(GameObject* go);
  void Untag(GameObject* go);

 private:
  void StartPending();
  void RunFixedSteps();
  /// A frame of a paused application.
  void PausedFrame(float realDt);
  void FlushDestroys();
  void FreeObject(GameObject* obj);
  void ProcessSceneLoad();
  void DestroySceneObjects();
  void BuildScene(const std::string& name);
  template <class F>
  void ForEachBehaviour(F&& f);
  template <class F>
  void ForEachWithHook(int list, F&& f);

  EngineDef def_;
  std::unique_ptr<IClock> ownClock_;
  IClock* clock_;
  RandomGenerator random_;
  std::shared_ptr<Dispatcher> dispatcher_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::filesystem::path dataFolder_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Behaviour*> behaviours_;  // null where removed; compacted at frame end
  // Subsets of behaviours_ in the same order: those still to start (among the classes with a
  // per-frame hook) and those whose class overrides OnPhysicsStep, OnFrame, OnLateFrame. Calling
  // only these is what calling every behaviour's hook would do, without the empty calls.
  std::vector<Behaviour*> hookLists_[4];
  // One bit per entry of hookLists_: set while that behaviour is live. The frame's walks
  // skip whole words of pooled, inactive behaviours without touching them.
  std::vector<uint64_t> hookLive_[4];
  // Removed behaviours leave holes that the walks skip; a list is closed up once it holds more
  // holes than a share of its length, not after every removal (each closing renumbers it all).
  size_t hookHoles_[4] = {0, 0, 0, 0};
  size_t behaviourHoles_ = 0;
  struct PendingDestroy {
    GameObject* obj;
    double at;
    // Expires when the object is freed (with a parent meanwhile, say): obj is then dangling.
    std::weak_ptr<const void> life;
  };
  std::vector<PendingDestroy> pendingDestroys_;
  std::vector<Component*> pendingComponentDestroys_;
  std::vector<Component*> componentScratch_;
  std::vector<GameObject*> subtreeScratch_;
  std::vector<PendingDestroy> dueScratch_, laterScratch_;
  std::vector<std::unique_ptr<GameObject>> freedScratch_;
  std::vector<size_t> freedAtScratch_;
  std::vector<GameObject*> buildList_;
  int buildDepth_ = 0;

  std::unordered_map<std::string, std::vector<GameObject*>> tagged_;
  std::vector<GameObject*> untagged_;  // scratch for the default tag, which has no kept list

  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> systemById_;  // indexed by detail::SystemTypeId

  std::unordered_map<std::string, std::function<void()>> scenes_;
  std::string activeScene_;
  std::string pendingScene_;
  std::shared_ptr<AsyncOperation> pendingOp_;
  bool firstSceneLoaded_ = false;

  float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1, fixedDeltaTime_;
  double time_ = 0, unscaledTime_ = 0, fixedAccumulator_ = 0;
  int frameCount_ = 0;
  FrameTimes frameTimes_;
  bool inFixedStep_ = false;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  bool quitSent_ = false;
  bool focused_ = true;
  int deviceMemoryMB_ = 0;
  QualityTier qualityTier_ = QualityTier::High;
  int pauseHolds_ = 0;
  double pausedSeconds_ = 0;
  int lastInstanceId_ = 0;
};

}  // namespace engine
