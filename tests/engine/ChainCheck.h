// Runs chains with and without overlaps avoided and checks what they draw:
// random chains over the whole range of settings, and the outcome of a run
// as the collision checker and the preview's row count see it.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Collisions.h"
#include "DimOptions.h"
#include "JwwGaibu.h"

// A chain drawn from a seed: an exchange file of points and the options.
struct RandomChain {
  std::u16string input;
  DimOptions options;
};

// Spacings from far below to far above a text's width, every end-marker kind,
// prefixes, suffixes, full-width digits, points on both sides of the height
// point, any axis angle, scales and text kinds, dimension entities.
RandomChain MakeRandomChain(std::mt19937_64& random);

// Appends a blank and v as an exchange-file field (the shortest text that reads back as v).
void AppendField(std::u16string& s, double v);

struct ChainOutcome {
  bool queued = false;
  int32_t texts = 0;
  int32_t collisions = 0;  // pairs
  int32_t collidingTexts = 0;
  int32_t countedTexts = 0;           // the same counted without the list of collisions
  int32_t rows = 0;                   // distinct leader lengths, as the preview counts rows
  int32_t clearanceFaults = 0;        // see ClearanceFaults
  std::vector<std::u16string> lines;  // the queue
};

// Value texts that enter the room an end mark takes (turned with it; a line
// arrow's is the rectangle around its barbs) or come nearer than gap to a
// mark, a dot or another value: the pairs, found plainly.
int32_t ClearanceFaults(const ChainShapes& shapes, double gap);

// Reads input into a fresh model and queues the chain with options.
ChainOutcome RunChain(const std::u16string& input, const DimOptions& options,
                      const std::u16string& firstArg = u"");
// The same for a model already read (its queue must be empty).
ChainOutcome RunChain(TJGdata& JG, const DimOptions& options, const std::u16string& firstArg = u"");

// A way of writing values: its name and what it sets.
struct ValueFormat {
  const char* name;
  void (*set)(DimOptions&);
};
// Every precision, rounding, zeros on and off, mm and m, commas, full width,
// the unit, prefix and suffix, alone and together.
const std::vector<ValueFormat>& ValueFormats();

// The values of a run in running form as the layout tells them to a painter,
// in order, beside the distance of every measured point from the first one
// formatted on its own (the base's "0" when asked for; a value that reads 0
// is not written, as in a chain).
struct RunningValues {
  bool queued = false;
  std::vector<std::u16string> drawn, expected;
};
RunningValues RunningValuesOf(const std::u16string& input, DimOptions options,
                              const std::u16string& firstArg = u"");
