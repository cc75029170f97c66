/*
 * Checks ACTSTRU against real table files in a temporary folder. A case usually builds pret.dbf
 * with make_pret, queues answers in msgs_, runs check, and then compares the log, the questions
 * shown and the file itself, read afresh by fields_of and rows_of. Order matters: an answer has to
 * be queued before check asks its question, and the session that built the table has to be closed
 * first, because a table in use elsewhere cannot be altered.
 */
#include "lib/structures/actstru.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lib/messages/scripted_messages.h"
#include "runtime/cdx/table_indexes.h"
#include "runtime/dbf/table.h"
#include "runtime/session/session.h"
#include "runtime/session/work_area.h"
#include "runtime/value/ascii.h"
#include "testing/temp_dir.h"

namespace lib {
namespace {

namespace fs = std::filesystem;

// The parse result is dereferenced unchecked, so the text has to be a valid number.
rt::Value num(const char* text) { return rt::Value::numeric(*rt::Decimal::parse(text)); }
rt::Value chr(const char* text) { return rt::Value::character(text); }

class ActstruTest : public tst::TempDirTest {
 protected:
  // The trailing separator is part of what ACTSTRU::make expects, and the expected logs put the
  // table name directly after it.
  std::string folder() const { return dir().string() + "/"; }

  // The fixture table pret.dbf: cod C(10), val N(10,2), nota M, dt T, ok L, vechi C(4), with
  // rows when asked.
  void make_pret(bool with_rows, bool tag_on_vechi = false, bool tag_on_cod = false) {
    // This session is closed before the method returns; a work area still open here would keep
    // check from getting the table exclusively.
    rt::Session s;
    auto area = s.create_table(file("pret.dbf"), {{"COD", 'C', 10, 0},
                                                  {"VAL", 'N', 10, 2},
                                                  {"NOTA", 'M', 0, 0},
                                                  {"DT", 'T', 0, 0},
                                                  {"OK", 'L', 0, 0},
                                                  {"VECHI", 'C', 4, 0}});
    ASSERT_TRUE(area) << area.error().message;
    if (with_rows) {
      ASSERT_TRUE(s.insert_into("pret", {{"COD", chr("surub")},
                                         {"VAL", num("12.50")},
                                         {"NOTA", rt::Value::memo("lung")},
                                         {"VECHI", chr("x")}}));
      // "piulita m8" has exactly 10 characters and fills COD, so a cut or a change of padding
      // shows up in rows_of. NOTA and VECHI are not given for this row.
      ASSERT_TRUE(s.insert_into("pret", {{"COD", chr("piulita m8")}, {"VAL", num("3.25")}}));
    }
    // A tag on VECHI makes a later drop of that field fail, which is how the failure case is
    // provoked.
    if (tag_on_vechi) {
      rt::cdx::TagSpec tag;
      tag.expression = "vechi";
      tag.tag = "vechi";
      ASSERT_TRUE((*area)->index_on(tag));
    }
    if (tag_on_cod) {
      rt::cdx::TagSpec tag;
      tag.expression = "cod";
      tag.tag = "cod";
      ASSERT_TRUE((*area)->index_on(tag));
    }
    s.close_all();
  }

  // ACTSTRU works with msgs_ by reference, so answers queued after this call still reach check. A
  // refused field list is thrown, which ends the test instead of dereferencing an error.
  ACTSTRU actstru(const std::string& fields) {
    auto a = ACTSTRU::make(folder(), "pret", fields, msgs_);
    if (!a) throw rt::Exception(a.error());
    return std::move(*a);
  }

