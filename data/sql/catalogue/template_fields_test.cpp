#include "data/sql/catalogue/template_fields.h"

#include <gtest/gtest.h>

#include "data/sql/catalogue/vztru.h"
#include "runtime/dbf/table.h"
#include "testing/temp_dir.h"

namespace sql {
namespace {

class TemplateFields : public tst::TempDirTest {
 protected:
  std::string folder() const { return dir().string() + "/"; }

  // A template with one row per (name, type, length, decimals, deleted).
  void write(const std::string& name,
             const std::vector<std::tuple<const char*, const char*, int, int, bool>>& rows) {
    auto t = rt::dbf::Table::create(file(name + ".dbf"), {{"FIELD_NAME", 'C', 10, 0},
                                                          {"FIELD_TYPE", 'C', 1, 0},
                                                          {"FIELD_LEN", 'N', 3, 0},
                                                          {"FIELD_DEC", 'N', 3, 0}});
    ASSERT_TRUE(t) << t.error().message;
    for (const auto& [n, type, len, dec, deleted] : rows) {
      rt::dbf::Record r = (*t)->blank();
      ASSERT_TRUE((*t)->set(r, 0, rt::Value::character(n)));
      ASSERT_TRUE((*t)->set(r, 1, rt::Value::character(type)));
      ASSERT_TRUE((*t)->set(r, 2, rt::Value::numeric(rt::Decimal(len))));
      ASSERT_TRUE((*t)->set(r, 3, rt::Value::numeric(rt::Decimal(dec))));
      ASSERT_TRUE((*t)->append(r));
      if (deleted) {
        ASSERT_TRUE((*t)->set_deleted(r.recno, true));
      }
    }
  }
};

TEST_F(TemplateFields, RowsBecomeAFieldList) {
  write("stlp", {{"LOPA", "C", 25, 0, false},
                 {"OLD", "C", 3, 0, true},
                 {"LP", "N", 5, 0, false},
                 {"PRUN", "N", 14, 4, false}});
  auto text = rdstrudb(folder(), "stlp");
  ASSERT_TRUE(text) << text.error().message;
  EXPECT_EQ(*text, "LOPA C(25.0), LP N(5.0), PRUN N(14.4)");
  EXPECT_EQ(*rdstrudb(folder(), "nosuch"), "");
  write("empty", {});
  EXPECT_EQ(*rdstrudb(folder(), "empty"), "");
}

TEST_F(TemplateFields, ATemplateWithoutTheColumnsIsRefused) {
  ASSERT_TRUE(rt::dbf::Table::create(file("bad.dbf"), {{"NAME", 'C', 10, 0}}));
  auto text = rdstrudb(folder(), "bad");
  ASSERT_FALSE(text);
  EXPECT_NE(text.error().message.find("bad.dbf"), std::string::npos) << text.error().message;
  EXPECT_NE(text.error().message.find("field_name"), std::string::npos);
}

// A template is named, never a path: a name that could lead out of the templates folder is
// refused before any file is looked at.
TEST_F(TemplateFields, ATemplateNameThatIsNotANameIsRefused) {
  write("up", {{"LOPA", "C", 25, 0, false}});
  std::filesystem::create_directories(dir() / "st");
  const std::string st = folder() + "st/";
  for (const char* templ : {"../up", "..\\up", "st/../up", "up.dbf", "u p"}) {
    auto text = rdstrudb(st, templ);
    ASSERT_FALSE(text) << templ;
    EXPECT_NE(text.error().message.find(templ), std::string::npos) << text.error().message;
  }
  EXPECT_EQ(*rdstrudb(folder(), "up"), "LOPA C(25.0)");
}

TEST_F(TemplateFields, CstruTakesTheTemplateOnlyWhenNotBuiltin) {
  write("stlp", {{"LOPA", "C", 30, 0, false}, {"LP", "N", 5, 0, false}});
  auto v = Vztru::create({.nofill = true});
  ASSERT_TRUE(v);
  const std::string builtin = v->cstru("lopa");
  ASSERT_FALSE(builtin.empty());
  struct Row {
    const char* templ;
    bool builtin;
    std::string expected;
  } rows[] = {{"stlp", false, "LOPA C(30.0), LP N(5.0)"},
              {"stlp", true, builtin},
              {"nosuch", false, builtin}};
  for (const Row& r : rows) {
    auto text = v->cstru("lopa", r.templ, r.builtin, folder());
    ASSERT_TRUE(text) << text.error().message;
    EXPECT_EQ(*text, r.expected) << r.templ << r.builtin;
  }
}

}  // namespace
}  // namespace sql
