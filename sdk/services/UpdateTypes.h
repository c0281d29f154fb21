#pragma once

namespace Zandor {

/// What the force-update check decided for this build.
enum class UpdateTypes { None = 0, Soft = 1, Hard = 2 };

}  // namespace Zandor
