// The engine's point and layout steps against the plain procedures, on seeded
// random sets and on sets made to break them: equal results, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "DimOptions.h"
#include "Engine.h"
#include "JwwGaibu.h"
#include "Layout.h"
#include "PlainProcedures.h"
#include "Points.h"

namespace {

// A bare input position. The adders take its two coordinates, and RawList wraps it into a T1pField
// with mode 1.
struct P {
  double x;
  double y;
};

using Rng = std::mt19937_64;
using Maker = std::function<std::vector<P>(Rng&)>;

// The maker draws everything from the generator it is handed and keeps no state, so the set's name
// and the seed are enough to build the same set again.
struct NamedSet {
  const char* name;
  Maker make;
};

// The value lies in [lo, hi). The distribution is built anew for each draw, so nothing but the
// generator carries over from one draw to the next.
double Uniform(Rng& r, double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(r); }
// Gives 0 to n - 1, both included, so n must be at least 1; Pick(r, 2) serves as a coin toss and
// Pick(r, size) as an array index.
int Pick(Rng& r, int n) { return std::uniform_int_distribution<>(0, n - 1)(r); }

// Steps of about 1e-10 around x, and whole ulps where doubles are coarser.
double Jiggle(Rng& r, double x) {
  // Offsets at, just inside and just outside 1e-10 on both sides of x. The 0 makes exact repeats
  // possible, and two values jiggled from the same x can end up as much as 4e-10 apart.
  static const double kSteps[] = {0, 1e-10, -1e-10, 9.9999e-11, 1.00001e-10, 5e-11, 2e-10, -2e-10};
  double v = x + kSteps[Pick(r, 8)];
  // Moves by none, one or two neighbouring doubles. At 1e9 doubles are about 1.2e-7 apart, so the
  // steps above are lost in rounding and only this loop changes the value. At 1e300 an upward move
  // changes nothing, since the target is the value itself.
  for (int k = Pick(r, 3); k > 0; --k) v = std::nextafter(v, Pick(r, 2) ? 1e300 : -1e300);
  return v;
}

// A chain x0, x0 + d, x0 + 2d, ... with d at, just below or just above 1e-10.
std::vector<P> Chain(Rng& r, double x0, double d, int n, int ys) {
  std::vector<P> v;
  // Multiplying instead of adding d again and again keeps rounding from piling up along the chain.
  // The y values are whole numbers from 0 to ys - 1, so entries close in x often share a y.
  for (int i = 0; i < n; ++i) v.push_back({x0 + d * i, static_cast<double>(Pick(r, ys))});
  return v;
}

std::vector<P> Shuffled(Rng& r, std::vector<P> v) {
  std::shuffle(v.begin(), v.end(), r);
  return v;
}

// Every value here is finite, so these sets can go through point collection and the whole layout
// as well as through the sort.
const std::vector<NamedSet>& Sets() {
  static const std::vector<NamedSet> sets = {
      {"random spread",
       [](Rng& r) {
         std::vector<P> v;
         for (int i = 0; i < 300; ++i) v.push_back({Uniform(r, -1e4, 1e4), Uniform(r, -1e4, 1e4)});
         return v;
       }},
      {"random on a coarse grid",
       [](Rng& r) {
         std::vector<P> v;
         // 300 points on 40 by 12 places give many exact repeats and shared x values. The y values
         // include 0.5, the very value the thinning test passes to KeepOnePointPerPosition.
         for (int i = 0; i < 300; ++i) v.push_back({1.0 * Pick(r, 40), 0.5 * Pick(r, 12)});
         return v;
       }},
      {"exact duplicates",
       [](Rng& r) {
         std::vector<P> pool;
         for (int i = 0; i < 20; ++i) pool.push_back({Uniform(r, -50, 50), Uniform(r, -50, 50)});
         std::vector<P> v;
         // Each of the 20 positions comes up about 15 times, as bit-identical copies spread
         // through the list.
         for (int i = 0; i < 300; ++i) v.push_back(pool[static_cast<size_t>(Pick(r, 20))]);
         return v;
       }},
      {"many points at one x",
       [](Rng& r) {
         std::vector<P> v;
         for (int i = 0; i < 300; ++i) v.push_back({7, Uniform(r, -100, 100)});
         return v;
       }},
      {"within 1e-10 of each other",
       [](Rng& r) {
         std::vector<P> v;
         // The points gather around 15 grid places, about 20 to each, so nearly every one has
         // several others at a distance close to 1e-10.
         for (int i = 0; i < 300; ++i)
           v.push_back({Jiggle(r, 1.0 * Pick(r, 5)), Jiggle(r, 1.0 * Pick(r, 3))});
         return v;
       }},
      {"chains at, below and above 1e-10",
       [](Rng& r) {
         std::vector<P> v;
         // The starts are 0, 100, 200 or 300 and may coincide, so chains of different steps can
         // run into each other. The steps differ from 1e-10 by as little as 1e-17, which survives
         // near 0 but is mostly lost to rounding at 100, where doubles are 1.4e-14 apart.
         for (const double d : {1e-10, 9.9999999e-11, 1.0000001e-10, 3e-11}) {
           const std::vector<P> c = Chain(r, 100 * Pick(r, 4), d, 60, 4);
           v.insert(v.end(), c.begin(), c.end());
         }
         return Shuffled(r, v);
       }},
      {"chains with y in the same tolerance",
       [](Rng& r) {
         std::vector<P> v;
         // In x, entries two steps apart (8e-11) are within 1e-10 and three steps apart (1.2e-10)
         // are not; in y, one step (6e-11) is within and two are not. Closeness therefore does not
         // carry over from neighbour to neighbour.
         for (int i = 0; i < 200; ++i) v.push_back({4e-11 * Pick(r, 30), 6e-11 * Pick(r, 30)});
         return v;
       }},
      {"coordinates of 1e6 and 1e9",
       [](Rng& r) {
         std::vector<P> v;
         for (int i = 0; i < 300; ++i) {
           // Doubles near 1e6 are about 1.16e-10 apart and near 1e9 about 1.2e-7, so two x values
           // here are either equal or more than 1e-10 apart.
           const double base = Pick(r, 2) ? 1e6 : 1e9;
           v.push_back({Jiggle(r, base + Pick(r, 4)), Jiggle(r, Pick(r, 2) ? -base : 3.0)});
         }
         return v;
       }},
      {"around 2^21, 2^22 and beyond",
       [](Rng& r) {
         std::vector<P> v;
         for (int i = 0; i < 200; ++i) {
           // The gap between doubles changes at a power of two: just below 2^21 it is about
           // 2.3e-10, just above it 4.7e-10. Jiggle steps to both sides of that change, with
           // either sign.
           v.push_back({Jiggle(r, (Pick(r, 2) ? 0x1p21 : 0x1p22) * (Pick(r, 2) ? 1 : -1)),
                        Jiggle(r, Pick(r, 2) ? 0x1p22 : 1e300)});
         }
         return v;
       }},
      {"negative zero",
       [](Rng& r) {
         std::vector<P> v;
         // 0.0 and -0.0 compare equal but differ in their bits, so the comparison shows which of
         // the two was kept. 5e-11 and -5e-11 are both within 1e-10 of zero, yet lie 1e-10 from
         // each other.
         const double zeros[] = {0.0, -0.0, 5e-11, -5e-11, 1e-10, 2e-10};
         for (int i = 0; i < 200; ++i) v.push_back({zeros[Pick(r, 6)], zeros[Pick(r, 6)]});
         return v;
       }},
  };
  return sets;
}

// Sets only SortPoints sees when called on its own: values no collection keeps apart.
const std::vector<NamedSet>& SortOnlySets() {
  static const std::vector<NamedSet> sets = {
      {"not finite",
       [](Rng& r) {
         // NaN compares false with everything, itself included, so the order that results depends
         // on exactly which comparisons are made and how they are phrased.
         const double odd[] = {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               0.0,
                               -0.0,
                               1.0,
                               1 + 1e-10};
         std::vector<P> v;
         for (int i = 0; i < 150; ++i) v.push_back({odd[Pick(r, 7)], odd[Pick(r, 7)]});
         return v;
       }},
      {"equal y at one x",
       [](Rng& r) {
         std::vector<P> v;
         // With four y values, ties in y are common while the x values differ in their last
         // digits, so the bits of x reveal which of the tied entries went first.
         for (int i = 0; i < 150; ++i) v.push_back({Jiggle(r, Pick(r, 3)), 1.0 * Pick(r, 4)});
         return v;
       }},
  };
  return sets;
}

// Chains far longer than 1e-10, x stepping by fractions of it, in the orders
// that decide how a step's running minimum travels: along the chain, against
// it, at random, and with other positions mixed in.
std::vector<P> LongChain(Rng& r, int n, double step, bool yFalls) {
  std::vector<P> v;
  const double x0 = Pick(r, 2) ? 0.0 : 1e3;
  // Each y is its entry's place in the chain, with a minus sign when falling, so no two are equal
  // and the smallest sits at the far end or at the start. Even the finest step, about 1.6e-12,
  // stays distinct at x0 = 1e3, where doubles are 1.1e-13 apart.
  for (int i = 0; i < n; ++i) v.push_back({x0 + step * i, yFalls ? -1.0 * i : 1.0 * i});
  return v;
}

const std::vector<NamedSet>& LongChainSets() {
  // The steps decide how many neighbours lie within 1e-10 on one side: about 3, 7, 1 and 64. Being
  // static, both arrays can be used in the makers below without a capture.
  static const double kSteps[] = {1e-10 / 3, 1e-10 / 7, 0.999e-10, 1e-10 / 64};
  static const int kLengths[] = {2, 3, 17, 300, 5000};
  static const std::vector<NamedSet> sets = {
      {"in x order, y falling",
       [](Rng& r) { return LongChain(r, kLengths[Pick(r, 5)], kSteps[Pick(r, 4)], true); }},
      {"in x order, y rising",
       [](Rng& r) { return LongChain(r, kLengths[Pick(r, 5)], kSteps[Pick(r, 4)], false); }},
      {"against x order, y falling",
       [](Rng& r) {
         std::vector<P> v = LongChain(r, kLengths[Pick(r, 5)], kSteps[Pick(r, 4)], true);
         std::reverse(v.begin(), v.end());
         return v;
       }},
      {"at random positions",
       [](Rng& r) {
         return Shuffled(r, LongChain(r, kLengths[Pick(r, 5)], kSteps[Pick(r, 4)], Pick(r, 2)));
       }},
      {"in x order with a few entries moved",
       [](Rng& r) {
         std::vector<P> v = LongChain(r, 3000, kSteps[Pick(r, 4)], true);
         for (int k = 0; k < 30; ++k) {
           // At most 60 of the 3000 entries change place, so long runs in order remain between the
           // moved ones.
           std::swap(v[static_cast<size_t>(Pick(r, 3000))], v[static_cast<size_t>(Pick(r, 3000))]);
         }
         return v;
       }},
      {"equal, NaN and infinite y, infinite x",
       [](Rng& r) {
         const double odd[] = {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), 0.0, 1.0};
         std::vector<P> v = LongChain(r, 2000, kSteps[Pick(r, 4)], Pick(r, 2));
         for (P& p : v) {
           if (Pick(r, 4) == 0) p.y = odd[Pick(r, 5)];
           // The index is 1 or 2, which picks one of the infinities; x never becomes NaN in this
           // set, though y may.
           if (Pick(r, 50) == 0) p.x = odd[1 + Pick(r, 2)];
         }
         return Pick(r, 2) ? Shuffled(r, v) : v;
       }},
      {"two chains interleaved with far points",
       [](Rng& r) {
         std::vector<P> v;
         // Each chain draws its own start, so with the shift of 5 they lie 5, 995 or 1005 apart
         // and never touch, although their entries alternate in the list.
         const std::vector<P> a = LongChain(r, 1500, kSteps[Pick(r, 4)], true);
         const std::vector<P> b = LongChain(r, 1500, kSteps[Pick(r, 4)], false);
         for (size_t i = 0; i < a.size(); ++i) {
           v.push_back(a[i]);
           v.push_back({b[i].x + 5, b[i].y});
           if (Pick(r, 3) == 0) v.push_back({Uniform(r, -10, 10), Uniform(r, -10, 10)});
         }
         return v;
       }},
      {"at random positions among points further right",
       [](Rng& r) {
         // Steps whose front is one of the points further right take the
         // chain's minimum out of the chain's slots without one coming back.
         std::vector<P> v = LongChain(r, 3000, kSteps[Pick(r, 4)], true);
         for (int i = 0; i < 3000; ++i) v.push_back({Uniform(r, 10, 20), Uniform(r, -5, 5)});
         return Shuffled(r, v);
       }},
      {"vertical run of lines far apart",
       [](Rng& r) {
         // Both ends of lines upright in the drawing, turned by the axis angle
         // of a vertical chain: the near ends chain together at x nearly 0.
         WorkFrame f;
         f.Jikukaku = 90;
         std::vector<P> v;
         double x = 0;
         for (int i = 0; i < 1500; ++i) {
           // Each line lies 2e5 to 1.5e6 beyond the last, so 1500 of them reach about 1.3e9. The
           // second end is 50 to just under 2000 from the first.
           x += 5e4 * (4 + Pick(r, 27));
           P a{}, b{};
           ToWorkFrame(f, x, 0, a.x, a.y);
           ToWorkFrame(f, x, -0.5 * (100 + Pick(r, 3900)), b.x, b.y);
           v.push_back(a);
           v.push_back(b);
         }
         return v;
       }},
  };
  return sets;
}

