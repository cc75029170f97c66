// The drafts page over a firm on the test server: the lookup's rows by the document being
// entered, a draft's lines as proposed lines, the pick, the server objects made once by the
// root user, and the deletion of the drafts table.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "data/sql/connection/handles.h"
#include "data/sql/connection/server_query.h"
#include "data/sql/connection/sqs.h"
#include "data/sql/routines/test_server_firm.h"
#include "data/sql/views/order_views.h"
#include "flows/creaproc.h"
#include "flows/drafts/dflowpg4.h"
#include "flows/drafts/drafts.h"
#include "flows/server_chain.h"
#include "flows/test_flow_host.h"
#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "runtime/dbc/container.h"
#include "runtime/expr/test_resolver.h"
#include "testing/temp_dir.h"

namespace flows::drafts {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Answers ask with the value of yes and keeps what delete_drafts put on screen; both lists grow
// over a whole test, so comparisons see the calls made so far.
class Screen : public DeleteScreen {
 public:
  bool ask(std::string_view q) override {
    asked.emplace_back(q);
    return yes;
  }
  void timed(std::string_view title, const std::vector<std::string>& lines, int ms) override {
    // Flattens a timed message to "title|first line|second line|ms". The at() calls throw when
    // there are fewer than two lines, so a shorter message fails the test.
    shown.push_back(std::string(title) + "|" + lines.at(0) + "|" + lines.at(1) + "|" +
                    std::to_string(ms));
  }
  bool yes = true;
  std::vector<std::string> asked, shown;
};

// Headers, lines, partners and the drafts table as the receipts' dialog makes it:
// - re/FA 5 (supplier 3) and re/FA 6 (supplier 4): receipt drafts; 6 was sold as va/FA 9,
//   which made it the key of its chain; re/FA 8 has no lines;
// - va/FA 7 (client 2): a sale draft.
class MariaDbDrafts : public ::testing::Test {
 protected:
  // Builds the firm afresh for each test. The order matters: the headers come before their
  // updates, and both come before the copies taken into fddf, which would otherwise miss the
  // partners and links.
  void SetUp() override {
    session_.set_outer(&vars_);
    // The partner and article rows name only the columns the page reads.
    firm_.exec("set session sql_mode = ''");
    firm_.header("re", "FA", 5, "2026-12-01");
    firm_.header("re", "FA", 6, "2026-12-02");
    firm_.header("re", "FA", 8, "2026-12-03");
    firm_.header("va", "FA", 7, "2026-12-04", 2);
    firm_.header("va", "FA", 9, "2026-12-05", 1);
    // These updates choose headers by number alone, whatever the kind, so a header added above
    // needs a number of its own.
    firm_.exec("update fisdoc set surs = 3 where nrdo = 5");
    firm_.exec("update fisdoc set surs = 4 where nrdo = 6");
    // re/FA 6 points to itself and va/FA 9 points to it: that is the chain which gives draft 6 its
    // level 4 in the lookup.
    firm_.exec("update fisdoc set ft = 're', fd = 'FA', nd = 6 where nrdo in (6, 9)");
    firm_.exec("insert into fur (codi, denu) values (3, 'Furnizor Trei'), (4, 'Furnizor Patru')");
    firm_.exec("insert into cli (codi, denu) values (2, 'Client Doi')");
    // The articles' prices and VAT differ from those in the lines below (article 200: 3.25 and 9
    // here, 2.00 and 19 in receipt 5), so a test can tell which source a value came from.
    firm_.exec(
        "insert into fismat (artnr, dema, cath, prva, tva) values (100, 'Surub', 'S-10', 12.5, "
        "19), (200, 'Piulita', '', 3.25, 9)");
    firm_.exec("insert into lpk (lopa, lp, tl) values ('Depozit central', 1, '')");
    line("re", "FA", 5, 1, 100, "4", "10.10", "8.50", 19);
    line("re", "FA", 5, 2, 200, "2.5", "2.00", "1.75", 19);
    line("va", "FA", 7, 3, 200, "1", "4.40", "1.75", 5);
    // The false condition copies the columns of fisdoc without rows. Such a copy brings no
    // indexes, so the key is added by the next statement.
    firm_.exec("create table fddf as select * from fisdoc where 1 = 0");
    // trlink has to come before id: the insert below is positional, giving 1 to trlink and null to
    // id, which makes the server number the row.
    firm_.exec(
        "alter table fddf add `trlink` tinyint(1) not null default 0, add `id` int not null "
        "auto_increment primary key, add key `ffn` (`fetr`, `fldo`, `nrdo`)");
    // Each text completes the where clause below: the first one gives "where binary fetr = 're'
    // and nrdo = 5". The binary comparison makes the kind's case count.
    for (const char* k :
         {"'re' and nrdo = 5", "'re' and nrdo = 6", "'va' and nrdo = 7", "'re' and nrdo = 8"})
      firm_.exec(std::string("insert into fddf select f.*, 1, null from fisdoc f where binary "
                             "fetr = ") +
                 k);
  }
  // Adds one document line. Quantities and prices come as text and go unquoted into the statement,
  // so the server gets the decimals exactly as written.
  void line(const char* ft, const char* fd, int nd, int no, int artnr, const char* cant,
            const char* prva, const char* prun, int tva) {
    // The insert names prun before prva and puts cant last, unlike the parameters, so the
    // arguments at the end follow the insert's order.
    firm_.exec(fmt::format(
        "insert into tran (fetr, fldo, nrdo, no, artnr, tl, lp, prun, prva, sold, tva, lot, "
        "cant) values ('{}', '{}', {}, {}, {}, '', 1, {}, {}, 0, {}, '', {})",
        ft, fd, nd, no, artnr, prun, prva, tva, cant));
  }
  // Gives each draft as "kind form number partner level T/F", with the first three run together. A
  // draft without a partner shows two spaces, as in "reFA8  0 T".
  std::vector<std::string> listed(const Entering& e, const std::vector<QuickFilter>& f = {}) {
    auto rows = draft_rows(firm_.connection(), e, f);
    // A failed lookup is recorded here, so a test that expects an empty list does not pass on an
    // error.
    EXPECT_TRUE(rows) << (rows ? "" : rows.error().message);
    std::vector<std::string> out;
    if (!rows) return out;
    for (const DraftRow& r : *rows)
      out.push_back(fmt::format("{}{}{} {} {} {}", r.fetr, r.fldo, r.nrdo, r.partner, r.level,
                                r.link ? "T" : "F"));
    return out;
  }
  // traut's rows: the named fields joined by "|".
  Rows traut(const std::vector<std::string>& fields) {
    Rows out;
    auto w = session_.find("traut");
    EXPECT_TRUE(w);
    if (!w) return out;
    // Records are numbered from 1, so the loop includes reccount itself.
    for (int32_t r = 1; r <= static_cast<int32_t>((*w)->reccount()); ++r) {
      EXPECT_TRUE((*w)->go(r).is_ok());
      std::vector<std::string> row;
      for (const std::string& f : fields) {
        auto v = (*w)->value(f);
        // A field that is missing, or of a type not handled here, becomes "?", so a wrong name
        // shows up in the comparison. Null becomes empty text, and character values lose their
        // padding.
        row.push_back(!v                                 ? "?"
                      : v->is_number()                   ? v->number().to_string()
                      : v->is_null()                     ? std::string()
                      : v->type() == rt::Type::Character ? lib::trimmed(v->text())
                                                         : std::string("?"));
      }
      out.push_back(row);
    }
    return out;
  }
  // Leaves the draft's lines open as traut in session_, where traut() reads them; a later load
  // replaces the rows of the one before.
  rt::Status load(const Link& draft) {
    return sel(session_, sqs_, messages_, dir_.path().string(), "reva_", draft);
  }

