// Puts the command writer's state aside while commands are queued only to be
// looked at, and brings it back exactly: what the writer last sent and its
// force flags (a WriterMark), the queue and the polyline buffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "JwwGaibu.h"

class WriteStateAside {
 public:
  // Saves JG's write state; JG keeps its attributes and flags but starts with
  // an empty queue and polyline buffer.
  explicit WriteStateAside(TJGdata& JG);
  // Puts the saved state back, dropping whatever was queued meanwhile.
  ~WriteStateAside();
  WriteStateAside(const WriteStateAside&) = delete;
  WriteStateAside& operator=(const WriteStateAside&) = delete;

 private:
  TJGdata& JG_;
  TJGdata::WriterMark mark_;
  int32_t memN_;
  LineQueue mem_;
  int32_t pLineN_;
  std::vector<TJwwPLine> pLine_;
};
