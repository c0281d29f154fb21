/*
 * Judges a JSON document by its resource name and hands back the first fault as text, or nullopt
 * when it passes. CheckDocument looks the name up in the Rules table and runs that rule, which
 * reads the text into the game's own record and then tests its values; a few rules look at the raw
 * JSON as well. CheckFolder sends files down the same path, and a hook registered during static
 * initialisation gives the running game the same judgement. The rule table is the only shared
 * state: it is built on first use and stays constant afterwards.
 */
#include "app/idle_content/ContentCheck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/io/DataFolder.h"
#include "engine/io/Record.h"
#include "engine/io/Resources.h"
#include "game/balls/BallInfo.h"
#include "game/balls/BallValues.h"
#include "game/board/AddGunLevelCalculations.h"
#include "game/board/GunEconomyConfigs.h"
#include "game/board/PriceData.h"
#include "game/core/DataArray.h"
#include "game/core/GameTypes.h"
#include "game/progression/Increment.h"
#include "game/progression/Level.h"
#include "game/progression/MapColors.h"
#include "game/progression/ProgressTargetSecond.h"
#include "game/offers/OfflineData.h"
#include "game/turrets/ChainLightning.h"
#include "game/turrets/TurretData.h"
#include "platform/ServicesConfig.h"
#include "sdk/core/Settings.h"

namespace content {
namespace {
using nlohmann::json;
using Fault = std::optional<std::string>;

// Lookups clamp a level past the end of a table to its last entry, so a table needs one row.
constexpr size_t kTurretLevels = 1;
// The offer screen shows this many upgrade cards.
constexpr size_t kOfferCards = 3;
// Serves both as the length of kIncrementIds and as the bound for the type numbers in
// IncrementsPopup, which therefore accepts 0 to 6. A new upgrade needs this count raised, its id
// added below and, if its values have a limit of their own, a case in IncrementRange.
constexpr int kIncrementTypes = 7;
// Floors that keep the frame alive: a ball dropped, or a shot fired, every frame or two grows
// the field without bound (thousands of objects and a slow freeze).
constexpr double kMinDropSeconds = 0.05;
// The fault texts spell this limit and the others out as plain digits ("at least 0.01", "at most
// 1000"), so a changed limit needs its messages changed by hand.
constexpr float kMinShootSeconds = 0.01f;
// Income factors: damage added per hit and money per hit point stay where the money format
// still shows a few digits after hours of play; multipliers per hit stay modest.
constexpr double kMaxDamage = 1e15;
constexpr double kMaxMultiplier = 1e3;
constexpr double kMaxIncomePerDamage = 1e6;
const char* const kIncrementIds[kIncrementTypes] = {"DropSpeed",   "OfflineIncome", "StunBullet", "Ricochet",
                                                    "IncreaseDmg", "Lightning",     "Clone"};

// Indices count from 0, and calls nest to form a path: At(At("data", 1) + ".data", 2) gives
// "data[1].data[2]".
std::string At(std::string_view what, size_t i) { return std::string(what) + "[" + std::to_string(i) + "]"; }

// The finite test matters for infinity, which is above 0 and would otherwise pass; NaN and 0 fail
// as well.
bool Positive(double v) { return std::isfinite(v) && v > 0; }

// The record the game reads, read as the game reads it; a value of the wrong type is a fault.
template <class T>
Fault Read(std::string_view text, T& out) {
  // With exceptions turned off, malformed text parses to a discarded value, for which is_object()
  // is false. Broken syntax and a valid document with the wrong top level, such as an array, thus
  // end in the same fault before the record is touched.
  if (!json::parse(text, nullptr, false).is_object()) return "not a JSON object";
  std::string error;
  if (!engine::JsonRead(text, out, &error)) return error;
  return std::nullopt;
}

// An empty list fails through the default minimum of 1, and the first bad entry ends the scan, so
// a designer sees one fault at a time.
Fault PositiveList(const std::vector<double>& values, std::string_view what, size_t minimum = 1) {
  if (values.size() < minimum)
    return std::string(what) + " has " + std::to_string(values.size()) + " entries; at least " +
           std::to_string(minimum) + " are needed";
  for (size_t i = 0; i < values.size(); ++i)
    if (!Positive(values[i])) return At(what, i) + " must be positive and finite";
  return std::nullopt;
}

// A list of draw weights: not empty, none negative or not finite, some weight in it.
Fault Weights(const std::vector<double>& w, std::string_view what) {
  if (w.empty()) return std::string(what) + " is empty";
  double sum = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    // A single weight of 0 is allowed and just means that entry is not drawn: [0, 2, 3] passes
    // with a sum of 5, while [0, 0] gets through this loop and fails on the sum below. Two weights
    // of 1e308 are each finite, yet their sum overflows to infinity, which is why the sum has a
    // finite test of its own.
    if (!std::isfinite(w[i]) || w[i] < 0) return At(what, i) + " must be a finite weight of at least 0";
    sum += w[i];
  }
  // A draw scales a random number by the sum: an infinite sum draws nothing sensible.
  if (!std::isfinite(sum)) return std::string(what) + " adds up past the largest number";
  if (!(sum > 0)) return std::string(what) + " has no weight above 0";
  return std::nullopt;
}

// Five turret documents share this rule. Rows past the required minimum are checked too, since the
// game can reach them as the level rises.
Fault TurretTable(std::string_view text) {
  game::TurretDataInfoWrapper t;
  if (auto f = Read(text, t)) return f;
  const auto& rows = t.wrappedTurretDataInfo;
  if (rows.size() < kTurretLevels)
    return "wrappedTurretDataInfo has " + std::to_string(rows.size()) + " levels; " + std::to_string(kTurretLevels) +
           " are needed";
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& r = rows[i];
    const std::string at = At("wrappedTurretDataInfo", i);
    // A shot time of 0 fires every frame and runs the money past any bound.
    if (!(std::isfinite(r.shootTime) && r.shootTime >= kMinShootSeconds))
      return at + ".shootTime must be finite and at least 0.01";
    if (!Positive(r.range)) return at + ".range must be positive and finite";
    // The range is written as what must hold and then negated. NaN makes both comparisons false,
    // so it ends as a fault; testing for dmg < 0 or dmg > kMaxDamage would let it through. Other
    // rules here use the same form for the same reason.
    if (!(r.dmg >= 0 && r.dmg <= kMaxDamage)) return at + ".dmg must be finite, at least 0 and at most 1e15";
    if (!(Positive(r.multiplier) && r.multiplier <= kMaxMultiplier))
      return at + ".multiplier must be positive, finite and at most 1000";
  }
  return std::nullopt;
}

