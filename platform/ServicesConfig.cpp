#include "platform/ServicesConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Resources.h"

namespace platform {
namespace {
using nlohmann::json;

constexpr AdFormat kFormats[] = {AdFormat::Banner, AdFormat::MREC, AdFormat::Interstitial, AdFormat::Rewarded,
                                 AdFormat::AppOpen};

template <class T>
void Read(const json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  try {
    out = it->get<T>();
  } catch (const json::exception& e) {
    engine::Log::Warning("services: '{}' has the wrong type ({}); default kept", key, e.what());
  }
}

void ReadStrings(const json& j, const char* key, std::set<std::string>& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) return;
  for (auto& v : *it)
    if (v.is_string()) out.insert(v.get<std::string>());
}
void ReadConnectivity(const json& j, ServicesConfig& c) {
  if (auto it = j.find("connectivityChanges"); it != j.end() && it->is_array())
    for (auto& v : *it) {
      if (!v.is_object()) continue;
      ConnectivityChange change;
      Read(v, "atSeconds", change.atSeconds);
      Read(v, "online", change.online);
      c.connectivityChanges.push_back(change);
    }
  if (auto it = j.find("webRequest"); it != j.end() && it->is_object()) {
    Read(*it, "caFile", c.webRequestCaFile);
    Read(*it, "timeoutSeconds", c.webRequestTimeoutSeconds);
  }
  if (auto it = j.find("feedbackService"); it != j.end() && it->is_object()) {
    Read(*it, "enabled", c.feedbackServiceEnabled);
    Read(*it, "port", c.feedbackServicePort);
    Read(*it, "apiKey", c.feedbackServiceApiKey);
  }
}
}  // namespace

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "BANNER";
    case AdFormat::MREC: return "MREC";
    case AdFormat::Interstitial: return "INTER";
    case AdFormat::Rewarded: return "REWARDED";
    case AdFormat::AppOpen: return "APPOPEN";
  }
  return "UNKNOWN";
}

float ServicesConfig::Delay(const std::string& service) const {
  auto it = delays.find(service);
  return it == delays.end() ? 0.1f : it->second;
}

const AdFormatBehaviour& ServicesConfig::Ad(AdFormat format) const {
  static const AdFormatBehaviour kDefault;
  auto it = ads.find(format);
  return it == ads.end() ? kDefault : it->second;
}

void ServicesConfig::SetAllDelays(float seconds) {
  for (const char* s : {"mediation", "bidding", "attribution", "analytics", "social", "revenue"}) delays[s] = seconds;
  for (AdFormat f : kFormats) ads[f].loadLatency = seconds;
}

bool ServicesConfig::Parse(std::string_view text, ServicesConfig& out) {
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::Log::Error("services: the document is not a JSON object; the default services are used");
    return false;
  }
  ServicesConfig c;
  Read(j, "online", c.online);
  Read(j, "versionCode", c.versionCode);
  Read(j, "delays", c.delays);
  Read(j, "ecpm", c.ecpm);
  Read(j, "rewardedWatchedToEnd", c.rewardedWatchedToEnd);
  Read(j, "closeAdsAfterLength", c.closeAdsAfterLength);
  Read(j, "seed", c.seed);
  if (auto it = j.find("ads"); it != j.end() && it->is_object()) {
    for (AdFormat f : kFormats) {
      static const std::map<AdFormat, const char*> names = {{AdFormat::Banner, "Banner"},
                                                            {AdFormat::MREC, "MREC"},
                                                            {AdFormat::Interstitial, "Interstitial"},
                                                            {AdFormat::Rewarded, "RewardedVideo"},
                                                            {AdFormat::AppOpen, "AppOpen"}};
      auto a = it->find(names.at(f));
      if (a == it->end() || !a->is_object()) continue;
      AdFormatBehaviour b;
      Read(*a, "fillRate", b.fillRate);
      Read(*a, "loadLatency", b.loadLatency);
      Read(*a, "length", b.length);
      c.ads[f] = b;
    }
  }
  if (auto it = j.find("attribution"); it != j.end() && it->is_object()) {
    auto& a = *it;
    Read(a, "userId", c.attribution.userId);
    if (auto t = a.find("testGroup"); t != a.end()) {
      if (t->is_number_integer()) c.attribution.testGroup = t->get<int>();
      else if (t->is_null()) c.attribution.testGroup.reset();
    }
    Read(a, "network", c.attribution.network);
    Read(a, "channel", c.attribution.channel);
    Read(a, "campaign", c.attribution.campaign);
    Read(a, "sourceBundleId", c.attribution.sourceBundleId);
  }
  if (auto it = j.find("remoteConfig"); it != j.end() && it->is_object()) {
    // Documents may be written inline for readability; the service hands them out as text.
    for (auto& [k, v] : it->items()) c.remoteConfig[k] = v.is_string() ? v.get<std::string>() : v.dump();
  }
  ReadConnectivity(j, c);
  ReadStrings(j, "failures", c.failures);
  ReadStrings(j, "silent", c.silent);
  out = std::move(c);
  return true;
}

ServicesConfig ServicesConfig::FromResources() {
  ServicesConfig c;
  auto text = engine::Resources::Load("services");
  if (!text) {
    engine::Log::Warning("services: no resource \"services\"; the default services are used");
    return c;
  }
  Parse(*text, c);
  return c;
}

bool ServicesConfig::FromFile(const std::filesystem::path& path, ServicesConfig& out) {
  std::string text;
  if (!engine::ReadFile(path, text)) {
    engine::Log::Error("services: cannot read {}", path.string());
    return false;
  }
  return Parse(text, out);
}

}  // namespace platform
