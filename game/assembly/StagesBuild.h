#pragma once

namespace game {

class LevelLoader;

/// How far below the growth stage the destruct stage is built (world units).
inline constexpr float kDestructStageDrop = 22.5f;
/// How far below its collector strip's centre the destruct stage's bills' floor stands.
inline constexpr float kDestructBillFloorBelow = 0.4f;

/// The two stages of the field and their controls: the destruct stage built under the growth
/// stage (the growth layout lowered by 22.5), the camera rig that glides between them, the stage
/// and map controls of the play screen, the map's material slots, the multiplier obstacle and the
/// special ball templates, all handed to the level loader. Call at the end of the field's build;
/// a loader that survived a scene load lays the map out again at once.
void BuildStages(LevelLoader& loader);

}  // namespace game
