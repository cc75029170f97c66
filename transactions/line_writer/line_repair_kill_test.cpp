// A station killed at each point of a line's step, and then the station that repairs it killed
// at each point of its repair: the station after them repairs what is left, and the stock and
// the lines are exactly what they were before the step (or after it, when the step ended
// before its kill). A repair that lost track of what it had already taken back would take a
// move back twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <tuple>

#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "testing/temp_dir.h"
#include "transactions/line_writer/line_writer.h"
#include "transactions/line_writer/test_fault_points.h"
#include "transactions/line_writer/test_firm.h"

namespace trans {
namespace {

rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// One station's writer over the tables of `dpath`.
struct Station {
  explicit Station(const std::string& dpath) {
    test::open_tables(session, dpath);
    StockSettings st;
    st.layout = test::lot_layout();
    stock.emplace(session, messages, state, st);
    WriterSettings ws;
    ws.dpath = dpath;
    writer.emplace(session, messages, state, *stock, nullptr, ws);
  }
  void document(const char* ft, int nrdo) {
    state.doc = Document{};
    state.doc.fetr = ft;
    state.doc.fldo = "AA";
    state.doc.nrdo = nrdo;
    state.doc.data = *rt::Date::from_dtos("20260310");
    state.doc.dest = 3;
    state.doc.td = "  ";
    state.setfex(ft);
  }
  LineResult save(int artnr, const char* cant, int lp = 1) {
    state.line = Line{};
    state.line.artnr = artnr;
    state.line.cant = dec(cant);
    state.line.lp = lp;
    state.line.prun = dec("2");
    state.line.prva = dec("3");
    return writer->save();
  }

