// For the tests of the receipt import: a local firm with the engine's tables, two own storage
// places (1 DEPOZIT, 2 MAGAZIN) and an outside one (code 3), three articles, and the import's
// result table written by the stand-in companion program from a fixture of rows.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "flows/import_source.h"
#include "flows/test_companion.h"
#include "transactions/document_writer/header_writer.h"
#include "transactions/document_writer/numbering.h"
#include "transactions/document_writer/test_documents.h"

namespace flows::test {

// One row of the result table; the columns not given take the defaults below.
struct ImportRow {
  // The defaults describe one plain row, 1 piece of article 10 for place 1, so a test names only
  // the columns it is about.
  int ncrt = 1;
  std::optional<int> artnr = 10;  // nullopt: null
  const char* cant = "1";
  int lp = 1, ir_lp = 1, fmlp = 1;
  const char* lopa = "DEPOZIT";
  const char* pftva = "2";
  const char* pvftva = "3";
  std::optional<const char*> ir_prva = "3";  // nullopt: null
  const char* nm_prva = "3";
  const char* vvta = "";
  // Without a value these two are written as null, which the import can tell apart from 0.
  std::optional<const char*> vl_curs = {}, vl_roun = {};
  int cn = 1;
  int tva = 19;
  const char* codpr = "P1";
};

// SetUp builds the firm. A test then calls import() for the result table, document() for the
// state's document and run() for a program over that state, and reads the effect with lines_of()
// and stock_rows(), which look at the tables and not at the program's result.
class ReimpFirm : public CompanionFixture {
 protected:
  void SetUp() override {
    CompanionFixture::SetUp();
    dpath = (dir() / "firma").string() + "/";
    // Kept short, like lock_wait below, so that a test in which a lock is held does not wait long.
    session.settings().lock_retry_ms = 100;
    ASSERT_NO_FATAL_FAILURE(trans::test::make_document_tables(dpath));
    {
      // These two are created in a separate session that ends with the block, before the test's
      // session opens the files.
      rt::Session s;
      const sql::Profile p = trans::test::document_profile();
      for (const char* t : {"LPK", "lopa"}) {
        ASSERT_TRUE(
            sql::create_local_table(s, sql::test::table(t), p, sql::test::macros_for(p), dpath));
      }
    }
    ASSERT_NO_FATAL_FAILURE(trans::test::open_document_tables(session, dpath));
    for (auto [file, alias] : {std::pair{"LPK", "lpk"}, std::pair{"lopa", "lopa"}}) {
      rt::UseOptions o;
      o.alias = alias;
      o.in = 0;
      ASSERT_TRUE(session.use(trans::test::table_path(dpath, file), o));
    }
    const std::tuple<const char*, int, const char*> places[] = {
        {"DEPOZIT", 1, "  "}, {"MAGAZIN", 2, "  "}, {"EXTERN", 3, "ex"}};
    // All three places go into lpk, but only those with a blank tl go into lopa as well, so EXTERN
    // is known as a place yet missing from lopa.
    for (auto [name, lp, tl] : places) {
      ASSERT_TRUE(session.insert_into("lpk", {{"lopa", rt::Value::character(name)},
                                              {"lp", rt::Value::numeric(lp)},
                                              {"tl", rt::Value::character(tl)}}));
      // tl is a plain pointer here, so the string_view is what makes this compare the text and not
      // the addresses.
      if (std::string_view(tl) == "  ") {
        ASSERT_TRUE(session.insert_into(
            "lopa", {{"lopa", rt::Value::character(name)}, {"lp", rt::Value::numeric(lp)}}));
      }
    }
    for (int a : {10, 20, 30}) trans::test::add_article(session, a);
    // The same kind and number field that document() puts in the state; the two must agree.
    trans::test::kind_row(session, "re", "NR");
    ASSERT_TRUE(status.ini(dpath));
    st.layout = trans::test::lot_layout();
    // stock and lines were constructed together with the fixture, before st and ws were filled, so
    // the finished settings have to be handed to them again.
    stock.settings() = st;
    ws.dpath = dpath;
    ws.lock_wait = std::chrono::milliseconds(100);
    lines.settings() = ws;
    // The dbf property names the alias traut, the same one that import() closes and passes to
    // install_writing(), so the three must change together.
    shell::BvChild& c = bv->add_child("pgftr_re");
    c.props().set("cod", rt::Value::numeric(7));
    c.props().set("set", rt::Value::character("set \"RE\""));
    c.props().set("dbf", rt::Value::character("traut"));
    // Kept for import(), which runs the source on this page.
    child = &c;
  }

