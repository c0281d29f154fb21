#pragma once
#include <string>

namespace Zandor {

/// Hands out the id of the current session.
class ISessionIdProvider {
 public:
  virtual ~ISessionIdProvider() = default;
  virtual std::string GetSessionId() const = 0;
};

/// Makes its id once, when created: region code, device identifier and the UTC time in ticks,
/// joined by "_". The id lives for the run.
class LocalSessionIdProvider final : public ISessionIdProvider {
 public:
  LocalSessionIdProvider();
  std::string GetSessionId() const override { return id_; }

 private:
  std::string id_;
};

}  // namespace Zandor
