/*
 * Checks which calls loading, clearing and line handling make on the flow frame, and in what
 * order. One recorder plays both the key object and the frames, so their calls land in a single
 * list.
 */
#include "transactions/form/flow_fill.h"

#include <gtest/gtest.h>

#include <vector>

namespace trans {
namespace {

struct Recorder : FlowKeyObject, FlowFrames {
  void del() override { calls.push_back("del"); }
  void fill1(const std::string& k) override { calls.push_back("fill1 [" + k + "]"); }
  void refresh() override { calls.push_back("refresh"); }
  void setenabled() override { calls.push_back("setenabled"); }
  std::vector<std::string> calls;
};

TEST(FlowFillTest, TheKeyObjectFollowsTheDocumentsChainLink) {
  // 12 is padded to seven places, so the key is ccCD, five blanks and 12; the blank link must stop
  // after del.
  struct Case {
    const char* ft;
    const char* fd;
    int nd;
    std::vector<std::string> calls;
  } cases[] = {
      {"cc", "CD", 12, {"del", "fill1 [ccCD     12]"}},
      {"  ", "  ", 0, {"del"}},
  };
  for (const auto& c : cases) {
    Document d;
    d.ft = c.ft;
    d.fd = c.fd;
    d.nd = c.nd;
    Recorder r;
    fill1_on_load(d, r);
    EXPECT_EQ(r.calls, c.calls) << c.ft;
  }
  Recorder r;
  fill1_on_clear(r);
  fill1_on_line(r);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"del", "refresh", "setenabled"}));
}

}  // namespace
}  // namespace trans