  // Members are built in the order declared: sqs_ needs firm_, handles_ and messages_, and env_
  // needs session_, messages_ and sqs_. Moving one above what it uses would hand it an object not
  // yet built.
  sql::test::ServerFirm firm_;
  sql::Handles handles_;
  lib::ScriptedMessages messages_;
  sql::SQS sqs_{handles_, messages_, {firm_.db().connection_string(), firm_.db().name()}, true};
  rt::test::MapResolver vars_;
  rt::Session session_;
  sql::SqcmdEnv env_{session_, messages_, &sqs_};
  tst::TempDir dir_;
};

TEST_F(MariaDbDrafts, TheLookupListsTheDraftsTheDocumentBeingEnteredMayUse) {
  // A sale invoice takes receipt drafts, the sold one at the sale's level 4; a cash-register
  // receipt takes sale drafts; any other kind every draft by its own level table.
  EXPECT_EQ(listed({"va", "FA", {}}),
            (std::vector<std::string>{"reFA5 Furnizor Trei 0 T", "reFA6 Furnizor Patru 4 T",
                                      "reFA8  0 T"}));
  EXPECT_EQ(listed({"va", "BO", {}}), (std::vector<std::string>{"vaFA7 Client Doi 0 T"}));
  // Both kinds appear together. Number 7 stands before 8 although its date is a day later, so the
  // rows are not in date order.
  EXPECT_EQ(listed({"co", "BC", {}}),
            (std::vector<std::string>{"reFA5 Furnizor Trei 0 T", "reFA6 Furnizor Patru 4 T",
                                      "vaFA7 Client Doi 0 T", "reFA8  0 T"}));
  // The quick filter's values are bound, never written into the statement.
  EXPECT_EQ(listed({"va", "FA", {}}, {{"extern", rt::Value::character("Furnizor Patru")}}),
            (std::vector<std::string>{"reFA6 Furnizor Patru 4 T"}));
  // Pasted between quotes, this text would make the condition true for every row and list all
  // three drafts. Bound, it is just a partner name that nobody has.
  EXPECT_EQ(listed({"va", "FA", {}}, {{"extern", rt::Value::character("x' or '1' = '1")}}),
            std::vector<std::string>{});
  EXPECT_EQ(listed({"va", "FA", {}}, {{"level", rt::Value::numeric(4)}}),
            (std::vector<std::string>{"reFA6 Furnizor Patru 4 T"}));
  // Several filters must all hold. Every draft here has trlink 1, so the date alone picks re/FA 8,
  // while the second filter tries a logical value.
  EXPECT_EQ(listed({"va", "FA", {}}, {{"data", rt::Value::date(*rt::Date::from_ymd(2026, 12, 3))},
                                      {"link", rt::Value::logical(true)}}),
            (std::vector<std::string>{"reFA8  0 T"}));
  // Number 5 exists, but its form is "FA", so "fa" leaves nothing.
  EXPECT_EQ(listed({"va", "FA", {}},
                   {{"nrdo", rt::Value::integer(5)}, {"fldo", rt::Value::character("fa")}}),
            std::vector<std::string>{})
      << "forms compare exactly";
  // A column name cannot be bound the way a value can, so a name like this one must give an error
  // instead of reaching the server.
  EXPECT_FALSE(
      draft_rows(firm_.connection(), {"va", "FA", {}}, {{"1;drop", rt::Value::numeric(0)}}));
}

TEST_F(MariaDbDrafts, ASaleDraftProposesItsOwnPricesAReceiptDraftTheCurrentOnes) {
  // denumire joins the article's dema and cath ("Surub S-10"), or is dema alone when cath is empty
  // ("Piulita").
  const std::vector<std::string> f = {"denumire", "pvofer", "pftva", "cant", "artnr", "tva",
                                      "no",       "cantit", "prvr",  "prre", "lpre",  "semmi"};
  ASSERT_TRUE(load({"re", "FA", 5}).is_ok()) << messages_.texts("msgbox").size();
  EXPECT_EQ(traut(f), (Rows{{"Surub S-10", "10.1000", "12.5000", "4.000", "100", "19", "1", "4.000",
                             "12.5000", "8.5000", "Depozit central", "-"},
                            {"Piulita", "2.0000", "3.2500", "2.500", "200", "9", "2", "2.500",
                             "3.2500", "1.7500", "Depozit central", "-"}}));
  // For a sale, pvofer, pftva and tva all come from the line (4.40 and 5), though article 200 now
  // stands at 3.25 and 9; only prvr still shows the article's price.
  ASSERT_TRUE(load({"va", "FA", 7}).is_ok());
  EXPECT_EQ(traut({"pvofer", "pftva", "tva", "prvr", "prre"}),
            (Rows{{"4.4000", "4.4000", "5", "3.2500", "1.7500"}}));
  // The table in the session folder is what stays open.
  auto w = session_.find("traut");
  ASSERT_TRUE(w);
  EXPECT_NE((*w)->dbf().find(dir_.path().string()), std::string::npos);
  // A draft without lines is no error: traut is open but empty, with nothing left from the sale
  // loaded before.
  ASSERT_TRUE(load({"re", "FA", 8}).is_ok());
  EXPECT_EQ(traut({"artnr"}), Rows{});
}

TEST_F(MariaDbDrafts, APickedDraftBecomesTheSourceOrShowsItsUsedChain) {
  ServerChain chain(firm_.connection());
  FlowFrameSettings fs;
  fs.server = true;
  FlowFrame frame(chain, fs, messages_);
  test::RecordingHost host;
  std::vector<std::string> loaded;
  // Makes the input for one pick. The last member stands in for the loading of lines and only
  // notes the draft's key, so the test sees whether a pick would load anything.
  auto input = [&](bool doccurent) {
    return KbreInput{frame, host, session_.settings(), doccurent, [&](const Link& d) {
                       loaded.push_back(d.key());
                       return rt::Status::ok();
                     }};
  };
  // Finds a draft as the lookup lists it for document e, so the row carries the level valid for
  // that document; nullopt when the draft is not offered there.
  auto row = [&](const Entering& e, int64_t nrdo) -> std::optional<DraftRow> {
    auto rows = draft_rows(firm_.connection(), e);
    for (const DraftRow& r : *rows)
      if (r.nrdo == nrdo) return r;
    return std::nullopt;
  };
  const Entering sale{"va", "FA", {}};
  Source01 source;

  // A draft without a chain becomes the chain key.
  auto picked = kbre(input(false), row(sale, 5), sale, source);
  ASSERT_TRUE(picked) << picked.error().message;
  EXPECT_EQ(*picked, PickOutcome::Propose);
  EXPECT_EQ(source.ft01 + source.fd01 + std::to_string(source.nd01), "reFA5");
  // d is a reference into frame, so the checks after later picks read the same key object as it
  // changes.
  const Dflow& d = frame.key(4);
  EXPECT_EQ(d.kft, "re");
  EXPECT_EQ(d.nr[1], 5);
  EXPECT_EQ(host.program, "of2_");
  EXPECT_FALSE(host.sql);
  EXPECT_EQ(host.trand, 2);
  EXPECT_EQ(host.title, "cf.reFA5/" + rt::Date::from_ymd(2026, 12, 1)->dtoc(session_.settings()));
  // Link::key pads the number on the left, unlike the short "reFA5" built from source above.
  EXPECT_EQ(loaded, std::vector<std::string>{"reFA      5"});

  // A second draft in the current-document mode keeps the chain in hand.
  source = {};
  // Draft 7 is a sale draft, which the lookup for a sale invoice does not offer, so its row is
  // taken from the co/BC list while the document being entered remains the sale.
  picked = kbre(input(true), row({"co", "BC", {}}, 7), sale, source);
  ASSERT_TRUE(picked);
  EXPECT_EQ(*picked, PickOutcome::Propose);
  // The key still names re/FA 5: in this mode the pick changes the title, which gains a "+" and
  // has no date, but not the chain.
  EXPECT_EQ(d.kft, "re");
  EXPECT_EQ(d.nr[1], 5);
  EXPECT_EQ(host.title, "+cf.vaFA7");

  // The sold receipt only shows its chain.
  host.log.clear();
  // Emptied so that the check below concerns this pick alone; the first pick left its key here.
  loaded.clear();
  picked = kbre(input(false), row(sale, 6), sale, source);
  ASSERT_TRUE(picked);
  EXPECT_EQ(*picked, PickOutcome::Show);
  // Level 4 comes from va/FA 9, the sale in draft 6's chain, and it turns the outcome from Propose
  // to Show, with no lines loaded.
  EXPECT_EQ(d.xlevel, 4);
  EXPECT_TRUE(host.has("default page"));
  EXPECT_TRUE(loaded.empty());

  // No row: the key is cleared.
  picked = kbre(input(false), std::nullopt, sale, source);
  ASSERT_TRUE(picked);
  EXPECT_EQ(*picked, PickOutcome::Clear);
  EXPECT_EQ(d.nr[1], 0);
}

TEST_F(MariaDbDrafts, OnlyTheRootUserMakesTheServerObjectsAndOnlyOnce) {
  const std::string dbc = dir_.file("vz.dbc");
  std::string log;
  // The views made by chkdbc are clones of others in the catalog, so chkdbc2 has to prepare vz.dbc
  // first.
  ASSERT_TRUE(sql::chkdbc2(firm_.connection(), dbc, log)) << log;
  EXPECT_EQ(chkdbc(env_, firm_.connection(), dbc, 3), 0);
  // In a like pattern the underscore stands for exactly one character, so this counts names with
  // one more character after addfsd2. The schema condition keeps out routines of other databases
  // on the server.
  EXPECT_EQ(firm_.one("select count(*) from information_schema.routines where routine_schema = "
                      "database() and routine_name like 'addfsd2_'"),
            "0");
  // The result is the number of objects made: the two routines and the two views checked below add
  // up to 4.
  EXPECT_EQ(chkdbc(env_, firm_.connection(), dbc, 1), 4);
  EXPECT_EQ(firm_.one("select count(*) from information_schema.routines where routine_schema = "
                      "database() and routine_name like 'addfsd2_'"),
            "2");
  auto cat = rt::dbc::read(dbc);
  ASSERT_TRUE(cat);
  ASSERT_NE(cat->view("STOC03"), nullptr);
  ASSERT_NE(cat->view("LPK03"), nullptr);
  EXPECT_EQ(cat->view("STOC03")->sql.find("ctran"), std::string::npos);
  // The spaces around the name matter: without them a longer name containing "tran" would satisfy
  // the check.
  EXPECT_NE(cat->view("STOC03")->sql.find(" tran "), std::string::npos);
  EXPECT_EQ(cat->view("STOC03")->connection, "cn1");
  EXPECT_EQ(chkdbc(env_, firm_.connection(), dbc, 1), 0) << "a second run creates nothing";
  EXPECT_TRUE(std::find(messages_.texts("ww").begin(), messages_.texts("ww").end(),
                        "dbc.view [LPK03] created..") != messages_.texts("ww").end());

  // The clone reads the stock of the articles of a document's lines (the receipt's lines
  // made that stock).
  auto stock = sql::server_query(firm_.connection(), cat->view("STOC03")->sql,
                                 [](std::string_view n) -> std::optional<rt::Value> {
                                   if (n == "ft01") return rt::Value::character("re");
                                   if (n == "fd01") return rt::Value::character("FA");
                                   if (n == "nd01") return rt::Value::numeric(5);
                                   return std::nullopt;
                                 });
  ASSERT_TRUE(stock) << stock.error().message;
  EXPECT_EQ(stock->rows.size(), 2u);
}

TEST_F(MariaDbDrafts, CloneView3ReplacesOnlyTheTableName) {
  const std::string dbc = dir_.file("vz.dbc");
  std::string log;
  ASSERT_TRUE(sql::chkdbc2(firm_.connection(), dbc, log)) << log;
  // Both tables get the column, so the view's text is valid over ctran and its clone over tran.
  firm_.exec("alter table tran add `nrctran` int null default 0");
  firm_.exec("alter table ctran add `nrctran` int null default 0");
  rt::dbc::ViewEntry v;
  v.name = "XCT01";
  // A plain text replacement would also turn the column into the missing NRTRAN.
  v.sql = "select c.NRCTRAN, c.artnr from CTRAN c where c.NRCTRAN >= 0";
  v.remote = true;
  v.connection = "cn1";
  ASSERT_TRUE(rt::dbc::put_view(dbc, v).is_ok());
  EXPECT_TRUE(cloneview3(firm_.connection(), dbc, "XCT01", messages_));
  auto cat = rt::dbc::read(dbc);
  ASSERT_TRUE(cat);
  ASSERT_NE(cat->view("XCT03"), nullptr);
  EXPECT_EQ(cat->view("XCT03")->sql, "select c.NRCTRAN, c.artnr from tran c where c.NRCTRAN >= 0");
  // XCT01 was given no field list, so the clone's two fields were worked out, not copied.
  ASSERT_EQ(cat->view("XCT03")->fields.size(), 2u);
  EXPECT_EQ(cat->view("XCT03")->fields[0].name, "nrctran");
  // XCT03 exists by now, so nothing is made and the result is false.
  EXPECT_FALSE(cloneview3(firm_.connection(), dbc, "XCT01", messages_)) << "kept";
}

TEST_F(MariaDbDrafts, ManScanNrGivesTheUsersManualScannerDocument) {
  firm_.exec("create table users (id int primary key, name char(10))");
  firm_.exec("insert into users values (4, 'ana')");
  firm_.exec(
      "create table if not exists `msctr` (`NRDO` int(4) not null, `CODBAR` char(17) not null, "
      "`ARTNR` decimal(8) not null, `CANT` decimal(11,3) not null, `RN` int(4) not null "
      "auto_increment primary key, `PASIV` tinyint(1) not null default b'0', KEY `nrdo` "
      "(`nrdo`)) ENGINE=InnoDB");
  // The zero default of DTIME relies on the empty sql_mode set in SetUp; a strict mode with
  // NO_ZERO_DATE would refuse the table.
  firm_.exec(
      "create table if not exists `mscfd` (`DTIME` timestamp not null default '0000-00-00 "
      "00:00:00', `UID` int(4) null, `DID` int(4) null, `NRDO` int(4) not null, `FETR` char(2) "
      "null, `OK` tinyint(1) not null default b'0', `STIME` timestamp not null default "
      "CURRENT_TIMESTAMP, `FT` char(2) null, `FD` char(2) null, `ND` decimal(7) null, `EBY` "
      "char(20) null, `MSG` char(20) null, `AH` tinyint(1) null default b'0', PRIMARY KEY "
      "(`Nrdo`)) ENGINE=InnoDB");
  // A document of another user (9) with number 30: it must not be given to ana, and it makes the
  // next number 31.
  firm_.exec("insert into mscfd (uid, did, nrdo, fetr, ok) values (9, 1, 30, 'cc', 1)");
  ASSERT_TRUE(creaproc(env_, "man_scan_nr"));
  EXPECT_FALSE(creaproc(env_, "man_scan_nr")) << "left alone";
  // An unknown user gets no rows, and the two counts below show that nothing was written for him
  // either.
  EXPECT_EQ(firm_.rows("call man_scan_nr('nimeni')"), Rows{});
  EXPECT_EQ(firm_.one("select count(*) from mscfd"), "1");
  EXPECT_EQ(firm_.one("select count(*) from msctr"), "0");
  // The first call opens document 31 for user 4, with one msctr line that has an empty code and
  // zero quantity.
  EXPECT_EQ(firm_.rows("call man_scan_nr('ana')"), (Rows{{"new", "31"}}));
  EXPECT_EQ(firm_.rows("select uid, did, fetr, ok from mscfd where nrdo = 31"),
            (Rows{{"4", "0", "cc", "1"}}));
  EXPECT_EQ(firm_.rows("select nrdo, codbar, cast(cant as char) from msctr"),
            (Rows{{"31", "", "0.000"}}));
  // The second call finds that document and returns it as "old", so repeated calls add no headers.
  EXPECT_EQ(firm_.rows("call man_scan_nr('ana')"), (Rows{{"old", "31"}}));
  EXPECT_EQ(firm_.one("select count(*) from mscfd"), "2");
}

TEST_F(MariaDbDrafts, OnlyAdministratorsDeleteTheDraftsAfterSayingYes) {
  Screen screen;
  EXPECT_FALSE(delete_drafts(env_, 3, screen));
  EXPECT_TRUE(screen.asked.empty()) << "a level-3 user is not asked";
  screen.yes = false;
  EXPECT_FALSE(delete_drafts(env_, 1, screen));
  // One question in all: the level-3 call added none.
  EXPECT_EQ(screen.asked, std::vector<std::string>{"Doriti sa stergeti ciornele?"});
  EXPECT_EQ(firm_.one("select count(*) from fddf"), "4") << "no deletes nothing";
  screen.yes = true;
  EXPECT_TRUE(delete_drafts(env_, 2, screen));
  EXPECT_EQ(screen.shown, std::vector<std::string>{"-//-|S-a sters fisierul cu ciorne.|Se va "
                                                   "recrea la receptii - listare <Ciorne>|500"});
  EXPECT_EQ(firm_.one("select count(*) from information_schema.tables where table_schema = "
                      "database() and table_name = 'fddf'"),
            "0");
  messages_.clear();
  // The table is already gone, yet the result is still true; only the message tells that nothing
  // was done, so true alone does not prove a deletion.
  EXPECT_TRUE(delete_drafts(env_, 1, screen));
  EXPECT_EQ(messages_.texts("ww"), std::vector<std::string>{"Nu s-a efectuat"});
}

}  // namespace
}  // namespace flows::drafts
