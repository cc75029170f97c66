/*
 * Tests the line-table map first as a plain lookup and then against real tables in a temporary
 * folder. The lookup tests feed init with rows that hold the awkward cases and read back the table
 * and key. The TrxCheckTest cases open tran through TableOpeners, change the kind and call check,
 * then look at the file, order, relations and selected area.
 */
#include "data/table_opening/trx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "lib/messages/scripted_messages.h"
#include "runtime/value/ascii.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

namespace fs = std::filesystem;
using rt::Value;

// Kind rows as the kind table gives them: kind code, form code, line table.
rt::Array kind_rows() {
  // The blanks around tran_ts test the trimming, "nir" the cut to two letters, and the empty name
  // of "bc" the fallback to tran.
  const char* rows[][3] = {{"ts", "1", " tran_ts "},
                           {"fa", "1", "tran_fa"},
                           {"fa", "1", "tran_dup"},  // the first row of a key wins
                           {"nir", "2", "tran_ni"},
                           {"bc", "1", ""}};
  rt::Array a(std::size(rows), 3);
  for (size_t r = 0; r < std::size(rows); ++r) {
    // The array counts rows and columns from 1, the C array from 0.
    for (size_t c = 0; c < 3; ++c) (void)a.set(r + 1, c + 1, Value::character(rows[r][c]));
  }
  return a;
}

// Variables by name, as the shell's context gives them.
class Vars : public rt::Resolver {
 public:
  std::map<std::string, Value, std::less<>> vars;
  // A slot is an index into names_. Binding a name twice gives two slots, and both stay valid
  // because names_ only grows.
  rt::Result<rt::Slot> bind(const rt::NameRef& ref) override {
    auto it = vars.find(ref.name);
    if (it == vars.end()) return rt::Error(rt::err::kVariableNotFound, std::string(ref.name));
    names_.push_back(it->first);
    return static_cast<rt::Slot>(names_.size() - 1);
  }
  rt::Result<Value> value(rt::Slot slot) override {
    // The value is looked up by name at this moment, so a change made after bind is seen. at()
    // throws for a slot that was never handed out.
    return vars.at(names_.at(static_cast<size_t>(slot)));
  }

 private:
  std::vector<std::string> names_;
};

TEST(Trx, KindAndFormMapToTheirLineTable) {
  rt::Session session;
  lib::ScriptedMessages messages;
  TRX trx(session, messages);
  trx.init(kind_rows());
  struct Row {
    const char* fetr;
    const char* fldo;
    const char* table;
  };
  const Row rows[] = {{"tso", "1", "tran_ts"}, {"tsi", "1", "tran_ts"},  // the transfer halves
                      {"fa", "1", "tran_fa"},  {"fa", "2", "tran"},      // no entry: tran
                      {"ni", "2", "tran_ni"},  {"xx", "1", "tran"},
                      {"bc", "1", "tran"}};  // an empty table name: tran
  for (const Row& r : rows) {
    // db makes the given kind and form current, so every row starts from the state the row before
    // it left.
    EXPECT_EQ(trx.db(r.fetr, r.fldo), r.table) << r.fetr << r.fldo;
    EXPECT_EQ(messages.status_line(), r.table);
  }
  // Only the form changes: the key keeps the kind's two letters.
  trx.set_fetr("tsi");
  trx.set_fldo("2");
  EXPECT_EQ(trx.key(), "ts2");
  EXPECT_EQ(trx.table(), "tran");
  trx.set_fldo("1");
  EXPECT_EQ(trx.table(), "tran_ts");
}

TEST(Trx, InitTakesTheCurrentDocumentsKindAndFormWhenTheyExist) {
  rt::Session session;
  lib::ScriptedMessages messages;
  Vars vars;
  vars.vars = {{"fetr", Value::character("fa")}, {"fldo", Value::character("1")}};
  TRX trx(session, messages);
  trx.init(kind_rows(), &vars);
  EXPECT_EQ(trx.table(), "tran_fa");

  Vars only_kind;
  only_kind.vars = {{"fetr", Value::character("tso")}};
  TRX other(session, messages);
  // Set before init because vars has no fldo. init must leave this form alone, so "tso" and "1"
  // give the key "ts1".
  other.set_fldo("1");
  other.init(kind_rows(), &only_kind);
  EXPECT_EQ(other.key(), "ts1");
}

