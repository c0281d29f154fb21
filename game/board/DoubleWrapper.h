#pragma once
#include <vector>

#include "engine/io/Record.h"

namespace game {

/// A weight list as tuning documents carry it: {"data": [w0, w1, ...]}, weight i for level i.
struct DoubleWrapper {
  std::vector<double> data;
};
NRBF_RECORD(DoubleWrapper, "DoubleWrapper", data);

}  // namespace game