  // The table's fields as "NAME T(w,d)" joined by blanks, and its rows' COD and VAL.
  std::string fields_of() {
    // Opens the file directly and not through a session, so the result shows what is stored on
    // disk. An open error is returned as the text, so the failing comparison prints the reason.
    auto t = rt::dbf::Table::open(file("pret.dbf"), rt::dbf::OpenMode::ReadOnly);
    if (!t) return t.error().message;
    std::string out;
    for (size_t i = 0; i < (*t)->field_count(); ++i) {
      const auto& f = (*t)->field(i);
      if (!out.empty()) out += ' ';
      out += f.name + " " + f.type + "(" + std::to_string(f.width) + "," +
             std::to_string(f.decimals) + ")";
    }
    return out;
  }
  std::string rows_of(const char* field) {
    auto t = rt::dbf::Table::open(file("pret.dbf"), rt::dbf::OpenMode::ReadOnly);
    if (!t) return t.error().message;
    const auto i = (*t)->field_index(field);
    if (!i) return "no field";
    std::string out;
    // Record numbers start at 1 and run up to and including record_count().
    for (uint32_t r = 1; r <= (*t)->record_count(); ++r) {
      rt::dbf::Record rec;
      if (!(*t)->read(r, rec)) return "unreadable";
      auto v = (*t)->value(rec, *i);
      // Character values keep their padding: "surub" in a C(10) column comes out with five blanks
      // before the bar, so the text also proves the column's width.
      out += (v->is_number() ? v->number().to_string() : v->text()) + "|";
    }
    return out;
  }