Fault Prices(std::string_view text) {
  game::PriceData p;
  if (auto f = Read(text, p)) return f;
  // Copied into doubles because PositiveList takes only that element type.
  return PositiveList(std::vector<double>(p.prices.begin(), p.prices.end()), "prices");
}

// `weights` picks the reading of the numbers: chance lists may hold zeros as long as something has
// weight, while durations and change values must each be above 0.
Fault DataList(std::string_view text, bool weights) {
  game::DataArray<double> d;
  if (auto f = Read(text, d)) return f;
  return weights ? Weights(d.data, "data") : PositiveList(d.data, "data");
}

// `at` goes in front of the message unchanged, so the caller supplies the separator: GunEconomy
// passes "data[0].data[2]: ", and GearEconomy passes nothing because its document is the step
// itself.
Fault EconomyStep(const game::GunEconomyConfig& g, const std::string& at) {
  if (g.incomeInterval <= 0) return at + "incomeInterval must be above 0";
  if (!Positive(g.minChangeRatio) || !Positive(g.maxChangeRatio) || g.minChangeRatio > g.maxChangeRatio)
    return at + "the change ratios must be positive, finite and min <= max";
  // Equal bounds are accepted: 30 and 30 pass, 30 and 20 fail.
  if (g.minSecondsToEarnNextGun <= 0 || g.maxSecondsToEarnNextGun < g.minSecondsToEarnNextGun)
    return at + "the seconds to earn must be above 0 and min <= max";
  return std::nullopt;
}

