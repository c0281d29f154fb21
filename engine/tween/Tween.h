#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"

namespace engine {

namespace detail {
struct TweenNode;
}

/// How a looping tween replays: from the start each time, or forth and back.
enum class LoopType { Restart, Yoyo };

/// A handle to a tween or a sequence, owned by the engine's TweenSystem. Copy it freely: it never
/// dangles. Once the tween is gone (completed, killed, or its target freed) alive() reads false
/// and every call on the handle does nothing, so killing twice or killing a finished tween is
/// safe. Main thread only.
///
/// A tween first moves in the next tween phase after it is made: one made in OnFrame moves in
/// that same frame, one made inside a tween callback from the next frame. It reads its start
/// value when its delay is over, so settings given right after creation (ease, delay, relative,
/// ...) all apply. Game time is the default clock.
///
///   Tweens::Scale(tr, 1.0f, 0.5f).SetEase(Ease::OutBack).SetUnscaled();
///   Sequence s = Tweens::NewSequence();
///   s.Append(Tweens::LocalMove(tr, {0, 0.5f, 0}, 0.5f).SetRelative().SetEase(Ease::OutBack))
///       .Join(Tweens::Fade(label, 1.0f, 0.5f).SetEase(Ease::Linear));
///   s.OnComplete([this] { ReturnToPool(); });
class Tween {
 public:
  /// A handle to nothing; reads as dead.
  Tween() = default;

  /// True until the tween ends; with SetAutoKill(false), true until killed.
  bool alive() const;
  /// Alive, not paused and not yet at its end.
  bool playing() const;
  /// True once the tween has reached its end (observable only with SetAutoKill(false)).
  bool complete() const;
  /// Seconds of the tween's own clock since it began, delay included.
  float elapsed() const;

  /// The progress curve; OutQuad unless set. Sequences ignore it.
  Tween& SetEase(Ease ease);
  /// Seconds to wait before starting (on the tween's clock); counted once, not per loop.
  Tween& SetDelay(float seconds);
  /// The end value is read as an offset from the start value.
  Tween& SetRelative(bool relative = true);
  /// Advances on real (unscaled) time, so it runs while the game's time scale is 0.
  Tween& SetUnscaled(bool unscaled = true);
  /// Plays `loops` times (-1 forever); sequences always restart. A forever-looping tween cannot
  /// go into a sequence.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// A name that Tweens::Kill, Complete and Restart find it by.
  Tween& SetId(std::string id);
  /// Binds the tween to `target`: once the target is freed the tween dies without touching it and
  /// without callbacks. Transform tweens bind to their game object already; bind generic tweens
  /// whose getter, setter or callbacks reach into an object. Null does nothing.
  Tween& SetTarget(const Object* target);
  /// With false the tween stays alive at its end (so it can be restarted) until killed.
  Tween& SetAutoKill(bool autoKill);
  /// Called after every step that sets a value, including the last.
  Tween& OnUpdate(std::function<void()> callback);
  /// Called once when the tween reaches its end (also through Complete or Kill(true)), not when
  /// it is killed without completing or dies with its target.
  Tween& OnComplete(std::function<void()> callback);

  /// Ends the tween where it is; with `complete`, first jumps to the end and calls OnComplete.
  void Kill(bool complete = false);
  /// Jumps to the end value (a looping-forever tween to the end of its current loop) and calls
  /// OnComplete; the tween then ends unless auto-kill is off.
  void Complete();
  /// Puts the start value back and plays again from the beginning, delay included.
  void Restart();
  /// Holds the tween where it is until Play; a paused tween still dies with its target.
  void Pause();
  /// Resumes a paused tween; does nothing to one that has reached its end (use Restart).
  void Play();

 protected:
  friend class TweenSystem;
  friend class Tweens;
  Tween(uint32_t slot, uint64_t serial) : slot_(slot), serial_(serial) {}
  detail::TweenNode* node() const;

  uint32_t slot_ = 0;
  uint64_t serial_ = 0;
};

/// A timeline of tweens and callbacks that plays as one tween. Build it right after creation:
/// tweens given to it must be fresh (not yet advanced, not in another sequence); the sequence
/// takes them over and their own handles read as dead from then on. The sequence's clock, pause
/// and kill govern them all (their own clocks are not used). A sequence dies when the target of
/// any of its tweens is freed.
class Sequence : public Tween {
 public:
  /// A handle to nothing; make sequences with Tweens::NewSequence.
  Sequence() = default;

  /// Adds `tween` at the end of the timeline.
  Sequence& Append(Tween tween);
  /// Adds `tween` at the start time of the item added last (they play together).
  Sequence& Join(Tween tween);
  /// Adds `tween` at `atSeconds` from the start of the timeline.
  Sequence& Insert(float atSeconds, Tween tween);
  /// Lengthens the timeline by `seconds` of nothing.
  Sequence& AppendInterval(float seconds);
  /// Calls `callback` when the timeline reaches its current end.
  Sequence& AppendCallback(std::function<void()> callback);
  /// The timeline's length in seconds (without the sequence's delay and loops).
  float duration() const;

