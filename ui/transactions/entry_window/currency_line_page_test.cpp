// Pages 3 and 5 of the lines page frame as the currency price chain sees them: the extra-field
// objects each page is given, which table they write, the margin box as shown and where the
// chain puts the cursor.
#include "ui/transactions/entry_window/currency_line_page.h"

#include <gtest/gtest.h>

#include <QTest>

#include "flows/pgtrd.h"
#include "lib/values/text_helpers.h"
#include "transactions/engine/test_entry_firm.h"
#include "transactions/form/fc_tables.h"
#include "ui/base/forms/test_app.h"
#include "ui/transactions/entry_window/form_set.h"
#include "ui/transactions/entry_window/line_page.h"

namespace ui_tr {
namespace {

// Runs the real form set over a test firm. The set is built on references to the rules and the
// environment, and the rules on the firm's session and engine, so SetUp builds from the firm
// upwards and TearDown goes the other way.
class CurrencyLinePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::app();
    ASSERT_NO_FATAL_FAILURE(firm.make());
    env.messages = &firm.messages;
    env.context = &outer;
    env.user_level = 2;
    trans::EntryFormParts p;
    // Stands in for the step that makes the document's objects and reports success, so no test
    // depends on it.
    p.mktrobject = [](const std::string&) -> rt::Result<bool> { return true; };
    rules =
        std::make_unique<trans::EntryForm>(firm.session, firm.messages, firm.state, *firm.engine,
                                           trans::EntryFormSettings{}, std::move(p));
    set = std::make_unique<Comtranz>(env, *rules, ComtranzParts{});
    ASSERT_TRUE(ui::test::show_active(set->form1()));
  }
  void TearDown() override {
    // The form set goes first because it was built over *rules.
    set.reset();
    rules.reset();
  }
  Pgtrand& lines() { return set->form1().pgtrand1(); }
  // The document's kind shown with its line page.
  void show_kind(const char* kind) {
    // The kind must be in the document before frmgtr_assign runs, and show_trand comes last to
    // show the page that follows from it. The tests then check activepage, so a wrong page fails
    // there and not in a later box look-up.
    firm.state.doc.fetr = kind;
    set->frmgtr_assign();
    lines().show_trand();
  }
  // Reaches the shell object under the chain's interface, where the table name and field list can
  // be read; null when the object is of another type.
  static shell::DbFields* shell_of(flows::DbFields* f) {
    auto* p = dynamic_cast<flows::PageFields*>(f);
    return p ? &p->fields() : nullptr;
  }

  trans::test::EntryFirm firm;
  ui::Variables outer;
  ui::FormEnv env;
  std::unique_ptr<trans::EntryForm> rules;
  std::unique_ptr<Comtranz> set;
};

