// The minimum span rule and the user's drops and adds, applied to the
// measured points of a run.
#include "Shaping.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>

#include "MyFunc.h"
#include "PointStage.h"

namespace {

using MyFunc::kTol;

bool Finite(PointXY p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// How far a recorded place may lie from the point it stands for: the one
// point per position rule may keep another representative up to 1e-10 away,
// and the turn into the drawing and back moves a point by a few units in
// its last place.
double PlaceTolerance(PointXY at) {
  return 2 * kTol + 1e-12 * std::max({1.0, std::fabs(at.x), std::fabs(at.y)});
}

bool Within(PointXY a, PointXY b, double tol) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

double Distance2(PointXY a, PointXY b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

struct ChainPoint {
  PointXY at;  // working frame
  PointFate fate = PointFate::Measured;
};

// Indexes of points ordered by x, for looking up everything near a place.
// Points whose x is not a number stay out: they are near nothing.
template <class Get>
std::vector<size_t> OrderByX(size_t n, Get x) {
  std::vector<size_t> order;
  order.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    if (!std::isnan(x(i))) order.push_back(i);
  }
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return x(a) < x(b); });
  return order;
}

// The entries of order whose x lies within [lo, hi].
template <class Get, class Visit>
void ForEachInRange(const std::vector<size_t>& order, Get x, double lo, double hi, Visit visit) {
  auto it = std::lower_bound(order.begin(), order.end(), lo,
                             [&](size_t i, double v) { return x(i) < v; });
  for (; it != order.end() && x(*it) <= hi; ++it) visit(*it);
}

// Every point closer along the chain than span to the previous point kept
// goes; the first and the last stay whatever their distance.
void ApplyMinimumSpan(std::vector<ChainPoint>& chain, double span) {
  if (chain.size() < 3) return;
  size_t kept = 0;
  for (size_t i = 1; i + 1 < chain.size(); ++i) {
    if (std::fabs(chain[i].at.x - chain[kept].at.x) < span) {
      chain[i].fate = PointFate::RuleDropped;
    } else {
      kept = i;
    }
  }
}

// The x of a chain point by its index.
struct ChainX {
  const std::vector<ChainPoint>* chain;
  double operator()(size_t i) const { return (*chain)[i].at.x; }
};

class ChainShaper {
 public:
  ChainShaper(std::vector<ChainPoint>& chain, double hy) : chain_(chain), hy_(hy) {
    order_ = OrderByX(chain_.size(), X());
  }

  // The measured point nearest to the place is left out.
  void Drop(PointXY place) {
    const double tol = PlaceTolerance(place);
    size_t best = chain_.size();
    ForEachInRange(order_, X(), place.x - tol, place.x + tol, [&](size_t i) {
      if (chain_[i].fate != PointFate::Measured || !Within(chain_[i].at, place, tol)) return;
      if (best == chain_.size() ||
          Distance2(chain_[i].at, place) < Distance2(chain_[best].at, place)) {
        best = i;
      }
    });
    if (best < chain_.size()) chain_[best].fate = PointFate::Dropped;
  }

  // One added point per position: of two, the one nearer to the height.
  void Add(PointXY p) {
    for (ChainPoint& other : added_) {
      if (std::fabs(other.at.x - p.x) > kTol) continue;
      if (std::fabs(other.at.y - p.y) > kTol &&
          std::fabs(p.y - hy_) < std::fabs(other.at.y - hy_)) {
        other.at = p;
      }
      return;
    }
    added_.push_back({p, PointFate::Added});
  }

  // Each added point takes its position from the measured points there,
  // unless it is one of them. Returns the added points that are not in the
  // chain already.
  std::vector<ChainPoint> Place() {
    std::vector<ChainPoint> extra;
    for (const ChainPoint& a : added_) {
      const PointXY p = a.at;
      bool measured = false;
      size_t same = chain_.size();
      ForEachInRange(order_, X(), p.x - kTol, p.x + kTol, [&](size_t i) {
        if (std::fabs(chain_[i].at.y - p.y) > kTol) return;
        if (chain_[i].fate == PointFate::Measured) measured = true;
        same = i;
      });
      if (measured) continue;
      ForEachInRange(order_, X(), p.x - kTol, p.x + kTol, [&](size_t i) {
        if (chain_[i].fate == PointFate::Measured) chain_[i].fate = PointFate::Offered;
      });
      if (same < chain_.size()) {
        chain_[same].fate = PointFate::Added;
      } else {
        extra.push_back(a);
      }
    }
    return extra;
  }

