#pragma once

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace game {

class GearManager;

/// Builds the gear board at (30, 0) around the scene's machine `gears`: the drive, the grid
/// of holders with its locked rows and row multipliers, the tray, the conveyor, the gear
/// template, the gear controls (buy, random gear, back) on their own canvas, the "MACHINE"
/// button among the turret board's controls `defaultHud`, and the mode switch with the camera
/// rig. Call after the turret board is built. Returns the two mode buttons.
struct GearModeButtons {
  engine::Button* toGears = nullptr;
  engine::Button* toTurrets = nullptr;
};
GearModeButtons BuildGearBoard(GearManager& gears, engine::RectTransform& defaultHud);

}  // namespace game
