/*
 * Drives CSTACK with a real CallChain, scripted message answers and a temporary folder, so that
 * the text, files and boxes of a trace can be checked without a user. The tests push Frame objects
 * to act as the calling routines, run a trace, and then read dproc, wtext and wtitl or the file
 * written. An answer has to be queued in messages before the trace that is to receive it.
 */
#include "lib/diagnostics/call_tracer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"
#include "testing/temp_dir.h"

namespace lib {
namespace {

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// cst keeps references to chain and messages, so both are declared before it and outlive it.
class CstackTest : public tst::TempDirTest {
 protected:
  CstackTest() : cst(chain, messages, dir()) {
    r.vars["a"] = rt::Value::numeric(1);
    r.vars["b"] = rt::Value::character("doi");
  }
  CallChain chain;
  lib::ScriptedMessages messages;
  rt::test::MapResolver r;
  CSTACK cst;
};

TEST_F(CstackTest, ValuesAndTitleExpressionsMakeTheTraceText) {
  CallChain::Frame f1(chain, "tw");
  CallChain::Frame f2(chain, "inrdo");
  struct Case {
    const char* title;
    std::vector<rt::Value> values;
    const char* body;  // wtext after the call-chain part
    const char* wtitl;
  };
  // In the first case no values are given, so both words are evaluated and the title ends up
  // empty. In the last, the one value covers v and only a is evaluated.
  const Case cases[] = {
      {"m.a;m.b", {}, "m.a:\t1\r\nm.b:\t doi\r\n", "[inrdo]: "},
      {"x", {rt::Value::numeric(5)}, "5\r\n\r\n", "[inrdo]: x"},
      {"t", {rt::Value::character("abc")}, "[abc]\r\n\r\n", "[inrdo]: t"},
      {"v;a", {rt::Value::logical(true)}, ".T.\r\na:\t1\r\n", "[inrdo]: v"},
  };
  for (const Case& c : cases) {
    r.vars["b"] = rt::Value::character(" doi");
    ASSERT_TRUE(cst.do_(c.title, c.values, &r).is_ok()) << c.title;
    EXPECT_EQ(cst.dproc, "inrdo");
    EXPECT_EQ(cst.wtitl, c.wtitl) << c.title;
    // Three frames are on the chain during the trace and callstack_mx is 8, so the call-chain part
    // is empty and wtext starts with the blank.
    EXPECT_EQ(cst.wtext, std::string(" \r\n") + c.body) << c.title;
  }
  ASSERT_EQ(messages.shown().size(), 4u);
  EXPECT_EQ(messages.shown()[0].kind, "yes_no_cancel");
  EXPECT_FALSE(cst.do_("nosuch", {}, &r).is_ok());
}

TEST_F(CstackTest, CallChainShowsTheLevelsAboveTheTracer) {
  cst.callstack_mx = 1;
  CallChain::Frame f1(chain, "tw");
  CallChain::Frame f2(chain, "frms.form1.cmd.click");
  CallChain::Frame f3(chain, "inrdo");
  const rt::Value v[] = {rt::Value::numeric(1)};
  ASSERT_TRUE(cst.do_("x", v).is_ok());
  // The depth is 4 with the tracer's own frame and callstack_clo is 3, so the chain ends at level
  // 4 - 3 + 1 = 2 and inrdo is left out.
  EXPECT_EQ(cst.wtext.substr(0, cst.wtext.find(' ')), "[tw][tform1.cmd.click]");
  ASSERT_TRUE(cst.doif(true, "x", v).is_ok());
  // doif puts a second tracer frame on the chain, yet the same caller must be found.
  EXPECT_EQ(cst.dproc, "inrdo");
}

TEST_F(CstackTest, TaggedTitlesAppendABlockToTheirFile) {
  CallChain::Frame f(chain, "inrdo");
  const rt::Value v[] = {rt::Value::numeric(7)};
  ASSERT_TRUE(cst.do_("<log>title", v).is_ok());
  ASSERT_TRUE(cst.do_("<log>again", v).is_ok());
  std::string text = slurp(dir() / "cst.do.log.txt");
  EXPECT_EQ(text.rfind("-> inrdo: title\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("7\r\n"), std::string::npos);
  EXPECT_NE(text.find("-<\r\n-> inrdo: again\r\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 4), "-<\r\n");
  // Writing to a tagged file does not replace the box.
  EXPECT_EQ(messages.shown().size(), 2u);

  // With no closing '>' the rest of the title names the file, and the title keeps its '<'.
  ASSERT_TRUE(cst.do_("<open", v).is_ok());
  EXPECT_EQ(slurp(dir() / "cst.do.open.txt").rfind("->inrdo: <open\r\n", 0), 0u);
}

TEST_F(CstackTest, NoSilencesTracesUntilGo) {
  CallChain::Frame f(chain, "inrdo");
  const rt::Value v[] = {rt::Value::numeric(1)};
  messages.answer(lib::kNo);
  ASSERT_TRUE(cst.do_("x", v).is_ok());
  EXPECT_FALSE(cst.active);
  ASSERT_TRUE(cst.do_("x", v).is_ok());
  ASSERT_TRUE(cst.doif(true, "x", v).is_ok());
  EXPECT_EQ(messages.shown().size(), 1u);
  cst.go();
  ASSERT_TRUE(cst.doif(false, "x", v).is_ok());
  EXPECT_EQ(messages.shown().size(), 1u);
  ASSERT_TRUE(cst.doif(true, "x", v).is_ok());
  EXPECT_EQ(messages.shown().size(), 2u);
}

TEST_F(CstackTest, CancelKeepsTheTraceAndLongTracesGoToAFile) {
  CallChain::Frame f(chain, "inrdo");
  messages.answer(lib::kCancel);
  const rt::Value v[] = {rt::Value::character("x")};
  ASSERT_TRUE(cst.do_("Titlu", v).is_ok());
  EXPECT_EQ(slurp(dir() / "cst.do.txt").rfind("Titlu\r\n", 0), 0u);
  const rt::Value big[] = {rt::Value::character(std::string(1200, 'z'))};
  ASSERT_TRUE(cst.do_("mare", big).is_ok());
  // The 1200 characters exceed the limit of 1000, so the file is replaced and the cancelled trace
  // written before is gone.
  EXPECT_EQ(slurp(dir() / "cst.do.txt"), cst.wtext);
}

TEST_F(CstackTest, ValuesAsLines) {
  const rt::Value v[] = {rt::Value::numeric(1), rt::Value::character("a")};
  EXPECT_EQ(cst.c(v), "1\r\na\r\n");
}

TEST_F(CstackTest, CoverTracesItsLogName) {
  ASSERT_TRUE(cst.cover("run1").is_ok());
  EXPECT_EQ(cst.coverfile, "run1.log");
  ASSERT_TRUE(cst.cover().is_ok());
  EXPECT_GE(cst.dt, 0);
  EXPECT_NE(cst.wtext.find("[run1.log]"), std::string::npos);
}

}  // namespace
}  // namespace lib
