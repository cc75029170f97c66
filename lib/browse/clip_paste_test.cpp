/*
 * Drives the clipboard reader from raw text through to the rows it leaves behind, checking cells,
 * captions, hidden rows and told messages. A typical case constructs the reader with the text,
 * calls `mkcursor`, fills the scratch table `tinta`, positions it, and then pastes or inserts and
 * reads the prices back. The reader's cursor and the target live in the same session, while
 * messages go to a scripted recorder, which some cases clear first so that only the next call's
 * messages count. The fixture is built afresh for each test, so no table or message carries over.
 */
#include "lib/browse/clip_paste.h"

#include <gtest/gtest.h>

#include <random>

#include "lib/messages/scripted_messages.h"

namespace lib {
namespace {

using rt::Decimal;
using rt::Value;

// The parse result is dereferenced unchecked, so pass only literals that parse.
Decimal dec(const char* text) { return *Decimal::parse(text); }

// One separator is the limit, whichever it is: "1,234.5" is refused rather than read with a
// thousands comma.
TEST(ClipNumber, SignsAndADecimalCommaOrPointAreNumbers) {
  const struct {
    const char* cell;
    const char* number;  // nullptr: no number
  } cases[] = {
      {"12.50", "12.5"}, {"-3", "-3"},       {"1,5", "1.5"},       {" 7 ", "7"},
      {"+4", "4"},       {"-0,25", "-0.25"}, {"abc", nullptr},     {"", nullptr},
      {"-", nullptr},    {"1.2.3", nullptr}, {"1,234.5", nullptr}, {"12a", nullptr},
  };
  for (const auto& c : cases) {
    const auto n = clip_number(c.cell);
    if (!c.number) {
      EXPECT_FALSE(n) << c.cell;
    } else {
      ASSERT_TRUE(n) << c.cell;
      EXPECT_EQ(*n, dec(c.number)) << c.cell;
    }
  }
}

class ClpBoardTest : public ::testing::Test {
 protected:
  rt::WorkArea& cursor() { return *session.area(ClpBoard::kCursor); }
  // Moves the cursor to `recno` and leaves it there. An error comes back as text in angle
  // brackets, so a failed comparison shows its message.
  std::string cell(int recno, const char* field) {
    EXPECT_TRUE(cursor().go(recno));
    auto v = cursor().value(field);
    if (!v) return "<" + v.error().message + ">";
    if (v->is_number()) return v->number().to_string();
    std::string t = v->text();
    // Only trailing blanks go, so the right alignment of computed cells can still be checked. For
    // an all-blank text the search gives npos, npos + 1 wraps to 0, and the whole string is
    // erased.
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  }
  // A target table of `n` rows whose price is 9.
  void make_target(int n) {
    // A failed ASSERT here leaves only this helper, not the calling test. `tinta` must not be open
    // already, which is why the random test closes it between rounds.
    ASSERT_TRUE(session.create_cursor("tinta", "cod C(3), pret N(10,2)"));
    for (int i = 1; i <= n; ++i)
      ASSERT_TRUE(session.insert_into("tinta", {{"cod", Value::character(std::to_string(i))},
                                                {"pret", Value::numeric(dec("9"))}}));
  }
  // Walks the whole table and so moves its current row; position the table again before another
  // paste.
  std::vector<std::string> prices() {
    std::vector<std::string> out;
    rt::WorkArea* t = session.area("tinta");
    for (uint32_t r = 1; r <= t->reccount(); ++r) {
      EXPECT_TRUE(t->go(static_cast<int32_t>(r)));
      out.push_back(t->value("pret")->number().to_string());
    }
    return out;
  }

