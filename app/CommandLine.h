#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/startup/Options.h"

namespace app {

/// Reads `args` (without the program name) against the option table; nullopt with `error` set to
/// one line saying what is wrong on a bad command line. `--help` comes back as `Options::help`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
/// The --help text, made from the same table.
std::string Usage();

}  // namespace app
