// What the preview keeps between changes of the settings (the selection's
// display list and decimation, the point stage) gives exactly the pictures
// made from nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Decimate.h"
#include "DimOptions.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Preview.h"
#include "Selections.h"
#include "Shaping.h"

namespace {

// What a preview is asked for.
struct Request {
  DimOptions options;
  std::u16string firstArg;
  Shaping shaping;
  PreviewShow show = PreviewShow::Chain;
  std::u16string failing;  // a failing check's message: the selection alone
};

// A failing message alone picks the path: with one set, the options, the shaping and the show are
// ignored, as they are in Kept, so both must branch the same way for their pictures to be
// comparable.
PreviewPicture Fresh(const Request& r, TJGdata& JG) {
  return r.failing.empty() ? BuildPreview(r.options, JG, r.firstArg, r.shaping, r.show)
                           : SelectionPicture(JG, r.failing);
}

// The same request through the cache. What it gives may differ from Fresh only by what the cache
// holds from earlier calls, which is what the tests look for.
PreviewPicture Kept(PreviewCache& cache, const Request& r, TJGdata& JG) {
  return r.failing.empty() ? cache.Build(r.options, JG, r.firstArg, r.shaping, r.show)
                           : cache.Selection(JG, r.failing);
}

// The first dot of a role in a picture, in drawing coordinates, into to.
void AddFirstDot(const PreviewPicture& p, PreviewRole role, std::vector<PointXY>& to) {
  // Only the chain's dots are searched, and nothing is appended when the role has none there; the
  // change then leaves the shaping as it was.
  for (const PreviewDot& d : p.chain.dots) {
    if (d.role == role) {
      to.push_back({d.at.x, d.at.y});
      return;
    }
  }
}

// A view zoomed in on the middle of a picture, 4 times the fitted scale.
ViewTransform ZoomedIn(const PreviewPicture& p) {
  ViewTransform v = FitView(p, 640, 400, 16);
  // The drawing point under pixel (320, 200), the middle of the 640 x 400 view, found by solving x
  // = ox + X k and y = oy - Y k. The origin is then moved so that this point stays put. With k 2
  // and ox 20 the point is X = 150; at k 8 ox becomes 320 - 1200 = -880, and 150 x 8 - 880 is 320
  // again.
  const double cx = (320 - v.ox) / v.k, cy = (v.oy - 200) / v.k;
  v.k *= 4;
  v.ox = 320 - cx * v.k;
  v.oy = 200 + cy * v.k;
  return v;
}

// One request is changed step by step and never reset, so each step's picture depends on all the
// steps before it. The order counts: an offered point can be picked only after a step has shown
// them, and a refused setting has to be put right before the chain comes back.
TEST(PreviewCacheTest, PicturesAfterAnySequenceOfChangesAreThoseBuiltFromNothing) {
  using Change = std::function<void(Request&, const PreviewPicture& last)>;
  const struct {
    const char* name;
    Change change;
  } changes[] = {
      {"the shape's own settings", [](Request&, const PreviewPicture&) {}},
      {"text format: unit, one decimal, full width",
       [](Request& r, const PreviewPicture&) {
         r.options.AppendUnit = true;
         r.options.Precision = 1;
         r.options.FullWidth = true;
       }},
      {"marks: point markers",
       [](Request& r, const PreviewPicture&) {
         r.options.StartMark = 4;
         r.options.EndMark = 7;
       }},
      {"distances",
       [](Request& r, const PreviewPicture&) {
         r.options.TextGap = 2;
         r.options.ExtensionOffset = 5;
         r.options.ExtensionOvershoot = 0.5;
       }},
      {"pick: far ends too",
       [](Request& r, const PreviewPicture&) { r.options.PickFarEnds = true; }},
      {"pick: arc centres and ends too",
       [](Request& r, const PreviewPicture&) {
         r.options.PickArcCenters = true;
         r.options.PickArcEnds = true;
       }},
      {"a setting OK refuses",
       [](Request& r, const PreviewPicture&) { r.failing = u"矢印の長さを入力して下さい"; }},
      {"the setting put right", [](Request& r, const PreviewPicture&) { r.failing.clear(); }},
      {"minimum span 5 mm", [](Request& r, const PreviewPicture&) { r.options.MinimumSpan = 5; }},
      {"a measured point dropped",
       [](Request& r, const PreviewPicture& last) {
         // Taken from the picture of the step before, so the drop names a point that was really
         // measured under the settings in force.
         AddFirstDot(last, PreviewRole::MeasuredPoint, r.shaping.drops);
       }},
      {"the offered points shown",
       [](Request& r, const PreviewPicture&) { r.show = PreviewShow::ChainAndOffered; }},
      {"an offered point added",
       [](Request& r, const PreviewPicture& last) {
         // The last picture holds offered dots only because the step before switched them on;
         // moved ahead of it, this change would add nothing.
         AddFirstDot(last, PreviewRole::OfferedPoint, r.shaping.adds);
       }},
      {"the offered points hidden",
       [](Request& r, const PreviewPicture&) { r.show = PreviewShow::Chain; }},
      {"overall dimension",
       [](Request& r, const PreviewPicture&) {
         r.options.OverallDimension = true;
         r.options.OverallGap = 4;
       }},
      {"values clear of each other",
       [](Request& r, const PreviewPicture&) { r.options.AvoidCollisions = true; }},
      {"direction 90", [](Request& r, const PreviewPicture&) { r.options.Direction = 90; }},
      {"direction 0 again", [](Request& r, const PreviewPicture&) { r.options.Direction = 0; }},
      {"every change taken back", [](Request& r, const PreviewPicture&) { r.shaping = {}; }},
      {"minimum span off", [](Request& r, const PreviewPicture&) { r.options.MinimumSpan = 0; }},
      {"pick: no points", [](Request& r, const PreviewPicture&) { r.options.PickPoints = false; }},
      {"indicated points", [](Request& r, const PreviewPicture&) { r.firstArg = u"1"; }},
      {"range selection again", [](Request& r, const PreviewPicture&) { r.firstArg.clear(); }},
  };
  const struct {
    size_t shape;
    int entities;
  } drawings[] = {{0, 3000}, {1, 60}, {2, 60}};  // floor plan, distinct, rows
  for (const auto& d : drawings) {
    const SelectionShape& shape = SelectionShapes()[d.shape];
    SCOPED_TRACE(shape.name);
    // The fixed seed gives the same drawing on every run, so a failing step can be repeated.
    std::mt19937_64 random(7);
    TJGdata JG;
    JG.ParseTempText(MyFunc::Utf8ToUtf16(shape.make(d.entities, random)));
    JG.S_Init();
    Request request;
    shape.options(request.options);
    request.options.TextKind = 0;
    // The caches live through all the changes of one drawing and start empty for the next. Made
    // inside the inner loop they would have nothing to keep, and the comparison would prove
    // nothing.
    PreviewCache cache;
    // One cache for each kind of view, so that switching between the fitted and the zoomed view
    // within a step does not itself replace what is kept.
    DecimationCache fitted, zoomed;
    std::shared_ptr<const PreviewSelection> selection;
    PreviewPicture last;
    for (const auto& c : changes) {
      SCOPED_TRACE(c.name);
      // On the first step last is still an empty picture; that change does not read it.
      c.change(request, last);
      // The dialog's count of the points asks first, on every change, and
      // keeps the stage that the picture then takes up.
      const PreviewCounts counted =
          cache.PointCounts(request.options, JG, request.firstArg, request.shaping);
      const PreviewPicture kept = Kept(cache, request, JG);
      const PreviewPicture fresh = Fresh(request, JG);
      EXPECT_TRUE(WholeList(kept) == WholeList(fresh));
      EXPECT_TRUE(kept.counts == fresh.counts);
      // With a failing check the picture is the selection alone, so its counts say nothing about
      // the points and cannot be held against counted.
      if (request.failing.empty()) {
        PreviewCounts points = fresh.counts;
        // Counting the points lays out no chain: the numbers that come from spans and placed
        // values are expected at zero, the rest as in the full picture.
        points.spans = points.narrowSpans = points.rowsUsed = points.overlapping = 0;
        // PointCounts is not told what to show, so its offered count is expected at -1 even in the
        // steps where the picture offers points.
        points.offered = -1;
        EXPECT_TRUE(counted == points) << MyFunc::Utf16ToUtf8(CountsLine(counted)) << " / "
                                       << MyFunc::Utf16ToUtf8(CountsLine(points));
      }
      EXPECT_EQ(kept.hasChain, fresh.hasChain);
      EXPECT_EQ(kept.message, fresh.message);
      EXPECT_EQ(kept.notice, fresh.notice);
      // The selection is built once.
      if (!selection) selection = kept.selection;
      // Compares the pointers, not the contents: an equal selection built a second time would
      // fail. It holds for the failing step too, which goes through another method of the cache.
      EXPECT_EQ(kept.selection, selection);
      // So is its decimation, while the view stays.
      const DisplayList whole = WholeList(fresh);
      // The caches are passed by address because the pairs are copies; a copied cache would lose
      // what it learned at the end of the loop body.
      for (auto [view, decimation] : {std::pair{FitView(fresh, 640, 400, 16), &fitted},
                                      std::pair{ZoomedIn(fresh), &zoomed}}) {
        EXPECT_TRUE(decimation->Decimate(kept, view) == Decimate(whole, view));
      }
      last = kept;
    }
  }
}

// A picture of a selection and a chain given as lists.
PreviewPicture Picture(const std::shared_ptr<const PreviewSelection>& selection,
                       DisplayList chain) {
  PreviewPicture p;
  p.selection = selection;
  p.chain = std::move(chain);
  return p;
}

// Measured points a gap apart along y = 50 (pixels of the view below).
DisplayList MeasuredEvery(double gap) {
  DisplayList l;
  // Both ends of the range count: a gap of 40 gives 20, 60, 100, 140 and 180, a gap of 2 gives 81
  // points.
  for (double x = 20; x <= 180; x += gap) {
    l.dots.push_back({PreviewRole::MeasuredPoint, 1, {x, 50}});
  }
  return l;
}

TEST(PreviewCacheTest, SelectionDotsBeyondTheEdgeNumberTheirStylesAsTheWholeListDoes) {
  // A dot 5 pixels left of the picture counts only with rings of more than 3
  // pixels (2 pixels bleed): with far-apart measured points, its colour is
  // numbered before the next dot's; with packed ones, after it.
  auto selection = std::make_shared<PreviewSelection>();
  // Colour 7 is used twice, beyond the edge and again at x 12. When the first dot does not count,
  // 8 is numbered first and 7 only after it, so the order of the styles shows whether the dot was
  // taken.
  selection->list.dots = {{PreviewRole::Selection, 7, {-5, 50}},
                          {PreviewRole::Selection, 8, {10, 50}},
                          {PreviewRole::Selection, 7, {12, 50}},
                          {PreviewRole::Selection, 9, {-5.5, 60}}};
  // The segment's colour 9 is expected to take style 0, which is why the check below reads
  // styles[1] for the first dot.
  selection->list.segments = {{PreviewRole::Selection, 9, {0, 0}, {100, 100}}};
  // A selection put together by hand must carry its own bounds: Bounds fills low and high, and its
  // result goes into bounded.
  selection->bounded = Bounds(selection->list, selection->low, selection->high);
  ViewTransform view;
  view.oy = 100;
  view.width = 200;
  view.height = 100;
  const struct {
    const char* name;
    double gap;
    uint32_t first;  // the colour of the first style of a dot
  } cases[] = {{"far-apart points", 40, 7}, {"packed points", 2, 8}, {"far apart again", 40, 7}};
  // One cache for all three cases: the third returns to the first one's spacing, so an order kept
  // from the packed points would show.
  DecimationCache decimation;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PreviewPicture pic = Picture(selection, MeasuredEvery(c.gap));
    const PaintList whole = Decimate(WholeList(pic), view);
    EXPECT_TRUE(decimation.Decimate(pic, view) == whole);
    ASSERT_GE(whole.styles.size(), 3u);
    EXPECT_EQ(whole.styles[1].colour, static_cast<int32_t>(c.first));
  }
}