// Both pages call their line object "tran", so the names alone cannot tell them apart; the table
// and the field list behind it do.
TEST_F(CurrencyLinePageTest, EachPageGetsTheObjectsOfItsKindOverItsOwnLinesTable) {
  flows::PGTRD pgtrd(firm.session, firm.state);
  pgtrd.Pg3Init(lines().currency_page(3));
  pgtrd.Pg5Init(lines().currency_page(5));
  const struct {
    int page;
    const char* kind;
    std::vector<std::string> names;
    const char* lines_table;
    std::vector<std::string> line_fields;
  } cases[] = {
      {3, "fc", {"tran", "fisdoc", "fdfc"}, "ftran", {"tlivr1", "tlivr", "descr", "pret"}},
      {5, "rx", {"tran", "fisdoc", "fisdrx"}, "tran_rx", {"pret"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    CurrencyLinePage& page = lines().currency_page(c.page);
    EXPECT_EQ(page.kind(), c.kind);
    std::vector<std::string> names;
    for (flows::DbFields* f : page.fields()) names.push_back(f->name());
    EXPECT_EQ(names, c.names);
    shell::DbFields* tran = shell_of(flows::page_object(page, "tran"));
    ASSERT_NE(tran, nullptr);
    EXPECT_EQ(tran->db(), c.lines_table);
    EXPECT_EQ(tran->fieldlist(), c.line_fields);
  }
  // The chain must hold the frame's own page objects, hence the comparison of addresses.
  EXPECT_EQ(pgtrd.page3(), &lines().currency_page(3));
  EXPECT_EQ(pgtrd.page5(), &lines().currency_page(5));
}

// The extra fields of a line go only into the kind's own lines table standing under the line
// alias; over the ordinary lines they write nothing.
TEST_F(CurrencyLinePageTest, TheLineObjectWritesOnlyIntoTheKindsOwnLinesTable) {
  {
    // A session of its own creates ftran.dbf in the firm's folder and closes it, so the file is
    // free when the firm's session opens it further down.
    rt::Session maker;
    const sql::Profile p = trans::test::document_profile();
    ASSERT_TRUE(sql::create_local_table(maker, sql::test::table("ftran"), p,
                                        sql::test::macros_for(p), firm.dpath));
    maker.close_all();
  }
  CurrencyLinePage& page = lines().currency_page(3);
  flows::DbFields& tran = page.add_fields("tran", "fc");
  // At this point "tran" is the ordinary lines table. The object belongs to ftran, so gath and
  // scatt must both refuse although the alias matches.
  ASSERT_TRUE(firm.session.insert_into("tran", {{"artnr", rt::Value::numeric(10)}}));
  tran.set("pret", rt::Value::numeric(*rt::Decimal::parse("2.55102")));
  EXPECT_FALSE(tran.gath()) << "the ordinary lines are not the currency lines";
  EXPECT_FALSE(tran.scatt(true));

  trans::FcTablesSettings s;
  s.ftran_path = firm.dpath + "ftran.dbf";
  trans::FcTables currency(firm.session, s);
  // Opening the currency tables puts ftran under the alias "tran", so the same object, unchanged,
  // now finds its table. The row inserted next goes into ftran.
  ASSERT_TRUE(currency.open());
  ASSERT_TRUE(firm.session.insert_into("tran", {{"artnr", rt::Value::numeric(10)}}));
  tran.set("pret", rt::Value::numeric(*rt::Decimal::parse("2.55102")));
  // The remaining fields of the object's list get blank values of their own types, so gath has a
  // value for each of the four.
  for (const char* blank : {"tlivr1", "tlivr"}) tran.set(blank, rt::Value::date(rt::Date()));
  tran.set("descr", rt::Value::character(""));
  EXPECT_TRUE(tran.gath());
  // Clearing the price in the object first proves that 2.55102 comes back from the table and not
  // from what was set before.
  tran.set("pret", rt::Value::numeric(0));
  EXPECT_TRUE(tran.scatt(true));
  EXPECT_EQ(tran.get("pret").number(), *rt::Decimal::parse("2.55102"));
  // After the close "tran" is the ordinary table again, so the loop looks at the line inserted at
  // the start.
  ASSERT_TRUE(currency.close());
  for (auto& r : trans::test::rows(firm.session, "tran"))
    EXPECT_TRUE(r["prun"].number().is_zero()) << "nothing written over the ordinary line";
}

TEST_F(CurrencyLinePageTest, TheMarginBoxIsReadAsShownNotFromTheLine) {
  show_kind("fc");
  ASSERT_EQ(rules->activepage(), 3);
  // The box is filled with 25, then the line drops to 0 with no refresh. Reading the line would
  // give 0, so 25 can come only from the box.
  firm.state.line.adaos = 25;
  lines().refresh_boxes();
  firm.state.line.adaos = 0;
  EXPECT_EQ(lines().currency_page(3).margin_box(), rt::Decimal(25));
}

TEST_F(CurrencyLinePageTest, TheChainPutsTheCursorOnTheBoxItNames) {
  const struct {
    const char* kind;
    int page;
    flows::PageField field;
    const char* box;
  } cases[] = {
      {"fc", 3, flows::PageField::Quantity, "cant"},
      {"fc", 3, flows::PageField::CurrencyPrice, "tran.pret"},
      {"rx", 5, flows::PageField::P1000, "pgtrd.rx.p1000"},
      {"rx", 5, flows::PageField::CurrencyPrice, "tran.pret"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.box);
    show_kind(c.kind);
    ASSERT_EQ(rules->activepage(), c.page);
    ASSERT_NE(lines().box(c.page, c.box), nullptr);
    // The cursor is parked on another box first, where the page has one, so that the check cannot
    // pass because the expected box already held the focus.
    if (ui::Tb* name = lines().box(c.page, "dema")) name->setFocus();
    lines().currency_page(c.page).focus(c.field);
    // Pending focus events are handled before the focus widget is compared.
    QApplication::processEvents();
    // the box as the page holds it once the cursor has moved
    EXPECT_EQ(QApplication::focusWidget(), lines().box(c.page, c.box));
  }
}

}  // namespace
}  // namespace ui_tr
