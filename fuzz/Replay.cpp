// Without libFuzzer: runs the target over every file it is given (files or folders), so the
// corpora stay regression tests in every build.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/DataFolder.h"
#include "fuzz/FuzzSupport.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    if (fs::is_directory(argv[i], ec)) {
      for (auto& e : fs::recursive_directory_iterator(argv[i]))
        if (e.is_regular_file()) files.push_back(e.path());
    } else {
      files.emplace_back(argv[i]);
    }
  }
  for (const auto& f : files) {
    std::string bytes;
    if (!engine::ReadFile(f, bytes)) {
      std::fprintf(stderr, "cannot read %s\n", f.string().c_str());
      return 1;
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("%zu inputs replayed\n", files.size());
  return files.empty() ? 1 : 0;
}