  lib::ScriptedMessages msgs_;
};

// The wanted structure of the fixture, as the catalogue writes it: widths on the memo and
// date-time, other widths on the logical.
constexpr const char* kSame = "cod c(10), val n(10.2), nota m(10), dt t(8), ok l(3), vechi c(4)";

// Creating the table is itself a difference, so the first check returns false and the second one
// true. The file has M(4,0) where the text says m(10), and this still has to compare as equal.
TEST_F(ActstruTest, AMissingTableIsCreatedAndThenMatches) {
  ACTSTRU a = actstru("cod c(10), val n(10.2), nota m(10), dt t, No i(4.0)");
  EXPECT_FALSE(a.check());
  EXPECT_EQ(a.clog(), folder() + "PRET was not found, created.");
  EXPECT_EQ(fields_of(), "COD C(10,0) VAL N(10,2) NOTA M(4,0) DT T(8,0) NO I(4,0)");
  EXPECT_TRUE(a.check());
  EXPECT_EQ(a.clog(), folder() + "PRET:\tOK.");
  EXPECT_TRUE(msgs_.shown().empty());
}

// kSame writes m(10) and l(3) while the file holds widths 4 and 1; a comparison that looked at
// those widths would report a change on each check.
TEST_F(ActstruTest, MemoDateTimeLogicalAndDateCompareByType) {
  make_pret(true);
  ACTSTRU a = actstru(kSame);
  EXPECT_TRUE(a.check());
  EXPECT_EQ(a.clog(), folder() + "PRET:\tOK.");
  EXPECT_EQ(a.oldtype("val"), "N");
  EXPECT_EQ(a.oldwidth("VAL"), "10");
  EXPECT_EQ(a.olddecim("val"), "2");
  EXPECT_EQ(a.oldtype("missing"), "");
}

// Answers are used in the order of the questions: first the wanted fields in list order, then the
// dropped ones. COD from 10 to 12 and the new EXTRA go through unasked, so two answers are enough.
TEST_F(ActstruTest, AddsWidensAltersAndDropsWithTheLogAndThenFindsNothing) {
  make_pret(true);
  ACTSTRU a = actstru("cod c(12), val n(8.2), nota m, dt t, ok l, extra n(5.0)");
  msgs_.answer(lib::kYes);  // alter VAL
  msgs_.answer(lib::kYes);  // drop VECHI
  EXPECT_FALSE(a.check());
  const std::string h = folder() + "PRET:";
  EXPECT_EQ(a.clog(), h + "\n\t[COD] C(10,0) => C(12,0) ;"
                          "\n\t[VAL] alter N(10,2) => N(8,2) ;"
                          "\n\t[EXTRA] add => N(5,0) ;"
                          "\n\t[VECHI] drop C(4,0) ;");
  ASSERT_EQ(msgs_.shown().size(), 2u);
  EXPECT_EQ(msgs_.shown()[0].kind, "msgbox1");
  EXPECT_EQ(msgs_.shown()[0].title, rt::ascii_upper(folder()) + "PRET.DBF");
  EXPECT_EQ(msgs_.shown()[0].text, "Modificare [VAL]\nN(10,2) => N(8,2)\nSchimbati structura? ");
  EXPECT_EQ(msgs_.shown()[1].text, "Stergere [VECHI]\nC(4,0)\nSchimbati structura? ");
  EXPECT_EQ(fields_of(), "COD C(12,0) VAL N(8,2) NOTA M(4,0) DT T(8,0) OK L(1,0) EXTRA N(5,0)");
  // Padded to 12 now: "surub" is followed by seven blanks and "piulita m8" by two.
  EXPECT_EQ(rows_of("COD"), "surub       |piulita m8  |");
  EXPECT_EQ(rows_of("VAL"), "12.50|3.25|");
  // The work folder must be gone once the changed copy has replaced the table.
  EXPECT_FALSE(fs::exists(dir() / "pret.stru.tmp"));

  // Empties the recorded questions, so the check that follows can be shown to ask nothing.
  msgs_.clear();
  EXPECT_TRUE(a.check());
  EXPECT_EQ(a.clog(), h + "\tOK.");
  EXPECT_TRUE(msgs_.shown().empty());
}

// One refusal does not stop the other changes: COD keeps C(10,0) while VAL is still widened to
// N(12,2) in the same check.
TEST_F(ActstruTest, ARefusedChangeIsLoggedAbortAndLeavesItsField) {
  make_pret(true);
  ACTSTRU a = actstru("cod c(5), val n(12.2), nota m, dt t, ok l, vechi c(4)");
  msgs_.answer(lib::kNo);
  EXPECT_FALSE(a.check());
  EXPECT_EQ(a.clog(), folder() +
                          "PRET:"
                          "\n\t[COD] alter C(10,0) => C(5,0) abort;"
                          "\n\t[VAL] N(10,2) => N(12,2) ;");
  EXPECT_EQ(fields_of(), "COD C(10,0) VAL N(12,2) NOTA M(4,0) DT T(8,0) OK L(1,0) VECHI C(4,0)");
  EXPECT_EQ(rows_of("COD"), "surub     |piulita m8|");
}

// With change-all on, VECHI is dropped without a question in each row, even where the narrowing of
// COD is refused. Only rows in the table bring up the question about COD.
TEST_F(ActstruTest, ChangeAllStillAsksBeforeNarrowingAColumnThatHoldsData) {
  struct Row {
    bool rows;
    int answer;  // 0: no question expected
    std::string cod;
  };
  const Row rows[] = {
      {true, lib::kNo, "COD C(10,0)"},
      {true, lib::kYes, "COD C(5,0)"},
      {false, 0, "COD C(5,0)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.rows << " " << r.answer);
    // The memo file goes together with the table, so that make_pret starts from nothing for the
    // next row.
    fs::remove(file("pret.dbf"));
    fs::remove(file("pret.fpt"));
    make_pret(r.rows);
    msgs_.clear();
    // Where no question is expected no answer is queued, and the count of shown messages below
    // must be 0.
    if (r.answer) msgs_.answer(r.answer);
    ACTSTRU a = actstru("cod c(5), val n(10.2), nota m, dt t, ok l");
    EXPECT_FALSE(a.check(false, true));
    EXPECT_EQ(msgs_.shown().size(), r.answer ? 1u : 0u);
    EXPECT_EQ(fields_of(), r.cod + " VAL N(10,2) NOTA M(4,0) DT T(8,0) OK L(1,0)");
  }
}

TEST_F(ActstruTest, MoreDecimalsInTheSameWidthIsANarrowingThatAsksFirst) {
  // VAL N(10,2) holds 12.50 and 3.25; N(10,3) or N(11,4) leave fewer whole digits, so a
  // larger value would be lost: asked like any narrowing, and refused it changes nothing.
  struct Row {
    std::string wanted;
    int answer;
    std::string log;
    std::string val;
  };
  // One place goes to the decimal point: N(10,2) has 10-1-2 = 7 whole digits, N(10,3) and N(11,4)
  // have 6, N(11,3) has 7 again. So the last row is a plain widening and passes unasked.
  const Row rows[] = {
      {"n(10.3)", lib::kNo, "[VAL] alter N(10,2) => N(10,3) abort;", "VAL N(10,2)"},
      {"n(11.4)", lib::kNo, "[VAL] alter N(10,2) => N(11,4) abort;", "VAL N(10,2)"},
      {"n(11.3)", 0, "[VAL] N(10,2) => N(11,3) ;", "VAL N(11,3)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.wanted);
    fs::remove(file("pret.dbf"));
    fs::remove(file("pret.fpt"));
    make_pret(true);
    msgs_.clear();
    if (r.answer) msgs_.answer(r.answer);
    ACTSTRU a = actstru("cod c(10), val " + r.wanted + ", nota m, dt t, ok l, vechi c(4)");
    EXPECT_FALSE(a.check(false, true));
    EXPECT_EQ(a.clog(), folder() + "PRET:\n\t" + r.log);
    EXPECT_EQ(msgs_.shown().size(), r.answer ? 1u : 0u);
    EXPECT_EQ(fields_of(),
              "COD C(10,0) " + r.val + " NOTA M(4,0) DT T(8,0) OK L(1,0) VECHI C(4,0)");
  }
}

// The log reads as a forecast: the widening and the added field end in ";" as if done, alter and
// drop end in "abort;", and the file keeps its old fields in both cases.
TEST_F(ActstruTest, ReadOnlyAsksNothingAndChangesNothing) {
  make_pret(true);
  ACTSTRU a = actstru("cod c(12), val n(8.2), nota m, dt t, ok l, extra n(5.0)");
  EXPECT_FALSE(a.check(true));
  EXPECT_EQ(a.clog(), folder() +
                          "PRET:"
                          "\n\t[COD] C(10,0) => C(12,0) ;"
                          "\n\t[VAL] alter N(10,2) => N(8,2) abort;"
                          "\n\t[EXTRA] add => N(5,0) ;"
                          "\n\t[VECHI] drop C(4,0) abort;");
  EXPECT_TRUE(msgs_.shown().empty());
  EXPECT_EQ(fields_of(), "COD C(10,0) VAL N(10,2) NOTA M(4,0) DT T(8,0) OK L(1,0) VECHI C(4,0)");
}

// COD is wanted as C(20) but stored as C(10). Being skipped it does not count as a difference, so
// check returns true, although the log has a "loop;" line in place of "OK.".
TEST_F(ActstruTest, SkippedFieldsAreLoggedLoopAndNotChanged) {
  make_pret(false);
  ACTSTRU a = actstru("cod c(20), val n(10.2), nota m, dt t, ok l, vechi c(4)");
  EXPECT_TRUE(a.check(false, false, ",cod,"));
  EXPECT_EQ(a.clog(), folder() + "PRET:\n\t[COD] loop;");
  EXPECT_EQ(fields_of(), "COD C(10,0) VAL N(10,2) NOTA M(4,0) DT T(8,0) OK L(1,0) VECHI C(4,0)");
}

TEST_F(ActstruTest, AFailedAlterLeavesTheTableAsItWas) {
  // Dropping the field the structural index is built on fails when the index is rebuilt,
  // after the widening of COD has already been made on the copy.
  make_pret(true, true);
  // Taken before the check, so the comparison after the failure is with the real earlier
  // structure.
  const auto before = fields_of();
  ACTSTRU a = actstru("cod c(12), val n(10.2), nota m, dt t, ok l");
  EXPECT_FALSE(a.check(false, true));
  // Searches for a part of the log, as the text after "left as it was: " is the reason of the
  // failure and is not fixed here.
  EXPECT_NE(a.clog().find("\n\t[VECHI] drop C(4,0) ;\n\tALTER TABLE failed, " + folder() +
                          "PRET left as it was: "),
            std::string::npos)
      << a.clog();
  EXPECT_TRUE(a.clog().ends_with("abort;"));
  EXPECT_EQ(fields_of(), before);
  EXPECT_EQ(rows_of("COD"), "surub     |piulita m8|");
  EXPECT_TRUE(fs::exists(file("pret.cdx")));
  EXPECT_FALSE(fs::exists(dir() / "pret.stru.tmp"));
  // The table still opens with its index.
  rt::Session s;
  // Opening with the tag on VECHI shows that table and index still belong together; a
  // half-replaced pair would have an index on a field the table lacks.
  auto area = s.use(file("pret.dbf"));
  ASSERT_TRUE(area) << area.error().message;
  EXPECT_TRUE((*area)->set_order("vechi"));
}

TEST_F(ActstruTest, TheStructuralIndexFollowsTheChangedTable) {
  make_pret(true, false, true);
  ACTSTRU a = actstru("cod c(12), val n(10.2), nota m, dt t, ok l, vechi c(4), extra c(3)");
  EXPECT_FALSE(a.check());
  rt::Session s;
  auto area = s.use(file("pret.dbf"));
  ASSERT_TRUE(area) << area.error().message;
  ASSERT_TRUE((*area)->set_order("cod"));
  // The key is as long as the widened column, 10 characters plus two blanks, so it is found only
  // if the index was rebuilt for C(12).
  auto found = (*area)->seek(chr("piulita m8  "));
  ASSERT_TRUE(found);
  EXPECT_TRUE(*found);
  EXPECT_EQ((*area)->recno(), 2);
  // In tag order "piulita m8" comes before "surub", so the top is record 2; without the order it
  // would be record 1.
  ASSERT_TRUE((*area)->go_top());
  EXPECT_EQ((*area)->recno(), 2);
}

// Even a widening, which needs no answer, has to fail here, because the other session has the
// table open.
TEST_F(ActstruTest, ATableInUseElsewhereIsLeftAsItWas) {
  make_pret(true);
  rt::Session other;
  ASSERT_TRUE(other.use(file("pret.dbf")));
  ACTSTRU a = actstru("cod c(12), val n(10.2), nota m, dt t, ok l, vechi c(4)");
  EXPECT_FALSE(a.check());
  EXPECT_NE(a.clog().find("ALTER TABLE failed"), std::string::npos) << a.clog();
  // The other session is closed before the file is read back.
  other.close_all();
  EXPECT_EQ(fields_of(), "COD C(10,0) VAL N(10,2) NOTA M(4,0) DT T(8,0) OK L(1,0) VECHI C(4,0)");
}

TEST_F(ActstruTest, ACheckThatCannotTakeTheTableLeavesAnotherChecksWorkFolderAlone) {
  make_pret(true);
  // Another station's check of the same table is under way: its work folder holds its copy.
  const fs::path work = dir() / "pret.stru.tmp";
  // The folder has the name that check uses for its own work, so a cleanup after the failure would
  // hit it.
  fs::create_directory(work);
  { std::ofstream(work / "pret.dbf.old") << "the other station's original"; }
  rt::Session other;
  ASSERT_TRUE(other.use(file("pret.dbf")));
  ACTSTRU a = actstru("cod c(12), val n(10.2), nota m, dt t, ok l, vechi c(4)");
  EXPECT_FALSE(a.check());
  // A check that fails before it owns the work folder must not remove it: the file inside stands
  // for the only original of another station.
  EXPECT_TRUE(fs::exists(work / "pret.dbf.old"));
}

// "No" and "Rn" start with a capital and end in a small letter, which marks them as
// auto-increment. The list comes from the parsed text, so no table has to exist.
TEST_F(ActstruTest, AllfldsLeavesOutAutoIncrementUnlessAskedForAll) {
  ACTSTRU a = actstru("No i(4.0), cod c(5), Rn i, val n(3)");
  EXPECT_EQ(a.allflds(), "COD,VAL");
  EXPECT_EQ(a.allflds(true), "NO,COD,RN,VAL");
}

// 300 is above the 254 characters a C field can hold. The message has to name both the table and
// the limit.
TEST_F(ActstruTest, AFaultyFieldListIsRefusedNamingTheTable) {
  auto a = ACTSTRU::make(folder(), "pret", "cod c(300.0)", msgs_);
  ASSERT_FALSE(a);
  EXPECT_NE(a.error().message.find("pret"), std::string::npos);
  EXPECT_NE(a.error().message.find("254"), std::string::npos);
}

}  // namespace
}  // namespace lib