 private:
  ChainX X() const { return ChainX{&chain_}; }

  std::vector<ChainPoint>& chain_;
  double hy_;
  std::vector<size_t> order_;
  std::vector<ChainPoint> added_;
};

PointOptions EveryPick() {
  PointOptions all;
  all.PickNearEnds = all.PickFarEnds = all.PickPoints = true;
  all.PickArcCenters = all.PickArcEnds = true;
  return all;
}

// Calls visit(x, y) for every point the selection offers (working frame), in
// collection order, the same position as often as it is offered.
void ForEachOffered(const TJGdata& JG, const std::u16string& firstArg, const WorkFrame& f,
                    const std::function<void(double, double)>& visit) {
  if (firstArg != u"1") {
    ForEachSelectedPoint(EveryPick(), JG, f, visit);
    return;
  }
  for (size_t n = 2; n <= 99 && n < JG.IPoints.size() && JG.IPoints[n].flg; ++n) {
    double x = 0, y = 0;
    ToWorkFrame(f, JG.IPoints[n].x, JG.IPoints[n].y, x, y);
    visit(x, y);
  }
}

// For each place (working frame), the offered point nearest to it within its
// tolerance; one pass over the selection, whatever the number of places.
std::vector<std::optional<PointXY>> NearestOffered(const TJGdata& JG,
                                                   const std::u16string& firstArg,
                                                   const WorkFrame& f,
                                                   const std::vector<PointXY>& places) {
  std::vector<std::optional<PointXY>> found(places.size());
  double widest = 0;
  for (const PointXY& p : places) widest = std::max(widest, PlaceTolerance(p));
  const auto x = [&](size_t i) { return places[i].x; };
  const std::vector<size_t> order = OrderByX(places.size(), x);
  ForEachOffered(JG, firstArg, f, [&](double px, double py) {
    const PointXY p{px, py};
    ForEachInRange(order, x, px - widest, px + widest, [&](size_t i) {
      if (!Within(p, places[i], PlaceTolerance(places[i]))) return;
      if (!found[i] || Distance2(p, places[i]) < Distance2(*found[i], places[i])) found[i] = p;
    });
  });
  return found;
}

PointXY ToWork(const WorkFrame& f, PointXY p) {
  PointXY w;
  ToWorkFrame(f, p.x, p.y, w.x, w.y);
  return w;
}

PointXY ToDrawingXY(const WorkFrame& f, PointXY p) {
  PointXY d;
  ToDrawing(f, p.x, p.y, d.x, d.y);
  return d;
}

// The offered points that the chain does not already show.
void ListOffered(const std::vector<PointXY>& offered, const std::vector<ChainPoint>& shown,
                 const WorkFrame& f, ShapeReport& report) {
  const auto x = [&](size_t i) { return shown[i].at.x; };
  const std::vector<size_t> order = OrderByX(shown.size(), x);
  for (const PointXY& p : offered) {
    const double tol = PlaceTolerance(p);
    bool taken = false;
    ForEachInRange(order, x, p.x - tol, p.x + tol,
                   [&](size_t i) { taken = taken || Within(shown[i].at, p, tol); });
    if (taken) continue;
    const PointXY d = ToDrawingXY(f, p);
    if (!Finite(d)) continue;
    report.points.push_back({d, PointFate::Offered});
    ++report.offered;
  }
}

}  // namespace

