// The work table the document window's automatic lines page shows after an import, and the
// program a kind's row names.
#include "ui/transactions/entry_window/receipt_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/transactions/entry_window/text_kind_selection.h"

namespace ui_tr {
namespace {

class ReceiptResultTest : public tst::TempDirTest {
 protected:
  // A table `name` of the folder with one row per code, open under its name; the codes in
  // `deleted` marked deleted.
  rt::WorkArea* table(const std::string& name, const std::vector<int>& codes,
                      const std::vector<int>& deleted = {}) {
    auto a = session.create_table(file(name + ".dbf"), {{"codpr", 'N', 5, 0}}, name);
    EXPECT_TRUE(a);
    if (!a) return nullptr;
    for (int c : codes) EXPECT_TRUE(session.insert_into(name, {{"codpr", rt::Value::numeric(c)}}));
    for (int d : deleted) {
      EXPECT_TRUE((*a)->go(d));
      EXPECT_TRUE((*a)->delete_records(rt::Scope::next(1)));
    }
    return *a;
  }
  // The rows of an open alias: "code" or "code*" for a row marked deleted.
  std::vector<std::string> rows(const std::string& alias) {
    std::vector<std::string> out;
    rt::WorkArea* a = session.area(alias);
    if (!a) return out;
    for (int32_t r = 1; r <= static_cast<int32_t>(a->reccount()); ++r) {
      EXPECT_TRUE(a->go(r));
      out.push_back(a->value("codpr")->number().to_string(0) + (a->deleted() ? "*" : ""));
    }
    return out;
  }

  rt::Session session;
  lib::ScriptedMessages messages;
};

TEST_F(ReceiptResultTest, AResultNamedTrautIsTheWorkTableAsItStands) {
  rt::WorkArea* result = table("traut", {4, 5}, {2});
  ASSERT_TRUE(result);
  EXPECT_EQ(receipt_result_as_traut(session, messages, *result), result);
  EXPECT_EQ(rows("traut"), (std::vector<std::string>{"4", "5*"}));
}

// Another result replaces an earlier work table: its rows and their deletion marks, under the
// work table's name in the result's folder, the result's own alias closed.
TEST_F(ReceiptResultTest, AnotherResultReplacesTheEarlierWorkTableWithItsRowsAndMarks) {
  ASSERT_TRUE(table("traut", {9}));
  rt::WorkArea* result = table("receptie", {1, 2, 3}, {2});
  ASSERT_TRUE(result);
  rt::WorkArea* traut = receipt_result_as_traut(session, messages, *result);
  ASSERT_TRUE(traut);
  EXPECT_EQ(session.area("traut"), traut);
  EXPECT_FALSE(session.used("receptie"));
  EXPECT_EQ(rows("traut"), (std::vector<std::string>{"1", "2*", "3"}));
  EXPECT_EQ(std::filesystem::path(traut->table().path()).parent_path(), dir());
  EXPECT_TRUE(messages.shown().empty());
}

// The kinds table of the fixture: the program a kind's row names, by kind and form.
TEST_F(ReceiptResultTest, AKindsRowNamesItsProgramByKindAndForm) {
  auto a = session.create_table(
      file("fetr.dbf"), {{"cdetr", 'C', 3, 0}, {"cdotr", 'C', 2, 0}, {"qry", 'C', 8, 0}}, "fetr");
  ASSERT_TRUE(a);
  for (auto [kind, form, qry] :
       {std::tuple{"ti", "BI", ""}, {"ti", "IL", "RECO_"}, {"ts", "IL", "tsts_"}})
    ASSERT_TRUE(session.insert_into("fetr", {{"cdetr", rt::Value::character(kind)},
                                             {"cdotr", rt::Value::character(form)},
                                             {"qry", rt::Value::character(qry)}}));
  ASSERT_TRUE((*a)->go(2));
  struct Case {
    const char* kind;
    const char* form;
    const char* program;
  };
  for (const Case& c : {Case{"ti", "IL", "reco_"}, Case{"ts ", "IL", "tsts_"}, Case{"ti", "BI", ""},
                        Case{"ti", "XX", ""}, Case{"re", "IL", ""}}) {
    EXPECT_EQ(kind_program(session, c.kind, c.form), c.program) << c.kind << c.form;
    EXPECT_EQ((*a)->recno(), 2) << "the kinds table keeps its row";
  }
  EXPECT_EQ(kind_program(session, "ti", "IL", "nokinds"), "");
}

}  // namespace
}  // namespace ui_tr