// Comparing bits tells 0.0 from -0.0 and lets a NaN match itself, which comparing doubles would
// not. The count and the size of pnt come first, so entries left over behind pnn show up too. pnt
// must hold at least pnn entries.
std::vector<uint64_t> Bits(const PointList& l) {
  std::vector<uint64_t> out;
  out.push_back(static_cast<uint64_t>(l.pnn));
  out.push_back(l.pnt.size());
  for (int32_t i = 0; i < l.pnn; ++i) {
    uint64_t x = 0, y = 0;
    std::memcpy(&x, &l.pnt[static_cast<size_t>(i)].x, 8);
    std::memcpy(&y, &l.pnt[static_cast<size_t>(i)].y, 8);
    out.insert(out.end(), {x, y, static_cast<uint64_t>(l.pnt[static_cast<size_t>(i)].mode)});
  }
  return out;
}

// Goes round AddPoint, so duplicates and values that are not finite stay in the list. pnn has to
// grow along with pnt, as the steps and Bits go by it.
PointList RawList(const std::vector<P>& ps) {
  PointList l;
  for (const P& p : ps) {
    ++l.pnn;
    l.pnt.push_back(T1pField{p.x, p.y, 1});
  }
  return l;
}

// Runs every set with a few seeds.
void ForEachSet(const std::vector<NamedSet>& sets,
                const std::function<void(const std::vector<P>&)>& check) {
  for (const NamedSet& s : sets) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(std::string(s.name) + ", seed " + std::to_string(seed));
      // A fresh generator for each set and seed makes a set independent of those run before it, so
      // a failure repeats when its test runs alone.
      Rng r(seed);
      check(s.make(r));
    }
  }
}

