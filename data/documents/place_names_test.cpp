/*
 * Checks which alias each name is taken from, using one single-row table for each alias, filled
 * with the alias's own name in capitals. A result such as "LOPAES" therefore shows the route taken
 * through kind and td. The tests that depend on td set it themselves before asking.
 */
#include "data/documents/place_names.h"

#include <gtest/gtest.h>

#include "runtime/value/ascii.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

using rt::Decimal;
using rt::Value;

// Each alias opens a table of its own whose one row is named after the alias, so a name
// tells which alias it came from.
class PlaceNamesTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    for (const char* a : {"fur", "sfur", "dfur", "cli", "tdcli", "dcli", "scoco"}) {
      open(a, "denu", 40);
    }
    for (const char* a : {"lopa", "lopas", "lopad", "lopaes", "lopaed"}) open(a, "lopa", 25);
    open("fisdoc", "td", 2);
  }

  // The table is reached later by its alias, which follows from the file name. The helper returns
  // void because the ASSERT macros need that; a failure inside leaves the helper but not its
  // caller.
  void open(const std::string& alias, const std::string& field, int width) {
    auto a = s_.create_table(dir().string() + "/" + alias + ".dbf",
                             {{field, 'C', static_cast<uint8_t>(width)}});
    ASSERT_TRUE(a) << a.error().message;
    ASSERT_TRUE((*a)->append_blank());
    ASSERT_TRUE((*a)->replace({{field, Value::character(rt::ascii_upper(alias))}}));
  }

  void td(const char* value) {
    ASSERT_TRUE(s_.area("fisdoc")->replace({{"td", Value::character(value)}}));
  }

  rt::Session s_;
};

TEST_F(PlaceNamesTest, SourceAndDestinationByKind) {
  struct Row {
    const char* fn;
    const char* kind;
    const char* td;
    const char* name;
  };
  // The rows with an empty name matter as much as the others: td "c" has no meaning for ti, nor
  // "f" for to, and kinds that one function serves give nothing in the other.
  const Row rows[] = {
      {"fdela", "re", "", "FUR"},    {"fdela", "rp ", "", "FUR"},   {"fdela", "tsi", "", "LOPAS"},
      {"fdela", "tri", "", "LOPAS"}, {"fdela", "tsb", "", "LOPAS"}, {"fdela", "ti", "f", "FUR"},
      {"fdela", "ti", "", "LOPAES"}, {"fdela", "ti", "c", ""},      {"fdela", "va", "", ""},
      {"fla", "co", "", "SCOCO"},    {"fla", "va", "", "CLI"},      {"fla", "ts", "c", "TDCLI"},
      {"fla", "ts", "", "LOPAD"},    {"fla", "tso1", "c", "TDCLI"}, {"fla", "tro", "", "LOPAD"},
      {"fla", "tsk", "", "LOPAD"},   {"fla", "to", "c", "CLI"},     {"fla", "to", "", "LOPAED"},
      {"fla", "to", "f", ""},        {"fla", "tsi", "c", ""},       {"fla", "re", "", ""},
  };
  for (const Row& r : rows) {
    td(r.td);
    // The comparison goes through string_view so that it compares the characters and not two
    // pointers.
    auto got = std::string_view(r.fn) == "fdela" ? fdela(s_, r.kind) : fla(s_, r.kind);
    ASSERT_TRUE(got) << r.fn << " " << r.kind << ": " << got.error().message;
    EXPECT_EQ(*got, r.name) << r.fn << " " << r.kind << " td=" << r.td;
  }
}

TEST_F(PlaceNamesTest, AMissingRowGivesNoName) {
  td("");
  // A blank td sends "ti" to lopaes, so closing that alias tests an alias that is not open, while
  // the step after it tests an open table standing at its end.
  ASSERT_TRUE(s_.close("lopaes"));
  EXPECT_EQ(fdela(s_, "ti").value(), "");
  ASSERT_TRUE(s_.area("fisdoc")->go_eof());
  EXPECT_EQ(fla(s_, "ts").value(), "");  // no header row: neither name
}

TEST_F(PlaceNamesTest, StockPlaceNameOrItsTypeAndCode) {
  struct Row {
    const char* type;
    const char* name;
  };
  // "x" matches no alias and goes straight to the bracketed form. The checks after the loop reach
  // that form by a closed alias and by a table at its end; a blank type adds no letter, hence
  // "[7]".
  const Row rows[] = {{"s", "SFUR"}, {"f ", "DFUR"}, {"c", "DCLI"}, {"  ", "LOPA"}, {"x", "[X12]"}};
  for (const Row& r : rows) {
    auto got = xlopa(s_, r.type, Decimal(12));
    ASSERT_TRUE(got) << r.type << ": " << got.error().message;
    EXPECT_EQ(*got, r.name) << r.type;
  }
  ASSERT_TRUE(s_.close("sfur"));
  EXPECT_EQ(xlopa(s_, "s", Decimal(12)).value(), "[S12]");
  ASSERT_TRUE(s_.area("lopa")->go_eof());
  EXPECT_EQ(xlopa(s_, "", Decimal(7)).value(), "[7]");
}

}  // namespace
}  // namespace data
