// The plain records the engine's steps share: a measurement point, the point
// list of a run and the two calls the engine makes of the user interface.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The attribute bits ("z3") sent before every line, marker, point and text a
// chain draws, a dimension entity excepted: collecting points passes over
// entities that carry them, so a chain is never measured again.
inline constexpr int32_t kChainAttr = 4;

// One measurement point in the working frame.
struct T1pField {
  double x = 0;
  double y = 0;
  int32_t mode = 0;  // 1 measured, 0 dropped (another point at this position is nearer)
};

// The two things the engine needs of the user interface. Either may be left
// empty; the engine then skips that call.
struct EngineUi {
  // Sets the status line and repaints it at once.
  std::function<void(const std::u16string&)> ShowStatus;
  // Shows the engine's one message (question icon, OK only) and waits.
  std::function<void(const std::u16string&)> ShowMessage;
};

// Sets the status line when the front end has one.
inline void Status(const EngineUi& ui, const std::u16string& text) {
  if (ui.ShowStatus) ui.ShowStatus(text);
}

// The point list of a run; kept filled after the run.
struct PointList {
  std::vector<T1pField> pnt;
  int32_t pnn = 0;
};
