// Putting the writer's state aside: whatever is queued meanwhile, the writer
// afterwards behaves exactly as one that never saw those commands.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "WriteState.h"

namespace {

using Lines = std::vector<std::u16string>;

Lines Queued(const TJGdata& jg) { return Lines(jg.t_Mem.begin(), jg.t_Mem.begin() + jg.t_MemN); }

// Commands that touch every remembered attribute, force flag and buffer.
void EveryAttribute(TJGdata& jg, int v) {
  jg.S_LGrp(v);
  jg.S_Lay(v + 1);
  jg.S_Col(v + 2, 0);
  jg.S_Ltp(v + 3, 0);
  jg.S_Wid(v + 4);
  jg.S_Mjs(v == 7 ? 2 : 0, v + 0.5, v + 1.5, v * 0.25, v, 0);
  jg.S_Mbs(v % 9);
  jg.S_Font(u"<font " + std::u16string(1, char16_t(u'a' + v)) + u">");
  jg.S_PCol(v + 5, 0);
  jg.S_SCol(v * 1000);
  jg.S_Attr(4);
  jg.S_Line(0, 0, v, 1);
  jg.S_PLineSet(0, 0, v, v);
}

// The values S_Init leaves recorded, each sent again.
void Defaults(TJGdata& jg) {
  const std::u16string font = jg.w_Font;
  jg.S_Lay(0);  // before the group, which would force it again
  jg.S_LGrp(0);
  jg.S_Col(1, 0);
  jg.S_Ltp(1, 0);
  jg.S_Wid(0);
  jg.S_Mjs(1, 0, 0, 0, 0, 0);
  jg.S_Mbs(0);
  jg.S_Font(font);
  jg.S_PCol(1, 0);
  jg.S_SCol(0);
}

TEST(WriteStateTest, WriterGoesOnAsIfNothingHadBeenQueued) {
  const struct {
    const char* name;
    std::function<void(TJGdata&)> before;  // history both writers share
    // First commands after the state is back: values equal to the recorded
    // ones, so that a flag or value not put back changes what is sent.
    std::function<void(TJGdata&)> after;
  } cases[] = {
      {"right after S_Init", [](TJGdata&) {}, Defaults},
      {"with lines queued and attributes sent", [](TJGdata& jg) { EveryAttribute(jg, 3); },
       [](TJGdata& jg) {
         jg.S_SCol(3000);
         jg.S_Col(10, 0);
         EveryAttribute(jg, 3);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata plain, looked;
    for (TJGdata* jg : {&plain, &looked}) {
      jg->WidF = true;
      jg->S_Init();
      c.before(*jg);
    }
    {
      WriteStateAside aside(looked);
      EXPECT_EQ(looked.t_MemN, 0);
      EXPECT_EQ(looked.t_PLineN, 0);
      for (int v = 1; v <= 2; ++v) EveryAttribute(looked, v);
      looked.S_Init();
      EveryAttribute(looked, 7);
      looked.S_Col(2, 0);
      EXPECT_GT(looked.t_MemN, 0);
    }
    // The same commands on both: each is suppressed or sent alike.
    for (TJGdata* jg : {&plain, &looked}) {
      c.after(*jg);
      EveryAttribute(*jg, 7);
      EveryAttribute(*jg, 3);
      jg->S_PLine();
    }
    EXPECT_EQ(Queued(looked), Queued(plain));
    EXPECT_EQ(looked.t_PLineN, plain.t_PLineN);
  }
}

}  // namespace
