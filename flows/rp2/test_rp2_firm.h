// For the tests of the receipt pricing: a local firm whose stock key holds the sale price
// (variant "ia"), with the engine over one entry state, the automatic-document runner, the
// flow frame over the local chain, the storage places, article groups and suppliers the
// source query joins, and writers of primary receipts and earlier receipts.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/network/network_status.h"
#include "flows/flow_frame.h"
#include "flows/local_chain.h"
#include "flows/rp2/rp2.h"
#include "flows/rp2/test_rp2_rows.h"
#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "testing/temp_dir.h"
#include "transactions/auto_docs/auto_docs.h"
#include "transactions/document_writer/test_documents.h"
#include "transactions/engine/engine.h"

namespace flows::rp2::test {

// The text must be a valid number: the parse result is dereferenced without a test.
inline rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }
inline rt::Value num(const char* s) { return rt::Value::numeric(dec(s)); }
inline rt::Value chr(const char* s) { return rt::Value::character(s); }

// Used for the firm's tables and also for the archive's, so both folders have the same structure
// and one query can read lines from one and stock from the other.
inline sql::Profile rp2_profile() {
  sql::Profile p = trans::test::local_profile("ia");
  p.datacreat = true;
  return p;
}

class Rp2Firm : public ::testing::Test {
 protected:
  void SetUp() override {
    // A short retry time keeps a test that meets a held lock from waiting long.
    session.settings().lock_retry_ms = 100;
    // The data folder of a firm's folder, so that the archive folder lies beside it.
    dpath = (dir.path() / "firma" / "date").string() + "/";
    std::filesystem::create_directories(dpath);
    const sql::Profile p = rp2_profile();
    ASSERT_NO_FATAL_FAILURE(trans::test::make_document_tables(dpath, p));
    {
      // The tables are created in a session that ends with this block, before the fixture's
      // session opens the files.
      rt::Session s;
      for (const char* t : {"LPK", "grdic", "fur"}) {
        ASSERT_TRUE(
            sql::create_local_table(s, sql::test::table(t), p, sql::test::macros_for(p), dpath));
      }
    }
    ASSERT_NO_FATAL_FAILURE(trans::test::open_document_tables(session, dpath));
    // The aliases are the names Rp2Services uses by default, so services() need not set them. Area
    // 0 asks for a free work area; otherwise a table would take the place of one already open.
    for (auto [file, alias] : {std::pair{"LPK", "lpk"}, {"grdic", "grdic"}, {"fur", "fur"}}) {
      rt::UseOptions o;
      o.alias = alias;
      o.in = 0;
      ASSERT_TRUE(session.use(trans::test::table_path(dpath, file), o));
    }
    // The spaces around BERE test the trimming: the joined name must come out as "BERE BRUNA".
    ASSERT_TRUE(session.insert_into("fmdc", {{"artnr", rt::Value::numeric(10)},
                                             {"dema", chr(" BERE ")},
                                             {"cath", chr("BRUNA")},
                                             {"codart", chr("B10")},
                                             {"grup", rt::Value::numeric(1)}}));
    // An article whose group is not in the groups table.
    ASSERT_TRUE(session.insert_into("fmdc", {{"artnr", rt::Value::numeric(20)},
                                             {"dema", chr("APA")},
                                             {"codart", chr("A20")},
                                             {"grup", rt::Value::numeric(9)}}));
    ASSERT_TRUE(
        session.insert_into("grdic", {{"cod", rt::Value::numeric(1)}, {"den", chr("BAUTURI")}}));
    // `tl` is two spaces, the same value line() and stock_row() write, so lines at place 1 find
    // DEPOSIT's row under the full key.
    ASSERT_TRUE(session.insert_into(
        "lpk", {{"tl", chr("  ")}, {"lp", rt::Value::numeric(1)}, {"lopa", chr("DEPOZIT")}}));
    for (auto [codi, denu] : {std::pair{3, "FURNIZOR TREI"}, {4, "FURNIZOR PATRU"}})
      ASSERT_TRUE(
          session.insert_into("fur", {{"codi", rt::Value::numeric(codi)}, {"denu", chr(denu)}}));
    // Besides the primary receipt and the two receipt forms, the ts kind is set up for the
    // documents of the automatic revaluation.
    for (auto [k, f] : {std::pair{"rp", "fa"}, {"re", "FA"}, {"re", "NI"}, {"ts", "bt"}})
      trans::test::kind_row(session, k, f, " ", 1, 999);
    ASSERT_TRUE(status.ini(dpath));
    // One layout goes to the engine, to the revaluation and to the services. They must agree on
    // the stock key, or a line would be posted to one stock row and looked for in another.
    layout = trans::test::lot_layout(p);
    trans::EngineSettings e;
    e.writer.dpath = dpath;
    e.writer.lock_wait = std::chrono::milliseconds(100);
    e.stock.layout = layout;
    e.stock.pvar = "ia";
    // Built here and not as a plain member, because its settings depend on the data folder and the
    // layout found above.
    engine = std::make_unique<trans::Engine>(session, messages, state, &status, e);
    spa1_settings.stock = e.stock;
    spa1_settings.writer = e.writer;
    spa1 = std::make_unique<trans::Spa1>(session, messages, &status, spa1_settings);
    // The runner works on the engine's own line, header, numbering and totals objects, so what a
    // program writes passes through the same state as the rest of the document.
    runner = std::make_unique<trans::AutoDocRunner>(
        session, messages, state, engine->lines(), engine->headers(), engine->numbering(),
        &engine->totals(), &status, trans::AutoDocSettings{.dpath = dpath});
  }

