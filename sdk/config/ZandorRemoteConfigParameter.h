#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/config/DynamicAdSettingsInfo.h"
#include "sdk/config/UserSegmentation.h"

namespace Zandor {

/// Interstitial cooldown of one segment; usable when the id is set and the value is above 0.
struct DynamicCooldownInfo {
  std::string SegmentationId;
  float Cooldown = 0;
};
/// Grace period of one segment, with separate lengths in seconds for new and returning players.
struct GracePeriodInfo {
  std::string SegmentationId;
  bool IsEnabled = false;
  float NewUserValue = 0, OldUserValue = 0;
};
/// Version codes that must (hard) or are asked to (soft) update.
struct ForceUpdateData {
  int Hard = 0, Soft = 0;
};

/// Base of every remote value; its key is its class name. Parameters re-read the key's current
/// remote string on every GetValue. Main thread only.
class ZandorRemoteConfigParameter {
 public:
  virtual ~ZandorRemoteConfigParameter() = default;
  virtual const char* Key() const = 0;
  /// The value registered as the remote default, as text.
  virtual std::string GetDefaultValue() const = 0;
  /// Parses a fetched string into this instance.
  virtual void SetValue(const std::string& text) = 0;
  /// The key's current remote string.
  std::string RemoteString() const;
};

/// A parameter whose document is a list of `Info` under one root key.
template <class Info>
class ZandorListParameter : public ZandorRemoteConfigParameter {
 public:
  using Value = std::vector<Info>;
  std::string GetDefaultValue() const override { return "{}"; }
  void SetValue(const std::string& text) override;
  /// Re-reads and re-parses the remote document.
  Value GetValue() const;
  /// Parses `text`; an empty or unparsable document gives an empty list (logged). An entry of
  /// the wrong shape (a value of the wrong type, a number out of range, a malformed unit id)
  /// is logged and left out; the other entries stay. A document is reported once: parsing the
  /// same text again logs nothing.
  Value Parse(const std::string& text) const;
  const Value& values() const { return values_; }

 protected:
  virtual const char* RootKey() const = 0;
  virtual const char* Provider() const = 0;
  Value values_;

 private:
  /// The last text parsed; the remote document is re-read often and a fault in it is news once.
  mutable std::optional<std::string> reportedText_;
};

/// "DynamicAdSettingsConfig": one ad-settings block per segment, under "ad_settings".
class DynamicAdSettingsConfig final : public ZandorListParameter<DynamicAdSettingsInfo> {
 public:
  DynamicAdSettingsConfig() = default;
  explicit DynamicAdSettingsConfig(Value v) { values_ = std::move(v); }
  const char* Key() const override { return "DynamicAdSettingsConfig"; }
  const Value& AdSettings() const { return values_; }

 protected:
  const char* RootKey() const override { return "ad_settings"; }
  const char* Provider() const override { return "DynamicAdSettings"; }
};

/// "DynamicCooldownConfig": one interstitial cooldown per segment, under "cooldowns".
class DynamicCooldownConfig final : public ZandorListParameter<DynamicCooldownInfo> {
 public:
  DynamicCooldownConfig() = default;
  explicit DynamicCooldownConfig(Value v) { values_ = std::move(v); }
  const char* Key() const override { return "DynamicCooldownConfig"; }
  const Value& Cooldowns() const { return values_; }

 protected:
  const char* RootKey() const override { return "cooldowns"; }
  const char* Provider() const override { return "DynamicCooldown"; }
};

/// "GracePeriodConfig": one grace period per segment, under "grace_periods".
class GracePeriodConfig final : public ZandorListParameter<GracePeriodInfo> {
 public:
  GracePeriodConfig() = default;
  explicit GracePeriodConfig(Value v) { values_ = std::move(v); }
  const char* Key() const override { return "GracePeriodConfig"; }
  const Value& GracePeriods() const { return values_; }

 protected:
  const char* RootKey() const override { return "grace_periods"; }
  const char* Provider() const override { return "GracePeriod"; }
};

/// "UserSegmentationConfig": the segments, under "segments".
class UserSegmentationConfig final : public ZandorListParameter<UserSegmentationInfo> {
 public:
  const char* Key() const override { return "UserSegmentationConfig"; }
  const Value& Segments() const { return values_; }
  bool IsValid() const;

 protected:
  const char* RootKey() const override { return "segments"; }
  const char* Provider() const override { return "UserSegmentationConfig"; }
};

/// "ForceUpdateConfig": the update thresholds; no default, and SetValue keeps nothing.
class ForceUpdateConfig final : public ZandorRemoteConfigParameter {
 public:
  using Value = std::optional<ForceUpdateData>;
  const char* Key() const override { return "ForceUpdateConfig"; }
  std::string GetDefaultValue() const override { return ""; }
  void SetValue(const std::string&) override {}
  Value GetValue() const;
};

using RemoteConfigParameters = std::vector<std::shared_ptr<ZandorRemoteConfigParameter>>;

/// The parameter registry: one instance of each kind, built once per run.
struct RemoteConfigRegistry {
  static const RemoteConfigParameters& Parameters();
  /// The first instance of kind P.
  template <class P>
  static P* Find() {
    for (auto& p : Parameters())
      if (auto* k = dynamic_cast<P*>(p.get())) return k;
    return nullptr;
  }
};

}  // namespace Zandor