TEST(DifferentialTest, PointAdderKeepsWhatAddPointKeeps) {
  ForEachSet(Sets(), [](const std::vector<P>& ps) {
    PointList plainList;
    for (const P& p : ps) plain::AddPoint(plainList, p.x, p.y);
    // Sizes that do not divide by three leave the rest to the last part: 200 points split into 66,
    // 66 and 68.
    const size_t third = ps.size() / 3;
    struct Way {
      const char* name;
      std::function<void(PointList&)> add;
    } const ways[] = {
        {"one by one, part of the list there before",
         [&](PointList& l) {
           for (size_t i = 0; i < third; ++i) AddPoint(l, ps[i].x, ps[i].y);
           // Made only after the list has points, so the adder has to compare new points with ones
           // it did not add itself.
           PointAdder adder(l);
           for (size_t i = third; i < ps.size(); ++i) adder.Add(ps[i].x, ps[i].y);
         }},
        {"all at once",
         [&](PointList& l) {
           std::vector<PointXY> all;
           for (const P& p : ps) all.push_back({p.x, p.y});
           PointAdder(l).AddAll(all);
         }},
        {"at once, then one by one, then at once",
         [&](PointList& l) {
           PointAdder adder(l);
           std::vector<PointXY> first, last;
           for (size_t i = 0; i < third; ++i) first.push_back({ps[i].x, ps[i].y});
           for (size_t i = 2 * third; i < ps.size(); ++i) last.push_back({ps[i].x, ps[i].y});
           // Switching from a batch to single points and back checks that each way of adding takes
           // account of what the other put in.
           adder.AddAll(first);
           for (size_t i = third; i < 2 * third; ++i) adder.Add(ps[i].x, ps[i].y);
           adder.AddAll(last);
         }},
    };
    for (const Way& w : ways) {
      SCOPED_TRACE(w.name);
      PointList fastList;
      w.add(fastList);
      EXPECT_EQ(Bits(fastList), Bits(plainList));
    }
  });
}