// A data folder with tran, tran_ts (three rows each, tagged on artnr) and fismat.
class TrxCheckTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    const std::string date = dir().string() + "/date/";
    fs::create_directories(date);
    folders_.set(FolderRole::dpath, date);
    // A local session that ends with SetUp, so the tables are closed before the tests open them
    // through session_.
    rt::Session s;
    for (const char* t : {"tran", "tran_ts", "fismat"}) {
      auto a = s.create_table(date + t + ".dbf", {{"artnr", 'N', 8}});
      ASSERT_TRUE(a);
      // Added out of order, so that the artnr order differs from the record order.
      for (int n : {3, 1, 2}) {
        ASSERT_TRUE((*a)->append_blank());
        ASSERT_TRUE((*a)->replace({{"artnr", Value::numeric(rt::Decimal(n))}}));
      }
      rt::cdx::TagSpec tag;
      tag.expression = "artnr";
      // Each table gets the same tag name, which is what lets check put the order of tran back on
      // tran_ts.
      tag.tag = "artnr";
      ASSERT_TRUE((*a)->index_on(tag));
    }
  }

  std::string file_of(std::string_view alias) {
    // The alias must be open, as the area is used without a null check.
    return fs::path(session_.area(alias)->dbf()).stem().string();
  }

  rt::Session session_;
  FolderRoles folders_;
  lib::ScriptedMessages messages_;
};

TEST_F(TrxCheckTest, ANewKindReopensTranOnItsTableWithOrderAndRelations) {
  TableOpeners openers(session_, folders_, messages_);
  TRX trx(session_, messages_);
  trx.init(kind_rows());
  trx.attach(openers);
  // The rows have "fa" only with form 1, so form 2 starts the test on plain tran.
  trx.set_fetr("fa");
  trx.set_fldo("2");
  ASSERT_TRUE(openers.dcu("tran", "tran", "artnr"));
  ASSERT_TRUE(openers.dcu("fismat", "fma", "artnr"));
  EXPECT_EQ(file_of("tran"), "tran");
  ASSERT_TRUE(session_.area("tran")->set_relation("artnr", "fma"));
  // Taken while the relation stands and before check closes tran, since closing would lose it.
  lib::DB_STATUS dbtr(session_, "tran");
  // Selecting another area than tran shows that check returns to the caller's area and does not
  // stay on the one it reopened.
  ASSERT_TRUE(session_.select("fma"));

  trx.set_fetr("tsi");
  trx.set_fldo("1");
  ASSERT_TRUE(trx.check(openers, &dbtr));
  EXPECT_EQ(trx.db1(), "tran_ts");
  EXPECT_EQ(file_of("tran"), "tran_ts");
  rt::WorkArea* tran = session_.area("tran");
  EXPECT_EQ(rt::ascii_upper(tran->order()), "ARTNR");
  ASSERT_EQ(tran->relations().size(), 1u);
  EXPECT_EQ(rt::ascii_upper(tran->relations()[0].target), "FMA");
  EXPECT_EQ(session_.alias(), "FMA");

  // Any opener asked for tran now opens the kind's table.
  ASSERT_TRUE(openers.dcu("tran", "tr2"));
  EXPECT_EQ(file_of("tr2"), "tran_ts");
}

TEST_F(TrxCheckTest, TranAlreadyOnTheMappedTableIsLeftAlone) {
  TableOpeners openers(session_, folders_, messages_);
  TRX trx(session_, messages_);
  trx.init(kind_rows());
  trx.attach(openers);
  trx.set_fetr("tso");
  trx.set_fldo("1");
  // The attached map already sends this open to tran_ts, so check later finds nothing to change.
  ASSERT_TRUE(openers.dcu("tran", "tran"));
  rt::WorkArea* tran = session_.area("tran");
  EXPECT_EQ(file_of("tran"), "tran_ts");
  // A reopened table would not stand on record 2 by itself, so the record number reveals an
  // unwanted reopen.
  ASSERT_TRUE(tran->go(2));
  const int area = tran->number();
  ASSERT_TRUE(trx.check(openers));
  ASSERT_EQ(session_.area("tran"), tran);
  EXPECT_EQ(tran->number(), area);
  EXPECT_EQ(tran->recno(), 2);  // not reopened: the pointer stays
}

// The row "nir" maps ni with form 2 to tran_ni, which SetUp does not create. No attach is needed,
// because check passes the mapped name to the openers itself.
TEST_F(TrxCheckTest, AMappedTableThatCannotOpenIsAnErrorNamingIt) {
  TableOpeners openers(session_, folders_, messages_);
  TRX trx(session_, messages_);
  trx.init(kind_rows());
  trx.set_fetr("ni");
  trx.set_fldo("2");
  auto st = trx.check(openers);
  ASSERT_FALSE(st.is_ok());
  EXPECT_NE(st.error().message.find("tran_ni"), std::string::npos) << st.error().message;
}

}  // namespace
}  // namespace data
