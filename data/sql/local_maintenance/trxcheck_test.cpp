/*
 * Each test writes a fetr.dbf of its own, calls trxcheck() with the fixture's session and checks
 * the answer, the messages and the file afterwards. The helpers use sessions of their own that end
 * before the call, so they do not hold the table when the column has to be added. Where a test
 * wants the table in use, it opens it itself, either in a second session or in the one passed to
 * the function.
 */
#include "data/sql/local_maintenance/trxcheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace sql {
namespace {

using rt::Value;

struct Kind {
  const char* cdetr;
  const char* cdotr;
  bool aut;
  const char* trali;  // nullptr: the table has no trali column
};

class TrxcheckTest : public tst::TempDirTest {
 protected:
  std::string ppath() const { return dir().string() + "/"; }

  // With with_trali false the column is not created and k.trali is not touched, so those rows may
  // hold nullptr there. With true, each row needs a real string.
  void kinds(const std::vector<Kind>& rows, bool with_trali) {
    rt::Session s;
    std::vector<rt::dbf::FieldSpec> fields = {
        {"cdetr", 'C', 3}, {"cdotr", 'C', 2}, {"aut", 'L', 1}, {"detr", 'C', 12}};
    if (with_trali) fields.push_back({"trali", 'C', 8});
    auto a = s.create_table(file("fetr.dbf"), fields);
    ASSERT_TRUE(a);
    for (const Kind& k : rows) {
      rt::NameValues v = {{"cdetr", Value::character(k.cdetr)},
                          {"cdotr", Value::character(k.cdotr)},
                          {"aut", Value::logical(k.aut)}};
      if (with_trali) v.emplace_back("trali", Value::character(k.trali));
      ASSERT_TRUE(s.insert_into("fetr", v));
    }
  }

  std::string bytes() const {
    std::ifstream f(file("fetr.dbf"), std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }

  // Returns the values with their padding, so "tran" in the eight-character column reads as "tran"
  // and four blanks. A value that is not text shows as "?" and makes the comparison fail.
  std::vector<std::string> trali_values() {
    rt::Session s;
    auto a = s.use(file("fetr.dbf"));
    EXPECT_TRUE(a);
    std::vector<std::string> out;
    if (!a) return out;
    for (uint32_t r = 1; r <= (*a)->reccount(); ++r) {
      EXPECT_TRUE((*a)->go(static_cast<int32_t>(r)));
      auto v = (*a)->value("trali");
      out.push_back(v && v->is_text() ? v->text() : "?");
    }
    return out;
  }

  rt::Session session;
  lib::ScriptedMessages messages;
};

TEST_F(TrxcheckTest, AKindsTableWithoutTheColumnGetsItWithTranOnEveryRow) {
  kinds({{"va", "FA", false, nullptr}, {"re", "NR", false, nullptr}}, false);
  const TrxCheck c = trxcheck(session, messages, ppath());
  EXPECT_FALSE(c.result);  // one line table for every kind
  EXPECT_EQ(trali_values(), (std::vector<std::string>{"tran    ", "tran    "}));
  EXPECT_EQ(messages.texts("ww"), std::vector<std::string>{"trali added.."});
  // The session did not have the table open before the call, so it must not be open after it.
  EXPECT_FALSE(session.used("fetr"));
}

// Two distinct names, tran and tranre, make the answer true. Of the six rows, va, re and to remain
// for the array; the comments beside the other three say what rules them out.
TEST_F(TrxcheckTest, MoreThanOneLineTableListsTheUserKindsOfLowerCaseCodes) {
  kinds({{"va", "FA", false, "tran"},
         {"re", "NR", false, "tranre"},
         {"ic", "IC", false, "tran"},  // never listed
         {"ti", "BC", true, "tran"},   // automatic
         {"VA", "FA", false, "tran"},  // capital code
         {"to", "PV", false, ""}},     // an empty trali is tran
        true);
  const std::string before = bytes();
  const TrxCheck c = trxcheck(session, messages, ppath());
  EXPECT_TRUE(c.result);
  ASSERT_EQ(c.atrx.rows(), 3u);
  ASSERT_EQ(c.atrx.cols(), 3u);
  // The array keeps the field values as stored, blanks included. The row "to" counts as tran in
  // the answer, yet its third column holds eight blanks and not the name.
  const char* expected[3][3] = {
      {"va ", "FA", "tran    "}, {"re ", "NR", "tranre  "}, {"to ", "PV", "        "}};
  for (size_t r = 0; r < 3; ++r) {
    for (size_t k = 0; k < 3; ++k) {
      auto v = c.atrx.get(r + 1, k + 1);
      ASSERT_TRUE(v);
      EXPECT_EQ(v->text(), expected[r][k]) << r << "," << k;
    }
  }
  EXPECT_EQ(bytes(), before) << "a table that has trali changes no row";
  EXPECT_TRUE(messages.shown().empty());
}

// "tran" and "TRAN" are one line table, so the count is 1 and the array stays at its default: one
// row of logical values.
TEST_F(TrxcheckTest, OneLineTableFillsNothing) {
  kinds({{"va", "FA", false, "tran"}, {"re", "NR", false, "TRAN"}}, true);
  const TrxCheck c = trxcheck(session, messages, ppath());
  EXPECT_FALSE(c.result);
  EXPECT_EQ(c.atrx.rows(), 1u);
  EXPECT_EQ(c.atrx.at(1, 1).type(), rt::Type::Logical);
}

// The shared opening in the other session refuses the exclusive one that adding a column needs.
// The function must then leave the file as it was and show no text.
TEST_F(TrxcheckTest, AColumnThatCannotBeAddedAnswersFalseAndChangesNothing) {
  kinds({{"va", "FA", false, nullptr}, {"re", "NR", false, nullptr}}, false);
  rt::Session other;
  rt::UseOptions x;
  x.mode = rt::dbf::OpenMode::Shared;
  ASSERT_TRUE(other.use(file("fetr.dbf"), x));  // another workstation has it open
  const std::string before = bytes();
  const TrxCheck c = trxcheck(session, messages, ppath());
  EXPECT_FALSE(c.result);
  EXPECT_EQ(bytes(), before);
  EXPECT_TRUE(messages.texts("ww").empty());

  EXPECT_FALSE(trxcheck(session, messages, ppath() + "none/").result);  // no kinds table
}

// The column is left out on purpose: that forces the function to close the caller's area and open
// it again, the path on which alias and order could be lost.
TEST_F(TrxcheckTest, AKindsTableTheCallerHadOpenStaysOpenInItsOrder) {
  kinds({{"va", "FA", false, nullptr}}, false);
  {
    // This session must end before the shared opening below, because it holds the table
    // exclusively to build the tag.
    rt::Session s;
    rt::UseOptions x;
    x.mode = rt::dbf::OpenMode::Exclusive;
    auto a = s.use(file("fetr.dbf"), x);
    ASSERT_TRUE(a);
    ASSERT_TRUE((*a)->index_on({"cdetr", "cdetr", "", ""}));
  }
  rt::UseOptions o;
  o.alias = "fetr";
  o.order = "cdetr";
  o.mode = rt::dbf::OpenMode::Shared;
  ASSERT_TRUE(session.use(file("fetr.dbf"), o));
  (void)trxcheck(session, messages, ppath());
  rt::WorkArea* a = session.area("fetr");
  ASSERT_NE(a, nullptr);
  // The order was set as "cdetr" and is reported in capitals.
  EXPECT_EQ(a->order(), "CDETR");
  EXPECT_TRUE(a->field_index("trali").has_value());
}

}  // namespace
}  // namespace sql
