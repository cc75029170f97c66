// A partner's documents and its deletion on a firm of the test server, with its triggers.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "nomenclatures/partners/mandatory_fields.h"
#include "nomenclatures/partners/partner_deletion.h"
#include "runtime/value/ascii.h"

namespace nom {
namespace {

// The list window: records what it was shown and closes with "Ok" or not.
class View : public PartnerDocumentsView {
 public:
  bool show(std::string_view alias, std::string_view heading, PartnerKind) override {
    ++shown;
    if (events) events->push_back("list");
    this->heading = heading;
    // The rows are started afresh at each showing, while values goes on growing, so a test that
    // compares values should show the list once.
    rows.clear();
    // The rows as the window sees them: date order, form, and whether it shows in grey.
    rt::WorkArea* area = session->area(alias);
    // Without an open cursor the rows stay empty and the comparison in the test fails, rather than
    // the loop running on a null area.
    if (area) {
      for ((void)area->go_top(); !area->eof(); (void)area->skip(1)) {
        auto get = [&](std::string_view f) { return *area->value(f); };
        const std::string fldo = get("fldo").text();
        // A va document FA 1 becomes "vaFA1"; with the form in small letters it differs from its
        // capitals and becomes "vafa1 grey".
        rows.push_back(get("fetr").text() + fldo + std::to_string(get("nrdo").as_int()) +
                       (fldo != rt::ascii_upper(fldo) ? " grey" : ""));
        // Only the client list has this column, so supplier lists record no values.
        if (area->field_index("vctva")) values.push_back(get("vctva").number().to_string(2));
      }
    }
    return ok;
  }
  // Set by the fixture before any run; show reads the cursor through it.
  rt::Session* session = nullptr;
  // Null unless a test wants to see the showing in order with other events.
  std::vector<std::string>* events = nullptr;
  // What show answers: false plays a list closed without "Ok".
  bool ok = true;
  int shown = 0;
  std::string heading;
  std::vector<std::string> rows;
  std::vector<std::string> values;
};

// Runs cli_ster against a server firm with scripted messages, a recording list window and a
// password callback. Tests insert partners and documents through the helpers, queue answers in
// messages_, call run, then look at what was asked and at what is left in the tables.
class PartnerDeletion : public ::testing::Test {
 protected:
  void SetUp() override {
    view_.session = &session_;
    // Each password request is recorded as operation, caption and name joined by bars. The answer
    // is read from password_ok_ at call time, so a test can change it between runs.
    passwords_.plcy_pw = [this](const data::PwCall& call) {
      calls_.push_back(call.prog + "|" + call.m1 + "|" + call.m2);
      return password_ok_;
    };
  }

