/*
 * Drives TableOpeners over real table files in a temporary folder tree and checks what callers
 * depend on: the result letter with the previous order, the selected alias, the mxwa mark and the
 * messages shown when an open is trapped. The fixture writes its tables through a session of its
 * own, so the openers under test start on session_ with no table open. Messages go to
 * ScriptedMessages, which records them for the checks. Within a test the calls share one session,
 * so an expected letter can depend on the opens before it.
 */
#include "data/table_opening/table_openers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lib/messages/scripted_messages.h"
#include "runtime/cdx/write_intent.h"
#include "runtime/value/ascii.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

namespace fs = std::filesystem;
using rt::Value;

// A firm tree: date/ (fismat with its tags, valuta, a damaged table, a table whose index file
// is lost), firma/ (vzini) and the program root (soc).
class OpenersTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    const std::string root = dir().string() + "/";
    for (const char* d : {"date", "firma", "rap"}) fs::create_directories(root + d);
    // The roles are given without a closing slash, while the tests append file names straight to
    // what get() returns. The role stpath stays unset, which AnUnsetFolderRoleIsNamed relies on.
    folders_.set(FolderRole::rpath, root + "rap");
    folders_.set(FolderRole::dpath, root + "date");
    folders_.set(FolderRole::ppath, root + "firma");
    folders_.set(FolderRole::vzroot, root);
    rt::Session s;
    table(s, root + "date/fismat.dbf", {"artnr", "dema"}, {{1, "b"}, {2, "a"}});
    table(s, root + "date/valuta.dbf", {"valuta"}, {{1, ""}});
    table(s, root + "date/lost.dbf", {"artnr"}, {{1, ""}});
    table(s, root + "firma/vzini.dbf", {"cod"}, {{1, ""}, {2, ""}});
    table(s, root + "soc.dbf", {"cod"}, {{1, ""}});
    table(s, root + "rap/factura.frx", {"objtype", "expr"}, {{1, "a"}, {5, "b"}});
    // The writing session lets go of its files before lost.cdx is removed and before session_
    // opens the tables.
    s.close_all();
    fs::remove(root + "date/lost.cdx");
    std::ofstream(root + "date/stricat.dbf", std::ios::binary) << "this is no table";
  }

  // A table with a numeric first field and an optional text field, a tag on each field.
  static void table(rt::Session& s, const std::string& path, std::vector<std::string> fields,
                    std::vector<std::pair<int, std::string>> rows) {
    std::vector<rt::dbf::FieldSpec> specs = {{fields[0], 'N', 8}};
    if (fields.size() > 1) specs.push_back({fields[1], 'C', 10});
    auto a = s.create_table(path, specs);
    ASSERT_TRUE(a) << a.error().message;
    for (const auto& [n, t] : rows) {
      ASSERT_TRUE((*a)->append_blank());
      rt::NameValues v = {{fields[0], Value::numeric(n)}};
      if (fields.size() > 1) v.push_back({fields[1], Value::character(t)});
      ASSERT_TRUE((*a)->replace(v));
    }
    // A tag takes its field's name, so a test can pass a field name as the order. No index file is
    // named, so the tags go to the structural index; removing lost.cdx therefore takes the order
    // artnr away.
    for (const std::string& f : fields) {
      rt::cdx::TagSpec tag;
      tag.expression = f;
      tag.tag = f;
      ASSERT_TRUE((*a)->index_on(tag));
    }
  }

  rt::Session session_;
  FolderRoles folders_;
  lib::ScriptedMessages messages_;
};

TEST_F(OpenersTest, ResultLettersAndPreviousOrder) {
  TableOpeners o(session_, folders_, messages_);
  struct Row {
    const char* db;
    const char* al;
    const char* od;
    const char* result;
  };
  // The rows build on one another. Row one opens fismat under fma by artnr; row three asks for
  // dema but still reports sARTNR, the order before the call; row four passes no order, reports
  // sDEMA and clears it. fma2 gives "a" because fma already holds the same table.
  const Row rows[] = {
      {"fismat", "fma", "artnr", "u"},      {"fismat", "fma", "artnr", "sARTNR"},
      {"fismat", "fma", "dema", "sARTNR"},  {"fismat", "fma", "", "sDEMA"},
      {"fismat", "fma2", "artnr", "a"},     {"valuta", "valuta", "valuta", "u"},
      {"valuta", "valuta1", "valuta", "a"},
  };
  for (const Row& r : rows) {
    auto got = o.dcu(r.db, r.al, r.od);
    ASSERT_TRUE(got) << r.al << ": " << got.error().message;
    EXPECT_EQ(got->text(), r.result) << r.db << " " << r.al << " " << r.od;
    EXPECT_EQ(session_.alias(), rt::ascii_upper(r.al));
  }
  // Row four cleared the order of fma, and opening fma2 by artnr must not have touched it, since
  // an alias keeps an order of its own.
  EXPECT_EQ(session_.area("fma")->order(), "");
  EXPECT_EQ(o.mxwa(), session_.area("valuta1")->number());
  o.cld();
  EXPECT_EQ(o.mxwa(), 0);
  EXPECT_TRUE(session_.aused().empty());
}

