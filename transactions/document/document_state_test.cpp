/*
 * Checks the state as the expression evaluator and the form page meet it: values go in by member
 * or by name and are read back either way. In the macro test a shell::App is the outer resolver,
 * and both are needed to form one key. The clearing test installs a counting hook, and the other
 * tests hold the type checks, the simple-article rule and the kind flags in place. Each test
 * builds its own objects, so their order does not matter.
 */
#include "transactions/document/document_state.h"

#include <gtest/gtest.h>

#include <map>

#include "runtime/expr/expression.h"
#include "runtime/expr/macro.h"
#include "shell/session/app.h"

namespace trans {
namespace {

// Counts the calls, so that a test can tell that each clearing step ran its own hook exactly once.
class Hooks : public PageHooks {
 public:
  void LMCLEAR() override { ++cleared; }
  void RESMAFTU() override { ++reset; }
  int cleared = 0, reset = 0;
};

TEST(DocumentState, KeyMacrosReadTheLineAndTheApplicationThroughOneLookup) {
  shell::App app;
  app.set("mk", rt::Value::character("str(m.artnr,8)+m.tl+str(m.lp,5)+m.lot"));
  app.set("uname", rt::Value::character("ana"));
  State state(&app);
  state.line.artnr = 1234;
  state.line.tl = "c ";
  state.line.lp = 7;
  state.line.lot = "L1";
  rt::Settings settings;
  // Expansion only replaces &mk by its text, found through the outer resolver; the fields named in
  // that text are read in the evaluation below. Article 1234 padded to 8, the place type, 7 padded
  // to 5 and the lot then join into the expected key.
  auto text = rt::substitute_macros("&mk", state);
  ASSERT_TRUE(text) << text.error().message;
  auto key = rt::evaluate(*text, state, settings);
  ASSERT_TRUE(key) << key.error().message;
  EXPECT_EQ(key->text(), "    1234c     7L1");
  // A name the state does not have comes from the application; one it has is the state's,
  // even when the application has a variable of that name too.
  app.set("cant", rt::Value::numeric(99));
  state.line.cant = 3;
  EXPECT_EQ(rt::evaluate("uname", state, settings)->text(), "ana");
  EXPECT_EQ(rt::evaluate("m.cant * 2", state, settings)->number(), rt::Decimal(6));
  EXPECT_FALSE(rt::evaluate("nosuchname", state, settings));
}

TEST(DocumentState, TheTotalIsOneValueUnderBothNames) {
  State state;
  ASSERT_TRUE(state.set("v_fac", rt::Value::numeric(*rt::Decimal::parse("12.34"))));
  EXPECT_EQ(state.doc.vtfac, *rt::Decimal::parse("12.34"));
  EXPECT_EQ(state.get("VTFAC")->number(), *rt::Decimal::parse("12.34"));
}

TEST(DocumentState, AValueOfAnotherTypeIsRefusedAndChangesNothing) {
  State state;
  state.line.cant = 5;
  struct Case {
    const char* name;
    rt::Value v;
  };
  // The last case has the right type but holds null, and is refused as well; code that copies
  // database rows into the state has to pass over nulls first.
  const Case cases[] = {
      {"cant", rt::Value::character("5")},
      {"tl", rt::Value::numeric(1)},
      {"first", rt::Value::numeric(1)},
      {"data", rt::Value::character("20260101")},
      {"cant", rt::Value::null(rt::Type::Numeric)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(state.set(c.name, c.v)) << c.name;
  }
  EXPECT_EQ(state.line.cant, rt::Decimal(5));
  EXPECT_EQ(state.line.tl, "  ");
  EXPECT_FALSE(state.set("nosuch", rt::Value::numeric(1)));
}

TEST(DocumentState, ClearingTheDocumentAndTheLineEndWithThePageSteps) {
  Hooks hooks;
  State state;
  state.set_page_hooks(&hooks);
  state.doc.fetr = "va";
  state.doc.fldo = "FA";
  state.doc.nrdo = 12;
  state.doc.first = false;
  state.doc.vtfac = 100;
  state.doc.bene = "CLIENT";
  state.line.artnr = 5;
  state.line.cant = 2;
  state.line.lot = "X";
  state.RESMAFTU();
  EXPECT_EQ(hooks.reset, 1);
  EXPECT_EQ(state.line.artnr, rt::Decimal(0));
  EXPECT_EQ(state.line.cant, rt::Decimal(0));
  EXPECT_EQ(state.line.lot, "");
  // The test never set the line's own kind, so this value can only come from the header: the
  // cleared line takes the document's kind again.
  EXPECT_EQ(state.line.fetr, "va");
  EXPECT_EQ(state.doc.bene, "CLIENT");  // the header stays for the next line
  EXPECT_FALSE(state.doc.first);

  state.LMCLEAR();
  EXPECT_EQ(hooks.cleared, 1);
  EXPECT_TRUE(state.doc.first);
  EXPECT_EQ(state.doc.vtfac, rt::Decimal(0));
  EXPECT_EQ(state.doc.bene, "");
  EXPECT_EQ(state.doc.fetr, "va");  // the kind being entered stays
  // The lookup still reads the members after they were assigned anew.
  state.doc.vtfac = 7;
  EXPECT_EQ(state.get("v_fac")->number(), rt::Decimal(7));
}

TEST(DocumentState, AnArticleIsSimpleWithoutItsExtraFields) {
  // Blank text and a zero count as not filled, and so does a field the row lacks, for which the
  // lookup gives nullopt.
  std::map<std::string, rt::Value> row = {{"dema1", rt::Value::character("   ")},
                                          {"prva", rt::Value::numeric(0)}};
  auto field = [&](std::string_view n) -> std::optional<rt::Value> {
    auto it = row.find(std::string(n));
    if (it == row.end()) return std::nullopt;
    return it->second;
  };
  EXPECT_TRUE(esimplu(field));
  row["palet"] = rt::Value::numeric(2);
  EXPECT_FALSE(esimplu(field));
}

TEST(DocumentState, SetfexKeepsTheKindFlags) {
  State state;
  state.setfex("rp", KindRow{.aut = true});
  EXPECT_TRUE(state.get("fere")->logical());
  EXPECT_TRUE(state.get("ferp")->logical());
  EXPECT_TRUE(state.get("fetraut")->logical());
  EXPECT_FALSE(state.get("feva")->logical());
}

}  // namespace
}  // namespace trans
