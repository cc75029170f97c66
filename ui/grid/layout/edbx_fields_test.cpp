/*
 * Checks how the field table and the session variables are read, first through the functions alone
 * and then through Edbx::fill on a real form. The fixture writes a small table into a temporary
 * folder, and each test opens it in a session of its own, closed or already open as flds. Damaged
 * variants come from the same helper with other columns, or from files that are not whole tables.
 * The second fixture builds on the first and adds a form, variables and scripted messages.
 */
#include "ui/grid/layout/edbx_fields.h"

#include <gtest/gtest.h>

#include <fstream>

#include "lib/messages/scripted_messages.h"
#include "lib/values/local_names.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/layout/edbx.h"

namespace grid {
namespace {

using rt::Value;

struct FldsRow {
  int cod;
  const char* name;
  const char* alia;
  const char* type;
  int width;
  int ord;
};

// The companion program's field table: query 7 written out of order, query 8 beside it.
class EdbxFields : public tst::TempDirTest {
 protected:
  // The decim column is one that edbx_query_fields never reads and make never fills, so it shows
  // that extra columns do no harm.
  void SetUp() override {
    path_ = file("flds.dbf");
    make(path_, {{"cod", 'N', 5},
                 {"name", 'C', 40},
                 {"alia", 'C', 20},
                 {"type", 'C', 1},
                 {"width", 'N', 4},
                 {"decim", 'N', 2},
                 {"ord", 'N', 3}});
  }
  // Writes the same five rows whatever the column list, so that the variants differ only in their
  // columns. A failed ASSERT here leaves only this helper, and the calling test goes on.
  void make(const std::string& path, const std::vector<rt::dbf::FieldSpec>& fields) {
    rt::Session s;
    ASSERT_TRUE(s.create_table(path, fields, "flds"));
    const FldsRow rows[] = {{7, "fismat.denu", "_denu", "C", 80, 3},
                            {8, "cli.obs", "", "M", 10, 1},
                            {7, "tran.nota", "", "M", 10, 1},
                            {7, "tran.cod", "", "C", 8, 2},
                            {7, "tran.descr", "detalii", "c", 60, 2}};
    for (const FldsRow& r : rows) {
      rt::NameValues v = {{"cod", Value::numeric(r.cod)},
                          {"name", Value::character(r.name)},
                          {"alia", Value::character(r.alia)},
                          {"type", Value::character(r.type)},
                          {"ord", Value::numeric(r.ord)}};
      // The ord entry is replaced through back(), so it has to be the last one in v at this point;
      // that is why width is added only afterwards. The text form serves the table whose ord is a
      // character column.
      if (s.area("flds")->value("ord")->is_text())
        v.back().second = Value::character(std::to_string(r.ord));
      // The table made without width would otherwise be given a value for a column it does not
      // have.
      if (s.area("flds")->field_index("width")) v.push_back({"width", Value::numeric(r.width)});
      ASSERT_TRUE(s.insert_into("flds", v));
    }
  }
  std::string path_;
};

TEST_F(EdbxFields, TheQuerysRowsComeInTheOrderOfOrdAndTheTableIsClosedAgain) {
  rt::Session s;
  // This cursor becomes the selected area, so the alias check further down shows that reading the
  // table did not change the selection.
  ASSERT_TRUE(s.create_cursor("other", "x N(1)"));
  auto f = edbx_query_fields(s, 7, path_);
  ASSERT_TRUE(f) << f.error().message;
  // Query 7 has records 1, 3, 4 and 5 with ord 3, 1, 2 and 2, so they come out as nota, cod,
  // descr, denu. The record of query 8 is left out.
  ASSERT_EQ(f->size(), 4u);
  EXPECT_EQ((*f)[0].name, "tran.nota");
  EXPECT_EQ((*f)[0].type, 'M');
  EXPECT_EQ((*f)[1].name, "tran.cod");  // same ord as descr, earlier record
  EXPECT_EQ((*f)[2].name, "tran.descr");
  EXPECT_EQ((*f)[2].alias, "detalii");
  // The table holds a lower-case "c" here; the reader raises it.
  EXPECT_EQ((*f)[2].type, 'C');
  EXPECT_EQ((*f)[2].width, 60);
  EXPECT_EQ((*f)[3].alias, "_denu");
  EXPECT_FALSE(s.used("flds"));
  EXPECT_EQ(s.alias(), "OTHER");
  // A query without rows is an empty list and not an error.
  auto none = edbx_query_fields(s, 99, path_);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

TEST_F(EdbxFields, AnOpenTableIsReadInPlaceAndKeepsItsRecord) {
  rt::Session s;
  rt::UseOptions o;
  o.alias = "flds";
  auto a = s.use(path_, o);
  ASSERT_TRUE(a);
  // The read walks to the end of the table, so finding record 2 again afterwards proves that the
  // pointer was put back.
  ASSERT_TRUE((*a)->go(2));
  ASSERT_TRUE(s.create_cursor("other", "x N(1)"));
  // This file does not exist, so any attempt to open it would make the call fail.
  auto f = edbx_query_fields(s, 8, file("elsewhere.dbf"));  // the open alias wins
  ASSERT_TRUE(f) << f.error().message;
  ASSERT_EQ(f->size(), 1u);
  EXPECT_EQ((*f)[0].name, "cli.obs");
  ASSERT_TRUE(s.used("flds"));
  EXPECT_EQ(s.area("flds")->recno(), 2);
  EXPECT_EQ(s.alias(), "OTHER");
}

TEST_F(EdbxFields, AMissingOrDamagedTableIsAnErrorNamingIt) {
  const std::string garbage = file("garbage.dbf");
  std::ofstream(garbage, std::ios::binary) << "not a table at all";
  const std::string truncated = file("truncated.dbf");
  {
    std::ifstream in(path_, std::ios::binary);
    // A dbf header has 32 bytes and then 32 for each field. Seven fields need 256 bytes, so a cut
    // at 100 ends 4 bytes into the third description.
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Cut inside the field descriptions.
    std::ofstream(truncated, std::ios::binary) << bytes.substr(0, 100);
  }
  const std::string no_width = file("no_width.dbf");
  make(no_width,
       {{"cod", 'N', 5}, {"name", 'C', 40}, {"alia", 'C', 20}, {"type", 'C', 1}, {"ord", 'N', 3}});
  const std::string text_ord = file("text_ord.dbf");
  make(text_ord, {{"cod", 'N', 5},
                  {"name", 'C', 40},
                  {"alia", 'C', 20},
                  {"type", 'C', 1},
                  {"width", 'N', 4},
                  {"ord", 'C', 3}});
  struct Case {
    std::string path;
    const char* also;  // another text the message holds
  };
  const Case cases[] = {{file("absent.dbf"), "nu exista"},
                        {garbage, "deteriorata"},
                        {truncated, "deteriorata"},
                        {no_width, "width"},
                        {text_ord, "ord"}};
  for (const Case& c : cases) {
    // Each case needs a fresh session: a flds left open by an earlier one would be read instead of
    // the file.
    rt::Session s;
    auto f = edbx_query_fields(s, 7, c.path);
    ASSERT_FALSE(f) << c.path;
    EXPECT_NE(f.error().message.find(c.path), std::string::npos) << f.error().message;
    EXPECT_NE(f.error().message.find(c.also), std::string::npos) << f.error().message;
    // The table must be closed on the error path too, including when it opened well and only a
    // column was wrong.
    EXPECT_FALSE(s.used("flds")) << c.path;
  }
}

TEST(EdbxVariables, TheResultAliasIsEIntoElseIntoAndTheCodeANumber) {
  lib::LocalNames vars(nullptr);
  EXPECT_EQ(edbx_result_alias(vars), "");
  EXPECT_EQ(edbx_query_code(vars), 0);
  // The trailing blank in "rez " is trimmed, and an e_into of blanks only counts as empty, so
  // _into is used.
  vars.set("_into", Value::character("rez "));
  vars.set("e_into", Value::character("  "));
  EXPECT_EQ(edbx_result_alias(vars), "rez");
  vars.set("e_into", Value::character("rez2"));
  EXPECT_EQ(edbx_result_alias(vars), "rez2");
  // A text is not converted even when it holds digits, so "7" gives 0 and only the number gives 7.
  vars.set("q_cod", Value::character("7"));
  EXPECT_EQ(edbx_query_code(vars), 0);
  vars.set("q_cod", Value::numeric(7));
  EXPECT_EQ(edbx_query_code(vars), 7);
}

// fill(form) over the table and the session's variables.
class EdbxFillFromTable : public EdbxFields {
 protected:
  // ui::test::app() has to run before any widget exists, so the form is made here and not together
  // with the fixture's members.
  void SetUp() override {
    EdbxFields::SetUp();
    ui::test::app();
    form_ = std::make_unique<ui::Frm>(env_);
    auto* grd1 = new QWidget(form_.get());
    grd1->setObjectName("grd1");
    grd1->setGeometry(0, 30, 600, 400);
    vars_.set("q_cod", Value::numeric(7));
    vars_.set("_into", Value::character("_rez"));
    // The session looks up q_cod and _into through vars_, since fill is given only the session.
    s_.set_outer(&vars_);
  }
  ui::FormEnv env_;
  std::unique_ptr<ui::Frm> form_;
  // vars_ is declared before s_ and so outlives it; the session holds a pointer to it.
  lib::LocalNames vars_{nullptr};
  rt::Session s_;
  lib::ScriptedMessages msgs_;
};

// Of the four fields of query 7, detalii is dropped by loop_list and tran.cod, only 8 wide, gets
// no box. That leaves nota and _denu, the latter under its alia and not its field name.
TEST_F(EdbxFillFromTable, TheLongFieldsOfTheCurrentQueryGetBoxes) {
  Edbx e(true, 40);
  e.loop_list = "detalii";
  ASSERT_TRUE(e.fill(*form_, s_, path_, msgs_));
  ASSERT_EQ(e.ex.size(), 2u);
  EXPECT_EQ(e.ali, "_rez");
  EXPECT_EQ(e.ex[0]->cs(), "_rez.nota");
  EXPECT_EQ(e.ex[1]->cs(), "_rez._denu");
  EXPECT_TRUE(msgs_.texts("ww").empty());
}

TEST_F(EdbxFillFromTable, ADamagedTableIsToldAndLeavesTheFormWithoutBoxes) {
  const std::string garbage = file("garbage.dbf");
  // The hex escape ends at the g, which is not a hex digit, so the file starts with the byte 3
  // followed by the whole word.
  std::ofstream(garbage, std::ios::binary) << "\x03garbage";
  Edbx e(true, 40);
  msgs_.press(13);
  rt::Status s = e.fill(*form_, s_, garbage, msgs_);
  ASSERT_FALSE(s);
  EXPECT_TRUE(e.ex.empty());
  EXPECT_TRUE(form_->findChildren<ui::Cedb*>().isEmpty());
  const auto ww = msgs_.texts("ww");
  ASSERT_EQ(ww.size(), 1u);
  EXPECT_NE(ww[0].find(garbage), std::string::npos) << ww[0];
  // Without a height nothing is read at all.
  Edbx idle;
  // Both heights are 0, so fill returns success before it opens the file, although the same file
  // failed above.
  EXPECT_TRUE(idle.fill(*form_, s_, garbage, msgs_));
}

}  // namespace
}  // namespace grid
