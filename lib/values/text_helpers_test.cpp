/*
 * Checks the text helpers mostly through tables of inputs and expected strings. The literals from
 * tranx are also run through the expression evaluator to show that they give the value back. The
 * dialog and wait-message helpers run against ScriptedMessages, which stands in for the user, and
 * a temporary folder serves as the dialog's start folder.
 */
#include "lib/values/text_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "lib/messages/scripted_messages.h"
#include "runtime/expr/expression.h"
#include "runtime/expr/test_resolver.h"
#include "testing/temp_dir.h"

namespace lib {
namespace {

TEST(TextHelpersTest, DelLast) {
  struct Case {
    const char* text;
    const char* ending;
    const char* option;
    const char* expected;
  };
  // The cases separate the two modes: without an option the blanks go first, so "a,b, " still
  // loses its comma, and only one comma goes from "a,b,,". With "/inside" the trailing blank
  // stays, and a longer ending loses just its first character.
  const Case cases[] = {
      {"a,b, ", ",", "", "a,b"},
      {"a,b,,", ",", "", "a,b,"},
      {"a,b  ", ";", "", "a,b"},
      {"x,y,z", ",", "/inside", "x,yz"},
      {"x and y and z ", "and", "/inside", "x and y nd z "},
      {"xyz ", ",", "/inside", "xyz "},
      {"", ",", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(del_last(c.text, c.ending, c.option), c.expected) << c.text;
  }
}

TEST(TextHelpersTest, SmallListBuilders) {
  EXPECT_EQ(and_(""), " ");
  EXPECT_EQ(and_("a=1"), " and a=1 ");
  EXPECT_EQ(vrg_(""), " ");
  EXPECT_EQ(vrg_("x"), "x, ");
  EXPECT_EQ(vrg0_(""), "");
  EXPECT_EQ(vrg0_("x"), "x,");
  EXPECT_EQ(vrg1_("a,b,"), "a,b, ");
  // Keys run in order: "a." turns "a.b.c" into "b.c", then "c" leaves "b.".
  EXPECT_EQ(strtn("a.b.c", "a.|c"), "b.");
  // The two empty keys before the point must change nothing.
  EXPECT_EQ(strtn("a.b.c", "||.", "-"), "a-b-c");
  EXPECT_EQ(strtn("A.a", "a", "x"), "A.x");
  EXPECT_EQ(jext("frm.grd1.click"), "grd1.click");
  EXPECT_EQ(jext("a.b.a.c"), "b.c");
  EXPECT_EQ(jext("plain"), "plain");
  EXPECT_EQ(trimz("12.500"), "12.5");
  EXPECT_EQ(trimz("100"), "1");
  EXPECT_EQ(trimz("000"), "");
}

TEST(TextHelpersTest, CharacterClassTests) {
  struct Case {
    const char* text;
    bool alldigit;
    bool isallpha;
    bool isallpha_strict;
  };
  // The columns are the text, then the results of alldigit, isallpha and strict isallpha. The
  // empty text sets them apart: false for alldigit, true for both forms of isallpha.
  const Case cases[] = {
      {"", false, true, true},
      {" 12.5 ", true, false, false},
      {" ab12 ", false, true, false},
      {"1-2", false, false, false},
      {"ab12", false, true, false},
      {"abc", false, true, true},
      {"\xe2\xba\xfe", false, true, true},  // Romanian letters in Windows-1250
      {"a b", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(alldigit(c.text), c.alldigit) << c.text;
    EXPECT_EQ(isallpha(c.text), c.isallpha) << c.text;
    EXPECT_EQ(isallpha(c.text, true), c.isallpha_strict) << c.text;
  }
}

// Round trip: each value is written by tranx, evaluated and compared with the value it came from.
// The empty date and the text with both kinds of quotes are the cases where a literal breaks most
// easily.
TEST(TextHelpersTest, TranxGivesLiteralsThatEvaluateBack) {
  rt::test::MapResolver r;
  const rt::Value values[] = {
      rt::Value::character("abc  "),
      rt::Value::character("say \"hi\" 'there' [now]"),
      rt::Value::character(""),
      rt::Value::date(*rt::Date::from_ymd(2024, 3, 5)),
      rt::Value::date(rt::Date()),
      rt::Value::datetime(*rt::DateTime::from_parts(2024, 3, 5, 10, 20, 30)),
      rt::Value::numeric(rt::Decimal::parse("-12.50").value()),
      rt::Value::logical(true),
  };
  for (const rt::Value& v : values) {
    std::string lit = tranx(v);
    auto back = rt::evaluate(lit, r, rt::Settings());
    ASSERT_TRUE(back.is_ok()) << lit << ": " << back.error().message;
    // tranx drops trailing blanks, so the original must lose them as well before the comparison.
    if (v.is_text()) {
      std::string t = v.text();
      t.erase(t.find_last_not_of(' ') + 1);
      EXPECT_EQ(back->text(), t) << lit;
    } else {
      // A number may come back with another type or number of decimals, so equal numeric value is
      // enough.
      EXPECT_TRUE(back->identical(v) || (v.is_number() && back->number() == v.number())) << lit;
    }
  }
  EXPECT_EQ(tranx(rt::Value::character("ab ")), "\"ab\"");
  EXPECT_EQ(tranx(rt::Value::date(*rt::Date::from_ymd(2024, 3, 5))), "{^2024-03-05}");
}

TEST(TextHelpersTest, WordWrapAndWrap) {
  EXPECT_EQ(word_wrap("aa bb cc", 5, 100), (std::vector<std::string>{"aa ", "bb cc"}));
  // No blank lies in the first 4 characters, so the word is cut into "abcd" and "efgh"; the blank
  // then opens the last row.
  EXPECT_EQ(word_wrap("abcdefgh ij", 4, 100), (std::vector<std::string>{"abcd", "efgh", " ij"}));
  // The row limit is reached with "c d" still left, and that rest is dropped.
  EXPECT_EQ(word_wrap("a b c d", 2, 2), (std::vector<std::string>{"a ", "b "}));
  EXPECT_EQ(wrap("unu doi trei", 8), "\"unu doi \"\r\n\"trei\"");
  // An empty text still gives one quoted row.
  EXPECT_EQ(wrap("", 8), "\"\"");
}

TEST(TextHelpersTest, Th2aReachesTheFormSetFromOutside) {
  // The match ignores case, while the rest of the expression keeps its own.
  EXPECT_EQ(th2a("ThisFormSet.form1.txt.value+thisformset.x", "comtranz_scx"),
            "comtranz_scx.form1.txt.value+comtranz_scx.x");
  EXPECT_EQ(th2a("", "f_scx"), "");
}

TEST(TextHelpersTest, ChdifShowsTheFirstDifference) {
  struct Case {
    const char* a;
    const char* b;
    int width;
    const char* expected;
  };
  // Each expected text is two excerpts with a bar at the first difference. With width 20 the texts
  // part at index 11, so the 4 characters from index 7, "89ab", stand before the bar; width 40
  // raises that to 5. When one text is the front of the other, its excerpt ends at the bar.
  const Case cases[] = {
      {"abcdef", "abcXef", 30, "abc|def\nabc|Xef"},
      {"same", "same", 30, ""},
      {"abc", "abcd", 30, "abc|\nabc|d"},
      {"0123456789", "0123456789X", 16, "6789|\n6789|X"},
      {"a\r\nbcdef", "a\r\nbcXef", 30, "bc|def\nbc|Xef"},  // line breaks count, then go
      {"123456789abcdefghijk", "123456789abXdefghijk", 20, "89ab|cdefghijk\n89ab|Xdefghijk"},
      {"0123456789", "0123456789X", 40, "56789|\n56789|X"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chdif(c.a, c.b, c.width), c.expected) << c.a;
  }
  // A run of exactly 20 blanks is erased before comparing, so both texts become "ab" and count as
  // equal.
  std::string blanks(20, ' ');
  EXPECT_EQ(chdif("a" + blanks + "b", "ab"), "");
}

TEST(TextHelpersTest, AddifAddsAPieceOnce) {
  std::string t = "alfa  ";
  addif(t, " beta ");
  EXPECT_EQ(t, "alfa beta");
  // The piece is already there, so the second call must leave the text alone.
  addif(t, "alfa");
  EXPECT_EQ(t, "alfa beta");
}

TEST(TextHelpersTest, FileNamesFromAnyText) {
  EXPECT_EQ(tofname("c:\\rap\\rep.pdf"), "c:\\rap\\rep_pdf");
  EXPECT_EQ(tofname("/tmp/a*b.txt"), "/tmp/a_b_txt");
  // Without a slash the whole text is the name, so here the colon is replaced, unlike the drive
  // colon above.
  EXPECT_EQ(tofname("x|y:z\"<w>"), "x_y_z__w_");
  EXPECT_EQ(tofname1("c:\\my docs\\a b.txt"), "c:\\my_docs\\a_b_txt");
}

TEST(TextHelpersTest, WwsemmiClearsTheWaitMessage) {
  lib::ScriptedMessages m;
  m.ww(1, "INDEXARE..");
  wwsemmi(m);
  EXPECT_EQ(m.status_line(), "");
}

TEST(TextHelpersTest, GetfpRunsTheDialogFromTheStartFolderAndComesBack) {
  tst::TempDir dir;
  auto before = std::filesystem::current_path();
  // Records the current folder at the moment the dialog is asked for a file, the only time the
  // switch can be seen.
  struct Probe : lib::ScriptedMessages {
    std::filesystem::path seen;
    std::string getfile(const lib::FileDialog& d) override {
      seen = std::filesystem::current_path();
      return ScriptedMessages::getfile(d);
    }
  } m;
  m.choose_file("/x/qels.exe");
  EXPECT_EQ(getfp(m, dir.path().string(), "exe", "Cautati qels.exe"), "/x/qels.exe");
  // Both sides are made canonical because a temporary folder may be reached through a symbolic
  // link.
  EXPECT_EQ(std::filesystem::canonical(m.seen), std::filesystem::canonical(dir.path()));
  EXPECT_EQ(std::filesystem::current_path(), before);
  EXPECT_EQ(getfp(m, "/no/such/folder"), "");
  // A start folder that does not exist must leave the dialog running in the folder from before.
  EXPECT_EQ(m.seen, before);
}

}  // namespace
}  // namespace lib