  // The result table the companion leaves, imported as the receipt page's button does: rows
  // without an article come marked deleted.
  void import(const std::vector<ImportRow>& rows) {
    // An earlier import in the same test leaves traut open; closing it here lets import() be
    // called more than once.
    if (session.used("traut")) {
      ASSERT_TRUE(session.close("traut"));
    }
    {
      rt::Session s;
      // The four columns with the extra true are the ones whose ImportRow fields are optional, as
      // only these accept a null. A new optional field needs the same mark on its column.
      ASSERT_TRUE(s.create_table(file("fixture.dbf"),
                                 {{"ncrt", 'N', 4, 0},
                                  {"codpr", 'C', 13, 0},
                                  {"artnr", 'N', 8, 0, true},
                                  {"cn", 'N', 2, 0},
                                  {"cant", 'N', 10, 3},
                                  {"tl", 'C', 2, 0},
                                  {"ir_lp", 'N', 5, 0},
                                  {"fmlp", 'N', 5, 0},
                                  {"lp", 'N', 5, 0},
                                  {"lopa", 'C', 25, 0},
                                  {"pftva", 'N', 14, 4},
                                  {"nm_prva", 'N', 14, 4},
                                  {"vvta", 'C', 3, 0},
                                  {"vl_curs", 'N', 10, 4, true},
                                  {"vl_roun", 'N', 6, 4, true},
                                  {"ir_prva", 'N', 14, 4, true},
                                  {"pvftva", 'N', 14, 4},
                                  {"tva", 'N', 2, 0},
                                  {"denumire", 'C', 50, 0},
                                  {"prva", 'N', 14, 4},
                                  {"cantit", 'C', 10, 0}},
                                 "fx"));
      auto num = [](const char* t) { return rt::Value::numeric(*rt::Decimal::parse(t)); };
      // A missing value becomes a null of numeric type, not a zero.
      auto opt = [&](std::optional<const char*> t) {
        return t ? num(*t) : rt::Value::null(rt::Type::Numeric);
      };
      for (const ImportRow& r : rows) {
        // prva and cantit are in the layout but get no value here, so the rows arrive as an import
        // would leave them before anything fills these two.
        ASSERT_TRUE(s.insert_into("fx", {{"ncrt", rt::Value::numeric(r.ncrt)},
                                         {"codpr", rt::Value::character(r.codpr)},
                                         {"artnr", r.artnr ? rt::Value::numeric(*r.artnr)
                                                           : rt::Value::null(rt::Type::Numeric)},
                                         {"cn", rt::Value::numeric(r.cn)},
                                         {"cant", num(r.cant)},
                                         {"tl", rt::Value::character("  ")},
                                         {"ir_lp", rt::Value::numeric(r.ir_lp)},
                                         {"fmlp", rt::Value::numeric(r.fmlp)},
                                         {"lp", rt::Value::numeric(r.lp)},
                                         {"lopa", rt::Value::character(r.lopa)},
                                         {"pftva", num(r.pftva)},
                                         {"nm_prva", num(r.nm_prva)},
                                         {"vvta", rt::Value::character(r.vvta)},
                                         {"vl_curs", opt(r.vl_curs)},
                                         {"vl_roun", opt(r.vl_roun)},
                                         {"ir_prva", opt(r.ir_prva)},
                                         {"pvftva", num(r.pvftva)},
                                         {"tva", rt::Value::numeric(r.tva)},
                                         {"denumire", rt::Value::character("ARTICOL")}}));
      }
      s.close_all();
    }
    install_writing("traut");
    ImportSource is(session, shown, *bv, autoitx, wait,
                    {session_folder(), "ion pop", "tarvelw", relvodir()});
    // run() gives a null pointer when the import fails. The last message shown, if there was one,
    // is then printed as the reason, because the pointer alone tells nothing.
    ASSERT_NE(is.run(*child), nullptr) << (shown.shown().empty() ? "" : shown.shown().back().text);
  }

  // Starts from an empty Document, so nothing of a previous one carries over. With fresh false the
  // document is not marked as first. setfex() comes last, once the fields are in place.
  void document(int nrdo, bool fresh = true) {
    state.doc = trans::Document{};
    state.doc.fetr = "re";
    state.doc.fldo = "NR";
    state.doc.nrdo = nrdo;
    state.doc.furn = "FURNIZOR SRL";
    state.doc.data = *rt::Date::from_dtos("20270105");
    state.doc.first = fresh;
    state.setfex("re");
  }

  // The runner is new on each call, but state, lines, header and numbering belong to the fixture,
  // so a second run continues from what the first left in them. Call document() between runs to
  // start on another document.
  trans::AutoResult run(trans::AutoDocProgram& p) {
    trans::AutoDocRunner r(session, shown, state, lines, header, numbering, nullptr, &status,
                           trans::AutoDocSettings{.dpath = dpath});
    return r.uaction(p);
  }

  // The live lines of the document: "no artnr cant lp prun".
  std::vector<std::string> lines_of(int nrdo) {
    std::vector<std::string> out;
    for (auto& row : trans::test::rows(session, "tran")) {
      if (row["*deleted"].logical() || row["nrdo"].number() != rt::Decimal(nrdo)) continue;
      out.push_back(fmt::format("{} {} {} {} {}", row["no"].as_int(),
                                row["artnr"].number().to_string(),
                                row["cant"].number().to_string(3), row["lp"].number().to_string(),
                                row["prun"].number().to_string(2)));
    }
    return out;
  }

  // The stock rows: "artnr lp prun stoc".
  std::vector<std::string> stock_rows() {
    // Only deleted rows are skipped, so a lot used up but still in the table shows with "0.000".
    // Five pieces of article 10 on place 1 at 2 read "10 1 2.00 5.000".
    std::vector<std::string> out;
    for (auto& row : trans::test::rows(session, "stoc")) {
      if (row["*deleted"].logical()) continue;
      out.push_back(fmt::format("{} {} {} {}", row["artnr"].number().to_string(),
                                row["lp"].number().to_string(), row["prun"].number().to_string(2),
                                row["stoc"].number().to_string(3)));
    }
    return out;
  }

  // The members below are constructed in the order they are declared, and later ones take earlier
  // ones: stock needs state and st, lines needs stock, status and ws, header needs numbering.
  // Moving a declaration up past what it uses would hand over an object not yet constructed.
  std::string dpath;
  shell::BvChild* child = nullptr;
  trans::State state;
  data::NetworkStatus status{session, shown, data::StationId{"PC1#ana", 0}};
  trans::StockSettings st;
  trans::Stock stock{session, shown, state, st};
  trans::WriterSettings ws;
  trans::LineWriter lines{session, shown, state, stock, &status, ws};
  trans::Numbering numbering{session, shown, state};
  trans::HeaderWriter header{session, shown, state, numbering, trans::HeaderSettings{}};
};

}  // namespace flows::test
