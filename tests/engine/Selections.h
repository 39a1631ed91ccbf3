// Generated selections of three shapes, as exchange files: the benchmarks
// time them and the tests check what the engine makes of them.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "DimOptions.h"

struct SelectionShape {
  const char* name;
  std::function<std::string(int, std::mt19937_64&)> make;  // entities -> exchange file
  std::function<void(DimOptions&)> options;
};

// floor plan: 60 % vertical lines on a grid of one x position per 200
// entities, 10 % each circles, quarter arcs, points and texts; distinct: one
// vertical line per x, every near end measured; rows: points 1 apart with a
// 32-character full-width prefix, so every value needs a row.
const std::vector<SelectionShape>& SelectionShapes();