TEST_F(OpenersTest, TheLineTableMapChoosesTheTableOfTran) {
  rt::Session s;
  table(s, folders_.get(FolderRole::dpath) + "tran.dbf", {"artnr"}, {{1, ""}});
  table(s, folders_.get(FolderRole::dpath) + "tran_tsi.dbf", {"artnr"}, {{1, ""}, {2, ""}});
  s.close_all();
  TableOpeners o(session_, folders_, messages_);
  std::string line_table = "tran_tsi";
  // The lambda reads line_table when an open asks for it, so a row can change the mapped name
  // without setting a new map.
  o.set_line_table_map([&] { return line_table; });
  struct Row {
    const char* db;
    const char* al;
    const char* map_to;
    const char* file;
  };
  // Each row opens under an alias of its own; reusing one could leave the file of an earlier row
  // in place. The rows cover a name in capitals, an empty mapped name and a table the map does not
  // touch.
  const Row rows[] = {
      {"tran", "tran", "tran_tsi", "tran_tsi.dbf"},
      {"TRAN", "tr2", "tran_tsi", "tran_tsi.dbf"},
      {"tran", "tr3", "", "tran.dbf"},
      {"fismat", "fma", "tran_tsi", "fismat.dbf"},
  };
  for (const Row& r : rows) {
    line_table = r.map_to;
    auto got = o.dcu(r.db, r.al);
    ASSERT_TRUE(got) << r.al << ": " << got.error().message;
    EXPECT_EQ(fs::path(session_.area(r.al)->dbf()).filename(), r.file) << r.al;
  }
}

TEST_F(OpenersTest, ALineTableNameWithAFolderIsRefused) {
  TableOpeners o(session_, folders_, messages_);
  // A parent path, a bare parent step, a drive letter and a backslash all count as a folder in the
  // name. The refusal has to quote the name and leave no alias in use.
  for (const char* name : {"../firma/vzini", "..", "c:tran", "sub\\tran"}) {
    o.set_line_table_map([&] { return std::string(name); });
    auto got = o.dcu("tran", "tran");
    ASSERT_FALSE(got) << name;
    EXPECT_NE(got.error().message.find(std::string("'") + name + "'"), std::string::npos)
        << got.error().message;
    EXPECT_FALSE(o.mdcu("tran", "tran")) << name;
    EXPECT_TRUE(session_.aused().empty()) << name;
  }
}

TEST_F(OpenersTest, ReportDefinitionsOpenAsTablesByAlias) {
  TableOpeners o(session_, folders_, messages_);
  struct Row {
    const char* al;
    const char* od;
    const char* result;
    const char* alias;
  };
  // An empty alias falls back to the table's name, so row two finds FACTURA open and reports its
  // order; row three asks for another alias on the same file and gets "a".
  const Row rows[] = {
      {"", "objtype", "u", "FACTURA"},
      {"", "", "sOBJTYPE", "FACTURA"},
      {"fact2", "", "a", "FACT2"},
  };
  for (const Row& r : rows) {
    auto got = o.rcu("factura", r.al, r.od);
    ASSERT_TRUE(got) << r.al << ": " << got.error().message;
    EXPECT_EQ(got->text(), r.result) << r.al;
    EXPECT_EQ(session_.alias(), r.alias);
  }
  EXPECT_EQ(session_.area("fact2")->reccount(), 2u);
  auto file = dbf1(session_, "fact2");
  ASSERT_TRUE(file) << file.error().message;
  EXPECT_TRUE(fs::equivalent(*file, folders_.get(FolderRole::rpath) + "factura.frx"));
  EXPECT_FALSE(dbf1(session_, "nimic"));
  EXPECT_FALSE(o.rcu("lipsa"));
}

