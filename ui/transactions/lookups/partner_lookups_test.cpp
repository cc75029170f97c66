/*
 * Checks the partner lists against recorded card services, so that the order of rereads and cards
 * can be compared as a list of text lines. The fixture opens client and supplier tables on disk,
 * each with the same three names ordered by name. Tests put a name in the document state or move
 * the cursor, call the form directly or press a key in its grid, and then look at the calls and
 * the current row.
 */
#include "ui/transactions/lookups/partner_lookups.h"

#include <gtest/gtest.h>

#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "transactions/line_writer/test_firm.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

using rt::Value;

// Writes every card and reread into one list, since a separate list for each would lose their
// order. All calls succeed, so the forms go through to the card.
class Cards : public ComtranzServices {
 public:
  bool cliuj(std::string_view alias, bool update, grid::Frmg* w) override {
    calls.push_back("cliuj " + std::string(alias) + (update ? " update" : " new"));
    window = w;
    return true;
  }
  bool furuj(std::string_view alias, bool update, grid::Frmg* w) override {
    calls.push_back("furuj " + std::string(alias) + (update ? " update" : " new"));
    window = w;
    return true;
  }
  bool qmatnou(int, bool, std::string_view) override { return true; }
  void bronw() override {}
  void qmfmechng() override {}
  rt::Status reread_client(const rt::Decimal& codi) override {
    calls.push_back("reread " + codi.to_string());
    return {};
  }
  rt::Status requery_supplier(const rt::Decimal& codi) override {
    calls.push_back("requery " + codi.to_string());
    return {};
  }
  std::vector<std::string> calls;
  // The window passed with the last card call, borrowed and only compared.
  grid::Frmg* window = nullptr;
};

// `state` and `cards` are handed to each form by reference, so a test can change the document
// after the form is built.
class PartnerLookupTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    ui::test::app();
    env.messages = &msgs;
    env.user_level = 2;
    const std::string folder = dir().string() + "/";
    const sql::Profile p = trans::test::local_profile();
    for (const char* t : {"cli", "fur"}) {
      ASSERT_TRUE(sql::create_local_table(session, sql::test::table(t), p, sql::test::macros_for(p),
                                          folder));
    }
    // The tables are closed after creation and opened again shared, each under its own name as
    // alias.
    session.close_all();
    for (const char* t : {"cli", "fur"}) {
      rt::UseOptions o = rt::UseOptions::again_in_free_area(t, rt::dbf::OpenMode::Shared);
      ASSERT_TRUE(session.use(folder + sql::local_file_name(sql::test::table(t)), o));
      for (auto [name, codi] : {std::pair{"ALFA", 1}, {"BETA", 2}, {"GAMA", 3}}) {
        ASSERT_TRUE(session.insert_into(
            t, {{"denu", Value::character(name)}, {"codi", Value::numeric(codi)}}));
      }
      // The order on `denu` is what the forms' seek by name works on. Each table then starts on
      // ALFA.
      ASSERT_TRUE(session.area(t)->set_order("denu"));
      ASSERT_TRUE(session.area(t)->go_top());
    }
  }
  // Character fields are padded to their width, so only the first four letters are compared, the
  // length of all three names. At the end of the table it gives "<eof>".
  std::string current(const char* alias) {
    rt::WorkArea* a = session.area(alias);
    return a->eof() ? "<eof>" : a->value("denu")->text().substr(0, 4);
  }

  rt::Session session;
  lib::ScriptedMessages msgs;
  FormEnv env;
  grid::HostRegistry hosts;
  trans::State state;
  Cards cards;
};

// `dcli` and `dfur` are not opened by the fixture: building a form needs only the alias, not the
// table.
TEST_F(PartnerLookupTest, EachListHasItsNameTitleAndTable) {
  struct Case {
    PartnerList list;
    const char* name;
    const char* alias;
    const char* title;
  };
  for (const Case& c : std::vector<Case>{
           {PartnerList::clients, "frmgkclx", "cli", "CLIENTI (INS=nou SHIFT+ENTER=modificare)"},
           {PartnerList::dealers, "frmgkclxD", "dcli", "CLIENTI (INS=nou SHIFT+ENTER=modificare)"},
           {PartnerList::dealer_suppliers, "frmgkdfu", "dfur", "DEALERI (INS=nou)"},
           {PartnerList::suppliers, "frmgkfux", "fur",
            "FURNIZORI (INS=nou SHIFT+ENTER=modificare)"}}) {
    PartnerLookup lk(env, session, hosts, c.list, cards, state);
    EXPECT_EQ(lk.name(), c.name);
    EXPECT_EQ(lk.grsource, c.alias);
    EXPECT_EQ(lk.title(), c.title);
    // Stays false when there is no Dealer column, and also when the column is read-only or lacks
    // its check, so one comparison covers all of this.
    bool dealer = false;
    for (const auto& row : lk.a.rows()) {
      if (row.caption == "Dealer") dealer = row.valid == "dealbv" && row.writable;
    }
    EXPECT_EQ(dealer, c.list != PartnerList::suppliers) << c.name;
  }
}

// The cursor starts on ALFA and the stub card adds nothing, so reaching GAMA shows that the form
// moved by the document's name.
TEST_F(PartnerLookupTest, InsOpensANewClientCardAndComesBackOnTheDocumentsClient) {
  PartnerLookup lk(env, session, hosts, PartnerList::clients, cards, state);
  state.doc.bene = "GAMA";
  lk.insert_partner();
  EXPECT_EQ(cards.calls, std::vector<std::string>{"cliuj cli new"});
  EXPECT_EQ(cards.window, &lk);
  EXPECT_EQ(current("cli"), "GAMA");
}

TEST_F(PartnerLookupTest, ShiftEnterReadsTheClientAgainBeforeItsCardOpens) {
  PartnerLookup lk(env, session, hosts, PartnerList::clients, cards, state);
  // One step from ALFA in name order is BETA, which gives the "reread 2" below.
  ASSERT_TRUE(session.area("cli")->skip(1));  // BETA, code 2
  lk.resize(400, 200);
  ASSERT_TRUE(ui::test::show_active(lk));
  // The key goes to the grid, not the form, so this also checks that the form sees it before the
  // grid uses it.
  QTest::keyClick(&lk.grd1(), Qt::Key_Return, Qt::ShiftModifier);
  ASSERT_EQ(cards.calls.size(), 2u);
  EXPECT_EQ(cards.calls[0], "reread 2");
  EXPECT_EQ(cards.calls[1], "cliuj cli update");
}

// The insert leaves the list on BETA. The first change then opens the card alone; the second, with
// `issqs` on, must query code 2 first, which also shows that the refreshes kept the row.
TEST_F(PartnerLookupTest, TheSupplierListQueriesItsViewsAgainOnlyOnTheServer) {
  PartnerLookup lk(env, session, hosts, PartnerList::suppliers, cards, state);
  state.doc.furn = "BETA";
  lk.insert_partner();
  EXPECT_EQ(current("fur"), "BETA");
  lk.modify_partner();
  lk.issqs = true;
  lk.modify_partner();
  EXPECT_EQ(cards.calls, (std::vector<std::string>{"furuj fur new", "furuj fur update", "requery 2",
                                                   "furuj fur update"}));
}

// The change is refused before any row is read, so the test works without a `dfur` table.
TEST_F(PartnerLookupTest, TheDealersAsSuppliersListOnlyAddsNewCards) {
  PartnerLookup lk(env, session, hosts, PartnerList::dealer_suppliers, cards, state);
  lk.modify_partner();
  EXPECT_TRUE(cards.calls.empty());
}

}  // namespace
}  // namespace ui
