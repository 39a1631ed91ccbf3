// Puts the command writer's state aside while commands are queued only to be
// looked at, and brings it back exactly: the working attributes (what the
// writer last sent), the force flags, the queue and the polyline buffer.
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
  bool flgLGrp_, flgLay_, flgCol_, flgLtp_, flgWid_, flgMjs_, flgMbs_, flgFont_, flgPCol_, flgSCol_;
  int32_t ipNo_, lGrp_, lay_, col_, ltp_, wid_, mjs_;
  double mjsW_, mjsH_, mjsD_;
  int32_t mjsC_, mbs_;
  std::u16string font_;
  int32_t attr_, crvNo_;
  bool crvFl_, dimFl_;
  int32_t ptCol_, slCol_;
  int32_t memN_;
  std::vector<std::u16string> mem_;
  int32_t pLineN_;
  std::vector<TJwwPLine> pLine_;
};