Fault GunEconomy(std::string_view text) {
  game::GunEconomyConfigs c;
  if (auto f = Read(text, c)) return f;
  if (c.data.empty()) return "data lists no map";
  // The outer list is per map and the inner one per step. An empty list at either depth is a
  // fault, as it would leave a map without any economy.
  for (size_t m = 0; m < c.data.size(); ++m) {
    const auto& steps = c.data[m].data;
    if (steps.empty()) return At("data", m) + " lists no step";
    for (size_t s = 0; s < steps.size(); ++s)
      if (auto f = EconomyStep(steps[s], At(At("data", m) + ".data", s) + ": ")) return f;
  }
  return std::nullopt;
}

// The gear board has one step, not a table per map.
Fault GearEconomy(std::string_view text) {
  game::GunEconomyConfig g;
  if (auto f = Read(text, g)) return f;
  return EconomyStep(g, "");
}

Fault AddGunLevels(std::string_view text) {
  game::DataArray<game::DoubleWrapper> d;
  if (auto f = Read(text, d)) return f;
  if (d.data.empty()) return "data lists no weight list";
  // Each entry is a complete weight list judged alone, so one list without any weight fails the
  // document even when the others are good.
  for (size_t i = 0; i < d.data.size(); ++i)
    if (auto f = Weights(d.data[i].data, At("data", i) + ".data")) return f;
  return std::nullopt;
}

Fault LevelsTable(std::string_view text) {
  game::Levels l;
  if (auto f = Read(text, l)) return f;
  if (l.levels.empty()) return "levels lists no map";
  for (size_t i = 0; i < l.levels.size(); ++i) {
    const auto& level = l.levels[i];
    const std::string at = At("levels", i);
    if (level.cells.empty()) return at + " has no cells";
    if (!Positive(level.secondPartPrice)) return at + ".secondPartPrice must be positive and finite";
    // The last map leads nowhere: its price may be 0.
    const bool last = i + 1 == l.levels.size();
    // Only the final entry may hold exactly 0: with four maps that is index 3, where i + 1 equals
    // 4. A negative or non-finite price fails there as well.
    if (!(Positive(level.nextMapPrice) || (last && level.nextMapPrice == 0)))
      return at + ".nextMapPrice must be positive and finite";
    for (size_t c = 0; c < level.cells.size(); ++c) {
      const auto& name = level.cells[c].name;
      // Cell names have to pass as plain file names, so a name that is not one is refused here and
      // not met later while the map is played.
      if (!engine::IsSafeName(name)) return At(at + ".cells", c) + ".name must be a safe file name";
    }
  }
  return std::nullopt;
}

// Each upgrade's value means something to the game: a drop interval, a chance, a factor.
Fault IncrementRange(std::string_view id, double v, const std::string& at) {
  // NaN would slip past this comparison; Increments has already refused values that are not
  // finite, so keep that test ahead of this call. An id without a case here falls through and
  // passes with only the general 1e6 bound.
  if (id == "DropSpeed" && v < kMinDropSeconds) return at + " is a drop interval: at least 0.05 seconds";
  // Chances are fractions: 25 percent is written 0.25, and 25 is refused.
  if ((id == "StunBullet" || id == "Ricochet" || id == "Lightning" || id == "Clone") && !(v >= 0 && v <= 1))
    return at + " is a chance: from 0 to 1";
  if (id == "IncreaseDmg" && !(v > 0 && v <= kMaxMultiplier)) return at + " is a damage factor: above 0, at most 1000";
  if (id == "OfflineIncome" && !(v >= 0 && v <= kMaxMultiplier)) return at + " is an income share: from 0 to 1000";
  return std::nullopt;
}