TEST_F(OpenersTest, OwnNameOpenersReuseAtTheFirstRecord) {
  TableOpeners o(session_, folders_, messages_);
  auto first = o.pcu("vzini", "cod");
  ASSERT_TRUE(first) << first.error().message;
  EXPECT_EQ(first->text(), "");
  // Without this move to the last record, recno 1 below would prove nothing about the reuse going
  // back to the first.
  ASSERT_TRUE(session_.current()->go_bottom());
  auto again = o.pcu("vzini");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->text(), "COD");  // the order alone, without a letter
  EXPECT_EQ(session_.current()->recno(), 1);
  EXPECT_EQ(session_.alias(), "VZINI");
  ASSERT_TRUE(o.rootpcu("soc", "", "noup"));
  EXPECT_FALSE(session_.area("soc")->append_blank().is_ok());  // read-only as asked
}

TEST_F(OpenersTest, AnUnsetFolderRoleIsNamed) {
  TableOpeners o(session_, folders_, messages_);
  auto r = o.scu("stgi");
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().message.find("stpath"), std::string::npos);
}

TEST_F(OpenersTest, AnUnderscoreUserGetsReadOnlyDataTables) {
  TableOpeners o(session_, folders_, messages_, "_guest");
  ASSERT_TRUE(o.dcu("fismat", "fma"));
  EXPECT_FALSE(session_.area("fma")->append_blank().is_ok());
  // The user's name belongs to the opener and not to the session: on the same session_ this one
  // still opens a table for writing.
  TableOpeners normal(session_, folders_, messages_, "ion");
  ASSERT_TRUE(normal.dcu("valuta", "valuta"));
  EXPECT_TRUE(session_.area("valuta")->append_blank().is_ok());
}

TEST_F(OpenersTest, CuTrapsOpenErrors) {
  TableOpeners o(session_, folders_, messages_);
  const std::string date = folders_.get(FolderRole::dpath);
  ASSERT_TRUE(o.dcu("valuta", "valuta"));
  const int before = session_.selected();

  const OpenResult lost = o.cu(date, "lost", "lost");
  EXPECT_EQ(lost.text(), "u");  // the lost index is no obstacle
  ASSERT_TRUE(session_.area("lost"));
  EXPECT_TRUE(session_.area("lost")->go_top().is_ok());
  EXPECT_TRUE(messages_.shown().empty());

  // Opening lost selected its area, so the earlier one is selected again; the failed open below
  // must then leave exactly that area selected.
  ASSERT_TRUE(session_.select(before));
  const OpenResult bad = o.cu(date, "stricat", "stricat");
  EXPECT_EQ(bad.text(), "");
  EXPECT_FALSE(session_.used("stricat"));
  EXPECT_EQ(session_.selected(), before);
  ASSERT_EQ(messages_.texts("warn").size(), 1u);
  EXPECT_EQ(messages_.texts("warn")[0],
            rt::ascii_upper(date) + "STRICAT.DBF trebuie reparat cu filefix.exe!");

  EXPECT_TRUE(o.fid(date + "lost"));
  EXPECT_FALSE(o.fid(date + "stricat"));
  EXPECT_TRUE(o.fid(date + "fismat"));
  EXPECT_FALSE(session_.used("sfile"));
}

// A table whose memo file is lost opens nothing, in cu and in fid, with the memo message.
TEST_F(OpenersTest, ALostMemoFileGivesTheMemoMessage) {
  const std::string date = folders_.get(FolderRole::dpath);
  {
    rt::Session s;
    ASSERT_TRUE(s.create_table(date + "note.dbf", {{"cod", 'N', 4}, {"text", 'M', 4}}));
  }
  // The memo field makes the table need note.fpt. The inner session has ended by now, so the file
  // is closed when it is removed.
  fs::remove(date + "note.fpt");
  TableOpeners o(session_, folders_, messages_);
  EXPECT_EQ(o.cu(date, "note", "note").text(), "");
  EXPECT_FALSE(session_.used("note"));
  EXPECT_FALSE(o.fid(date + "note"));
  const std::string expected =
      rt::ascii_upper(date) + "NOTE.DBF memo file invalid ! Apasati o tasta..";
  EXPECT_EQ(messages_.texts("warn"), (std::vector<std::string>{expected, expected}));
}

