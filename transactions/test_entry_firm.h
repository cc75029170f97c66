// For the document-entry tests: a local fixture firm (the document tables of test_documents.h
// with two articles and the kind rows of a sale and a receipt), a session and state over it,
// the engine that saves through them, and small readers of the saved lines, headers and stock.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "testing/temp_dir.h"
#include "transactions/engine.h"
#include "transactions/test_documents.h"
#include "ui/messages/scripted_messages.h"

namespace trans::test {

class EntryFirm {
 public:
  // The tables made and opened, the articles 10 ("CUIE") and 20 ("SURUB") and the kind rows
  // va/FA, re/NI, ts/BT, fc/CF, rx/NI added; the engine built.
  void make() {
    session.settings().lock_retry_ms = 100;
    dpath = dir.path().string() + "/";
    ASSERT_NO_FATAL_FAILURE(make_document_tables(dpath));
    ASSERT_NO_FATAL_FAILURE(open_document_tables(session, dpath));
    add_article(session, 10, "CUIE");
    add_article(session, 20, "SURUB");
    for (auto [k, f] :
         {std::pair{"va", "FA"}, {"re", "NI"}, {"ts", "BT"}, {"fc", "CF"}, {"rx", "NI"}})
      kind_row(session, k, f, " ", 1, 999);
    ASSERT_TRUE(status.ini(dpath));
    EngineSettings e;
    e.writer.dpath = dpath;
    e.writer.lock_wait = std::chrono::milliseconds(100);
    e.stock.layout = lot_layout(document_profile());
    engine = std::make_unique<Engine>(session, messages, state, &status, e);
  }

  // A document of kind and form started as E2 starts one (detrv), with the client `dest`.
  void start(const char* fetr, const char* fldo, const char* day = "20270104", int dest = 7) {
    state.doc = Document{};
    state.doc.fetr = fetr;
    state.doc.fldo = fldo;
    state.doc.data = *rt::Date::from_dtos(day);
    state.doc.dest = state.doc.ccod = dest;
    auto ok = engine->numbering().detrv();
    ASSERT_TRUE(ok) << ok.error().message;
    ASSERT_TRUE(*ok);
  }

  std::vector<std::map<std::string, rt::Value>> live(const char* alias) {
    std::vector<std::map<std::string, rt::Value>> out;
    for (auto& r : rows(session, alias))
      if (!r["*deleted"].logical()) out.push_back(r);
    return out;
  }
  // The stock per key of stoc.
  std::map<std::string, rt::Decimal> stock() {
    return stock_of(session, "stoc", lot_layout(document_profile())).qty;
  }
  // The stock of article `artnr` over every key.
  rt::Decimal stock_of_article(int artnr) {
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