 private:
  friend class Tweens;
  using Tween::Tween;
};

namespace detail {
inline glm::vec4 Pack(float v) { return {v, 0, 0, 0}; }
inline glm::vec4 Pack(Vec2 v) { return {v.x, v.y, 0, 0}; }
inline glm::vec4 Pack(Vec3 v) { return {v.x, v.y, v.z, 0}; }
inline glm::vec4 Pack(Color c) { return {c.r, c.g, c.b, c.a}; }
inline void Unpack(const glm::vec4& v, float& out) { out = v.x; }
inline void Unpack(const glm::vec4& v, Vec2& out) { out = {v.x, v.y}; }
inline void Unpack(const glm::vec4& v, Vec3& out) { out = {v.x, v.y, v.z}; }
inline void Unpack(const glm::vec4& v, Color& out) { out = {v.x, v.y, v.z, v.w}; }

using Getter = std::function<glm::vec4()>;
using Setter = std::function<void(const glm::vec4&)>;
/// Every value tween is a getter and a setter of up to four floats.
Tween MakeTween(Getter get, Setter set, glm::vec4 end, float duration);
}  // namespace detail

/// Creation of tweens. Every function makes a tween that starts playing at once and returns its
/// handle; durations are seconds (0 or less jumps to the end at the first step). Main thread
/// only; an Engine must exist.
class Tweens {
 public:
  /// Tweens whatever `getter` reads and `setter` writes towards `end` (float, Vec2, Vec3 or
  /// Color). Bind it with SetTarget when the getter or setter reaches into an object.
  template <class T, class G, class S>
  static Tween To(G getter, S setter, T end, float duration) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                      std::is_same_v<T, engine::Color>,
                  "Tweens::To animates float, Vec2, Vec3 or Color");
    return detail::MakeTween([get = std::move(getter)]() -> glm::vec4 { return detail::Pack(T(get())); },
                             [set = std::move(setter)](const glm::vec4& v) {
                               T value;
                               detail::Unpack(v, value);
                               set(value);
                             },
                             detail::Pack(end), duration);
  }
  /// Runs a number from `from` to `to`, handing each step to `onValue`.
  static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);

  /// World position, local position, local scale (also uniform), world rotation as Euler degrees
  /// and the world angle about z. An absolute rotation takes the short way round; a relative one
  /// turns by the full amount given. Bound to the transform's game object.
  static Tween Move(Transform& transform, Vec3 end, float duration);
  static Tween LocalMove(Transform& transform, Vec3 end, float duration);
  static Tween Scale(Transform& transform, Vec3 end, float duration);
  static Tween Scale(Transform& transform, float end, float duration);
  static Tween Rotate(Transform& transform, Vec3 eulerDegrees, float duration);
  static Tween RotateZ(Transform& transform, float degrees, float duration);

  /// Shakes the local position, local scale or local Euler rotation by `punch` and settles back
  /// on the start value exactly: `vibrato` swings, each negative swing reaching `elasticity`
  /// (0..1) of the positive one, fading out linearly. Eases do not apply.
  static Tween PunchPosition(Transform& transform, Vec3 punch, float duration, int vibrato = 10,
                             float elasticity = 1.0f);
  static Tween PunchScale(Transform& transform, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  static Tween PunchRotation(Transform& transform, Vec3 punchDegrees, float duration, int vibrato = 10,
                             float elasticity = 1.0f);

  /// Colour, opacity and size of any engine object with `color()`/`SetColor(Color)` or
  /// `size()`/`SetSize(Vec2)` (UI elements); bound to it.
  template <class T>
  static Tween Color(T& target, engine::Color end, float duration) {
    static_assert(std::is_base_of_v<Object, T>);
    return To([t = &target] { return t->color(); }, [t = &target](engine::Color c) { t->SetColor(c); }, end, duration)
        .SetTarget(&target);
  }
  template <class T>
  static Tween Fade(T& target, float alpha, float duration) {
    static_assert(std::is_base_of_v<Object, T>);
    return To([t = &target] { return t->color().a; }, [t = &target](float a) { t->SetColor(t->color().WithAlpha(a)); },
              alpha, duration)
        .SetTarget(&target);
  }
  template <class T>
  static Tween Size(T& target, Vec2 end, float duration) {
    static_assert(std::is_base_of_v<Object, T>);
    return To([t = &target] { return Vec2(t->size()); }, [t = &target](Vec2 s) { t->SetSize(s); }, end, duration)
        .SetTarget(&target);
  }

  /// An empty sequence, playing; fill it before the next tween phase.
  static Sequence NewSequence();

  /// Kills every tween with `id` / bound to `target` (completing them first when asked) and
  /// returns how many there were.
  static int Kill(const std::string& id, bool complete = false);
  static int KillTarget(const Object* target, bool complete = false);
  /// Completes / restarts every tween with `id`; returns how many.
  static int Complete(const std::string& id);
  static int Restart(const std::string& id);
};

}  // namespace engine
