#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/io/RunFigures.h"

namespace engine {
class SoundDevice;
}

namespace game {

class GridHelper;
class MergeArea;

/// The game's sounds: synthesised once into the open sound device (tap, buy, merge, unlock,
/// collect, shot, advert reward), then played as the field changes. It watches the board, the
/// money and the counters the way a player hears them: money spent is a purchase, a board that
/// keeps its total worth with one turret fewer is a merge, an opened cell an unlock. Muted with
/// the sound switch; without a device (headless) it is silent and watches nothing. Lives with the field.
class GameSounds final : public engine::Behaviour {
 public:
  /// Adds the game's clips to `device`.
  static void Synthesise(engine::SoundDevice& device);
  /// Plays made through the device by this run (for the run summary).
  static const engine::RunFigure played;

  GridHelper* grid = nullptr;
  MergeArea* mergeArea = nullptr;

  void OnStart() override;
  void OnFrame() override;

 private:
  void Play(const char* name, float gain, float minGap);
  struct Board {
    int turrets = 0;
    double worth = 0;  // sum of 2^level: a merge keeps it
    int unlocked = 0;
  };
  Board Read() const;

  Board last_;
  double coins_ = 0;
  double hits_ = 0;
  double rewards_ = 0;
  double lastPlayed_[8] = {};
  bool unheard_ = false;
};

}  // namespace game
