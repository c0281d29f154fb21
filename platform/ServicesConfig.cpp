/*
 * Turns the services JSON document into a ServicesConfig and answers lookups on it. FromResources
 * and FromFile both load text and hand it to Parse, which fills a fresh config section by section
 * and writes it to the caller only at the end. A document that isn't a JSON object fails as a
 * whole, while a refused single value just keeps its default. During Parse a thread-local pointer
 * leads to the config's own problem list, so the small readers can record what they refuse without
 * passing it along.
 */
#include "platform/ServicesConfig.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Numbers.h"
#include "engine/io/Resources.h"

namespace platform {
namespace {
using nlohmann::json;

// What Parse set aside (each warned about, its default kept), for the content checker.
thread_local std::vector<std::string>* g_problems = nullptr;

// Outside Parse the pointer is null and the text goes to the log alone, as when FromResources
// finds no resource.
template <class... Args>
void Warn(fmt::format_string<Args...> format, Args&&... args) {
  std::string text = fmt::format(format, std::forward<Args>(args)...);
  engine::Log::Warning(text);
  if (g_problems) g_problems->push_back(std::move(text));
}

// Parse and SetAllDelays walk this list. A new format has to be added here and to the name table
// in Parse, whose at() throws for a missing entry.
constexpr AdFormat kFormats[] = {AdFormat::Banner, AdFormat::MREC, AdFormat::Interstitial, AdFormat::Rewarded,
                                 AdFormat::AppOpen};

// A missing key and an explicit null both keep the default silently. get() throws on a type
// mismatch before `out` is assigned, so the default survives that too.
template <class T>
void Read(const json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  try {
    out = it->get<T>();
  } catch (const json::exception& e) {
    Warn("services: '{}' has the wrong type ({}); default kept", key, e.what());
  }
}

// Whole numbers go through the safe conversion: out of range keeps the default, with a warning.
void ReadInt(const json& j, const char* key, int& out) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  if (!it->is_number()) {
    Warn("services: '{}' has the wrong type (a number is expected); default kept", key);
    return;
  }
  if (auto v = engine::JsonToInt32(*it, std::string("services: '") + key + "'")) out = *v;
  else if (g_problems)
    g_problems->push_back(std::string("services: '") + key + "' is not a 32-bit whole number; default kept");
}

// A number that must lie in [low, high]: anything else keeps the default, with a warning.
template <class F>
bool ReadNumber(const json& j, const std::string& key, F& out, double low, double high) {
  if (!j.is_number()) {
    Warn("services: '{}' has the wrong type (a number is expected); default kept", key);
    return false;
  }
  const double v = j.get<double>();
  // Both bounds are allowed. Written as a negated "inside" test, it also refuses NaN, for which
  // every comparison is false.
  if (!(v >= low && v <= high)) {
    Warn("services: '{}' is {}, outside [{}, {}]; default kept", key, v, low, high);
    return false;
  }
  out = static_cast<F>(v);
  return true;
}
// Joins `where` and `key` so that the message names the full path, such as
// "webRequest.timeoutSeconds".
template <class F>
void ReadNumber(const json& j, const char* key, const std::string& where, F& out, double low, double high) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  ReadNumber(*it, where + key, out, low, high);
}

// A section of the wrong type is said once and skipped: its defaults stay.
const json* Section(const json& j, const char* key, bool array = false) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return nullptr;
  if (array ? it->is_array() : it->is_object()) return &*it;
  Warn("services: '{}' is not {}; its defaults are kept", key, array ? "a list" : "an object");
  return nullptr;
}

// One day, 86400 seconds: the upper limit for the delays, latencies, lengths and timeouts read
// below.
constexpr double kMaxSeconds = 24 * 3600;
constexpr double kMaxEcpm = 1e6;