// A write another station left half-done on a table's tags: a read-only open refuses the table
// with the message naming it, and an open that may write repairs it and goes on.
TEST_F(OpenersTest, AnUnfinishedWriteIsRefusedReadOnlyAndRepairedByAWriter) {
  const std::string date = folders_.get(FolderRole::dpath);
  {
    rt::Session s;
    rt::UseOptions u;
    u.alias = "valuta";
    auto w = s.use(date + "valuta.dbf", u);
    ASSERT_TRUE(w);
    rt::dbf::Record rec;
    ASSERT_TRUE((*w)->table().read(1, rec));
    // What a killed station leaves: record 1 announced, its keys never moved.
    rt::cdx::WriteIntent left(date + "valuta.dbf", true);
    // The intent is begun and not finished, so it stays pending for the opens below after the
    // block has ended.
    ASSERT_TRUE(left.begin(1, rec.bytes, rec.bytes, {"VALUTA"}));
  }
  TableOpeners o(session_, folders_, messages_);
  // The read-only open has to come first: the writing open further down repairs the table, and
  // nothing would be left to refuse.
  EXPECT_EQ(o.cu(date, "valuta", "valuta", "", "u").text(), "");
  EXPECT_FALSE(session_.used("valuta"));
  EXPECT_EQ(messages_.texts("warn"), std::vector<std::string>{rt::ascii_upper(date) + "VALUTA.DBF" +
                                                              std::string(kScriereNeterminata)});
  EXPECT_NE(o.cu(date, "valuta", "valuta").text(), "");
  EXPECT_FALSE(rt::cdx::WriteIntent(date + "valuta.dbf", false).pending()->has_value());
}

TEST_F(OpenersTest, AMissingIndexIsRebuiltFromItsKnownTags) {
  TableOpeners o(session_, folders_, messages_);
  EXPECT_FALSE(o.dcu("lost", "lost", "artnr"));  // tags unknown: the open is refused
  o.set_tag_source([](std::string_view table) {
    std::vector<rt::cdx::TagSpec> tags;
    if (table == "lost") {
      rt::cdx::TagSpec t;
      t.expression = "artnr";
      t.tag = "artnr";
      tags.push_back(t);
    }
    return tags;
  });
  auto r = o.dcu("lost", "lost", "artnr");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(r->text(), "u");
  EXPECT_EQ(session_.area("lost")->order(), "ARTNR");
  EXPECT_TRUE(fs::exists(fs::path(folders_.get(FolderRole::dpath)) / "lost.cdx"));
  EXPECT_TRUE(session_.area("lost")->seek(Value::numeric(1)).value());
}

// An open that ends in an error (an order the table lacks, an index that cannot be built
// again) leaves nothing open under the alias, and the next open starts afresh.
TEST_F(OpenersTest, AFailedOpenLeavesNoAliasBehind) {
  TableOpeners o(session_, folders_, messages_);
  o.set_tag_source([](std::string_view) {
    rt::cdx::TagSpec t;
    t.expression = "nosuchfield";
    t.tag = "bad";
    return std::vector<rt::cdx::TagSpec>{t};
  });
  struct Row {
    const char* db;
    const char* al;
    const char* od;
  };
  // fismat has its index but no such tag, so it fails on the order; lost has no index file, so it
  // fails when the tag on a field it lacks is built.
  const Row rows[] = {{"fismat", "fma", "nosuchtag"}, {"lost", "lost", ""}};
  for (const Row& r : rows) {
    const int mxwa = o.mxwa();
    auto got = o.dcu(r.db, r.al, r.od);
    ASSERT_FALSE(got) << r.al;
    EXPECT_FALSE(session_.used(r.al)) << r.al;
    EXPECT_EQ(o.mxwa(), mxwa) << r.al;
  }
  auto again = o.dcu("fismat", "fma", "artnr");
  ASSERT_TRUE(again) << again.error().message;
  // An alias left behind on fismat would have given "s" or "a" here.
  EXPECT_EQ(again->text(), "u");
}

TEST_F(OpenersTest, CloseifClosesOnlyWhatIsOpen) {
  TableOpeners o(session_, folders_, messages_);
  ASSERT_TRUE(o.dcu("valuta", "b"));
  ASSERT_TRUE(o.dcu("fismat", "c"));
  // The list mixes a leading blank, an alias that is not open and an empty item after the last
  // comma; b is closed and c, which is not listed, stays.
  o.closeif(" a,b, ");
  EXPECT_FALSE(session_.used("b"));
  EXPECT_TRUE(session_.used("c"));
}

}  // namespace
}  // namespace data
