// Places the value texts of a chain so that none overlaps another text, a
// line or a marker. It works in the texts' own frame: u along the texts, v
// across them (+v is up as the texts read), the dimension line at v = 0.
//
// What is drawn comes widened by the room a text keeps from it. A text that
// fits its span stays on the line: centred when that is clear, else moved
// along inside its span, the gap from the text before it; the line's texts
// share one height, lifted (by at most a text's height) as far as the one
// that needs it most, and the rows above the line rise with them. Any
// other text goes to a row above or below the line, on the side the plain
// layout chooses, with a leader straight up or down from its span's middle;
// where that side is barred to it (see ClearDrawn), to the other side. Texts
// in rows fall into clusters, runs close enough that their boxes may meet; a
// cluster the plain layout draws cleanly keeps its places. The others are
// placed from both ends of the cluster towards its middle, each in the
// lowest row with room, centred on its leader where it can be and moved
// along otherwise, always keeping the leader under it. A box never covers a
// leader still to be placed, so no leader has to cross a text above it; a
// cluster of k texts on one side needs about k / 2 rows when its texts are
// much wider than its spans (each text must stand above every leader its box
// covers), where the plain layout stacks fewer rows and lets leaders cross
// them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ClearPoint {
  double u = 0, v = 0;
};

// What is drawn that texts must keep clear of, as convex pieces: a point, a
// stroke or a closed outline (its inside counts).
struct ClearDrawn {
  std::vector<ClearPoint> points;
  std::vector<uint32_t> sizes;  // points of each piece, in order
  // One side of the line (wallsUp: +v, else -v) may be barred to rows: by
  // lines across every row of it, from the line outwards, at these u (the
  // extension lines of a chain standing beyond), or whole (closed: a chain
  // this one stands beyond lies there).
  std::vector<double> walls;
  bool wallsUp = true;
  bool closed = false;
  void Add(const ClearPoint* p, size_t n) {
    points.insert(points.end(), p, p + n);
    sizes.push_back(static_cast<uint32_t>(n));
  }
};

struct ClearText {
  double middle = 0;                 // u of the span's middle, where a leader leaves the line
  double spanLow = 0, spanHigh = 0;  // u of the span's ends
  double width = 0;
  bool fits = false;     // the text is no wider than its span
  bool up = true;        // side of its row, if it needs one: +v, else -v
  int32_t plainRow = 0;  // the row the plain layout gives it (0: on the line)
};

struct ClearMetrics {
  double height = 0;      // of a text
  double gap = 0;         // between a text and the line, and between rows (>= 0)
  double rowGap = 0;      // between texts side by side in a row
  double touch = 0;       // overlaps up to this count as touching
  bool plainGap = false;  // the plain layout uses this gap too, so its places can be kept
};

// Where a text goes: its box's lower left corner relative to (middle, 0),
// its row (0 on the line) and its leader's signed length along v (0: none);
// plain when that is where the plain layout puts it.
struct ClearSpot {
  double u = 0, v = 0;
  int32_t row = 0;
  double leader = 0;
  bool plain = false;
};

// One spot per text, in the order given. Deterministic; n log n in the number
// of texts and obstacles (rows are searched in trees over the rows).
std::vector<ClearSpot> PlaceClear(const std::vector<ClearText>& texts, const ClearDrawn& drawn,
                                  const ClearMetrics& m);
