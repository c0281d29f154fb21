#include "autoplay/SeriesRecorder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/RunStats.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"

namespace autoplay {
namespace {

// Wall-clock figures differ between two runs of the same seed, and the frame count and game
// time repeat the row's own time column.
bool Recorded(const std::string& name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.find("wall") != std::string::npos || lower.find("fps") != std::string::npos ||
      lower.find("persecondreal") != std::string::npos)
    return false;
  // Saves are paced by the wall clock as well, so how many have committed by a game second
  // varies between two runs; the feedback stand-in answers on its own thread, whenever that
  // thread gets to it.
  return name != "frames" && name != "simulatedSeconds" && name != "demoBalls" && name != "savesCommitted" &&
         name != "feedbackReportsDelivered" && name != "feedbackReportsReceivedLocally";
}

std::string Cell(const nlohmann::ordered_json& v) {
  if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
  if (v.is_number_integer()) return fmt::format("{}", v.get<int64_t>());
  if (v.is_number_unsigned()) return fmt::format("{}", v.get<uint64_t>());
  if (v.is_number_float()) {
    const double d = v.get<double>();
    return std::isfinite(d) ? fmt::format("{}", d) : std::string();
  }
  return {};
}

}  // namespace

bool SeriesRecorder::Begin(const std::filesystem::path& path) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::trunc);
  if (!out) {
    engine::Log::Error("Series file '{}' could not be opened", path.string());
    return false;
  }
  engine::Engine::Current().GetSystem<SeriesRecorder>().out_ = std::move(out);
  return true;
}

void SeriesRecorder::TrackGains() {
  game::EventManager* events = game::EventManager::Instance;
  if (events != events_) {
    events_ = events;
    // Coins never go below 0: a price taken from less than it only spends what there was.
    spent_ = events ? events->OnMoneySpent.Connect(
                          [this](double had, double spent) { spentThisFrame_ += std::min(had, spent); })
                    : engine::Subscription{};
  }
  const double coins = game::GameManager::Instance ? game::GameManager::Instance->Coins() : 0.0;
  gained_ += std::max(0.0, coins - lastCoins_ + spentThisFrame_);
  lastCoins_ = coins;
  spentThisFrame_ = 0;
}

void SeriesRecorder::OnFrameEnd() {
  if (!out_.is_open()) return;
  TrackGains();
  // Rows stand at whole multiples of the sample time, so the games of one report line up.
  const double next = static_cast<double>(samples_) * kSampleSeconds;
  if (engine::Time::time() + 1e-9 >= next) Sample(next);
}

void SeriesRecorder::Sample(double t) {
  const nlohmann::ordered_json figures = nlohmann::ordered_json::parse(engine::RunStats::ToJson(), nullptr, false);
  if (!figures.is_object()) return;
  // Income per second over the last minute, from the money gained frame by frame in the
  // currency of the map in play: the game's own measure moves only when a price is computed, and
  // a total over every map has lost a later map's small sums to the digits of an earlier one's.
  const bool hasEarned = figures.contains("totalEarned");
  gains_.push_back(gained_);
  clock_.push_back(engine::Engine::Current().unscaledTime());
  gained_ = 0;
  if (columns_.empty()) {
    std::string header = "t";
    for (auto it = figures.begin(); it != figures.end(); ++it) {
      const auto& v = it.value();
      if (!Recorded(it.key()) || !(v.is_number() || v.is_boolean())) continue;
      columns_.push_back(it.key());
      header += "," + it.key();
    }
    if (hasEarned) header += ",incomePerSecond,incomePerPlayerSecond";
    out_ << header << '\n';
  }
  std::string row = fmt::format("{}", t);
  for (const std::string& name : columns_) {
    row += ',';
    if (auto it = figures.find(name); it != figures.end()) row += Cell(*it);
  }
  if (hasEarned) {
    constexpr size_t kWindow = static_cast<size_t>(60 / kSampleSeconds);
    const size_t back = std::min(kWindow, gains_.size() - 1);
    double sum = 0;
    for (size_t i = gains_.size() - back; i < gains_.size(); ++i) sum += gains_[i];
    const double income = back ? sum / (static_cast<double>(back) * kSampleSeconds) : 0;
    // The same money over the seconds the player sat through meanwhile, adverts included: what
    // an hour of play earns, where the game's own clock stands still under every advert.
    const double sat = clock_.back() - clock_[clock_.size() - 1 - back];
    const double perPlayerSecond = back && sat > 0 ? sum / sat : 0;
    row += "," + fmt::format("{}", income) + "," + fmt::format("{}", perPlayerSecond);
  }
  out_ << row << '\n';
  out_.flush();  // the simulator reads the rows while the game runs, for its progress bar
  ++samples_;
}

}  // namespace autoplay