TEST(DifferentialTest, SortAndThinningMatchThePlainSteps) {
  // The list comes by value and is copied once more, so each side sorts and thins its own copy of
  // the same input.
  const auto check = [](PointList plainList) {
    PointList fastList = plainList;
    plain::SortPoints(plainList);
    SortPoints(fastList);
    // Thinning starts from the sorted list, so once the orders differ its results say nothing
    // more; this ends the check for this list only.
    ASSERT_EQ(Bits(fastList), Bits(plainList));
    plain::KeepOnePointPerPosition(plainList, 0.5);
    KeepOnePointPerPosition(fastList, 0.5);
    EXPECT_EQ(Bits(fastList), Bits(plainList));
  };
  // As collected (duplicates dropped), and raw lists as a caller may pass them.
  ForEachSet(Sets(), [&](const std::vector<P>& ps) {
    PointList collected;
    for (const P& p : ps) plain::AddPoint(collected, p.x, p.y);
    check(collected);
    check(RawList(ps));
  });
  ForEachSet(SortOnlySets(), [&](const std::vector<P>& ps) { check(RawList(ps)); });
  // Raw lists only: collecting would drop entries closer than the tolerance, and the long chains
  // consist of those.
  ForEachSet(LongChainSets(), [&](const std::vector<P>& ps) { check(RawList(ps)); });
}