// A bad entry is left out without losing the others. Names aren't compared with the existing
// calls, so a misspelt one is accepted and matches nothing.
void ReadStrings(const json& j, const char* key, std::set<std::string>& out) {
  const json* list = Section(j, key, true);
  if (!list) return;
  for (auto& v : *list) {
    if (v.is_string()) out.insert(v.get<std::string>());
    else Warn("services: '{}' lists {}, not a call name; it is left out", key, v.dump());
  }
}
void ReadConnectivity(const json& j, ServicesConfig& c) {
  if (auto it = j.find("connectivityChanges"); it != j.end() && it->is_array())
    for (auto& v : *it) {
      if (!v.is_object()) continue;
      // Starts from the defaults, so an entry giving only atSeconds 30 means "online from second
      // 30". Entries are stored in document order, unsorted.
      ConnectivityChange change;
      ReadNumber(v, "atSeconds", "connectivityChanges.", change.atSeconds, 0, kMaxSeconds);
      Read(v, "online", change.online);
      c.connectivityChanges.push_back(change);
    }
  if (auto it = j.find("webRequest"); it != j.end() && it->is_object()) {
    Read(*it, "caFile", c.webRequestCaFile);
    ReadNumber(*it, "timeoutSeconds", "webRequest.", c.webRequestTimeoutSeconds, 0, kMaxSeconds);
  }
  if (auto it = j.find("feedbackService"); it != j.end() && it->is_object()) {
    Read(*it, "enabled", c.feedbackServiceEnabled);
    // 0 lets the system pick a free port.
    ReadNumber(*it, "port", "feedbackService.", c.feedbackServicePort, 0, 65535);
    Read(*it, "apiKey", c.feedbackServiceApiKey);
  }
}
}  // namespace

// The "ads" section uses other keys, which Parse holds in its own table: REWARDED here is
// "RewardedVideo" there.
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

// A service without an entry answers after 0.1 seconds.
float ServicesConfig::Delay(const std::string& service) const {
  auto it = delays.find(service);
  return it == delays.end() ? 0.1f : it->second;
}

const AdFormatBehaviour& ServicesConfig::Ad(AdFormat format) const {
  // Static because a reference is returned; a local default would be gone by the time the caller
  // used it.
  static const AdFormatBehaviour kDefault;
  auto it = ads.find(format);
  return it == ads.end() ? kDefault : it->second;
}

void ServicesConfig::SetAllDelays(float seconds) {
  for (const char* s : {"mediation", "bidding", "attribution", "analytics", "social", "revenue"}) delays[s] = seconds;
  // Indexing creates a missing entry with the default fill rate and length; an existing one
  // changes only in its latency.
  for (AdFormat f : kFormats) ads[f].loadLatency = seconds;
}