  // A row of a table with the columns given and every other mandatory column blank.
  void row(const std::string& table, const std::map<std::string, std::string>& given) {
    // The values are raw SQL text, so a string has to bring its own quotes, as in "'c'", while a
    // number is written plainly.
    std::string cols, vals;
    for (const auto& [c, v] : given) {
      cols += (cols.empty() ? "" : ", ") + c;
      vals += (vals.empty() ? "" : ", ") + v;
    }
    // Asks the server for the columns that are not nullable and have no default, which the insert
    // has to supply. This lets the tests name only the columns they care about.
    for (const auto& c :
         firm_.rows("select lower(column_name), data_type from information_schema.columns where "
                    "table_schema = database() and table_name = '" +
                    table + "' and is_nullable = 'NO' and column_default is null")) {
      // Columns the caller gave are already in the list; naming one twice would make the insert
      // fail.
      if (given.count(c[0])) continue;
      const bool number = c[1] == "decimal" || c[1] == "int" || c[1] == "tinyint";
      cols += ", " + c[0];
      // Blank by type: a zero date, 0 for the three numeric types, an empty string for everything
      // else.
      vals += c[1] == "date" ? ", '0000-00-00'" : (number ? ", 0" : ", ''");
    }
    firm_.exec("insert into " + table + " (" + cols + ") values (" + vals + ")");
  }
  // The name is put between quotes as it stands, so it must not contain an apostrophe.
  void partner(const std::string& table, int codi, const std::string& denu, int dcod = 0,
               bool deal = false) {
    row(table, {{"codi", std::to_string(codi)},
                {"denu", "'" + denu + "'"},
                {"dcod", std::to_string(dcod)},
                {"deal", deal ? "1" : "0"}});
  }
  void header(const std::string& fetr, const std::string& fldo, int nrdo, int dest, int surs = 0,
              const std::string& td = "", const std::string& disc = "0") {
    // The day is nrdo % 9 + 1: document 1 falls on day 02 and document 6 on day 07. It stays one
    // digit, and numbers 1 to 8 sort by date in their own order.
    firm_.header(fetr, fldo, nrdo, "2026-12-0" + std::to_string(nrdo % 9 + 1), dest, td);
    // The firm's helper takes no source or discount, so they are set by a second statement that
    // finds the header by its key.
    firm_.exec("update fisdoc set surs = " + std::to_string(surs) + ", disc = " + disc +
               " where fetr = '" + fetr + "' and fldo = '" + fldo +
               "' and nrdo = " + std::to_string(nrdo));
  }
  bool run(PartnerKind kind, int ccod, bool justbrow, const std::string& name) {
    // Always as on a server and with the headers' date columns. An empty wait_pointer_ is simply
    // not called by cli_ster.
    PartnerDeletionEnv env{sql_, messages_, passwords_, view_, true, true, {}};
    env.wait_pointer = wait_pointer_;
    return cli_ster(env, kind, ccod, justbrow, name);
  }
  std::string one(const std::string& sql) { return firm_.one(sql); }

