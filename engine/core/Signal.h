#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
/// The part of a signal that subscriptions can outlive.
class SignalCore {
 public:
  virtual ~SignalCore() = default;
  virtual void Disconnect(uint64_t id) = 0;
};
}  // namespace detail

/// Keeps one handler connected to a signal; the handler is removed when this dies or on Reset.
/// Safe to outlive the signal. Move-only.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<detail::SignalCore> core, uint64_t id) : core_(std::move(core)), id_(id) {}
  Subscription(Subscription&& o) noexcept : core_(std::move(o.core_)), id_(std::exchange(o.id_, 0)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      core_ = std::move(o.core_);
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  /// Disconnects now; does nothing when already disconnected.
  void Reset() {
    if (auto core = core_.lock()) core->Disconnect(id_);
    core_.reset();
    id_ = 0;
  }
  bool connected() const { return !core_.expired() && id_ != 0; }

 private:
  std::weak_ptr<detail::SignalCore> core_;
  uint64_t id_ = 0;
};

/// A multicast callback list. Handlers run in the order they connected. A handler may connect,
/// disconnect (itself or others) or raise the signal again while it runs: handlers connected
/// during a raise first run on the next raise, disconnected ones never run again.
/// Main thread only.
template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  Signal() : core_(std::make_shared<Core>()) {}
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  /// Connects `handler`; it stays connected while the returned subscription lives.
  [[nodiscard]] Subscription Connect(Handler handler) { return Subscription(core_, core_->Add(std::move(handler))); }
  /// Connects `handler` for the signal's whole life (for owners that live as long as the signal).
  void ConnectForever(Handler handler) { core_->Add(std::move(handler)); }

  /// Calls every connected handler; does nothing when none is connected.
  void Raise(Args... args) const {
    auto keep = core_;  // a handler may destroy the signal's owner
    keep->Raise(args...);
  }
  void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

  size_t size() const { return core_->Live(); }
  bool empty() const { return core_->Live() == 0; }
  /// Disconnects every handler.
  void Clear() { core_->ClearAll(); }

 private:
  struct Slot {
    uint64_t id;
    Handler fn;
  };
  class Core final : public detail::SignalCore {
   public:
    uint64_t Add(Handler fn) {
      auto id = ++next_;
      slots_.push_back(std::make_unique<Slot>(Slot{id, std::move(fn)}));
      return id;
    }
    void Disconnect(uint64_t id) override {
      for (auto& s : slots_) {
        if (s && s->id == id) {
          if (depth_ > 0) {
            s->id = 0;  // erased after the outermost raise ends
            dirty_ = true;
          } else {
            s.reset();
            Compact();
          }
          return;
        }
      }
    }
    void Raise(Args&... args) {
      ++depth_;
      const size_t n = slots_.size();
      for (size_t i = 0; i < n; ++i) {
        Slot* s = slots_[i].get();
        if (s && s->id != 0) s->fn(args...);
      }
      if (--depth_ == 0 && dirty_) Compact();
    }
    void ClearAll() {
      if (depth_ > 0) {
        for (auto& s : slots_) s->id = 0;
        dirty_ = true;
      } else {
        slots_.clear();
      }
    }
    size_t Live() const {
      size_t n = 0;
      for (auto& s : slots_) n += s && s->id != 0;
      return n;
    }

   private:
    void Compact() {
      std::erase_if(slots_, [](const std::unique_ptr<Slot>& s) { return !s || s->id == 0; });
      dirty_ = false;
    }
    std::vector<std::unique_ptr<Slot>> slots_;
    uint64_t next_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
  };

  std::shared_ptr<Core> core_;
};

}  // namespace engine