  // Makes a new set at each call from the fixture's present fields; a later change to `details`,
  // `thermometer` or `schpretaut` doesn't reach a set already handed out. `link` stays null, which
  // selects the local tables.
  Rp2Services services() {
    Rp2Services s{session, messages};
    s.frame = &frame;
    s.details = details;
    s.thermometer = thermometer;
    s.status = &status;
    s.spa1 = spa1.get();
    s.schpretaut = schpretaut;
    s.layout = layout;
    s.user_level = 1;
    s.dpath = dpath;
    s.folder = dpath;
    // Stands in for the engine's source fields; the link is stored in `source`, where a test can
    // compare it.
    s.set_source = [this](const Link& l) { source = l; };
    return s;
  }

  // A document's header written straight into fisdoc.
  void header(const char* fetr, const char* fldo, int nrdo, const char* day = "20270102",
              int surs = 3) {
    // By default the supplier is 3, FURNIZOR TREI. The row goes straight into the table and
    // bypasses the engine's numbering, so the number is the caller's choice.
    ASSERT_TRUE(
        session.insert_into("fisdoc", {{"fetr", chr(fetr)},
                                       {"fldo", chr(fldo)},
                                       {"nrdo", rt::Value::numeric(nrdo)},
                                       {"surs", rt::Value::numeric(surs)},
                                       {"data", rt::Value::date(*rt::Date::from_dtos(day))}}));
  }
  // The price goes into both prvp and prva, and the VAT rate into both tva and tvai. No stock is
  // given here; a test that needs stock behind a line calls stock_row with the same line.
  void line(const char* fetr, const char* fldo, int nrdo, const Rp2Line& l) {
    ASSERT_TRUE(session.insert_into("tran", {{"fetr", chr(fetr)},
                                             {"fldo", chr(fldo)},
                                             {"nrdo", rt::Value::numeric(nrdo)},
                                             {"no", rt::Value::numeric(l.no)},
                                             {"artnr", rt::Value::numeric(l.artnr)},
                                             {"cant", num(l.cant)},
                                             {"prun", num(l.prun)},
                                             {"prvp", num(l.prvp)},
                                             {"prva", num(l.prvp)},
                                             {"tva", rt::Value::numeric(l.tva)},
                                             {"tvai", rt::Value::numeric(l.tva)},
                                             {"tl", chr("  ")},
                                             {"lp", rt::Value::numeric(l.lp)},
                                             {"lot", chr(l.lot)}}));
  }
  // The stock row of a line's key.
  void stock_row(const Rp2Line& l, const char* stoc) {
    // The row is found by article, place, cost, sale price and lot, so the fields must equal those
    // of the line it belongs to. The same article at 13 and at 14.28 has two rows.
    ASSERT_TRUE(session.insert_into("stoc", {{"artnr", rt::Value::numeric(l.artnr)},
                                             {"tl", chr("  ")},
                                             {"lp", rt::Value::numeric(l.lp)},
                                             {"prun", num(l.prun)},
                                             {"prvp", num(l.prvp)},
                                             {"lot", chr(l.lot)},
                                             {"stoc", num(stoc)}}));
  }
  // The earlier receipts of kEarlier with their stock rows.
  void earlier() {
    // The header is written when the number changes, so lines of one document have to stay
    // adjacent in kEarlier; a number that came back later would get a second header.
    int last = 0;
    for (const Rp2Earlier& e : kEarlier) {
      if (e.nrdo != last) {
        // An ASSERT inside a helper returns from that helper alone; the wrapper makes this
        // function stop too.
        ASSERT_NO_FATAL_FAILURE(header(e.fetr, e.fldo, e.nrdo, e.day, e.surs));
      }
      last = e.nrdo;
      ASSERT_NO_FATAL_FAILURE(line(e.fetr, e.fldo, e.nrdo, e.line));
      ASSERT_NO_FATAL_FAILURE(stock_row(e.line, e.stoc));
    }
  }
  // A document in the state a user picks it: header and lines, no stock rows.
  void primary(int nrdo, const std::vector<Rp2Line>& lines) {
    ASSERT_NO_FATAL_FAILURE(header("rp", "fa", nrdo));
    for (const Rp2Line& l : lines) ASSERT_NO_FATAL_FAILURE(line("rp", "fa", nrdo, l));
  }