  // Declared first because sqs_ below takes its connection string; sql_ in turn refers to
  // session_, messages_ and sqs_. Members are built in this order and destroyed in reverse, so
  // keep it when adding one.
  sql::test::ServerFirm firm_;
  sql::Handles handles_;
  lib::ScriptedMessages messages_;
  sql::SQS sqs_{handles_, messages_, {firm_.db().connection_string(), firm_.db().name()}};
  rt::Session session_;
  sql::SqcmdEnv sql_{session_, messages_, &sqs_};
  data::OperationPasswords passwords_;
  View view_;
  bool password_ok_ = true;
  std::vector<std::string> calls_;
  std::function<void(bool)> wait_pointer_;
};

TEST_F(PartnerDeletion, OrdersOffersAndTransfersLeaveAClientPassive) {
  partner("cli", 7, "Client Sapte  ");
  header("cc", "CC", 1, 7);
  header("of", "OF", 2, 7);
  header("ts", "TS", 3, 7);
  // The same kind with td "c" would count, as the next test shows; "g" must not.
  header("to", "PV", 4, 7, 0, "g");  // a hand-over not to a client
  EXPECT_FALSE(run(PartnerKind::Client, 7, true, "Client Sapte"));
  EXPECT_EQ(messages_.texts("ww"),
            (std::vector<std::string>{"Nu exista documente pt acest client. Apasati o tasta..."}));
  // Queued only now, since the list call above asks no question.
  messages_.answer(lib::kNuda_Da);
  // The trailing spaces of the name must not reach the question, which is compared without them
  // below.
  EXPECT_TRUE(run(PartnerKind::Client, 7, false, "Client Sapte  "));
  EXPECT_EQ(messages_.texts("nuda"),
            (std::vector<std::string>{"Stergeti clientul pasiv Client Sapte ?"}));
  EXPECT_EQ(view_.shown, 0);
  EXPECT_TRUE(calls_.empty());  // no password
  EXPECT_EQ(one("select count(*) from cli where codi = 7"), "0");
}

TEST_F(PartnerDeletion, ASaleOrAHandOverToTheClientMakesItActive) {
  struct Case {
    const char* fetr;
    const char* fldo;
    const char* td;
    const char* row;
  };
  const Case cases[] = {{"va", "FA", "", "vaFA1"},
                        {"to", "PV", "c", "toPV1"},
                        {"va", "fa", "", "vafa1 grey"}};  // still in warehouse preparation
  int codi = 10;
  // A new client code for each case, from 11 to 13, so no case sees the partner of another.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ++codi;
    partner("cli", codi, "Activ");
    // Clears the previous header, so document number 1 can be used again.
    firm_.exec("delete from fisdoc");
    header(c.fetr, c.fldo, 1, codi, 0, c.td);
    view_.shown = 0;
    EXPECT_TRUE(run(PartnerKind::Client, codi, true, "Activ"));
    EXPECT_EQ(view_.shown, 1);
    EXPECT_EQ(view_.heading, "ACTIV - documente existente");
    EXPECT_EQ(view_.rows, std::vector<std::string>{c.row});
  }
}

TEST_F(PartnerDeletion, AnActiveClientGoesOnlyWithOkYesAndThePassword) {
  struct Case {
    bool list_ok;
    int answer;
    bool password;
    bool deleted;
    size_t questions, passwords;
  };
  // One client serves all four cases, each refusal coming one step later than the one before. The
  // case that deletes must stay last, as the others expect the row to be there.
  const Case cases[] = {
      {false, lib::kNuda_Da, true, false, 0, 0},  // "Renunta" on the list: nothing asked
      {true, lib::kNuda_Nu, true, false, 1, 0},
      {true, lib::kNuda_Da, false, false, 1, 1},
      {true, lib::kNuda_Da, true, true, 1, 1},
  };
  partner("cli", 5, "Activ Cinci");
  header("va", "FA", 1, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deleted);
    messages_.clear();
    calls_.clear();
    view_.ok = c.list_ok;
    password_ok_ = c.password;
    // No answer is queued when the list is refused, because no question follows.
    if (c.list_ok) messages_.answer(c.answer);
    EXPECT_EQ(run(PartnerKind::Client, 5, false, "Activ Cinci"), c.deleted);
    EXPECT_EQ(messages_.texts("nuda").size(), c.questions);
    EXPECT_EQ(calls_.size(), c.passwords);
    // The second test guards the index below: a missing call is already reported by the count and
    // must not read past the end.
    if (c.passwords && !calls_.empty()) {
      EXPECT_EQ(calls_[0], "stergere_client_activ|Stergere client activ|Activ Cinci");
    }
    // Read from the server itself, so a refusal is shown to have left the row and not just to have
    // answered false.
    EXPECT_EQ(one("select count(*) from cli where codi = 5"), c.deleted ? "0" : "1");
  }
  // The messages are cleared at the start of each case, so this sees only the question of the last
  // one.
  EXPECT_EQ(messages_.texts("nuda"),
            (std::vector<std::string>{"Stergeti clientul activ Activ Cinci ?"}));
}

// The wait pointer is on while the documents are counted and off again before the list or the
// question, whatever the count.
TEST_F(PartnerDeletion, TheWaitPointerCoversOnlyTheCount) {
  std::vector<std::string> events;
  view_.events = &events;
  // Has to be set before run, which copies it into the environment.
  wait_pointer_ = [&](bool on) {
    // The count has not run yet when the pointer goes on, and has when it goes off.
    const std::string rows = session_.used("sqlresult") ? "counted" : "none";
    events.push_back(std::string(on ? "on " : "off ") + rows);
  };
  partner("cli", 6, "Activ");
  header("va", "FA", 1, 6);
  EXPECT_TRUE(run(PartnerKind::Client, 6, true, "Activ"));
  EXPECT_EQ(events, (std::vector<std::string>{"on none", "off counted", "list"}));
  events.clear();
  partner("cli", 8, "Pasiv");
  EXPECT_FALSE(run(PartnerKind::Client, 8, true, "Pasiv"));
  // The cursor of the first run is still open, so it reads "counted" even before this count. No
  // "list" follows, as a passive partner goes to the message instead.
  EXPECT_EQ(events, (std::vector<std::string>{"on counted", "off counted"}));
  EXPECT_EQ(messages_.texts("ww").size(), 1u);
}

