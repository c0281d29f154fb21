#pragma once
#include <fstream>
#include <sstream>
#include <string>

namespace samples {

/// The bytes of a reference file under tests/data/nrbf ("" when missing).
inline std::string ReadTestFile(const std::string& name) {
  std::ifstream in(std::string(ZANDOR_SOURCE_DIR) + "/tests/data/nrbf/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace samples
