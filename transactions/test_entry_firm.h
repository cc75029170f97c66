// For the tests of the document window's lines: a local firm (the tables of
// test_documents.h, articles 10 and 20, the kinds va, re and cc) with E1's engine over one
// entry state, and the calls that start a document and save its lines through it.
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
    for (auto [k, f] : {std::pair{"va", "FA"}, {"re", "NI"}, {"cc", "CD"}})
      kind_row(session, k, f, " ", 1, 999);
    ASSERT_TRUE(status.ini(dpath));
    EngineSettings e;
    e.writer.dpath = dpath;
    e.writer.lock_wait = std::chrono::milliseconds(100);
    e.stock.layout = lot_layout(document_profile());
    engine = std::make_unique<Engine>(session, messages, state, &status, e);
  }
  // A new document of kind `fetr`, numbered by the engine.
  void start(const char* fetr, const char* fldo, const char* day = "20270104", int dest = 7) {
    state.doc = Document{};
    state.doc.fetr = fetr;
    state.doc.fldo = fldo;
    state.doc.data = *rt::Date::from_dtos(day);
    state.doc.dest = state.doc.ccod = dest;
    state.setfex(fetr);
    ASSERT_TRUE(engine->numbering().inrmx());
    auto n = engine->numbering().inrdo();
    ASSERT_TRUE(n && *n);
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

  tst::TempDir dir;
  std::string dpath;
  rt::Session session;
  ui::ScriptedMessages messages;
  State state;
  data::NetworkStatus status{session, messages, data::StationId{"PC1#ana", 0}};
  std::unique_ptr<Engine> engine;
};

}  // namespace trans::test