std::vector<PointXY> OfferedPoints(const TJGdata& JG, const std::u16string& firstArg,
                                   const WorkFrame& f) {
  PointList list;
  CollectPoints(EveryPick(), JG, firstArg, f, list);
  std::vector<PointXY> out;
  out.reserve(static_cast<size_t>(list.pnn));
  for (int32_t i = 0; i < list.pnn; ++i) {
    const T1pField& p = list.pnt[static_cast<size_t>(i)];
    if (Finite({p.x, p.y})) out.push_back({p.x, p.y});
  }
  std::sort(out.begin(), out.end(),
            [](PointXY a, PointXY b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  return out;
}

void ShapePointList(const DrawingOptions& prepared, const TJGdata& JG,
                    const std::u16string& firstArg, const WorkFrame& f, const Shaping& shaping,
                    PointList& points, ShapeReport* report) {
  const bool rule = prepared.MinimumSpan > 0;
  if (!rule && shaping.Empty() && !report) return;
  const bool listOffered = report && report->listOffered;
  std::vector<ChainPoint> chain;
  for (int32_t i = 0; i < points.pnn; ++i) {
    const T1pField& p = points.pnt[static_cast<size_t>(i)];
    if (p.mode != 0) chain.push_back({{p.x, p.y}, PointFate::Measured});
  }
  const int32_t found = points.pnn;
  if (rule) ApplyMinimumSpan(chain, prepared.MinimumSpan);

  std::vector<ChainPoint> extra;
  if (!shaping.Empty()) {
    ChainShaper shaper(chain, f.hy);
    for (const PointXY& d : shaping.drops) shaper.Drop(ToWork(f, d));
    std::vector<PointXY> places;
    for (const PointXY& a : shaping.adds) places.push_back(ToWork(f, a));
    if (!places.empty()) {
      for (const std::optional<PointXY>& p : NearestOffered(JG, firstArg, f, places)) {
        if (p) shaper.Add(*p);
      }
    }
    extra = shaper.Place();
  }

  // A rule or change that leaves every point as it was leaves the list as it was.
  const bool changed =
      !extra.empty() || std::any_of(chain.begin(), chain.end(), [](const ChainPoint& c) {
        return c.fate != PointFate::Measured;
      });
  if (changed) {
    PointList shaped;
    for (const std::vector<ChainPoint>* from : {&chain, &extra}) {
      for (const ChainPoint& c : *from) {
        if (c.fate == PointFate::Measured || c.fate == PointFate::Added) {
          shaped.pnt.push_back(T1pField{c.at.x, c.at.y, 1});
        }
      }
    }
    shaped.pnn = static_cast<int32_t>(shaped.pnt.size());
    SortPoints(shaped);
    points = std::move(shaped);
  }

  if (!report) return;
  report->points.clear();
  report->found = found;
  report->merged = found - static_cast<int32_t>(chain.size());
  report->dropped = report->ruleDropped = report->added = report->offered = 0;
  std::vector<ChainPoint> shown;
  for (const std::vector<ChainPoint>* from : {&chain, &extra}) {
    for (const ChainPoint& c : *from) {
      if (c.fate == PointFate::Offered) continue;
      shown.push_back(c);
      report->dropped += c.fate == PointFate::Dropped ? 1 : 0;
      report->ruleDropped += c.fate == PointFate::RuleDropped ? 1 : 0;
      report->added += c.fate == PointFate::Added ? 1 : 0;
      report->points.push_back({ToDrawingXY(f, c.at), c.fate});
    }
  }
  if (listOffered) ListOffered(OfferedPoints(JG, firstArg, f), shown, f, *report);
}

ShapeReport ReportPoints(const DimOptions& options, const TJGdata& JG,
                         const std::u16string& firstArg, const Shaping& shaping, bool listOffered) {
  PointList points;
  ShapeReport report;
  RunPointStage(PointStageKeyOf(options, firstArg, shaping, listOffered), JG, points, EngineUi{},
                &report);
  return report;
}

bool EditShaping(Shaping& shaping, const std::vector<FatedPoint>& points, ShapeEdit edit,
                 PointXY at, double reach) {
  const bool dropping = edit == ShapeEdit::Drop;
  const auto pickable = [dropping](PointFate fate) {
    const bool inChain = fate == PointFate::Measured || fate == PointFate::Added;
    return dropping == inChain;
  };
  const FatedPoint* best = nullptr;
  for (const FatedPoint& p : points) {
    if (!pickable(p.fate) || !(Distance2(p.at, at) <= reach * reach)) continue;
    if (!best || Distance2(p.at, at) < Distance2(best->at, at)) best = &p;
  }
  if (!best) return false;
  const PointXY place = best->at;
  const double tol = PlaceTolerance(place);
  const auto eraseAt = [&](std::vector<PointXY>& records) {
    std::erase_if(records, [&](PointXY r) { return Within(r, place, tol); });
  };
  std::vector<PointXY>& own = dropping ? shaping.drops : shaping.adds;
  std::vector<PointXY>& other = dropping ? shaping.adds : shaping.drops;
  // Dropping an added point, or adding a dropped one, takes the change back.
  const bool takesBack = best->fate == (dropping ? PointFate::Added : PointFate::Dropped);
  eraseAt(other);
  if (!takesBack) {
    eraseAt(own);
    own.push_back(place);
  }
  return true;
}

bool ShapeAt(Shaping& shaping, const DimOptions& options, const TJGdata& JG,
             const std::u16string& firstArg, ShapeEdit edit, PointXY at) {
  ShapeReport report = ReportPoints(options, JG, firstArg, shaping, false);
  const WorkFrame f = MakeWorkFrame(JG, options.Direction);
  const double reach = kShapePickReach * f.S;
  if (edit == ShapeEdit::Add) {
    // Only the offered points within reach can be picked: one pass over the
    // selection finds them, and those the chain shows are no offer.
    const PointXY w = ToWork(f, at);
    std::vector<PointXY> near;
    ForEachOffered(JG, firstArg, f, [&](double x, double y) {
      if (Distance2({x, y}, w) <= reach * reach) near.push_back({x, y});
    });
    std::sort(near.begin(), near.end(),
              [](PointXY a, PointXY b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    near.erase(std::unique(near.begin(), near.end()), near.end());
    const std::vector<FatedPoint>& shown = report.points;
    const auto x = [&](size_t i) { return shown[i].at.x; };
    const std::vector<size_t> order = OrderByX(shown.size(), x);
    std::vector<FatedPoint> offered;
    for (const PointXY& p : near) {
      const PointXY d = ToDrawingXY(f, p);
      const double tol = PlaceTolerance(d);
      bool taken = false;
      ForEachInRange(order, x, d.x - tol, d.x + tol,
                     [&](size_t i) { taken = taken || Within(shown[i].at, d, tol); });
      if (!taken) offered.push_back({d, PointFate::Offered});
    }
    report.points.insert(report.points.end(), offered.begin(), offered.end());
  }
  return EditShaping(shaping, report.points, edit, at, reach);
}

// after as before with some records taken out and some put at the end: the
// records of before that after keeps are matched in order, the rest of after
// is the end. This holds for any two lists, and for an edit it keeps no more
// than the edit changed.
ShapingHistory::ListChange ShapingHistory::Change(const std::vector<PointXY>& before,
                                                  const std::vector<PointXY>& after) {
  ListChange change;
  size_t kept = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    if (kept < after.size() && before[i] == after[kept]) {
      ++kept;
    } else {
      change.removed.emplace_back(i, before[i]);
    }
  }
  change.appended = after.size() - kept;
  return change;
}

void ShapingHistory::TakeBack(std::vector<PointXY>& records, const ListChange& change) {
  records.resize(records.size() - change.appended);
  // The records taken out go back to their indexes, the kept ones fill the rest in order.
  const size_t whole = records.size() + change.removed.size();
  std::vector<PointXY> restored(whole);
  size_t from = 0, r = 0;
  for (size_t i = 0; i < whole; ++i) {
    if (r < change.removed.size() && change.removed[r].first == i) {
      restored[i] = change.removed[r++].second;
    } else {
      restored[i] = records[from++];
    }
  }
  records = std::move(restored);
}

void ShapingHistory::Record(const Shaping& next) {
  if (next == current_) return;
  steps_.push_back({Change(current_.drops, next.drops), Change(current_.adds, next.adds)});
  current_ = next;
}

bool ShapingHistory::Undo() {
  if (steps_.empty()) return false;
  TakeBack(current_.drops, steps_.back().drops);
  TakeBack(current_.adds, steps_.back().adds);
  steps_.pop_back();
  return true;
}