TEST(PreviewCacheTest, RandomPicturesDecimateAsTheirWholeLists) {
  std::mt19937_64 random(20);
  std::uniform_real_distribution<double> place(-60, 260), size(0, 40), angle(-180, 180);
  std::uniform_int_distribution<int> colour(1, 9), count(0, 30), code(1, 11), role(1, 10);
  // Braces evaluate left to right, so x is drawn before y and the sequence is fixed. Halving y
  // gives -30 to 130 against -60 to 260 for x, the proportions of the 200 x 100 picture with a rim
  // around it.
  auto at = [&] { return PreviewPoint{place(random), place(random) / 2}; };
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    auto selection = std::make_shared<PreviewSelection>();
    DisplayList& s = selection->list;
    constexpr PreviewRole kSel = PreviewRole::Selection;
    // Counting down draws the number of items once; count(random) in the loop's condition would
    // draw a new limit on every pass.
    for (int i = count(random); i > 0; --i)
      s.segments.push_back({kSel, colour(random), at(), at()});
    for (int i = count(random); i > 0; --i) {
      PreviewArc a;
      a.colour = colour(random);
      a.centre = at();
      a.r = size(random);
      a.full = i % 2 == 0;
      a.startDeg = angle(random);
      a.endDeg = angle(random);
      s.arcs.push_back(a);
    }
    for (int i = count(random) / 5; i > 0; --i) {
      s.fills.push_back({kSel, colour(random), {at(), at(), at()}});
    }
    for (int i = count(random) / 3; i > 0; --i) {
      PreviewText t;
      t.colour = colour(random);
      t.base = at();
      t.angleDeg = angle(random);
      t.charHeight = t.charWidth = size(random) / 4;
      t.width = t.charWidth * 3;
      t.text = u"910";
      s.texts.push_back(t);
    }
    for (int i = count(random) / 3; i > 0; --i) {
      s.markers.push_back(
          {kSel, colour(random), at(), size(random) / 8, angle(random), code(random)});
    }
    for (int i = count(random); i > 0; --i) s.dots.push_back({kSel, colour(random), at()});
    selection->bounded = Bounds(s, selection->low, selection->high);

    DecimationCache decimation;
    // Four chains over one selection and one cache, so that from the second on there is something
    // kept that could be wrong.
    for (int change = 0; change < 4; ++change) {
      DisplayList chain;
      const auto any = [&] { return static_cast<PreviewRole>(role(random)); };
      for (int i = count(random); i > 0; --i)
        chain.segments.push_back({any(), colour(random), at(), at()});
      for (int i = count(random) / 3; i > 0; --i) {
        chain.markers.push_back({any(), colour(random), at(), size(random) / 8, 0, code(random)});
      }
      for (int i = count(random); i > 0; --i) chain.dots.push_back({any(), colour(random), at()});
      const PreviewPicture pic = Picture(selection, std::move(chain));
      // The first two chains use a fitted 200 x 100 view, the last two a zoomed one of 640 x 400,
      // so the picture's size changes as well as its scale. In rounds 9, 19, 29 and 39 the view's
      // own scale is 2.
      ViewTransform view = change < 2 ? FitView(pic, 200, 100, 8) : ZoomedIn(pic);
      if (round % 10 == 9) view.scale = 2;
      EXPECT_TRUE(decimation.Decimate(pic, view) == Decimate(WholeList(pic), view));
    }
  }
}

}  // namespace