Fault Increments(std::string_view text) {
  game::DataArray<game::Increment> d;
  if (auto f = Read(text, d)) return f;
  // Walks the required ids and not the document's entries. A missing upgrade is therefore a fault,
  // an entry with some other id is left unread, and of two entries with the same id the first is
  // the one judged.
  for (const char* id : kIncrementIds) {
    auto it = std::find_if(d.data.begin(), d.data.end(),
                           [&](const game::Increment& e) { return e.id == std::string_view(id); });
    if (it == d.data.end()) return std::string("no entry for the upgrade ") + id;
    if (it->levelValues.empty()) return std::string("the upgrade ") + id + " has no levelValues";
    for (size_t i = 0; i < it->levelValues.size(); ++i) {
      const double v = it->levelValues[i];
      const std::string at = std::string(id) + "." + At("levelValues", i);
      // Checked before IncrementRange, which relies on finite input. The bound applies to the
      // absolute value, so large negative numbers fail too.
      if (!std::isfinite(v) || std::fabs(v) > 1e6) return at + " must be finite and within 1e6";
      if (auto f = IncrementRange(id, v, at)) return f;
    }
  }
  return std::nullopt;
}

Fault IncrementsPopup(std::string_view text) {
  // Works on the raw JSON and not on a record, so every level of the structure has to be tested
  // before it is entered.
  const json j = json::parse(text, nullptr, false);
  if (!j.is_object()) return "not a JSON object";
  auto list = j.find("incrementsArray");
  if (list == j.end() || !list->is_array() || list->empty()) return "incrementsArray must list at least one entry";
  for (size_t i = 0; i < list->size(); ++i) {
    const json& entry = (*list)[i];
    // find() makes sense only on an object, so any other entry gets end() as a placeholder. The
    // condition below tests is_object() again first and stops there, before the iterator is
    // compared or followed.
    auto types = entry.is_object() ? entry.find("incrementTypes") : entry.end();
    if (!entry.is_object() || types == entry.end() || !types->is_array() || types->size() < kOfferCards)
      return At("incrementsArray", i) + ".incrementTypes must list at least " + std::to_string(kOfferCards) + " types";
    for (const json& t : *types)
      if (!t.is_number_integer() || t.get<int64_t>() < 0 || t.get<int64_t>() >= kIncrementTypes)
        return At("incrementsArray", i) + " lists " + t.dump() + ", not an upgrade type";
  }
  return std::nullopt;
}

Fault ProgressSeconds(std::string_view text) {
  const json j = json::parse(text, nullptr, false);
  if (!j.is_object()) return "not a JSON object";
  // The raw pass demands that the key is present and written as a whole number: a missing key or
  // 2.5 fails here, whatever the typed read further down would make of it.
  if (!j.contains("progressToReachMax") || !j["progressToReachMax"].is_number_integer() ||
      j["progressToReachMax"].get<int64_t>() <= 0)
    return "progressToReachMax must be a whole number above 0";
  // Read as the game reads it (times as floats): what passes here is what the game plays with.
  game::ProgressTargetSecond t;
  if (auto f = Read(text, t)) return f;
  // Usable is the game's own test, so the checker and the game cannot come to disagree about the
  // times.
  if (!game::ProgressTargetSecond::Usable(t))
    return "minSeconds and maxSeconds must be positive and finite as floats, with maxSeconds >= minSeconds";
  return std::nullopt;
}

Fault Offline(std::string_view text) {
  game::OfflineData d;
  if (auto f = Read(text, d)) return f;
  // Without these the offer divides by nothing or counts minutes backwards: the game then offers nothing.
  if (d.minuteIncomePerMinutesSpentOff <= 0) return "minuteIncomePerMinutesSpentOff must be above 0";
  // Equal minutes are allowed, which leaves a single valid length of absence.
  if (d.minimumMinutesSpent < 0 || d.maximumMinutesSpent < d.minimumMinutesSpent)
    return "minimumMinutesSpent must be at least 0 and at most maximumMinutesSpent";
  if (!(Positive(d.rewardedMultiplier) && d.rewardedMultiplier <= kMaxMultiplier))
    return "rewardedMultiplier must be positive, finite and at most 1000";
  // Zero is accepted for either amount; negative, infinite and NaN amounts are refused.
  if (!(d.minimumOfflineMoney >= 0 && std::isfinite(d.minimumOfflineMoney)) ||
      !(d.maximumOfflineMoney >= 0 && std::isfinite(d.maximumOfflineMoney)))
    return "minimumOfflineMoney and maximumOfflineMoney must be finite and at least 0";
  return std::nullopt;
}