  // The new receipt started as the window starts one, and the primary receipt `nrdo` picked on
  // flow page 3 as the frame does it: its chain read, its key given to the program's "sel".
  void start_receipt(int primary_nrdo) {
    // Everything of the previous document is dropped, so a test may start a second receipt in the
    // same fixture.
    state.doc = trans::Document{};
    state.doc.fetr = "re";
    state.doc.fldo = "FA";
    state.doc.data = *rt::Date::from_dtos("20270104");
    // The receipt gets its number here, before anything is picked; receipt_number() reads it from
    // the state.
    auto ok = engine->numbering().detrv();
    ASSERT_TRUE(ok) << ok.error().message;
    state.doc.surs = 3;
    // The supplier's name ends the title of the detail window: "DETALII FA-", the number, then
    // "FURNIZOR TREI".
    state.doc.furn = "FURNIZOR TREI";
    Dflow& d = frame.key(3);
    frame.activepage = 3;
    // The page key is emptied first, so nothing of an earlier pick survives into the chain read
    // next.
    d.del();
    const std::string key = Link{"rp", "fa", primary_nrdo}.key();
    auto found = d.fill1(key, entering());
    ASSERT_TRUE(found) << found.error().message;
    // When the chain gives nothing to fill the page with, the picked number is set by hand and
    // fill2 completes the key from it; addfsd1 later takes its source from this page.
    if (!*found) {
      d.nr[1] = primary_nrdo;
      d.fill2(1);
    }
    Rp2Pick pick([this] { return services(); });
    // Builds traut in the data folder and sets `source`. The services are made at this moment,
    // through the function given to the pick.
    pick.sel(3, "rp2_", key);
  }
  // The document being entered as the chain reading wants it: its kind and form, and its present
  // source kind and form with the number 0.
  Entering entering() const {
    return {state.doc.fetr, state.doc.fldo, {state.doc.ft, state.doc.fd, 0}};
  }

  // Rows marked deleted stay in a local table, so what a run took back would still be counted
  // without this filter. The rows are copies: changing them doesn't touch the table.
  std::vector<std::map<std::string, rt::Value>> live(const char* alias) {
    std::vector<std::map<std::string, rt::Value>> out;
    for (auto& r : trans::test::rows(session, alias))
      if (!r["*deleted"].logical()) out.push_back(r);
    return out;
  }
  // The live lines of a kind and form: "no artnr cant prun prvp".
  std::vector<std::string> lines_of(const char* fetr, const char* fldo) {
    std::vector<std::string> out;
    for (auto& r : live("tran")) {
      if (lib::trimmed(r["fetr"].text()) != fetr || lib::trimmed(r["fldo"].text()) != fldo)
        continue;
      out.push_back(fmt::format("{} {} {} {} {}", r["no"].number().to_string(),
                                r["artnr"].number().to_string(), r["cant"].number().to_string(3),
                                r["prun"].number().to_string(2), r["prvp"].number().to_string(4)));
    }
    return out;
  }
  // Gives a copy of the first match, or nothing, which is how a test sees that a refused run left
  // no header.
  std::optional<std::map<std::string, rt::Value>> header_of(const char* fetr, const char* fldo,
                                                            int nrdo) {
    for (auto& r : live("fisdoc"))
      if (lib::trimmed(r["fetr"].text()) == fetr && lib::trimmed(r["fldo"].text()) == fldo &&
          r["nrdo"].number() == rt::Decimal(nrdo))
        return r;
    return std::nullopt;
  }
  // Compares the beginning of the message, so a test can give the fixed part of a text that goes
  // on with more details.
  bool shown(std::string_view text) {
    for (const auto& m : messages.shown())
      if (m.text.starts_with(text)) return true;
    return false;
  }
  // Follows the state, so it changes with the next start_receipt; a test that compares two
  // receipts has to keep the first number.
  int receipt_number() const { return static_cast<int>(state.doc.nrdo.to_int64()); }

  tst::TempDir dir;
  std::string dpath;
  rt::Session session;
  lib::ScriptedMessages messages;
  trans::State state;
  // The station has a name of its own, so a second NetworkStatus with another name can act as
  // another station on the same data folder.
  data::NetworkStatus status{session, messages, data::StationId{"PC1#ana", 0}};
  data::StockKeyLayout layout;
  // Declared after the session and the state and before the runner. Members are destroyed in
  // reverse order, so the runner goes first and never holds parts of an engine that is gone.
  std::unique_ptr<trans::Engine> engine;
  trans::Spa1Settings spa1_settings;
  std::unique_ptr<trans::Spa1> spa1;
  std::unique_ptr<trans::AutoDocRunner> runner;
  LocalChain chain{session};
  // The frame's messages are kept apart, so shown() finds just those sent through the engine, the
  // runner and the program.
  lib::ScriptedMessages frame_messages;
  FlowFrame frame{chain, FlowFrameSettings{}, frame_messages};
  Rp2Details* details = nullptr;
  Thermometer* thermometer = nullptr;
  bool schpretaut = false;
  Link source;
};

}  // namespace flows::rp2::test