// Tight limits send long chains from the maps of ranks back to the links and
// the tree, at once or part of the way through; the result stays the same.
TEST(DifferentialTest, LongChainsSortTheSameUnderAnyLimits) {
  // The maps of these chains hold about 10 pieces an entry, a few more as the
  // steps go on: the limits below lie on both sides of that.
  std::vector<ChainLimits> limits = {{0, 0}};
  // Four values by five, together with {0, 0}, make 21 limits for each set. The plain sort takes
  // no limits, so one reference result serves them all.
  for (size_t perEntry = 8; perEntry <= 11; ++perEntry) {
    for (size_t extra = 0; extra <= 1000; extra += 250) limits.push_back({perEntry, extra});
  }
  ForEachSet(LongChainSets(), [&](const std::vector<P>& ps) {
    PointList plainList = RawList(ps);
    plain::SortPoints(plainList);
    for (const ChainLimits& l : limits) {
      SCOPED_TRACE("limit " + std::to_string(l.piecesPerEntry) + " + " +
                   std::to_string(l.extraPieces));
      PointList fastList = RawList(ps);
      SortPoints(fastList, l);
      ASSERT_EQ(Bits(fastList), Bits(plainList));
    }
  });
}

// Whole chains through both layouts: every queued line the same.
class ChainDifferentialTest : public ::testing::Test {
 protected:
  // Each call fills a TJGdata of its own, so the lines returned come from one layout alone. Only
  // the first t_MemN entries of t_Mem are taken as queued.
  static std::vector<std::u16string> Queue(const DrawingOptions& o, const WorkFrame& f,
                                           const PointList& l, bool usePlain) {
    TJGdata JG;
    JG.S_Init();
    if (usePlain) {
      plain::QueueDimensionChain(o, JG, f, l);
    } else {
      QueueDimensionChain(o, JG, f, l, EngineUi{});
    }
    return std::vector<std::u16string>(JG.t_Mem.begin(), JG.t_Mem.begin() + JG.t_MemN);
  }
  // Both layouts get the same prepared points and options, so a difference comes from the layout
  // and not from the point steps, which have their own tests above.
  static void Check(const DimOptions& options, const WorkFrame& f, const std::vector<P>& ps) {
    PointList l;
    PointAdder adder(l);
    for (const P& p : ps) adder.Add(p.x, p.y);
    SortPoints(l);
    KeepOnePointPerPosition(l, f.hy);
    // With fewer than two measured points there is no span to compare, so such a set passes
    // without queuing anything.
    if (CountMeasured(l) < 2) return;
    const DrawingOptions o = PrepareOptions(options, f.S);
    const std::vector<std::u16string> fast = Queue(o, f, l, false);
    const std::vector<std::u16string> reference = Queue(o, f, l, true);
    // The sizes must agree before the loop, which indexes both lists by the length of the first.
    ASSERT_EQ(fast.size(), reference.size());
    for (size_t i = 0; i < fast.size(); ++i) {
      ASSERT_EQ(fast[i], reference[i]) << "line " << i;
    }
  }
};

