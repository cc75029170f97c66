/*
 * Tests the window helpers against literal results. The article name is checked first as a pure
 * function of its parts, then through a session whose cursors supply them; the caption tracer and
 * the status line come last. Each test builds its own data.
 */
#include "shell/session/window_utilities.h"

#include <gtest/gtest.h>

#include "lib/messages/scripted_messages.h"

namespace shell {
namespace {

using rt::Decimal;
using rt::Value;

TEST(Edenu, TheDisplayNameOfAnArticle) {
  struct Row {
    const char* cath;
    int cutie;
    std::optional<std::string> kod;
    bool nocutie, nolot, ebkod, islot;
    const char* expected;
  };
  // The first row has every piece and each later one drops some; an empty code gives no brackets,
  // just as an absent one does.
  const Row rows[] = {
      {"M6", 100, "X1", false, false, true, true, "SURUB M6 /100 [X1] L7"},
      {"", 100, std::nullopt, false, false, true, true, "SURUB /100 L7"},
      {"M6", 0, "X1", false, false, true, false, "SURUB M6 [X1]"},
      {"M6", 100, "X1", true, true, false, true, "SURUB M6"},
      {"M6", 100, "", false, false, true, false, "SURUB M6 /100"},
  };
  for (const Row& r : rows) {
    // The blanks around the name and the lot must vanish, which shows that both are trimmed.
    ArticleNameParts p{" SURUB ", r.cath, Decimal(r.cutie), r.kod, " L7 "};
    EXPECT_EQ(edenu_text(p, r.nocutie, r.nolot, r.ebkod, r.islot), r.expected);
  }
}

TEST(Edenu, WithoutArgumentsADocumentHeaderReadsTheArticleAndTheLine) {
  rt::Session s;
  auto fma = s.create_cursor("fma", "dema C(20), cath C(10), cutie N(7)");
  ASSERT_TRUE(fma);
  ASSERT_TRUE((*fma)->append_blank());
  ASSERT_TRUE((*fma)->replace({{"dema", Value::character("SURUB")},
                               {"cath", Value::character("M6")},
                               {"cutie", Value::numeric(Decimal(100))}}));
  auto tran = s.create_cursor("tran", "lot C(8)");
  ASSERT_TRUE(tran);
  ASSERT_TRUE((*tran)->append_blank());
  ASSERT_TRUE((*tran)->replace({{"lot", Value::character("L7")}}));
  // fisdoc has neither article nor lot fields, so the expected name can only come from fma and
  // tran.
  auto fisdoc = s.create_cursor("fisdoc", "nrdo N(7)");
  ASSERT_TRUE(fisdoc);
  App app;
  app.set("islot", Value::logical(true));
  auto name = edenu(s, app);
  ASSERT_TRUE(name) << name.error().message;
  EXPECT_EQ(*name, "SURUB M6 /100 L7");
  EXPECT_FALSE(edenu(s, app, std::string("lipsa"), std::string("tran")));
}

TEST(WindowUtilities, CaptionTracerAndStatusLineClear) {
  const std::vector<std::pair<std::string, std::string>> e = {{"m.x", "1"}, {"m.y", "A"}};
  const std::string first = wwcapt("Tarvel", "Proc1", e);
  EXPECT_EQ(first, "proc1|m.x=1|m.y=a");
  // The first caption starts with a small p, so the name flips to capitals; the traced part stays
  // in lower case.
  EXPECT_EQ(wwcapt(first, "Proc1", e), "PROC1|m.x=1|m.y=a");

  lib::ScriptedMessages m;
  m.ww(1, "Furnizor deja exista");
  ww00(m);
  EXPECT_EQ(m.status_line(), "");
}

}  // namespace
}  // namespace shell