bool ServicesConfig::Parse(std::string_view text, ServicesConfig& out, std::string* error) {
  // The false turns parse exceptions off, so malformed text comes back as a discarded value.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    const std::string why = j.is_discarded() ? "the document is not JSON" : "the document is not a JSON object";
    if (error) *error = why;
    else engine::Log::Error("services: {}; the default services are used", why);
    return false;
  }
  ServicesConfig c;
  // Points into the local `c`, so it must be cleared again before `c` is moved from and destroyed.
  g_problems = &c.problems;
  Read(j, "online", c.online);
  ReadInt(j, "versionCode", c.versionCode);
  if (const json* delays = Section(j, "delays"))
    for (auto& [service, v] : delays->items()) {
      float seconds = 0;
      // The entry is made only for an accepted value; otherwise the 0 above would replace the 0.1
      // second default of Delay.
      if (ReadNumber(v, "delays." + service, seconds, 0, kMaxSeconds)) c.delays[service] = seconds;
    }
  if (const json* ecpm = Section(j, "ecpm"))
    for (auto& [network, v] : ecpm->items()) {
      double value = 0;
      if (ReadNumber(v, "ecpm." + network, value, 0, kMaxEcpm)) c.ecpm[network] = value;
    }
  Read(j, "rewardedWatchedToEnd", c.rewardedWatchedToEnd);
  Read(j, "closeAdsAfterLength", c.closeAdsAfterLength);
  ReadInt(j, "seed", c.seed);
  if (const json* ads = Section(j, "ads")) {
    for (AdFormat f : kFormats) {
      static const std::map<AdFormat, const char*> names = {{AdFormat::Banner, "Banner"},
                                                            {AdFormat::MREC, "MREC"},
                                                            {AdFormat::Interstitial, "Interstitial"},
                                                            {AdFormat::Rewarded, "RewardedVideo"},
                                                            {AdFormat::AppOpen, "AppOpen"}};
      const std::string where = std::string("ads.") + names.at(f);
      auto a = ads->find(names.at(f));
      if (a == ads->end() || a->is_null()) continue;
      if (!a->is_object()) {
        Warn("services: '{}' is not an object; its defaults are kept", where);
        continue;
      }
      // Unset fields keep their defaults: {"fillRate": 0.5} still gives a latency of 0.5 and a
      // length of 5 seconds.
      AdFormatBehaviour b;
      ReadNumber(*a, "fillRate", where + ".", b.fillRate, 0, 1);
      ReadNumber(*a, "loadLatency", where + ".", b.loadLatency, 0, kMaxSeconds);
      ReadNumber(*a, "length", where + ".", b.length, 0, kMaxSeconds);
      c.ads[f] = b;
    }
  }
  if (const json* attribution = Section(j, "attribution")) {
    auto& a = *attribution;
    Read(a, "userId", c.attribution.userId);
    // Handled apart from ReadInt because null has a meaning here: it clears the default group 1,
    // so the answer carries no value. Leaving the key out keeps group 1.
    if (auto t = a.find("testGroup"); t != a.end()) {
      if (t->is_number()) {
        if (auto group = engine::JsonToInt32(*t, "services: 'attribution.testGroup'")) c.attribution.testGroup = *group;
        else if (g_problems)
          g_problems->push_back("services: 'attribution.testGroup' is not a 32-bit whole number; default kept");
      } else if (t->is_null()) {
        c.attribution.testGroup.reset();
      } else {
        Warn("services: 'attribution.testGroup' has the wrong type (a number is expected); default kept");
      }
    }
    Read(a, "network", c.attribution.network);
    Read(a, "channel", c.attribution.channel);
    Read(a, "campaign", c.attribution.campaign);
    Read(a, "sourceBundleId", c.attribution.sourceBundleId);
  }
  if (const json* remote = Section(j, "remoteConfig")) {
    // Documents may be written inline for readability; the service hands them out as text.
    for (auto& [k, v] : remote->items()) c.remoteConfig[k] = v.is_string() ? v.get<std::string>() : v.dump();
  }
  ReadConnectivity(j, c);
  ReadStrings(j, "failures", c.failures);
  ReadStrings(j, "silent", c.silent);
  g_problems = nullptr;
  out = std::move(c);
  return true;
}

ServicesConfig ServicesConfig::FromResources() {
  ServicesConfig c;
  auto text = engine::Resources::Load("services");
  if (!text) {
    Warn("services: no resource \"services\"; the default services are used");
    return c;
  }
  // The result can be ignored: on failure Parse leaves `c` at its defaults and, given no error
  // pointer, logs the reason itself.
  Parse(*text, c);
  return c;
}

bool ServicesConfig::FromFile(const std::filesystem::path& path, ServicesConfig& out, std::string* error) {
  std::string text, why;
  std::error_code ec;
  // The directory test comes first because some systems let a directory be opened like a file. The
  // error_code form reports a bad path without throwing.
  if (std::filesystem::is_directory(path, ec) || !engine::ReadFile(path, text)) why = "cannot be read";
  else if (!Parse(text, out, &why)) why = "cannot be used: " + why;
  // An empty `why` stands for success. Parse was given &why and so logged nothing, which leaves
  // the failure to be reported once, below.
  if (why.empty()) return true;
  if (error) *error = why;
  else engine::Log::Error("services: {} {}", path.string(), why);
  return false;
}

}  // namespace platform