TEST_F(PartnerDeletion, ASupplierWithOrdersExternalOrPrimaryReceiptsOnlyIsPassive) {
  partner("fur", 3, "Furnizor");
  // The partner stands as source, with 0 as destination, since supplier documents are matched on
  // surs.
  header("rx", "RX", 1, 0, 3);
  header("rp", "RP", 2, 0, 3);
  header("fc", "FC", 3, 0, 3);
  header("ti", "TI", 4, 0, 3, "g");
  // Called directly, so the count is checked without a window or a question coming into play.
  EXPECT_EQ(partner_documents(sql_, PartnerKind::Supplier, 3), 0);
  // Differs from the uncounted header before it by td "f"; this one and the re below make the 2.
  header("ti", "TI", 5, 0, 3, "f");
  header("re", "NR", 6, 0, 3);
  EXPECT_EQ(partner_documents(sql_, PartnerKind::Supplier, 3), 2);
  messages_.answer(lib::kNuda_Da);
  password_ok_ = true;
  EXPECT_TRUE(run(PartnerKind::Supplier, 3, false, "Furnizor"));
  // The operation name says client for a supplier too; the caption alone changes.
  EXPECT_EQ(calls_,
            std::vector<std::string>{"stergere_client_activ|Stergere furnizor activ|Furnizor"});
}

TEST_F(PartnerDeletion, TheValueWithVatIsTheSumOfTheLines) {
  partner("cli", 4, "Suma");
  // The discount of 10 is on the header and so applies to both lines, while each line has its own
  // tva.
  header("va", "FA", 1, 4, 0, "", "10");
  // 2 x 10.01 less 10% with 19% VAT, and 3 x 0.33 with 9%: 21.44238 + 0.971 = 22.41 by hand.
  firm_.exec(
      "insert into tran (fetr, fldo, nrdo, no, artnr, tl, lp, prun, prva, sold, tva, lot, cant) "
      "values ('va', 'FA', 1, 1, 100, 'm', 1, 0, 10.01, 0, 19, '', 2), "
      "('va', 'FA', 1, 2, 101, 'm', 1, 0, 0.33, 0, 9, '', 3)");
  EXPECT_TRUE(run(PartnerKind::Client, 4, true, "Suma"));
  // Rounded once, after the lines are added up, not line by line.
  EXPECT_EQ(view_.values, std::vector<std::string>{"22.41"});
}

// The lines of the document a right click names, with the partner's name under the window's
// title column; only that document's lines, in their order.
TEST_F(PartnerDeletion, TheLinesOfAListedDocument) {
  partner("cli", 4, "Client Patru");
  header("va", "FA", 1, 4);
  header("va", "FA", 2, 4);
  firm_.exec(
      "insert into tran (fetr, fldo, nrdo, no, artnr, tl, lp, prun, prva, sold, tva, lot, cant) "
      "values ('va', 'FA', 1, 2, 101, 'm', 1, 0, 0.33, 0, 9, '', 3), "
      "('va', 'FA', 1, 1, 100, 'm', 1, 0, 10.01, 0, 19, '', 2), "
      "('va', 'FA', 2, 3, 102, 'm', 1, 0, 1, 0, 19, '', 1)");
  ASSERT_TRUE(document_lines(sql_, PartnerKind::Client, {"va", "FA", 1}, "denu", "vaFA1"));
  rt::WorkArea* a = session_.area("vaFA1");
  ASSERT_NE(a, nullptr);
  std::vector<std::string> rows;
  for ((void)a->go_top(); !a->eof(); (void)a->skip(1))
    rows.push_back(std::to_string(a->value("artnr")->as_int()) + " " +
                   lib::trimmed(a->value("denu")->text()));
  EXPECT_EQ(rows, (std::vector<std::string>{"100 Client Patru", "101 Client Patru"}));
  // The title goes into the statement as a column name, so the semicolon must be refused before
  // anything is sent.
  EXPECT_FALSE(document_lines(sql_, PartnerKind::Client, {"va", "FA", 1}, "denu;drop", "x"));
}

