/*
 * Keeps one table by value; Bind overwrites it whole, so links left null in the new table become
 * unbound.
 */
#include "game/core/ShellLinks.h"

#include "engine/core/Statics.h"

namespace game {

namespace {
ShellLinks g_links;
}  // namespace

static engine::StaticReset resetShellLinks([] { g_links = ShellLinks(); });

void ShellLinks::Bind(const ShellLinks& links) { g_links = links; }
const ShellLinks& ShellLinks::Get() { return g_links; }

}  // namespace game
