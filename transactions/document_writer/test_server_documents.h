// For the tests of document saves on the test server: one station's parts, in the order the
// engine puts them together: the server link over an SQS connection, the numbering, header
// writer, totals and document steps on it, the stock by lot and the line writer whose hooks the
// document steps are. The state starts on a receipt (re) of form AA.
#pragma once

#include <optional>
#include <string>

#include "data/network/network_status.h"
#include "data/sql/catalogue/vztru.h"
#include "data/sql/connection/handles.h"
#include "data/sql/connection/sqs.h"
#include "data/sql/data_model/test_profiles.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "transactions/document_writer/document_steps.h"
#include "transactions/line_writer/line_writer.h"

namespace trans::test {

struct ServerStation {
  // `next`: the steps after the document's (a test's fault); `status`: the station's network
  // status, none for a test without the mark.
  ServerStation(rt::Session& session, lib::Messages& messages, const std::string& cs,
                const std::string& db, const sql::Profile& profile, const std::string& dpath,
                data::NetworkStatus* status = nullptr, Hooks* next = nullptr)
      : sqs(handles, messages, {cs, db}, true),
        env{session, messages},
        vztru(catalogue(profile)),
        numbering(session, messages, state),
        headers(session, messages, state, numbering, HeaderSettings{}),
        totals(session, state),
        steps(headers, totals, numbering, nullptr, next),
        stock(session, messages, state, lot_stock()),
        writer(session, messages, state, stock, status, writer_settings(dpath)) {
    if (!ok()) return;
    link.emplace(ServerLink{env, sqs, *vztru});
    numbering.set_server(&*link);
    headers.set_server(&*link);
    totals.set_server(&*link);
    writer.set_server(&*link);
    writer.set_hooks(&steps);
    state.doc.fetr = "re";
    state.doc.fldo = "AA";
    state.doc.data = *rt::Date::from_dtos("20261201");
    state.setfex("re");
  }
  ServerStation(const ServerStation&) = delete;
  ServerStation& operator=(const ServerStation&) = delete;

  // Connected, with the structure catalogue made.
  bool ok() { return vztru.has_value() && sqs.connection() != nullptr; }

  sql::Handles handles;
  sql::SQS sqs;
  sql::CommandEnv env;
  std::optional<sql::Vztru> vztru;
  std::optional<ServerLink> link;
  State state;
  Numbering numbering;
  HeaderWriter headers;
  Totals totals;
  DocumentSteps steps;
  Stock stock;
  LineWriter writer;

 private:
  static std::optional<sql::Vztru> catalogue(const sql::Profile& profile) {
    auto v = sql::Vztru::create({.profile = profile, .macros = sql::test::macros_for(profile)});
    if (!v) return std::nullopt;
    return std::move(*v);
  }
  static StockSettings lot_stock() {
    StockSettings st;
    st.layout.islot = true;
    return st;
  }
  static WriterSettings writer_settings(const std::string& dpath) {
    WriterSettings ws;
    ws.dpath = dpath;
    return ws;
  }
};

}  // namespace trans::test