// What the print check's window had typed reaches the server's row of that client only; a
// field outside the mandatory ones is refused before anything is sent.
TEST_F(PartnerDeletion, TheTypedClientFieldsReachTheServer) {
  partner("cli", 5, "Cinci");
  partner("cli", 6, "Sase");
  // The quote and the dashes have to arrive as plain characters, which shows that the value is
  // bound and not pasted into the statement.
  ASSERT_TRUE(store_client_fields(
      sql_, 5, {{"codf", rt::Value::character("RO5'; --")}, {"tplata", rt::Value::numeric(30)}}));
  EXPECT_EQ(one("select concat(codf, '/', tplata) from cli where codi = 5"), "RO5'; --/30");
  // An empty code and a term of 0: the neighbouring client was not touched.
  EXPECT_EQ(one("select concat(codf, '/', tplata) from cli where codi = 6"), "/0");
  // massm decides whether contract fields are asked but is not itself one of them, so it may not
  // be stored this way.
  EXPECT_FALSE(store_client_fields(sql_, 6, {{"massm", rt::Value::numeric(1)}}));
}

TEST_F(PartnerDeletion, TheSideRowsGoWithThePartner) {
  partner("cli", 9, "Pasiv");
  // Code 8 is the neighbour whose rows must survive in each of the four client side tables.
  for (const char* t : {"pcontact", "vizite", "pred", "bkod"})
    for (const char* codi : {"9", "8"}) row(t, {{"codi", codi}});
  messages_.answer(lib::kNuda_Da);
  EXPECT_TRUE(run(PartnerKind::Client, 9, false, "Pasiv"));
  for (const char* t : {"pcontact", "vizite", "pred", "bkod"}) {
    SCOPED_TRACE(t);
    // All remaining codes in one string: a row of code 9 left behind would show up beside the 8.
    EXPECT_EQ(one(std::string("select group_concat(codi) from ") + t), "8");
  }
}

TEST_F(PartnerDeletion, ADealerWhosePlaceHoldsStockStays) {
  // As a dealer with dcod 12, this client owns the place that the stock row below names through tl
  // 'c' and lp 12.
  partner("cli", 2, "Dealer", 12, true);
  row("stoc", {{"artnr", "100"}, {"tl", "'c'"}, {"lp", "12"}, {"prun", "1"}, {"stoc", "0"}});
  // One answer for each of the two runs: the client has no documents, so both ask only the passive
  // question.
  messages_.answer(lib::kNuda_Da);
  messages_.answer(lib::kNuda_Da);
  firm_.exec("update stoc set stoc = 2");
  // Refused although the question was answered yes, because the stock is looked at after it.
  EXPECT_FALSE(run(PartnerKind::Client, 2, false, "Dealer"));
  EXPECT_EQ(messages_.texts("warn"), std::vector<std::string>{"Operatia nu s-a efectuat"});
  EXPECT_EQ(one("select count(*) from cli where codi = 2"), "1");
  // The test never inserts this place itself; it has to be there while the dealer exists and be
  // gone once the client is deleted.
  EXPECT_EQ(one("select count(*) from lpk where tl = 'c' and lp = 12"), "1");
  // The stock row stays with quantity 0: it is the quantity that blocks the deletion, not the row.
  firm_.exec("update stoc set stoc = 0");
  EXPECT_TRUE(run(PartnerKind::Client, 2, false, "Dealer"));
  EXPECT_EQ(one("select count(*) from lpk where tl = 'c' and lp = 12"), "0");
}

}  // namespace
}  // namespace nom