  rt::Session session;
  lib::ScriptedMessages msgs;
};

TEST_F(ClpBoardTest, SpreadsheetCellsBecomeTextColumnsWithoutATrailingEmptyRow) {
  // The second line ends in a tab, so it has an empty second cell that must be kept.
  ClpBoard c(msgs, "a\tbb\r\nccc\t\r\nd\te\r\n", {});
  EXPECT_EQ(c.lines(), 3);
  EXPECT_EQ(c.cols(), 2);
  EXPECT_FALSE(c.istbl());
  ASSERT_TRUE(c.mkcursor(session));
  EXPECT_EQ(c.captions(), (std::vector<std::string>{"f1", "f2"}));
  EXPECT_EQ(cursor().reccount(), 3u);
  EXPECT_EQ(cell(2, "f1"), "ccc");
  EXPECT_EQ(cell(2, "f2"), "");
  EXPECT_EQ(cell(3, "f2"), "e");
}

TEST_F(ClpBoardTest, ATypedHeaderMakesTypedColumnsWithNegativeAndCommaNumbers) {
  ClpBoard c(msgs, "[artnr N(8,0)]\t[pret N(12,4)]\r\n12\t-1,5\r\n13\t2.25\r\n14\t\r\n", {});
  ASSERT_TRUE(c.istbl());
  EXPECT_EQ(c.flds(), "artnr,pret");
  EXPECT_EQ(c.schema(), "artnr N(8,0),pret N(12,4)");
  ASSERT_TRUE(c.mkcursor(session));
  // Four lines give three records, since the header line is not data.
  EXPECT_EQ(cursor().reccount(), 3u);
  EXPECT_EQ(cell(1, "pret"), "-1.5000");
  EXPECT_EQ(cell(2, "pret"), "2.2500");
  EXPECT_EQ(cell(3, "artnr"), "14");
  // An empty cell under a numeric header becomes zero at the field's scale, not an error.
  EXPECT_EQ(cell(3, "pret"), "0.0000");
}

TEST_F(ClpBoardTest, AHeaderCellWithoutOneCommaLeavesTheTextPlain) {
  ClpBoard c(msgs, "[den C(40)]\r\nmasa\r\n", {});
  EXPECT_FALSE(c.istbl());
  ASSERT_TRUE(c.mkcursor(session));
  // The bracketed line holds no comma, so it stays as ordinary data in the first row.
  EXPECT_EQ(cell(1, "f1"), "[den C(40)]");
}

TEST_F(ClpBoardTest, AHeaderThatIsNoFieldListIsRefusedBeforeAnyCursorIsMade) {
  const struct {
    const char* header;
    const char* bad;
  } cases[] = {
      {"[a N(5),b]", "[a N(5),b]"},              // a second field smuggled in the type
      {"[a,b N(5)]", "[a,b N(5)]"},              // nor in the name
      {"[1x N(5,0)]", "[1x N(5,0)]"},            // no field name
      {"[a N(30,2)]", "[a N(30,2)]"},            // too wide
      {"[a N(5,4)]", "[a N(5,4)]"},              // no room for the decimals
      {"[a X(5,0)]", "[a X(5,0)]"},              // no such type
      {"[a C(10,2)]", "[a C(10,2)]"},            // text has no decimals
      {"[a N(5,0)]\t[A N(6,0)]", "[A N(6,0)]"},  // the same name twice
      {"[ok N(5,0)]\t[x) N(5,0)]", "[x) N(5,0)]"},
  };
  for (const auto& k : cases) {
    msgs.clear();
    ClpBoard c(msgs, std::string(k.header) + "\r\n1\t2\r\n", {});
    // Shape alone makes the text typed: each of these cells is bracketed with one comma. The names
    // and types are refused only later, in `mkcursor`.
    ASSERT_TRUE(c.istbl()) << k.header;
    const rt::Status s = c.mkcursor(session);
    EXPECT_FALSE(s) << k.header;
    EXPECT_FALSE(c.iscursor());
    EXPECT_FALSE(session.used(ClpBoard::kCursor)) << k.header;
    ASSERT_FALSE(msgs.texts("ww").empty());
    EXPECT_EQ(msgs.texts("ww")[0],
              "Antet invalid in clipboard: " + std::string(k.bad) + std::string(lib::kPressAKey));
  }
}

TEST_F(ClpBoardTest, ATypedCellThatIsNoNumberIsToldNamingItsLine) {
  ClpBoard c(msgs, "[pret N(10,2)]\r\n5\r\ncinci\r\n", {});
  EXPECT_FALSE(c.mkcursor(session));
  EXPECT_FALSE(session.used(ClpBoard::kCursor));
  ASSERT_EQ(msgs.texts("ww").size(), 1u);
  EXPECT_NE(msgs.texts("ww")[0].find("[cinci] din linia 3"), std::string::npos);
}

TEST_F(ClpBoardTest, ForANumberTargetRowsWithoutANumberAreHiddenAndNotPasted) {
  ClpBoard::Options o;
  o.instype = 'N';
  // The fifth line is empty and still counts as a row, so 7 is row 6.
  ClpBoard c(msgs, "12.50\r\nabc\r\n-3\r\n1,5\r\n\r\n7\r\n", o);
  ASSERT_TRUE(c.mkcursor(session));
  for (int r : {2, 5}) EXPECT_TRUE(c.hidden(r)) << r;
  for (int r : {1, 3, 4, 6}) EXPECT_FALSE(c.hidden(r)) << r;
  make_target(5);
  ASSERT_TRUE(session.area("tinta")->go(2));
  std::vector<std::string> seen;
  ASSERT_TRUE(c.dbpaste(session, "tinta", "pret", [&](const Value& v) {
    seen.push_back(v.number().to_string());
    return rt::Status();
  }));
  // From the current row down, one shown row each, until the target ends.
  EXPECT_EQ(prices(), (std::vector<std::string>{"9.00", "12.50", "-3.00", "1.50", "7.00"}));
  // The callback sees the number with the decimals of the pasted text, while the table shows it at
  // the field's two decimals: -3 against -3.00.
  EXPECT_EQ(seen, (std::vector<std::string>{"12.50", "-3", "1.5", "7"}));
}

TEST_F(ClpBoardTest, PastingSevenValuesBelowTheFourthRowFromTheEndFillsFive) {
  ClpBoard::Options o;
  o.instype = 'N';
  ClpBoard c(msgs, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n", o);
  ASSERT_TRUE(c.mkcursor(session));
  make_target(6);
  ASSERT_TRUE(session.area("tinta")->go(2));
  // Selects an area other than the target, so that the check below proves the paste restores the
  // selection.
  ASSERT_TRUE(session.select(ClpBoard::kCursor));
  const int before = session.selected();
  ASSERT_TRUE(c.dbpaste(session, "tinta", "pret"));
  // Starting at row 2 of 6 leaves five rows, so the values 6 and 7 are dropped and no row is
  // added.
  EXPECT_EQ(prices(), (std::vector<std::string>{"9.00", "1.00", "2.00", "3.00", "4.00", "5.00"}));
  EXPECT_EQ(session.selected(), before);
}

TEST_F(ClpBoardTest, TheComputedColumnDividesTheSourceIntoTheFormat) {
  ClpBoard::Options o;
  o.instype = 'N';
  o.iscc = true;
  ClpBoard c(msgs, "x\t2500\r\ny\t-1250\r\nz\tnu\r\n", o);
  ASSERT_TRUE(c.mkcursor(session));
  ASSERT_TRUE(c.set_calcolumn(session, 2));
  EXPECT_EQ(c.captions().back(), "F2/1000");
  // The computed column follows the two pasted ones and is itself the column that gets pasted.
  EXPECT_EQ(c.inscolumn(), 3);
  // 2500 / 1000 is 2.50, padded on the left to the ten characters of the default format.
  EXPECT_EQ(cell(1, "f3"), "      2.50");
  EXPECT_EQ(cell(2, "f3"), "     -1.25");
  EXPECT_TRUE(c.hidden(3));
  ASSERT_TRUE(c.set_op(session, '*'));
  EXPECT_EQ(c.captions().back(), "F2*1000");
  // Changing the operation recomputes at once; 2500 * 1000 fills all ten characters, leaving no
  // padding.
  EXPECT_EQ(cell(1, "f3"), "2500000.00");
}

TEST_F(ClpBoardTest, ADivisionByZeroLeavesTheCellsEmptyAndTellsIt) {
  ClpBoard::Options o;
  o.instype = 'N';
  o.iscc = true;
  ClpBoard c(msgs, "2500\r\n40\r\n", o);
  ASSERT_TRUE(c.mkcursor(session));
  // Drops anything told while the cursor was built, so the list below holds only what the new
  // coefficient causes: one message for two failing rows.
  msgs.clear();
  ASSERT_TRUE(c.set_coef(session, Decimal()));
  EXPECT_EQ(cell(1, "f2"), "");
  EXPECT_EQ(cell(2, "f2"), "");
  EXPECT_EQ(msgs.texts("ww"),
            (std::vector<std::string>{"Impartire la zero: coloana calculata ramane goala"}));
  EXPECT_TRUE(msgs.texts("msgbox").empty());
  // The empty cells paste nothing over the target's values.
  make_target(2);
  ASSERT_TRUE(session.area("tinta")->go_top());
  ASSERT_TRUE(c.dbpaste(session, "tinta", "pret"));
  EXPECT_EQ(prices(), (std::vector<std::string>{"9.00", "9.00"}));
}

TEST_F(ClpBoardTest, AResultTooWideForTheFormatIsLeftEmptyAndTold) {
  ClpBoard::Options o;
  o.iscc = true;
  o.op = '*';
  ClpBoard c(msgs, "99999999\r\n2\r\n", o);
  ASSERT_TRUE(c.mkcursor(session));
  // `mkcursor` has already computed from column 1, the default source. 99999999 * 1000 needs
  // eleven digits before the point and the format has seven, yet the next row is still computed.
  EXPECT_EQ(cell(1, "f2"), "");
  EXPECT_EQ(cell(2, "f2"), "   2000.00");
  EXPECT_EQ(msgs.texts("ww").size(), 1u);
}

TEST_F(ClpBoardTest, MoreThanTheLineLimitIsCutAndTold) {
  std::string text;
  // Writes the numbers 0 to 5000, one a line, which is one break over the default limit.
  for (int i = 0; i < 5001; ++i) text += std::to_string(i) + "\r\n";
  ClpBoard c(msgs, text, {});
  EXPECT_EQ(c.lines(), 5000);
  EXPECT_EQ(msgs.texts("ww"), (std::vector<std::string>{"Clipboard limitat la 5000 linii" +
                                                        std::string(lib::kPressAKey)}));
  ASSERT_TRUE(c.mkcursor(session));
  EXPECT_EQ(cursor().reccount(), 5000u);
  // Exactly the limit is no cut.
  msgs.clear();
  // The last line, "5000" with its break, is six bytes; without it exactly 5000 breaks remain.
  ClpBoard d(msgs, text.substr(0, text.size() - 6), {});
  EXPECT_EQ(d.lines(), 5000);
  EXPECT_TRUE(msgs.texts("ww").empty());
  // Nor is a last line without its break after the limit's breaks.
  ClpBoard e(msgs, text.substr(0, text.size() - 6) + "ultima", {});
  EXPECT_EQ(e.lines(), 5001);
  EXPECT_EQ(e.cells().back(), (std::vector<std::string>{"ultima"}));
  EXPECT_TRUE(msgs.texts("ww").empty());
}

TEST_F(ClpBoardTest, AnEmptyClipboardMakesNoCursor) {
  ClpBoard c(msgs, "", {});
  // Having nothing to build counts as success, so callers must ask `iscursor()` before using the
  // cursor.
  ASSERT_TRUE(c.mkcursor(session));
  EXPECT_FALSE(c.iscursor());
  EXPECT_FALSE(session.used(ClpBoard::kCursor));
}

TEST_F(ClpBoardTest, InsertedRowsTakeTheMarkedColumnsThatAreFieldsOfTheTable) {
  ClpBoard c(msgs, "[cod C(3,0)]\t[pret N(10,2)]\t[alt N(3,0)]\r\nA\t1,25\t5\r\nB\t-2\t6\r\n", {});
  ASSERT_TRUE(c.mkcursor(session));
  make_target(0);
  // `alt` is named but is no field of `tinta`, so it is passed over without an error.
  ASSERT_TRUE(c.dbins(session, "tinta", "cod,pret,alt"));
  EXPECT_EQ(prices(), (std::vector<std::string>{"1.25", "-2.00"}));
  ASSERT_TRUE(c.dbins(session, "tinta", "cod"));
  // The second call takes both cursor rows again and appends them; `pret` was not named, so it
  // stays at zero.
  EXPECT_EQ(prices(), (std::vector<std::string>{"1.25", "-2.00", "0.00", "0.00"}));
}

TEST_F(ClpBoardTest, AnyTextGivesACursorOfItsLinesOrAToldRefusal) {
  // The fixed seed repeats the same texts on every run, so a failing one can be reproduced.
  std::mt19937 rng(7);
  // Weighted towards breaks, brackets, digits and type letters, so that short texts often hit the
  // parsing edges.
  const std::string alphabet = "\t\r\n[],~ aN(0123456789)-.CFx";
  for (int round = 0; round < 200; ++round) {
    std::string text;
    const int n = static_cast<int>(rng() % 60);
    for (int i = 0; i < n; ++i) text += alphabet[rng() % alphabet.size()];
    // Every third round starts with a valid header, which random text would hardly ever form; its
    // break uses up one of the four allowed.
    if (round % 3 == 0) text = "[a N(5,2)]\t[b C(3,0)]\r\n" + text;
    ClpBoard::Options o;
    o.instype = round % 2 ? 'N' : 'C';
    o.iscc = round % 4 == 1;
    o.maxlines = 4;
    msgs.clear();
    ClpBoard c(msgs, text, o);
    ASSERT_LE(c.lines(), 5) << text;  // four breaks and the text after the last
    const rt::Status s = c.mkcursor(session);
    if (!s) {
      EXPECT_FALSE(session.used(ClpBoard::kCursor)) << text;
      EXPECT_FALSE(msgs.texts("ww").empty()) << text;
      continue;
    }
    // Success without a cursor is allowed only when there were no cells at all.
    if (!c.iscursor()) {
      EXPECT_EQ(c.cols() * c.lines(), 0) << text;
      continue;
    }
    EXPECT_EQ(cursor().reccount(), static_cast<uint32_t>(c.lines() - (c.istbl() ? 1 : 0))) << text;
    // Typed: the header's fields; plain: a column per cell of the widest line.
    const size_t columns = c.istbl() ? c.cells()[0].size() : static_cast<size_t>(c.cols());
    // A typed text gets no computed column even when the option asks for one.
    EXPECT_EQ(c.captions().size(), columns + (o.iscc && !c.istbl() ? 1 : 0)) << text;
    // Left from an earlier round; rounds that stop above never make it, so it may not be open.
    if (session.used("tinta")) {
      ASSERT_TRUE(session.close("tinta"));
    }
    make_target(3);
    ASSERT_TRUE(session.area("tinta")->go_top());
    // The target field follows the value type: numbers go to `pret`, text to `cod`.
    ASSERT_TRUE(c.dbpaste(session, "tinta", o.instype == 'N' ? "pret" : "cod")) << text;
  }
}

TEST_F(ClpBoardTest, XshowShowsTheTextAsReadAfterTheCut) {
  ClpBoard::Options o;
  o.maxlines = 2;
  ClpBoard c(msgs, "a\tb\r\nc\r\nd\r\n", o);
  // Removes the notice about the cut, so that the message box is the only one shown.
  msgs.clear();
  c.xshow();
  ASSERT_EQ(msgs.shown().size(), 1u);
  EXPECT_EQ(msgs.shown()[0].kind, "msgbox");
  EXPECT_EQ(msgs.shown()[0].title, "clipboard");
  EXPECT_EQ(msgs.shown()[0].text, "a\tb\r\nc\r\n");
}

}  // namespace
}  // namespace lib
