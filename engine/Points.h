// Measurement points: the working frame of a run, collection from the
// exchange model, and the plain list operations (add, sort, one point per
// position, count). Each step is callable on its own so that faster versions
// can be checked against these.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "DimOptions.h"
#include "EngineTypes.h"
#include "JwwGaibu.h"
#include "MyFunc.h"

// The drawing turned clockwise by the axis angle, so that the dimension
// direction is +x; lengths in drawing units of the current layer group.
struct WorkFrame {
  double S = 1;         // scale of the current layer group
  double Jikukaku = 0;  // axis angle, degrees
  double hx = 0;        // height point (indicated point 1) in the frame
  double hy = 0;
};

// Scale of a layer group. A scale of 0 (an unreadable "hs" value), one that is
// not finite, or a group outside 0..15 counts as 1, so no later division can
// produce an infinity or NaN.
double LayerGroupScale(const TJGdata& JG, int32_t group);

// S, the axis angle and the height point of JG. A chain in another direction
// is the chain of a drawing whose axis angle is direction degrees larger: the
// frame's angle is the sum, as it stands.
WorkFrame MakeWorkFrame(const TJGdata& JG, double direction = 0);

// The options as the layout uses them (see DrawingOptions), at scale S.
DrawingOptions PrepareOptions(const DimOptions& options, double S);
// Options in drawing units are never turned again.
DrawingOptions PrepareOptions(const DrawingOptions& options, double S) = delete;

// Entities with the chain's attribute bit were drawn by a chain: collecting
// points of any kind passes over them.
bool SkippedEntity(const TJwwEntAttr& att);
// The factor that takes an entity's coordinates into the frame's layer group:
// S over the scale of the entity's own group.
double GroupFactor(const TJGdata& JG, const WorkFrame& f, const TJwwEntAttr& att);

// The working frame with its turn worked out once for all points of a run;
// To gives exactly what ToWorkFrame gives.
struct Framing {
  explicit Framing(const WorkFrame& f) : work(f), turn(MyFunc::TurnDeg(-f.Jikukaku)) {}
  void To(double x, double y, double& ox, double& oy) const { turn.Apply(ox, oy, x, y, 0, 0); }
  const WorkFrame& work;
  MyFunc::Turn turn;
};

// A drawing point turned into the working frame, and back.
void ToWorkFrame(const WorkFrame& f, double x, double y, double& ox, double& oy);
void ToDrawing(const WorkFrame& f, double x, double y, double& ox, double& oy);

// Appends (x, y) with mode 1 unless an entry lies within 1e-10 in both
// coordinates; the capacity grows in steps of 100. It looks at every entry, so
// many points go in through a PointAdder instead.
void AddPoint(PointList& points, double x, double y);

// Adds points to a list with exactly the result of AddPoint, in constant time
// per point: the entries are indexed by cells 2^-28 wide, and an entry within
// 1e-10 of a point lies in the point's cell or a neighbouring one. Entries
// already in the list are indexed first. The list must change only through
// the adder while it lives.
struct PointXY {
  double x = 0;
  double y = 0;
  bool operator==(const PointXY&) const = default;
};

class PointAdder {
 public:
  // expected: how many points may come, so the index need not grow.
  explicit PointAdder(PointList& points, size_t expected = 0);
  void Add(double x, double y);
  // Adds the points in order, as Add would one by one. Points that no other
  // point comes near are found first by sorting all of them by cell, and go
  // in without touching the index.
  void AddAll(const std::vector<PointXY>& all);
  // The same without a list of its own: Appended puts points at the end of
  // the list untested, and KeepAppended(start), given the count before the
  // first of them, then keeps exactly those that Add would have added. Until
  // it has, nothing else may use the adder or the list.
  void Appended(double x, double y);
  void KeepAppended(int32_t start);
  // Room for this many more entries, so that the list never has to move.
  void Reserve(size_t more);

 private:
  // A cell's slot holds its newest entry. The tag is the hash's leading 32
  // bits, which also choose the slot (at most 2^32 of them); cells whose tags
  // agree share a slot, which only makes the search look at more entries.
  struct Slot {
    uint32_t tag = 0;
    int32_t last = -1;  // newest node of the slot; -1: the slot is free
  };
  bool HasEntryNear(double x, double y) const;
  void Append(double x, double y);
  void Resize(size_t entries);
  void Reindex();
  void Index(int32_t entry);
  void Grow();
  Slot& SlotOf(uint64_t hash);
  const Slot& SlotOf(uint64_t hash) const;

  PointList& points_;
  std::vector<Slot> slots_;  // open addressing, 2^bits_ long
  int bits_ = 10;
  // The entries in the index, each with the one before it in its slot (-1
  // for none); a slot's last is the newest of its nodes.
  struct Node {
    int32_t entry = 0;
    int32_t older = -1;
  };
  std::vector<Node> nodes_;
  size_t used_ = 0;
  bool unindexed_ = false;  // AddAll left entries out of the index
};

// Calls add(x, y) for every point range selection picks, in collection order,
// before duplicates are dropped.
void ForEachSelectedPoint(const PointOptions& options, const TJGdata& JG, const WorkFrame& f,
                          const std::function<void(double, double)>& add);

// Indicated-point mode: points 2, 3, ... up to the first one not given.
void CollectIndicatedPoints(const TJGdata& JG, const WorkFrame& f, PointList& points);
// Range-selection mode: ends, points, markers, centres and arc ends as the
// pick options say; entities with attribute bit 4 are skipped.
void CollectSelectedPoints(const PointOptions& options, const TJGdata& JG, const WorkFrame& f,
                           PointList& points);
// Whether the first command-line argument chooses indicated-point mode
// (exactly "1"); anything else is range selection.
bool IsIndicatedPointMode(std::u16string_view firstArg);
// Empties the list and collects in the mode the first argument chooses.
void CollectPoints(const PointOptions& options, const TJGdata& JG, const std::u16string& firstArg,
                   const WorkFrame& f, PointList& points);

// Selection sort by ascending x; within 1e-10 of the running minimum's x, by
// ascending y. Exchanges coordinates only; modes stay in place.
void SortPoints(PointList& points);
// How many pieces the maps of a long chain may hold (per entry, and beyond
// that) before its steps go back to the links and the tree. Other limits move
// the work between the ways of finding a step's minimum, never the result.
struct ChainLimits {
  size_t piecesPerEntry = 32;
  size_t extraPieces = 4096;
};
void SortPoints(PointList& points, const ChainLimits& limits);

// In each run of entries whose x lies within 1e-10 of the run's first entry,
// only the one nearest to height hy keeps mode 1 (the first on a tie).
void KeepOnePointPerPosition(PointList& points, double hy);

// Number of entries with mode != 0.
int32_t CountMeasured(const PointList& points);
