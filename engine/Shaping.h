// Shaping the point set of one run before OK: the minimum span rule, and the
// user's own changes (measured points left out, offered points brought in).
// Shaping changes only the list of measured points that the point stage hands
// to the layout; the layout draws that list as it draws any other.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "DimOptions.h"
#include "EngineTypes.h"
#include "JwwGaibu.h"
#include "Points.h"

// The user's changes to the point set of this run. Each is the position of a
// point in the drawing, so that it follows every change of the settings: it
// acts whenever a point stands there, and rests while none does.
struct Shaping {
  std::vector<PointXY> drops;  // measured points to leave out
  std::vector<PointXY> adds;   // offered points to measure
  bool Empty() const { return drops.empty() && adds.empty(); }
  bool operator==(const Shaping&) const = default;
};

enum class ShapeEdit { Drop, Add };

// The shapings of one run in the order the user made them, so that the last
// change can be taken back exactly. Each step keeps only what it changed (the
// records it took out and where they stood, how many it put at the end), so a
// long series of edits costs no more than the edits themselves.
class ShapingHistory {
 public:
  const Shaping& Current() const { return current_; }
  // Makes next the current shaping, as one step; none when nothing changes.
  void Record(const Shaping& next);
  // Takes back the last step: the shaping is exactly what it was before it.
  // False when there is none.
  bool Undo();
  bool CanUndo() const { return !steps_.empty(); }

 private:
  struct ListChange {
    std::vector<std::pair<size_t, PointXY>> removed;  // index before the step, record
    size_t appended = 0;                              // records put at the end
  };
  struct Step {
    ListChange drops;
    ListChange adds;
  };
  static ListChange Change(const std::vector<PointXY>& before, const std::vector<PointXY>& after);
  static void TakeBack(std::vector<PointXY>& records, const ListChange& change);

  Shaping current_;
  std::vector<Step> steps_;
};

// What the point stage made of a point the user can see or pick.
enum class PointFate : uint8_t {
  Measured,     // taken by the settings and measured
  Added,        // measured because the user added it
  Dropped,      // taken by the settings, left out by the user
  RuleDropped,  // taken by the settings, left out for the minimum span
  Offered,      // offered by the selection, not measured
};

struct FatedPoint {
  PointXY at;
  PointFate fate = PointFate::Measured;
};

// The point stage's account of a run, for the preview and for picking.
struct ShapeReport {
  bool listOffered = false;  // asked for: list the offered points too
  // Every measured, added and dropped point and, when asked
  // for, every offered one that is finite; in drawing coordinates.
  std::vector<FatedPoint> points;
  int32_t found = 0;        // distinct points collected
  int32_t merged = 0;       // of those, not measured for another at their position
  int32_t dropped = 0;      // points the user's drops left out
  int32_t ruleDropped = 0;  // points the minimum span left out
  int32_t added = 0;        // points measured only because the user added them
  int32_t offered = 0;      // offered points listed
};

// Every point the selection offers whatever the pick options say: in range
// selection all line ends, points, markers, centres and arc ends, in indicated
// point mode the indicated points; one per position as AddPoint keeps them,
// without the ones that are not finite, sorted by x and then y (working frame).
std::vector<PointXY> OfferedPoints(const TJGdata& JG, const std::u16string& firstArg,
                                   const WorkFrame& f);

// Shapes the sorted, thinned list of a run. First the minimum span
// (prepared.MinimumSpan, drawing units; not above 0: off) leaves out every
// measured point closer along the chain than that to the previous point kept;
// the first and the last point always stay. Then each drop leaves out the
// measured point at its place, and each add measures the offered point at its
// place, as if the selection had offered it: it takes its position along the
// chain from a measured point there (within 1e-10), and of two added points at
// one position the one nearer to the height hy is measured. An added point is
// never left out by the rule.
// When that leaves every measured point as it was, the list stays exactly as
// it is; otherwise it afterwards holds only the measured points, sorted, each
// with mode 1.
// report, when given, is filled; the offered points cost a further pass over
// the selection, as does any add.
void ShapePointList(const DrawingOptions& prepared, const TJGdata& JG,
                    const std::u16string& firstArg, const WorkFrame& f, const Shaping& shaping,
                    PointList& points, ShapeReport* report = nullptr);

// The point stage of a run alone (collect, sort, thin, shape), for picking:
// options as the dialog derives them. Lays out and queues nothing.
ShapeReport ReportPoints(const DimOptions& options, const TJGdata& JG,
                         const std::u16string& firstArg, const Shaping& shaping, bool listOffered);

// How near, in paper mm, a position given by the user must lie to the point it
// picks.
inline constexpr double kShapePickReach = 1.0;

// One edit of the user at a drawing position on the points that options (as
// the dialog derives them) give this run: EditShaping within kShapePickReach
// paper mm.
bool ShapeAt(Shaping& shaping, const DimOptions& options, const TJGdata& JG,
             const std::u16string& firstArg, ShapeEdit edit, PointXY at);

// Applies one edit of the user at a drawing position: Drop picks the nearest
// measured or added point, Add the nearest offered or dropped one, each within
// reach (drawing units) of at. Dropping an added point takes back its add;
// adding a dropped point takes back its drop; otherwise the point's place is
// recorded. points: the run's points in drawing coordinates. False, and
// shaping unchanged, when no such point is within reach.
bool EditShaping(Shaping& shaping, const std::vector<FatedPoint>& points, ShapeEdit edit,
                 PointXY at, double reach);
