/*
 * Tests the currency combo and its free functions against a small cursor of three rows, EUR, USD
 * and HUF, which SetUp creates anew in the session of each test. The earlier tests read rows,
 * errors and rates directly; the last one puts the combo in a form and types into it, which is
 * where the form environment, the variables and the recorded host calls come in.
 */
#include "ui/grid/grid_widget/cmb_valuta.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "lib/messages/scripted_messages.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/data_context.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/tb.h"
#include "ui/base/forms/test_app.h"

namespace grid {
namespace {

using rt::Decimal;
using rt::Value;

Decimal dec(const char* text) { return *Decimal::parse(text); }

class CmbValutaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::app();
    ASSERT_TRUE(session.create_cursor("valuta", "vta C(3), curs N(10,4)"));
    // The list's element type is deduced from the one entry that spells std::pair; the other
    // braces convert to it.
    for (auto [code, rate] : {std::pair{"EUR", "4.9750"}, {"USD", "4.5012"}, {"HUF", "0.0126"}})
      ASSERT_TRUE(session.insert_into(
          "valuta", {{"vta", Value::character(code)}, {"curs", Value::numeric(dec(rate))}}));
    env.context = &vars;
    env.messages = &msgs;
    // Host routines are recorded as "module.routine" instead of being run, so a test can compare
    // names and order.
    env.host_call = [this](std::string_view module, std::string_view routine, QWidget*) {
      host_calls.push_back(std::string(module) + "." + std::string(routine));
    };
  }
  rt::Session session;
  ui::Variables vars;
  lib::ScriptedMessages msgs;
  ui::FormEnv env;
  std::vector<std::string> host_calls;
};

TEST_F(CmbValutaTest, TheRowsComeFromTheCurrencyTableAndItsPointerStays) {
  rt::WorkArea* a = session.area("valuta");
  // Record 2 is neither the first nor the last, so a pointer left at either end by the scan would
  // show.
  ASSERT_TRUE(a->go(2));
  auto rows = valuta_rows(session);
  ASSERT_TRUE(rows) << rows.error().message;
  ASSERT_EQ(rows->size(), 3u);
  EXPECT_EQ((*rows)[0].vta, "EUR");
  EXPECT_EQ((*rows)[2].curs, dec("0.0126"));
  EXPECT_EQ(a->recno(), 2);
  // End of file is restored by a separate branch in valuta_rows, so it has its own check.
  ASSERT_TRUE(a->go_eof());
  ASSERT_TRUE(valuta_rows(session));
  EXPECT_TRUE(a->eof());
}

TEST_F(CmbValutaTest, AMissingTableOrColumnIsToldNamingIt) {
  auto none = valuta_rows(session, "valuta2");
  ASSERT_FALSE(none);
  EXPECT_NE(none.error().message.find("valuta2"), std::string::npos);
  // This cursor has vta but calls its rate rata, so the message has to name curs as the missing
  // field.
  ASSERT_TRUE(session.create_cursor("val1", "vta C(3), rata N(10,4)"));
  auto no_rate = valuta_rows(session, "val1");
  ASSERT_FALSE(no_rate);
  EXPECT_NE(no_rate.error().message.find("val1"), std::string::npos);
  EXPECT_NE(no_rate.error().message.find("curs"), std::string::npos);
  CmbValuta c;
  // A good load comes first, so that the failing one has a list of three rows to preserve.
  ASSERT_TRUE(c.load(session));
  EXPECT_FALSE(c.load(session, "val1"));
  EXPECT_EQ(c.rows().size(), 3u) << "a failed load keeps the list";
  EXPECT_EQ(c.count(), 3);
}

TEST_F(CmbValutaTest, TheListShowsTheRateBesideTheCodeAndTheBoxTheCode) {
  EXPECT_EQ(valuta_item_text({"EUR", dec("4.9750")}), "EUR  4.9750");
  EXPECT_EQ(valuta_item_text({"L", dec("1")}), "L    1");
  CmbValuta c;
  ASSERT_TRUE(c.load(session));
  EXPECT_EQ(c.itemText(1).toStdString(), "USD");
  // This is the role the list's delegate paints from; the item's own text above stays the bare
  // code.
  EXPECT_EQ(c.itemData(1, Qt::UserRole + 1).toString().toStdString(), "USD  4.5012");
  c.set_value(Value::character("USD"));
  EXPECT_EQ(c.displayed(), "USD");
}

TEST_F(CmbValutaTest, TheRateIsThatOfTheChosenCodeAndNoneGivesZero) {
  CmbValuta c;
  ASSERT_TRUE(c.load(session));
  struct Case {
    Value value;
    Decimal rate;
  };
  // "eur" and "HUF " match because the lookup ignores case and trims. An empty code, an unlisted
  // one and a numeric value each give zero.
  const Case cases[] = {
      {Value::character("USD"), dec("4.5012")},  {Value::character("eur"), dec("4.9750")},
      {Value::character("HUF "), dec("0.0126")}, {Value::character(""), Decimal()},
      {Value::character("GBP"), Decimal()},      {Value::numeric(1), Decimal()},
  };
  for (const Case& k : cases) {
    c.set_value(k.value);
    EXPECT_EQ(c.vcurs(), k.rate) << (k.value.is_text() ? k.value.text() : "number");
  }
}

TEST_F(CmbValutaTest, TypedTextBecomesThreeCapitalsAndTheValidIsTheFieldsRoutine) {
  // "eurx" loses its fourth character, and texts shorter than three are not padded.
  const std::pair<const char*, const char*> formats[] = {
      {"usd", "USD"}, {"eurx", "EUR"}, {"", ""}, {"Hu", "HU"}};
  for (auto [typed, shown] : formats) EXPECT_EQ(valuta_format(typed), shown) << typed;

  // The variable exists before the combo is bound to it as m.valuta.
  vars.set("valuta", Value::character(""));
  ui::Frm f(env);
  auto* c = ui::child<CmbValuta>(&f);
  auto* next = ui::child<ui::Tb>(&f);
  c->hostproc = "of2f_";
  c->set_control_source("m.valuta");
  ASSERT_TRUE(c->load(session));
  ASSERT_TRUE(ui::test::show_active(f));
  c->setFocus();
  // The box holds three characters, so "q" has no room, and the letters before it are turned into
  // capitals as they are typed.
  QTest::keyClicks(c, "usdq");
  EXPECT_EQ(c->lineEdit()->text().toStdString(), "USD");
  QTest::keyClick(c, Qt::Key_Tab);
  EXPECT_TRUE(next->hasFocus());
  EXPECT_EQ(vars.get("valuta").text(), "USD");
  EXPECT_EQ(c->vcurs(), dec("4.5012"));
  // One call is expected: module from hostproc, then the field's name followed by the "v" of the
  // combo's setting.
  EXPECT_EQ(host_calls, std::vector<std::string>{"of2f_.valutav"});
}

}  // namespace
}  // namespace grid
