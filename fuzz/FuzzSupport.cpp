/*
 * Holds one engine for the whole fuzzing process and ends that process with an abort when a target
 * reports a fault.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fuzz {

void Setup() {
  static std::unique_ptr<engine::Engine> engine;
  if (engine) return;
  engine::Log::SetEcho(false);
  engine::EngineDef def;
  def.dataFolder = std::filesystem::temp_directory_path() / ("zandor-fuzz-" + std::to_string(::getpid()));
  engine = std::make_unique<engine::Engine>(def);
  // atexit takes a plain function, so nothing is captured and the path is built again; the error
  // code keeps a failed removal from throwing.
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("zandor-fuzz-" + std::to_string(::getpid())),
                                ec);
  });
}

void Fail(const char* what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what);
  std::abort();
}

}  // namespace fuzz