  rt::Session session;
  lib::ScriptedMessages messages;
  State state;
  std::optional<Stock> stock;
  std::optional<LineWriter> writer;
};

// The live lines: record, kind, article, quantity, place.
using LiveLines = std::vector<std::tuple<int, std::string, int, std::string, int>>;
LiveLines live_lines(rt::Session& s) {
  LiveLines out;
  const auto rows = test::rows(s, "tran");
  for (size_t i = 0; i < rows.size(); ++i) {
    auto r = rows[i];
    const std::string k = lib::trimmed(r["fetr"].text());
    if (r["*deleted"].logical() || k.empty() || k != rt::ascii_lower(k)) continue;
    out.emplace_back(static_cast<int>(i + 1), k, r["artnr"].as_int(),
                     r["cant"].number().to_string(), r["lp"].as_int());
  }
  return out;
}

// The base firm: articles 10 and 20, two receipt lines of article 10 (5 and 7) in receipt 1.
void make_base(const std::string& dpath) {
  test::make_tables(dpath);
  Station s(dpath);
  for (int a : {10, 20}) test::add_article(s.session, a);
  s.document("re", 1);
  ASSERT_TRUE(s.save(10, "5").written);
  ASSERT_TRUE(s.save(10, "7").written);
}

struct Case {
  const char* what;
  std::function<void(Station&)> step;
};

TEST(LineRepairKill, ARepairStoppedAtAnyPointIsFinishedByTheNextStationWithoutTakingAMoveTwice) {
  tst::TempDir dir;
  const std::string base = dir.path().string() + "/base/";
  std::filesystem::create_directories(base);
  ASSERT_NO_FATAL_FAILURE(make_base(base));
  const Case cases[] = {
      {"a sale from a kept row",
       [](Station& s) {
         s.document("va", 2);
         s.save(10, "2");
       }},
      {"a receipt of a row not yet kept",
       [](Station& s) {
         s.document("re", 3);
         s.save(20, "4", 2);
       }},
      {"a change of quantity on one row",
       [](Station& s) {
         s.document("re", 1);
         ASSERT_TRUE(s.writer->load(1));
         s.state.line.cant = dec("2");
         s.writer->change(1);
       }},
      {"a change to another article",
       [](Station& s) {
         s.document("re", 1);
         ASSERT_TRUE(s.writer->load(1));
         s.state.line.artnr = 20;
         s.writer->change(1);
       }},
      {"a delete",
       [](Station& s) {
         s.document("re", 1);
         s.writer->remove(2);
       }},
      {"a transfer of two records",
       [](Station& s) {
         s.document("ts", 4);
         s.save(10, "3");
       }},
  };
  const data::StockKeyLayout layout = test::lot_layout();
  LiveLines before;
  {
    Station s(base);
    before = live_lines(s.session);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int failed = test::failures();
    int finished = 0;
    for (int w = 1; finished == 0; ++w) {
      for (int r = 1;; ++r) {
        SCOPED_TRACE(testing::Message() << "writer stopped at point " << w << ", repair at " << r);
        const std::string dpath =
            dir.path().string() + "/" + std::to_string(w) + "_" + std::to_string(r) + "/";
        std::filesystem::remove_all(dpath);
        std::filesystem::copy(base, dpath);
        const bool writer_stopped = test::stopped_at(w, [&] {
          Station s(dpath);
          c.step(s);
        });
        if (!writer_stopped) {
          finished = w;
          break;
        }
        const bool repair_stopped = test::stopped_at(r, [&] {
          Station s(dpath);
          ASSERT_TRUE(s.writer->settle());
        });
        Station next(dpath);
        ASSERT_TRUE(next.writer->settle());
        EXPECT_EQ(live_lines(next.session), before);
        const auto differences = test::stock_differences(next.session, layout, &fttip);
        EXPECT_TRUE(differences.empty()) << testing::PrintToString(differences);
        std::filesystem::remove_all(dpath);
        if (!repair_stopped || test::failures() != failed) break;
      }
      if (test::failures() != failed) break;
    }
    EXPECT_GT(finished, 2) << "the step ended before it moved anything";
  }
}

// The next station, before any repair, changes or deletes the very line a killed station was
// saving or changing: the repair its first move makes puts the line back (or removes it) under
// it, and it goes on from the line as the repair left it.
TEST(LineRepairKill, ALineADeadStepNamesIsChangedOrDeletedAsTheRepairLeavesIt) {
  tst::TempDir dir;
  const std::string base = dir.path().string() + "/base/";
  std::filesystem::create_directories(base);
  ASSERT_NO_FATAL_FAILURE(make_base(base));
  struct Then {
    const char* what;
    std::function<void(Station&, int32_t recno)> step;
  };
  const Case killed[] = {
      {"a new line saved (record 3)",
       [](Station& s) {
         s.document("re", 1);
         s.save(10, "3");
       }},
      {"line 1 changed",
       [](Station& s) {
         s.document("re", 1);
         ASSERT_TRUE(s.writer->load(1));
         s.state.line.cant = dec("2");
         s.writer->change(1);
       }},
  };
  const Then then[] = {
      {"changed",
       [](Station& s, int32_t recno) {
         s.document("re", 1);
         if (!s.writer->load(recno)) return;
         s.state.line.cant = dec("6");
         s.writer->change(recno);
       }},
      {"deleted",
       [](Station& s, int32_t recno) {
         s.document("re", 1);
         s.writer->remove(recno);
       }},
  };
  const data::StockKeyLayout layout = test::lot_layout();
  for (size_t k = 0; k < std::size(killed); ++k) {
    const int32_t recno = k == 0 ? 3 : 1;
    for (const Then& t : then) {
      SCOPED_TRACE(testing::Message() << killed[k].what << ", then " << t.what);
      const int failed = test::failures();
      for (int w = 1;; ++w) {
        SCOPED_TRACE(testing::Message() << "writer stopped at point " << w);
        const std::string dpath = dir.path().string() + "/" + std::to_string(w) + "/";
        std::filesystem::remove_all(dpath);
        std::filesystem::copy(base, dpath);
        const bool stopped = test::stopped_at(w, [&] {
          Station s(dpath);
          killed[k].step(s);
        });
        {
          Station next(dpath);
          t.step(next, recno);
          ASSERT_TRUE(next.writer->settle());
          const auto differences = test::stock_differences(next.session, layout, &fttip);
          EXPECT_TRUE(differences.empty()) << testing::PrintToString(differences);
        }
        std::filesystem::remove_all(dpath);
        if (!stopped || test::failures() != failed) break;
      }
    }
  }
}

}  // namespace
}  // namespace trans
