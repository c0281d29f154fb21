#pragma once

namespace app {

/// Moves the last-seen time of the saved game in the current engine's data folder back by
/// `minutes`, as if the game had been closed that long, and writes the record at once. Logs
/// and does nothing when there is no saved game yet. Call before the first scene loads.
bool ShiftLastSeen(int minutes);

}  // namespace app
