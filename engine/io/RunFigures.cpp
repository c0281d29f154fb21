#include "engine/io/RunFigures.h"

#include <cassert>
#include <vector>

#include "engine/core/Statics.h"

namespace engine {
namespace {

// Every figure of the program, in the order they were made (before main).
std::vector<const RunFigure*>& Catalogue() {
  static std::vector<const RunFigure*> figures;
  return figures;
}

std::vector<double>& Values() {
  static std::vector<double> values;
  return values;
}

// The table belongs to the world: each new engine starts it again.
StaticReset reset(&RunFigures::Reset);

}  // namespace

RunFigure::RunFigure(const char* name, Kind kind, double initial)
    : name_(name), kind_(kind), initial_(initial), index_(Catalogue().size()) {
  Catalogue().push_back(this);
  Values().push_back(initial);
}

void RunFigures::Reset() {
  std::vector<double>& values = Values();
  values.resize(Catalogue().size());
  for (const RunFigure* f : Catalogue()) values[f->index()] = f->initial();
}

void RunFigures::Add(const RunFigure& figure, double amount) {
  assert(figure.index() < Values().size());
  Values()[figure.index()] += amount;
}

void RunFigures::Set(const RunFigure& figure, double value) {
  assert(figure.index() < Values().size());
  Values()[figure.index()] = value;
}

double RunFigures::Get(const RunFigure& figure) {
  assert(figure.index() < Values().size());
  return Values()[figure.index()];
}

}  // namespace engine
