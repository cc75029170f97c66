// A line added to a saved document by a station killed at each point of its step, the header's
// rewrite included: once the next station repaired it, what the header takes from the lines
// (here the sum paid of a cash sale) is what the document's live lines give.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/engine/engine.h"
#include "transactions/line_writer/test_fault_points.h"

namespace trans {
namespace {

struct Station {
  explicit Station(const std::string& dpath) {
    test::open_document_tables(session, dpath);
    EngineSettings es;
    es.writer.dpath = dpath;
    es.stock.layout = test::lot_layout(test::document_profile());
    engine.emplace(session, messages, state, nullptr, es);
  }
  void document(int nrdo, bool first) {
    state.doc = Document{};
    state.doc.fetr = "va";
    state.doc.fldo = "AA";
    state.doc.nrdo = nrdo;
    state.doc.first = first;
    state.doc.data = *rt::Date::from_dtos("20270104");
    state.doc.ccod = state.doc.dest = 7;
    state.doc.flpl = "BO";  // paid in cash: the sum paid is the document's total
    state.setfex("va");
  }
  LineResult save(int cant) {
    state.line = Line{};
    state.line.artnr = 10;
    state.line.cant = cant;
    state.line.prun = 2;
    state.line.prva = 3;
    state.line.lp = 1;
    return engine->lines().save();
  }

  rt::Session session;
  lib::ScriptedMessages messages;
  State state;
  std::optional<Engine> engine;
};

TEST(EngineStepHeader, AStepKilledAroundTheTotalsRewriteLeavesTheHeaderInLineWithTheLines) {
  tst::TempDir dir;
  const std::string base = dir.path().string() + "/base/";
  std::filesystem::create_directories(base);
  ASSERT_NO_FATAL_FAILURE(test::make_document_tables(base));
  int nrdo = 0;
  {
    Station s(base);
    test::add_article(s.session, 10);
    test::kind_row(s.session, "va", "AA");
    for (const char* t : {"stoc", "kstoc"})
      ASSERT_TRUE(s.session.insert_into(t, {{"artnr", rt::Value::numeric(10)},
                                            {"tl", rt::Value::character("  ")},
                                            {"lp", rt::Value::numeric(1)},
                                            {"prun", rt::Value::numeric(2)},
                                            {"stoc", rt::Value::numeric(500)}}));
    s.document(0, true);
    ASSERT_TRUE(s.engine->numbering().inrmx());
    ASSERT_TRUE(s.engine->numbering().inrdo().value());
    ASSERT_TRUE(s.save(2).written);
    nrdo = static_cast<int>(s.state.doc.nrdo.to_int64());
  }
  int finished = 0;
  for (int w = 1; finished == 0 && !testing::Test::HasFailure(); ++w) {
    SCOPED_TRACE(testing::Message() << "stopped at point " << w);
    const std::string dpath = dir.path().string() + "/" + std::to_string(w) + "/";
    std::filesystem::copy(base, dpath);
    if (!test::stopped_at(w, [&] {
          Station s(dpath);
          s.document(nrdo, false);
          s.save(4);
        }))
      finished = w;
    Station next(dpath);
    ASSERT_TRUE(next.engine->lines().settle());
    next.document(nrdo, false);
    ASSERT_TRUE(next.engine->totals().calcvt());
    std::optional<std::map<std::string, rt::Value>> header;
    for (auto& h : test::rows(next.session, "fisdoc"))
      if (!h["*deleted"].logical() && lib::trimmed(h["fetr"].text()) == "va") header = h;
    ASSERT_TRUE(header);
    EXPECT_EQ((*header)["supl"].number().to_string(),
              (next.state.doc.vtftva + next.state.doc.vttva).round(2).to_string());
    EXPECT_GT((*header)["supl"].number(), rt::Decimal(0));
    const auto differences =
        test::stock_differences(next.session, test::lot_layout(test::document_profile()), &fttip);
    EXPECT_TRUE(differences.empty()) << testing::PrintToString(differences);
  }
  // Noted, moved, recorded, written: the kills reached the header's rewrite and after it.
  EXPECT_GE(finished, 5);
}

}  // namespace
}  // namespace trans