Fault SpecialBallRule(std::string_view text) {
  game::BallInfo b;
  if (auto f = Read(text, b)) return f;
  // Health starts at 1, so a ball with a maximum of 0 is refused, while the current health tested
  // next may be 0.
  if (!(b.maxHealth >= 1 && b.maxHealth <= 1e6)) return "maxHealth must be from 1 to 1e6";
  if (!(b.currentHealth >= 0 && b.currentHealth <= 1e6)) return "currentHealth must be from 0 to 1e6";
  if (!(b.incomePerDmg >= 0 && b.incomePerDmg <= kMaxIncomePerDamage)) return "incomePerDmg must be from 0 to 1e6";
  // The upper bound is one day: 24 * 60 = 1440 minutes of income.
  if (b.giveMinutesIncome < 0 || b.giveMinutesIncome > 24 * 60) return "giveMinutesIncome must be from 0 to 1440";
  return std::nullopt;
}

Fault MapColorsRule(std::string_view text) {
  game::MapColors m;
  if (auto f = Read(text, m)) return f;
  if (m.maps.empty()) return "maps lists no map";
  // "#RRGGBB" or "#RRGGBBAA": anything else the game would silently draw white.
  auto good = [](const std::string& c) {
    // The lengths count the '#': 7 is "#" with six digits, 9 is "#" with eight. This test also
    // keeps an empty string away from begin() + 1 below, and the cast there is needed because
    // isxdigit is undefined for negative char values.
    if ((c.size() != 7 && c.size() != 9) || c[0] != '#') return false;
    return std::all_of(c.begin() + 1, c.end(),
                       [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)) != 0; });
  };
  for (size_t i = 0; i < m.maps.size(); ++i) {
    const auto& set = m.maps[i];
    // All four colour lists of a map are held to the same format. An empty list passes, as there
    // is nothing in it to misread.
    for (const auto* list : {&set.colors, &set.colorsDestruct, &set.colorsEmmision, &set.colorsEmmisionDestruct})
      for (const auto& c : *list)
        if (!good(c)) return At("maps", i) + " has the colour \"" + c + "\", not #RRGGBB or #RRGGBBAA";
  }
  return std::nullopt;
}

Fault Lightning(std::string_view text) {
  game::LightningValues v;
  if (auto f = Read(text, v)) return f;
  // Damage may be 0, but the multiplier below may not.
  if (!(v.damage >= 0 && v.damage <= kMaxDamage)) return "damage must be finite, at least 0 and at most 1e15";
  if (!(Positive(v.multiplier) && v.multiplier <= kMaxMultiplier))
    return "multiplier must be positive, finite and at most 1000";
  return std::nullopt;
}

Fault Ice(std::string_view text) {
  game::IceValues v;
  if (auto f = Read(text, v)) return f;
  if (!Positive(v.stunTime)) return "stunTime must be positive and finite";
  return std::nullopt;
}

Fault Services(std::string_view text) {
  platform::ServicesConfig c;
  std::string error;
  // Two levels of failure: text that cannot be parsed at all is reported with the parser's error,
  // and text that parses but holds bad values is reported with the first entry of `problems`.
  if (!platform::ServicesConfig::Parse(text, c, &error)) return error;
  // The stand-ins keep a default for a value out of range: a designer's file should say so.
  if (!c.problems.empty()) return c.problems.front();
  return std::nullopt;
}

Fault SdkSettings(std::string_view text) {
  // Only the outcome of Parse counts here; no single setting is examined.
  if (!Zandor::Settings::Parse(text)) return "not a JSON object";
  return std::nullopt;
}

