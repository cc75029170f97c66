// For the tests of the document window: a local firm (the tables of test_documents.h, the
// articles 10 "BERE" and 20 "APA", the kinds va, re, cc, ts, fc and rx) with the engine over one
// entry state, the calls that start a document and save its lines through it, and readers of
// the saved rows and the stock.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/network_status.h"
#include "testing/temp_dir.h"
#include "transactions/engine.h"
#include "transactions/test_documents.h"
#include "ui/messages/scripted_messages.h"

namespace trans::test {

class EntryFirm {
 public:
  void make() {
    session.settings().lock_retry_ms = 100;
    dpath = dir.path().string() + "/";
    ASSERT_NO_FATAL_FAILURE(make_document_tables(dpath));
    ASSERT_NO_FATAL_FAILURE(open_document_tables(session, dpath));
    add_article(session, 10, "BERE");
    add_article(session, 20, "APA");
    for (auto [k, f] : {std::pair{"va", "FA"},
                        {"re", "NI"},
                        {"cc", "CD"},
                        {"ts", "BT"},
                        {"fc", "CF"},
                        {"rx", "NI"}})
      kind_row(session, k, f, " ", 1, 999);
    ASSERT_TRUE(status.ini(dpath));
    EngineSettings e;
    e.writer.dpath = dpath;
    e.writer.lock_wait = std::chrono::milliseconds(100);
    e.stock.layout = lot_layout(document_profile());
    engine = std::make_unique<Engine>(session, messages, state, &status, e);
  }
  // A new document of kind `fetr` for the client `dest`, started and numbered as the window
  // starts one (detrv).
  void start(const char* fetr, const char* fldo, const char* day = "20270104", int dest = 7) {
    state.doc = Document{};
    state.doc.fetr = fetr;
    state.doc.fldo = fldo;
    state.doc.data = *rt::Date::from_dtos(day);
    auto ok = engine->numbering().detrv();
    ASSERT_TRUE(ok) << ok.error().message;
    ASSERT_TRUE(*ok);
    // numbering starts the header without a partner; the client is picked afterwards
    state.doc.dest = state.doc.ccod = dest;
  }
  void line(int artnr, const char* cant, const char* prva = "5") {
    state.line = Line{};
    state.line.artnr = artnr;
    state.line.cant = *rt::Decimal::parse(cant);
    state.line.prva = *rt::Decimal::parse(prva);
    state.line.prun = 2;
    state.line.tva = 19;
    state.line.lp = 1;
    const LineResult r = engine->lines().save();
    ASSERT_TRUE(r.written) << r.message;
  }
  std::vector<std::map<std::string, rt::Value>> live(const char* alias) {
    std::vector<std::map<std::string, rt::Value>> out;
    for (auto& r : rows(session, alias)) {
      if (!r["*deleted"].logical()) out.push_back(r);
    }
    return out;
  }
  // The stock quantity of an article, over all its keys.
  rt::Decimal stock(int artnr) {
    rt::Decimal sum;
    for (auto& r : live("stoc"))
      if (r["artnr"].number() == rt::Decimal(artnr)) sum += r["stoc"].number();
    return sum;
  }
  // The stock rows agree with the lines (nothing moved twice, nothing left behind).
  std::vector<std::string> differences() {
    return stock_differences(session, lot_layout(document_profile()), fttip);
  }

  tst::TempDir dir;
  std::string dpath;
  rt::Session session;
  ui::ScriptedMessages messages;
  State state;
  data::NetworkStatus status{session, messages, data::StationId{"PC1#ana", 0}};
  std::unique_ptr<Engine> engine;
};

}  // namespace trans::test
