#pragma once
// Running the project's own executables from tests: a shell command, its exit code and output.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace engine::testing {

/// The exit code of a command the shell ran, or -1 when it did not exit normally.
inline int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct CommandRun {
  int status = -1;
  std::string out;  // standard output and standard error, interleaved
};

/// Runs `command` with its standard error joined to its output, and keeps both.
inline CommandRun Captured(const std::string& command) {
  CommandRun r;
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

/// A whole file as text; empty when it cannot be read.
inline std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// The path of one of this build's executables, quoted for the shell.
inline std::string Exe(const std::string& relative) {
  return "'" + (std::filesystem::path(ZANDOR_BINARY_DIR) / relative).string() + "'";
}

}  // namespace engine::testing
