#include "transactions/auto_docs/auto_details.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace trans {
namespace {

class Recorder : public AutoDocProgram, public TrautList {
 public:
  AutoResult action(std::string_view a, AutoDocContext&) override {
    calls.push_back(std::string(a));
    return AutoResult{};
  }
  void show(std::string_view title, const std::vector<std::string>& columns) override {
    calls.push_back(std::string(title));
    shown = columns;
    if (delete_all) {
      rt::Scope all;
      all.kind = rt::Scope::Kind::All;
      EXPECT_TRUE(session->area("traut")->delete_records(all));
    }
  }
  std::vector<std::string> calls;
  std::vector<std::string> shown;
  bool delete_all = false;
  rt::Session* session = nullptr;
};

class AutoDetailsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ctraut(session, dir.path().string()));
    rec.session = &session;
  }
  bool details(const char* program) {
    StockSettings ss;
    Stock stock(session, messages, state, ss);
    LineWriter lines(session, messages, state, stock, nullptr, WriterSettings{});
    AutoDocContext ctx(session, messages, state, lines);
    return trapbv2(session, messages, rec, program, ctx, &rec);
  }
  tst::TempDir dir;
  rt::Session session;
  lib::ScriptedMessages messages;
  State state;
  Recorder rec;
};

TEST_F(AutoDetailsTest, AnEmptyWorkTableHasNoDetails) {
  EXPECT_FALSE(details("cdcli_"));
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_TRUE(messages.texts("ww").back().starts_with(kNuExistaDate));
}

TEST_F(AutoDetailsTest, TheListedProgramsShowTheWorkTableTheOthersTheirOwnDetails) {
  ASSERT_TRUE(session.insert_into("traut", {{"cant", rt::Value::numeric(1)}}));
  struct Case {
    const char* program;
    const char* call;
    std::vector<std::string> columns;
  } cases[] = {
      {"tsmret_",
       "apasati ESC pt a continua..",
       {"data", "nrdo", "no", "dema", "cath", "cant", "prva", "tva", "mag", "nota"}},
      {"VRMRET_",
       "apasati ESC pt a continua..",
       {"data", "nrdo", "no", "dema", "cath", "cant", "prva", "tva", "mag", "nota"}},
      {"tiaf_", "apasati ESC pt a continua..", {"no", "dema", "cath", "cant", "prgest", "printr"}},
      {"cdcli_",
       "apasati ESC pt a continua..",
       {"no", "dema", "cath", "cant", "prva", "sstoc", "cmin"}},
      {"cdfur_", "apasati ESC pt a continua..", {"no", "dema", "cath", "cant", "prva"}},
      {"reva_", "detalii", {}},
      {"tsts_", "detalii", {}},
  };
  for (const auto& c : cases) {
    rec.calls.clear();
    rec.shown.clear();
    EXPECT_TRUE(details(c.program)) << c.program;
    EXPECT_EQ(rec.calls, std::vector<std::string>{c.call}) << c.program;
    EXPECT_EQ(rec.shown, c.columns) << c.program;
  }
  rec.delete_all = true;  // the user removed every row in the list
  EXPECT_FALSE(details("cdcli_"));
}

}  // namespace
}  // namespace trans