using Rule = std::function<Fault(std::string_view)>;
// The keys are resource names without ".json". std::less<> lets CheckDocument look up a
// string_view without building a string. Being a function-local static, the table is built on the
// first call and is ready even if that call comes while other globals are still being set up.
const std::map<std::string, Rule, std::less<>>& Rules() {
  static const std::map<std::string, Rule, std::less<>> rules = {
      {"TurretData", TurretTable},
      {"TurretDataAddition", TurretTable},
      {"TurretDataMultiplication", TurretTable},
      {"TurretDataMissiles", TurretTable},
      {"TurretDataMinigun", TurretTable},
      {"PriceDataAddGun", Prices},
      {"PriceDataAddGear", Prices},
      {"CellPrices", Prices},
      {"NewGunEconomyConfig", GunEconomy},
      {"GearEconomyConfig", GearEconomy},
      {"AddGunLevelCalculation", AddGunLevels},
      {"RandomTurretChanceList", [](std::string_view t) { return DataList(t, true); }},
      {"RandomGearChanceList", [](std::string_view t) { return DataList(t, true); }},
      {"MysteryBoxChanceList", [](std::string_view t) { return DataList(t, true); }},
      {"BallShapeChangeValues", [](std::string_view t) { return DataList(t, false); }},
      // A boost's durations, one per use.
      {"DoubleFireRateTimers", [](std::string_view t) { return DataList(t, false); }},
      {"DoubleIncomeTimers", [](std::string_view t) { return DataList(t, false); }},
      {"BallMaterialChangeValues", [](std::string_view t) { return DataList(t, false); }},
      {"Levels", LevelsTable},
      {"Increments", Increments},
      {"IncrementsPopup", IncrementsPopup},
      {"ProgressSeconds", ProgressSeconds},
      {"LightningValues", Lightning},
      {"IceValues", Ice},
      {"OfflineData", Offline},
      {"SpecialBall", SpecialBallRule},
      {"MapColors", MapColorsRule},
      {"services", Services},
      {"ZandorSDK/Settings", SdkSettings},
  };
  return rules;
}

// The running game checks every document that overrides a built-in one.
const bool installed = [] {
  // Runs while this file's globals are initialised, before main in an ordinary build, so no
  // start-up code has to ask for the check. The Rules table is not touched until a document is
  // actually checked.
  engine::Resources::SetContentCheck(
      [](std::string_view name, std::string_view text) { return CheckDocument(name, text); });
  return true;
}();

}  // namespace

std::optional<std::string> CheckDocument(std::string_view name, std::string_view text) {
  // The rules lean on JSON and string calls that may throw. Catching here keeps the promise of a
  // fault text for any input, so a bad document does not bring down the game or end a folder check
  // halfway.
  try {
    auto it = Rules().find(name);
    if (it != Rules().end()) return it->second(text);
    // Reached only for names without a rule.
    if (!json::parse(text, nullptr, false).is_object()) return std::string("not a JSON object");
    return std::nullopt;
  } catch (const std::exception& e) {
    return std::string("cannot be read: ") + e.what();
  }
}

std::vector<Finding> CheckFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<Finding> out;
  std::error_code ec;
  // The error_code forms keep a missing or unreadable folder from throwing. A failed step sets
  // `ec` and ends the loop; what was found before it is kept, and the failure is added after the
  // loop as a finding under the folder's own name.
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    // generic_string() writes '/' on every platform, which the table's keys need:
    // "ZandorSDK/Settings" would not match a path with backslashes.
    const std::string rel = fs::relative(it->path(), folder).generic_string();
    // Drops the 5 characters of ".json", which the extension test above has established:
    // "ZandorSDK/Settings.json" has 23 characters and leaves the 18 of the key.
    const std::string name = rel.substr(0, rel.size() - 5);
    std::string text;
    // Passing files are listed too, with an empty fault, so callers have to look at `fault` and
    // not at the number of findings.
    Finding f{rel, {}};
    if (!engine::ReadFile(it->path(), text)) f.fault = "cannot be read";
    else if (auto fault = CheckDocument(name, text)) f.fault = *fault;
    out.push_back(std::move(f));
  }
  if (ec) out.push_back({folder, "cannot be listed: " + ec.message()});
  // Directory order is unspecified; sorting gives the same report on every machine.
  std::sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) { return a.file < b.file; });
  return out;
}

std::vector<std::string> KnownDocuments() {
  std::vector<std::string> names;
  // The table is a sorted map, so names come out in byte order, capitals before lower case:
  // "services" is last.
  for (const auto& [name, rule] : Rules()) names.push_back(name);
  return names;
}

}  // namespace content
