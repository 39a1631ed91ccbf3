#include "WriteState.h"

#include <utility>

WriteStateAside::WriteStateAside(TJGdata& JG)
    : JG_(JG),
      mark_(JG.MarkWriter()),
      memN_(JG.t_MemN),
      mem_(std::move(JG.t_Mem)),
      pLineN_(JG.t_PLineN),
      pLine_(std::move(JG.t_PLine)) {
  JG.t_MemN = 0;
  JG.t_Mem.clear();
  JG.t_PLineN = 0;
  JG.t_PLine.clear();
}

WriteStateAside::~WriteStateAside() {
  JG_.t_MemN = memN_;
  JG_.t_Mem = std::move(mem_);
  JG_.t_PLineN = pLineN_;
  JG_.t_PLine = std::move(pLine_);
  // The queue is already back at the mark's length, so only the writer's
  // remembered attributes and force flags are restored here.
  JG_.RewindWriter(mark_);
}
