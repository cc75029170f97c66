/*
 * Checks ifm on small cursors, with variables held in a map. Fields take the values of the
 * variables that bear their names, and a value of the wrong type or width leaves the table without
 * a record.
 */
#include "data/records/record_insert.h"

#include <gtest/gtest.h>

#include "runtime/expr/test_resolver.h"

namespace data {
namespace {

using rt::Decimal;
using rt::Value;

TEST(RecordInsert, FieldsFromTheVariablesOfTheirNames) {
  rt::Session s;
  ASSERT_TRUE(s.create_cursor("cli", "codi N(6), denumire C(20), oras C(10)"));
  rt::test::MapResolver vars;
  vars.vars["codi"] = Value::numeric(50124);
  vars.vars["denumire"] = Value::character("SC Alfa SRL");
  // ifm walks the table's fields, not the variables, so a variable without a field is never looked
  // up.
  vars.vars["other"] = Value::character("not a field");
  EXPECT_EQ(ifm(s, "cli", vars).value(), 1);
  rt::WorkArea* w = s.area("cli");
  EXPECT_EQ(w->value("codi").value().number(), Decimal(50124));
  // The 11 characters are filled up with nine blanks to the field's width of 20.
  EXPECT_EQ(w->value("denumire").value().text(), "SC Alfa SRL         ");
  EXPECT_EQ(w->value("oras").value().text(), "          ");  // no variable: blank
}

TEST(RecordInsert, AVariableOfAnotherTypeAppendsNothing) {
  rt::Session s;
  ASSERT_TRUE(s.create_cursor("cli", "codi N(6)"));
  rt::test::MapResolver vars;
  vars.vars["codi"] = Value::character("x");
  auto r = ifm(s, "cli", vars);
  ASSERT_FALSE(r);
  // The type test inside ifm reports the field in lower case, unlike check_new_record, which
  // reports it in upper case.
  EXPECT_NE(r.error().message.find("codi"), std::string::npos);
  EXPECT_EQ(s.area("cli")->table().record_count(), 0u);
}

// A value the table refuses (too wide for its field) is found before the row is appended, so no
// blank record is left behind.
TEST(RecordInsert, AValueTooWideForItsFieldAppendsNothing) {
  rt::Session s;
  ASSERT_TRUE(s.create_cursor("cli", "codi N(6), denumire C(20)"));
  rt::test::MapResolver vars;
  // Seven digits for six places: the type test passes, and the trial on the scratch record refuses
  // it.
  vars.vars["codi"] = Value::numeric(1234567);
  vars.vars["denumire"] = Value::character("SC Alfa SRL");
  auto r = ifm(s, "cli", vars);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().message.find("CODI"), std::string::npos) << r.error().message;
  EXPECT_EQ(s.area("cli")->table().record_count(), 0u);
}

}  // namespace
}  // namespace data