TEST_F(ChainDifferentialTest, QueuesWhatThePlainLayoutQueues) {
  struct Variant {
    const char* name;
    std::function<void(DimOptions&, WorkFrame&)> set;
  } const variants[] = {
      {"defaults", [](DimOptions&, WorkFrame&) {}},
      {"long prefix, turned axis",
       [](DimOptions& o, WorkFrame& f) {
         o.Prefix = u"全角の前置き文字列全角の前置き文字列全角の前置き文字列全角の";
         f.Jikukaku = 135;
         f.S = 50;
       }},
      {"markers, dots, dimension entities, height below",
       [](DimOptions& o, WorkFrame& f) {
         o.StartMark = 1;
         o.EndMark = 7;
         o.MarkerScale = 2;
         o.NarrowMark = 1;
         o.AsDimensionEntity = true;
         o.Precision = 0;
         // Lies below the y values of the random spread, which start at -1e4, where the default of
         // 40 falls among them.
         f.hy = -1e4;
         f.Jikukaku = 270;
       }},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    ForEachSet(Sets(), [&](const std::vector<P>& ps) {
      DimOptions o;
      WorkFrame f;
      f.hx = 3;
      f.hy = 40;
      // Runs after the defaults are filled in, so a variant can replace them, as the last one does
      // with hy.
      v.set(o, f);
      Check(o, f, ps);
    });
  }
}

TEST_F(ChainDifferentialTest, LongValuesOnTinySpansPileUpRows) {
  DimOptions o;
  o.Prefix = u"全角の前置き文字列全角の前置き文字列全角の前置き文字列全角の前置";
  o.FullWidth = true;
  WorkFrame f;
  f.hy = 10;
  Rng r(7);
  std::vector<P> ps;
  // Hundreds of rows, then texts that fit between, then rows reused further right.
  for (int i = 0; i < 400; ++i) ps.push_back({static_cast<double>(i), 0});
  // Gaps here run from 1 to 5 and the points stay in order; the 100 after them are scattered over
  // 3000 in no order, about 30 apart on average, and Check sorts them.
  for (int i = 0; i < 200; ++i) ps.push_back({1000 + 3.0 * i + Uniform(r, 0, 2), 0});
  for (int i = 0; i < 100; ++i) ps.push_back({5000 + Uniform(r, 0, 3000), 0});
  Check(o, f, ps);
  // The same points again with different value texts, and so different widths to place.
  o.Precision = 8;
  o.ValueUnit = 1;
  Check(o, f, ps);
}

// Far more distinct lengths than the layout keeps texts for, mixed with
// lengths that come back after many others: every text is still its own.
TEST_F(ChainDifferentialTest, ManyDistinctLengthsComingBack) {
  DimOptions o;
  o.Precision = 3;
  WorkFrame f;
  f.hy = -20;
  Rng r(11);
  std::vector<P> ps;
  double x = 0;
  for (int i = 0; i < 20000; ++i) {
    // A third of the steps are whole lengths from 1 to 4, each returning about every 12 points;
    // the rest are nearly all different. Even the smallest step, 0.0005, is far above 1e-10, so no
    // two points merge.
    x += Pick(r, 3) == 0 ? 1.0 * (1 + Pick(r, 4)) : Uniform(r, 0.0005, 60);
    ps.push_back({x, 0});
  }
  Check(o, f, ps);
}

}  // namespace
