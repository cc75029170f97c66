/*
 * Checks dbf tables made in a temporary directory through the calls a program would use, and
 * against the raw bytes and sizes of the files. Many tests make a table, fill a blank record,
 * append it and read it back, often after closing the handle so that the values come from disk.
 * The sharing and locking tests open one file twice and let the two handles compete. Hook tests
 * compare a log of calls with the writes that caused them, and the damage tests spoil a good table
 * before opening it.
 */
#include "runtime/dbf/table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "testing/temp_dir.h"

namespace rt::dbf {
namespace {

namespace fs = std::filesystem;

// One field for each type the table can hold. The values after the type are width, decimals and
// nullable; the last three of ID are the autoincrement mark, the next value and the step. Types
// with a fixed width are given 0 and get theirs from the table: DAY ends up 8 wide and ID 4. QTY,
// DAY, NOTE and VC are nullable, which the null tests rely on.
std::vector<FieldSpec> all_types() {
  return {
      {"ID", 'I', 0, 0, false, false, true, 1, 1},
      {"NAME", 'C', 12},
      {"QTY", 'N', 10, 3, true},
      {"RATE", 'F', 8, 2},
      {"DAY", 'D', 0, 0, true},
      {"STAMP", 'T'},
      {"OK", 'L'},
      {"PRICE", 'Y'},
      {"RATIO", 'B', 0, 2},
      {"NOTE", 'M', 0, 0, true},
      {"PIC", 'G'},
      {"VC", 'V', 10, 0, true},
      {"VB", 'Q', 6},
      {"BLOB", 'W'},
      {"RAW", 'C', 4, 0, false, true},
  };
}

Decimal dec38() { return *Decimal::parse(std::string(38, '9')); }

// Reads the file on its own stream, so a test sees what has reached the file while its table is
// still open. A file that cannot be opened gives an empty string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class TableTest : public tst::TempDirTest {
 protected:
  // The returned table still has the file to itself, which is why pack() and zap() work on it at
  // once and why tests reset it before opening the file in another way. A failed create is
  // recorded as a test failure and gives null.
  std::unique_ptr<Table> make(const std::vector<FieldSpec>& specs,
                              const std::string& name = "t.dbf") {
    auto t = Table::create(file(name), specs);
    EXPECT_TRUE(t) << t.error().message;
    return t ? std::move(*t) : nullptr;
  }
  // A failed ASSERT here leaves only this helper: the test is marked as failed but goes on with
  // the field unset.
  static void put(Table& t, Record& r, std::string_view field, const Value& v) {
    auto i = t.field_index(field);
    ASSERT_TRUE(i) << field;
    auto s = t.set(r, *i, v);
    ASSERT_TRUE(s) << s.error().message;
  }
  // The field must exist, as the index is used without a check. A value that cannot be decoded is
  // recorded as a failure and comes back as a default Value.
  static Value get(const Table& t, const Record& r, std::string_view field) {
    auto v = t.value(r, *t.field_index(field));
    EXPECT_TRUE(v) << v.error().message;
    return v ? *v : Value();
  }
};

TEST_F(TableTest, EveryFieldTypeReadsBackAsWritten) {
  auto t = make(all_types());
  // The table has both an autoincrement field and variable-length ones, and the varchar version
  // wins; with autoincrement alone it would be kLevel30AutoInc.
  EXPECT_EQ(t->structure().version, version::kLevel30Varchar);
  const auto dt = *DateTime::from_parts(2026, 12, 31, 23, 59, 58, 123);
  struct Row {
    std::string_view field;
    Value v;
  } rows[] = {
      {"NAME", Value::character("abc ăîş")},
      {"QTY", Value::numeric(*Decimal::parse("-123.456"))},
      {"RATE", Value::numeric(*Decimal::parse("12.50"))},
      {"DAY", Value::date(*Date::from_ymd(2024, 2, 29))},
      {"STAMP", Value::datetime(dt)},
      {"OK", Value::logical(true)},
      {"PRICE", Value::currency(*Decimal::parse("-922337203685477.5807"))},
      {"RATIO", Value::dbl(0.1)},
      {"NOTE", Value::memo(std::string(1000, 'x') + "\r\nend")},
      {"PIC", Value::binary(Type::General, std::string("\0\1\2\xff", 4))},
      {"VC", Value::binary(Type::Varchar, "short")},
      {"VB", Value::binary(Type::Varbinary, std::string("\0ab\0cd", 6))},
      {"BLOB", Value::binary(Type::Blob, std::string(70000, '\x7f'))},
      {"RAW", Value::character("\x01\x02\x03\x04")},
  };
  // ID is left out of the rows on purpose: append() gives it its number, checked as 1 after
  // reopening.
  Record r = t->blank();
  for (const auto& row : rows) put(*t, r, row.field, row.v);
  ASSERT_TRUE(t->append(r));
  EXPECT_EQ(r.recno, 1u);
  // The creating handle must go before the shared open below can succeed, and the values then have
  // to come from the files.
  t.reset();

  // The file was made as t.dbf, so this also checks that a table is found by a name in another
  // case.
  auto back = Table::open(file("T.DBF"), OpenMode::Shared);
  ASSERT_TRUE(back) << back.error().message;
  Record rec;
  ASSERT_TRUE((*back)->read(1, rec));
  EXPECT_EQ(get(**back, rec, "ID").as_int(), 1);
  for (const auto& row : rows) {
    const Value v = get(**back, rec, row.field);
    if (row.field == "NAME") {
      // The width counts bytes: "abc " takes 4 and the three accented letters 2 each, so 10 of the
      // 12 are used and two blanks follow.
      EXPECT_EQ(v.text(), std::string("abc ăîş") + "  ") << "padded to the width";
    } else if (row.field == "QTY" || row.field == "RATE" || row.field == "PRICE") {
      EXPECT_EQ(v.number(), row.v.number()) << row.field;
    } else if (row.field == "RATIO") {
      EXPECT_EQ(v.as_double(), 0.1);
    } else if (row.field == "STAMP") {
      EXPECT_EQ(v.datetime(), dt);
    } else if (row.field == "DAY") {
      EXPECT_EQ(v.date(), row.v.date());
    } else if (row.field == "OK") {
      EXPECT_TRUE(v.logical());
    } else {
      // The remaining types come back byte for byte, zero bytes included. VC is 10 wide but
      // returns only the 5 bytes of "short", without padding.
      EXPECT_EQ(v.text(), row.v.text()) << row.field;
    }
  }
}

TEST_F(TableTest, WidthAndDecimalsOfEachTypeSurviveReopening) {
  make(all_types()).reset();
  auto t = Table::open(file("t.dbf"), OpenMode::Shared);
  ASSERT_TRUE(t) << t.error().message;
  struct Row {
    std::string_view field;
    // PRICE was declared without decimals and still reports 4, and RATIO without a width reports
    // 8: these belong to the type and not to the declaration.
    int width, decimals;
  } rows[] = {{"QTY", 10, 3},  {"RATE", 8, 2}, {"PRICE", 8, 4},
              {"RATIO", 8, 2}, {"DAY", 8, 0},  {"ID", 4, 0}};
  for (const auto& r : rows) {
    const auto& f = (*t)->structure().fields[*(*t)->field_index(r.field)];
    EXPECT_EQ(f.width, r.width) << r.field;
    EXPECT_EQ(f.decimals, r.decimals) << r.field;
  }
  // 19 decimals are too many for a B field, so the create itself must fail.
  EXPECT_FALSE(Table::create(file("b.dbf"), {{"R", 'B', 0, 19}}));
}

TEST_F(TableTest, ColumnsAreFoundByNameInAnyCaseAndOnlyByTheWholeName) {
  // CANT is the start of CANTV, so a search that compared only the shorter length would be caught.
  // It is also nullable, which gives the table the null flags column that the last cases look for.
  auto t = make({{"CANT", 'N', 10, 3, true}, {"CANTV", 'N', 10, 3}, {"NRDO", 'N', 7}});
  ASSERT_TRUE(t);
  const struct {
    std::string_view name;
    std::optional<size_t> index;
  } cases[] = {
      {"CANT", 0},
      {"cant", 0},
      {"CaNt", 0},
      {"cantv", 1},
      {"NrDo", 2},
      {"CAN", std::nullopt},
      {"CANTVX", std::nullopt},
      {"cant ", std::nullopt},
      {"", std::nullopt},
      // The null flags column is the table's own: it is never found by name.
      {"_NULLFLAGS", std::nullopt},
      {"_nullflags", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(t->field_index(c.name), c.index) << '"' << c.name << '"';
}

TEST_F(TableTest, NullsAndBlanksAreKeptApart) {
  auto t = make(all_types());
  Record r = t->blank();
  EXPECT_TRUE(get(*t, r, "QTY").is_null()) << "a nullable field starts null";
  EXPECT_FALSE(get(*t, r, "RATE").is_null());
  put(*t, r, "VC", Value::null(Type::Varchar));
  put(*t, r, "NOTE", Value::null(Type::Memo));
  // An empty date in a nullable field is a value: it clears the null the blank record began with,
  // yet the date read back is empty.
  put(*t, r, "DAY", Value::date(Date()));
  ASSERT_TRUE(t->append(r));
  Record rec;
  ASSERT_TRUE(t->read(1, rec));
  EXPECT_TRUE(get(*t, rec, "VC").is_null());
  EXPECT_TRUE(get(*t, rec, "NOTE").is_null());
  EXPECT_TRUE(get(*t, rec, "QTY").is_null());
  EXPECT_FALSE(get(*t, rec, "DAY").is_null());
  EXPECT_TRUE(get(*t, rec, "DAY").date().is_empty());
  // RATE was never set and is not nullable, so its blanks read as 0 and not as null.
  EXPECT_EQ(get(*t, rec, "RATE").number(), Decimal(0));
  const auto s = t->set(rec, *t->field_index("RATE"), Value::null(Type::Numeric));
  EXPECT_EQ(s.error().number, err::kFieldNotNullable);
}

TEST_F(TableTest, ValuesThatDoNotFitAreRefusedAndNothingChanges) {
  auto t = make({{"N", 'N', 5, 2}, {"I", 'I'}, {"L", 'L'}, {"Y", 'Y'}});
  Record r = t->blank();
  // Each case below works on the same record, so one comparison with this copy at the end covers
  // them all.
  const Record before = r;
  // 38 digits: a decimal, but none once scaled to the field's decimals.
  const Value huge = Value::numeric(dec38());
  struct Case {
    std::string_view field;
    Value v;
    // For N with width 5 and 2 decimals, 1000 would need the 7 characters of 1000.00. For I, 1.5
    // is not whole and 3,000,000,000 is above the 32-bit limit of 2,147,483,647. A value of the
    // wrong type is a mismatch even where, like the text "1", it could be converted.
    int error;
  } cases[] = {
      {"N", Value::numeric(1000), err::kNumericOverflow},
      {"N", Value::character("1"), err::kDataTypeMismatch},
      {"I", Value::numeric(*Decimal::parse("1.5")), err::kNumericOverflow},
      {"I", Value::numeric(Decimal(3'000'000'000LL)), err::kNumericOverflow},
      {"L", Value::integer(1), err::kDataTypeMismatch},
      {"N", huge, err::kNumericOverflow},
      {"Y", huge, err::kNumericOverflow},
  };
  for (const auto& c : cases) {
    const auto s = t->set(r, *t->field_index(c.field), c.v);
    ASSERT_FALSE(s) << c.field;
    EXPECT_EQ(s.error().number, c.error) << c.field;
    // The error must name the table, since a program may have many open.
    EXPECT_NE(s.error().message.find("t.dbf"), std::string::npos) << s.error().message;
  }
  EXPECT_EQ(r.bytes, before.bytes);
}

TEST_F(TableTest, HeaderCountSizeAndEndMarkAgreeAfterEachOperation) {
  auto t = make({{"A", 'C', 3}, {"M", 'M'}});
  // Compares the file on disk with the structure in memory. A record here takes 1 byte for the
  // deletion mark, 3 for A and 4 for the memo pointer, so five records make the file the header
  // plus 40 bytes plus the end mark.
  auto check = [&](uint32_t count) {
    const std::string bytes = slurp(dir() / "t.dbf");
    const auto& s = t->structure();
    EXPECT_EQ(bytes.size(), s.header_size + size_t(count) * s.record_size + 1);
    EXPECT_EQ(bytes.back(), '\x1A');
    // The count is stored low byte first from offset 4. Its two low bytes are enough for the few
    // records used here.
    EXPECT_EQ(static_cast<uint8_t>(bytes[4]) | static_cast<uint8_t>(bytes[5]) << 8, count);
    EXPECT_EQ(t->record_count(), count);
  };
  check(0);
  for (int i = 0; i < 5; ++i) {
    Record r = t->blank();
    put(*t, r, "A", Value::character(std::to_string(i)));
    put(*t, r, "M", Value::memo("memo " + std::to_string(i)));
    ASSERT_TRUE(t->append(r));
  }
  check(5);
  ASSERT_TRUE(t->set_deleted(2, true));
  ASSERT_TRUE(t->set_deleted(4, true));
  // Record 4 is marked and unmarked again, so pack() below may drop record 2 only.
  ASSERT_TRUE(t->set_deleted(4, false));
  // Marking a record as deleted leaves it in the file, so the count stays at 5 until the pack.
  check(5);
  ASSERT_TRUE(t->pack());
  check(4);
  std::vector<std::string> left;
  for (uint32_t i = 1; i <= 4; ++i) {
    Record r;
    ASSERT_TRUE(t->read(i, r));
    // Reading the memos and not just the rows shows that the pointers still lead to the right text
    // after the pack.
    left.push_back(get(*t, r, "M").text());
  }
  EXPECT_EQ(left, (std::vector<std::string>{"memo 0", "memo 2", "memo 3", "memo 4"}));
  ASSERT_TRUE(t->zap());
  check(0);
  // What is left after zap() is the 512-byte header of the memo file, without any block.
  EXPECT_EQ(fs::file_size(dir() / "t.fpt"), 512u);
}

// Records appended together land after the ones there, in order, with their numbers, the
// header's count and the end mark as single appends leave them; on a shared table too, where
// they go one by one.
TEST_F(TableTest, RecordsAppendedTogetherFollowInOrderOnOwnAndSharedTables) {
  for (const bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "shared" : "own");
    const std::string name = shared ? "s.dbf" : "o.dbf";
    std::unique_ptr<Table> t = make({{"A", 'C', 3}, {"N", 'N', 5}}, name);
    ASSERT_TRUE(t);
    // make() leaves the table open for this handle alone, so the shared case has to close it and
    // open it again.
    if (shared) {
      t.reset();
      auto opened = Table::open(file(name), OpenMode::Shared);
      ASSERT_TRUE(opened) << opened.error().message;
      t = std::move(*opened);
    }
    // The lambda holds t by reference and so uses whichever handle the lines above left in place.
    const auto record = [&](int i) {
      Record r = t->blank();
      put(*t, r, "A", Value::character("r" + std::to_string(i)));
      put(*t, r, "N", Value::numeric(Decimal(i)));
      return r;
    };
    Record first = record(1);
    ASSERT_TRUE(t->append(first));
    std::vector<Record> more = {record(2), record(3), record(4)};
    ASSERT_TRUE(t->append_all(more));
    // append_all() writes the new numbers back into the caller's records: with one record already
    // there, they become 2, 3 and 4.
    EXPECT_EQ(more[0].recno, 2u);
    EXPECT_EQ(more[2].recno, 4u);
    // An empty list is accepted and changes nothing: the size and count checked next are still
    // those of four records.
    std::vector<Record> none;
    ASSERT_TRUE(t->append_all(none));
    const std::string bytes = slurp(dir() / name);
    const auto& st = t->structure();
    EXPECT_EQ(bytes.size(), st.header_size + 4 * st.record_size + 1);
    EXPECT_EQ(bytes.back(), '\x1A');
    EXPECT_EQ(static_cast<uint8_t>(bytes[4]), 4);
    t.reset();
    auto back = Table::open(file(name), OpenMode::Shared);
    ASSERT_TRUE(back);
    ASSERT_EQ((*back)->record_count(), 4u);
    for (uint32_t i = 1; i <= 4; ++i) {
      Record r;
      ASSERT_TRUE((*back)->read(i, r));
      EXPECT_EQ(get(**back, r, "A").text(), "r" + std::to_string(i) + " ");
    }
  }
}

TEST_F(TableTest, MemoIsRewrittenInPlaceWhenItFitsAndMovedWhenItGrows) {
  auto t = make({{"M", 'M'}});
  Record r = t->blank();
  put(*t, r, "M", Value::memo(std::string(50, 'a')));
  ASSERT_TRUE(t->append(r));
  // The first memo takes 8 bytes of block header and 50 of text, which is 58 and so one 64-byte
  // block.
  const auto size1 = fs::file_size(dir() / "t.fpt");
  put(*t, r, "M", Value::memo(std::string(56, 'b')));  // 8 + 56 still fits one 64-byte block
  ASSERT_TRUE(t->write(r));
  EXPECT_EQ(fs::file_size(dir() / "t.fpt"), size1);
  // 8 + 57 is 65 bytes, one too many for the block. The memo moves to two new blocks at the end,
  // so the file grows by 128 while the old block stays behind unused.
  put(*t, r, "M", Value::memo(std::string(57, 'c')));
  ASSERT_TRUE(t->write(r));
  EXPECT_EQ(fs::file_size(dir() / "t.fpt"), size1 + 128);
  Record back;
  ASSERT_TRUE(t->read(1, back));
  EXPECT_EQ(get(*t, back, "M").text(), std::string(57, 'c'));
  ASSERT_TRUE(t->pack_memo());
  // Packing drops the abandoned block: the header and the two blocks in use remain.
  EXPECT_EQ(fs::file_size(dir() / "t.fpt"), 512u + 128);
  ASSERT_TRUE(t->read(1, back));
  EXPECT_EQ(get(*t, back, "M").text(), std::string(57, 'c'));
}

TEST_F(TableTest, MemoOfACopiedRecordNeverOverwritesTheOriginals) {
  make({{"M", 'M'}}).reset();
  auto t = Table::open(file("t.dbf"), OpenMode::Shared);
  Record first = (*t)->blank();
  put(**t, first, "M", Value::memo("original"));
  ASSERT_TRUE((*t)->append(first));
  // The copy carries the same memo pointer as the original. With recno 0 it stands for a record
  // not yet in the file, so setting its memo must take a new block and leave the one it points to
  // alone.
  Record copy = first;
  copy.recno = 0;
  put(**t, copy, "M", Value::memo("copy"));
  ASSERT_TRUE((*t)->append(copy));
  // This handle holds no lock on record 1, so the edit below may not reuse the memo's block, even
  // though the new text would fit.
  Record unlocked;
  ASSERT_TRUE((*t)->read(1, unlocked));
  put(**t, unlocked, "M", Value::memo("edit"));  // not written: record 1 must keep its memo
  Record back;
  ASSERT_TRUE((*t)->read(1, back));
  EXPECT_EQ(get(**t, back, "M").text(), "original");
  ASSERT_TRUE((*t)->read(2, back));
  EXPECT_EQ(get(**t, back, "M").text(), "copy");
}

TEST_F(TableTest, CreateRefusesATableOpenElsewhere) {
  make({{"A", 'C', 1}}).reset();
  auto open = Table::open(file("t.dbf"), OpenMode::Shared);
  auto again = Table::create(file("t.dbf"), {{"B", 'C', 1}});
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().number, err::kFileAccessDenied);
  // The refused create must leave the table usable through the handle that was already open.
  EXPECT_EQ((*open)->field(0).name, "A");
}

TEST_F(TableTest, AutoIncrementFollowsNextValueAndStep) {
  auto t = make({{"NO", 'I', 0, 0, false, false, true, 10, 5}, {"A", 'C', 1}});
  EXPECT_EQ(t->structure().version, version::kLevel30AutoInc);
  for (int i = 0; i < 3; ++i) {
    Record r = t->blank();
    // append() puts the number into the caller's record as well, so it is read from r without
    // going back to the file: 10, 15, then 20.
    ASSERT_TRUE(t->append(r));
    EXPECT_EQ(get(*t, r, "NO").as_int(), 10 + 5 * i);
  }
  t.reset();
  auto back = Table::open(file("t.dbf"), OpenMode::Shared);
  // The next number is kept in the file header: after 10, 15 and 20 the reopened table continues
  // with 25.
  EXPECT_EQ((*back)->field(0).autoinc_next, 25u);
  EXPECT_EQ((*back)->field(0).autoinc_step, 5);
}

TEST_F(TableTest, ColumnsAreAddedChangedAndDroppedWithTheRowsKept) {
  auto t = make({{"NAME", 'C', 5}, {"QTY", 'N', 5, 1}, {"NOTE", 'M'}});
  for (int i = 1; i <= 3; ++i) {
    Record r = t->blank();
    put(*t, r, "NAME", Value::character("n" + std::to_string(i)));
    put(*t, r, "QTY", Value::numeric(Decimal(i * 100)));
    put(*t, r, "NOTE", Value::memo("note " + std::to_string(i)));
    ASSERT_TRUE(t->append(r));
  }
  ASSERT_TRUE(t->set_deleted(2, true));
  // The four changes run in the order written, and all of them before the first status is checked.
  // An empty name in a new definition keeps the old one, and the column to change is found in any
  // case.
  for (const Status& s : {t->add_column({"EXTRA", 'L'}), t->alter_column("name", {"", 'C', 20}),
                          t->alter_column("QTY", {"", 'N', 3}), t->drop_column("NOTE")})
    ASSERT_TRUE(s) << s.error().message;
  ASSERT_EQ(t->field_count(), 3u);
  EXPECT_EQ(t->field(0).width, 20);
  EXPECT_EQ(t->record_count(), 3u);
  for (uint32_t i = 1; i <= 3; ++i) {
    Record r;
    ASSERT_TRUE(t->read(i, r));
    EXPECT_EQ(r.deleted(), i == 2);
    // The text is padded to the new width: 2 characters and 18 blanks make 20.
    EXPECT_EQ(get(*t, r, "NAME").text(), "n" + std::to_string(i) + std::string(18, ' '));
    // The values 100, 200 and 300 just fit the 3 digits left after the change from 5 with one
    // decimal.
    EXPECT_EQ(get(*t, r, "QTY").number(), Decimal(int(i) * 100));
    EXPECT_FALSE(get(*t, r, "EXTRA").logical());
  }
  // The changes leave a backup file next to the table.
  EXPECT_TRUE(fs::exists(dir() / "t.bak"));
  EXPECT_FALSE(fs::exists(dir() / "t.fpt")) << "no memo field is left";
}

// The blank record follows the structure: after a text column gives way to a binary integer
// of the same width, a blank record (and one made blank over another's image) holds the
// integer's zeros, not the old column's blanks.
TEST_F(TableTest, TheBlankRecordFollowsTheStructureAfterItChanges) {
  auto t = make({{"NAME", 'C', 5}, {"X", 'C', 4}});
  const Record before = t->blank();
  Record used = before;
  put(*t, used, "NAME", Value::character("abc"));
  for (const Status& s : {t->drop_column("X"), t->add_column({"Y", 'I'})})
    ASSERT_TRUE(s) << s.error().message;
  // The record size does not change, so a blank image kept from the old structure would still have
  // the right length. Only its content can give it away.
  ASSERT_EQ(t->structure().record_size, before.bytes.size());
  Record fresh = t->blank();
  // Unlike blank(), this reuses a record that already holds data, so the old text in NAME has to
  // be cleared too.
  t->blank_into(used);
  for (const Record* r : {&fresh, &used}) {
    EXPECT_EQ(r->recno, 0u);
    EXPECT_EQ(get(*t, *r, "Y").as_int(), 0);
    EXPECT_EQ(get(*t, *r, "NAME").text(), "     ");
    EXPECT_FALSE(r->deleted());
  }
  // Both ways of making a blank record must agree byte for byte, and both must differ from the
  // blank of the old structure.
  EXPECT_EQ(fresh.bytes, used.bytes);
  EXPECT_NE(fresh.bytes, before.bytes);
}

TEST_F(TableTest, OlderLevelKeepsNoFlagsAndTenDigitMemoPointers) {
  // This option selects the older format. Without a memo field it gives kLevel03, with one
  // kLevel2Memo.
  CreateOptions older;
  older.older_level = true;
  struct Case {
    std::vector<FieldSpec> specs;
    uint8_t version;
  } cases[] = {{{{"A", 'C', 5}, {"N", 'N', 6, 2}}, version::kLevel03},
               {{{"A", 'C', 5}, {"N", 'N', 6, 2}, {"M", 'M'}}, version::kLevel2Memo}};
  for (const auto& c : cases) {
    {
      auto t = Table::create(file("old.dbf"), c.specs, older);
      ASSERT_TRUE(t) << t.error().message;
      EXPECT_EQ((*t)->structure().version, c.version);
      EXPECT_FALSE((*t)->structure().has_backlink_area);
      // The inner block ends before the shared open below, since the handle from create() would
      // keep others out.
      Record r = (*t)->blank();
      put(**t, r, "A", Value::character("abc"));
      put(**t, r, "N", Value::numeric(*Decimal::parse("-1.5")));
      if ((*t)->field_index("M")) put(**t, r, "M", Value::memo("old memo"));
      ASSERT_TRUE((*t)->append(r));
    }
    auto t = Table::open(file("old.dbf"), OpenMode::Shared);
    ASSERT_TRUE(t) << t.error().message;
    // A header of this level is 32 bytes, then 32 for each field and 1 closing byte: 97 for two
    // fields and 129 for three.
    EXPECT_EQ((*t)->structure().header_size, 32 + 32 * c.specs.size() + 1);
    Record r;
    ASSERT_TRUE((*t)->read(1, r));
    EXPECT_EQ(get(**t, r, "N").number(), *Decimal::parse("-1.50"));
    if (auto m = (*t)->field_index("M")) {
      EXPECT_EQ((*t)->field(*m).width, 10);
      EXPECT_EQ(get(**t, r, "M").text(), "old memo");
      // The pointer is stored as text, right-aligned in ten characters. Block 8 of 64 bytes starts
      // at byte 512, just after the memo file's header.
      EXPECT_EQ(r.bytes.substr((*t)->field(*m).offset, 10), "         8");
    }
  }
  EXPECT_FALSE(Table::create(file("bad.dbf"), {{"I", 'I'}}, older)) << "no I at that level";
}

TEST_F(TableTest, WholeTableOperationsNeedExclusiveUse) {
  make({{"A", 'C', 1}}).reset();
  auto t = Table::open(file("t.dbf"), OpenMode::Shared);
  ASSERT_TRUE(t);
  EXPECT_EQ((*t)->pack().error().number, err::kExclusiveRequired);
  EXPECT_EQ((*t)->zap().error().number, err::kExclusiveRequired);
  EXPECT_EQ((*t)->drop_column("A").error().number, err::kExclusiveRequired);
  // A read-only open is allowed next to a shared one, and its refusal to append has an error of
  // its own.
  auto ro = Table::open(file("t.dbf"), OpenMode::ReadOnly);
  Record r = (*ro)->blank();
  EXPECT_EQ((*ro)->append(r).error().number, err::kFileIsReadOnly);
}

TEST_F(TableTest, ExclusiveAndSharedOpensExcludeEachOther) {
  make({{"A", 'C', 1}}).reset();
  {
    auto shared = Table::open(file("t.dbf"), OpenMode::Shared);
    ASSERT_TRUE(shared);
    auto ex = Table::open(file("t.dbf"), OpenMode::Exclusive);
    ASSERT_FALSE(ex);
    EXPECT_EQ(ex.error().number, err::kFileAccessDenied);
    EXPECT_NE(ex.error().message.find("t.dbf"), std::string::npos);
    // A second shared open succeeds while the first is still held, so only the exclusive one was
    // refused.
    EXPECT_TRUE(Table::open(file("t.dbf"), OpenMode::Shared));
  }
  // The shared handle went with the block above; otherwise this open would fail as well.
  auto ex = Table::open(file("t.dbf"), OpenMode::Exclusive);
  ASSERT_TRUE(ex);
  // Even a reader is kept out while the table is open exclusively.
  for (auto mode : {OpenMode::Shared, OpenMode::ReadOnly, OpenMode::Exclusive}) {
    auto other = Table::open(file("t.dbf"), mode);
    ASSERT_FALSE(other);
    EXPECT_EQ(other.error().number, err::kFileAccessDenied);
  }
}

TEST_F(TableTest, ALockHeldElsewhereFailsAfterTheRetryAndNothingIsWritten) {
  make({{"A", 'C', 1}}).reset();
  Settings quick;
  // A short retry time keeps the refused locks below from holding up the test.
  quick.lock_retry_ms = 50;
  auto a = Table::open(file("t.dbf"), OpenMode::Shared, quick);
  auto b = Table::open(file("t.dbf"), OpenMode::Shared, quick);
  Record r = (*a)->blank();
  put(**a, r, "A", Value::character("x"));
  ASSERT_TRUE((*a)->append(r));

  ASSERT_TRUE((*a)->lock_record(1));
  Record rb;
  ASSERT_TRUE((*b)->read(1, rb)) << "a locked record can still be read";
  put(**b, rb, "A", Value::character("y"));
  // Handle b has no lock on the record, so write() needs to get one, and fails because a holds it.
  auto s = (*b)->write(rb);
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().number, err::kRecordInUse);
  EXPECT_EQ((*b)->set_deleted(1, true).error().number, err::kRecordInUse);
  (*a)->unlock_record(1);
  // Read again from the file: neither the refused write nor the refused deletion may have left a
  // trace.
  ASSERT_TRUE((*a)->read(1, r));
  EXPECT_EQ(get(**a, r, "A").text(), "x");
  EXPECT_FALSE(r.deleted());

  ASSERT_TRUE((*a)->lock_file());
  EXPECT_EQ((*b)->lock_record(1).error().number, err::kRecordInUse);
  Record nr = (*b)->blank();
  // An append is refused with kLockFailed while a record lock gets kRecordInUse, although the same
  // file lock stands behind both.
  EXPECT_EQ((*b)->append(nr).error().number, err::kLockFailed);
  EXPECT_EQ((*b)->lock_file().error().number, err::kLockFailed);
  ASSERT_TRUE((*a)->lock_record(1)) << "the file lock covers the holder's own record locks";
  (*a)->unlock_file();
  EXPECT_EQ((*b)->lock_record(1).error().number, err::kRecordInUse)
      << "a record lock taken under the file lock outlives it";
  (*a)->unlock_all();
  EXPECT_TRUE((*b)->lock_record(1));
  // The append refused earlier must not have raised the count, and the same record can then be
  // appended as number 2.
  EXPECT_EQ((*b)->record_count(), 1u);
  ASSERT_TRUE((*b)->append(nr));
  EXPECT_EQ(nr.recno, 2u);
}

TEST_F(TableTest, ChangeByAnotherWriterIsDetected) {
  make({{"A", 'C', 1}}).reset();
  auto a = Table::open(file("t.dbf"), OpenMode::Shared);
  auto b = Table::open(file("t.dbf"), OpenMode::Shared);
  Record r = (*a)->blank();
  ASSERT_TRUE((*a)->append(r));
  Record seen;
  // Handle b was opened while the table was empty, so record 1 lies past the count it knows.
  ASSERT_TRUE((*b)->read(1, seen)) << "the count is reread for a record beyond it";
  // changed_since() compares the image read earlier with the file, so seen has to be kept as it
  // was read. The extra star takes the answer out of the result.
  EXPECT_FALSE(*(*b)->changed_since(seen));
  put(**a, r, "A", Value::character("z"));
  // r got its number from append(), so this write goes to record 1, the one b has read.
  ASSERT_TRUE((*a)->write(r));
  EXPECT_TRUE(*(*b)->changed_since(seen));
}

// A set of records read at once comes in the order asked, each as read() gives it, also
// records another open appended since (the count is read again); 0 or a number past the
// table is out of range.
TEST_F(TableTest, RecordsReadAtOnceComeInTheOrderAsked) {
  make({{"A", 'C', 3}}).reset();
  auto a = Table::open(file("t.dbf"), OpenMode::Shared);
  auto b = Table::open(file("t.dbf"), OpenMode::Shared);
  for (const char* v : {"one", "two", "thr", "fou"}) {
    Record r = (*a)->blank();
    put(**a, r, "A", Value::character(v));
    ASSERT_TRUE((*a)->append(r));
  }
  std::string buf;
  // Records next to one another in the file and the list come with one read.
  const std::pair<std::vector<uint32_t>, const char*> asked[] = {
      {{4, 1, 3, 1}, " fou one thr one"},
      {{1, 2, 3, 4}, " one two thr fou"},
      {{2, 3, 1, 2}, " two thr one two"},
      {{3, 4, 4, 3}, " thr fou fou thr"},
      {{4}, " fou"},
  };
  for (const auto& [recnos, want] : asked) {
    ASSERT_TRUE((*b)->read_records(recnos, buf));
    EXPECT_EQ(buf, want);
  }
  // One bad number refuses the whole list, even between valid ones: the table has 4 records, so 5
  // is past its end.
  const std::vector<uint32_t> refused[] = {{2, 5}, {0}, {3, 0, 1}};
  for (const auto& recnos : refused) {
    const Status s = (*b)->read_records(recnos, buf);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().number, err::kRecordOutOfRange) << s.error().message;
  }
  // An empty list is no error, and it clears what the last call left in the buffer.
  EXPECT_TRUE((*b)->read_records({}, buf));
  EXPECT_TRUE(buf.empty());
}

// While the index layer holds every writer off, records read twice in a block of the file
// come from memory the second time: every read still gives what the file holds, a write of
// this open is seen at once, and what other opens wrote while the writers were let go is seen
// once they are held off again.
TEST_F(TableTest, RecordsReadAgainWhileWritersAreHeldOffComeAsTheFileHolds) {
  make({{"A", 'C', 100}}).reset();
  auto a = Table::open(file("t.dbf"), OpenMode::Shared);
  auto b = Table::open(file("t.dbf"), OpenMode::Shared);
  ASSERT_TRUE(a && b);
  std::vector<std::string> held(1);  // held[n]: record n as the file holds it
  // Writes through the given handle and notes the resulting bytes in held. An n of 0 appends and
  // takes the number from the new record; another n overwrites that record.
  const auto write = [&](Table& t, uint32_t n, const std::string& text) {
    Record r = t.blank();
    put(t, r, "A", Value::character(text));
    if (n == 0) {
      ASSERT_TRUE(t.append(r));
      n = r.recno;
    } else {
      r.recno = n;
      ASSERT_TRUE(t.write(r));
    }
    if (held.size() <= n) held.resize(n + 1);
    held[n] = r.bytes;
  };
  // With 162 records a block, these 500 fill three blocks and put records 487 to 500 in a fourth,
  // shorter one.
  for (int n = 1; n <= 500; ++n) write(**a, 0, "r" + std::to_string(n));
  std::string buf;
  const auto check = [&](const std::vector<uint32_t>& recnos, const char* when) {
    ASSERT_TRUE((*b)->read_records(recnos, buf)) << when;
    std::string want;
    for (uint32_t n : recnos) want += held[n];
    EXPECT_EQ(buf, want) << when << ", records from " << recnos.front();
  };
  (*b)->set_writers_held_off(true);
  // A block holds 16 KiB of records (162 of these): reads within one, across two, and in
  // the last one, which the file ends in.
  const std::vector<uint32_t> reads[] = {
      {5, 6, 7}, {8, 9}, {10, 11, 12}, {7, 12, 5},        {160, 161, 162, 163, 164},
      {163},     {500},  {499, 500},   {3, 499, 161, 162}};
  // The order matters: {5, 6, 7} touches the first block, and the reads after it return to the
  // same block.
  for (const auto& r : reads) check(r, "held off");
  // This handle may write while the others are held off, so whatever it keeps in memory must take
  // in its own writes.
  write(**b, 9, "b9");
  check({8, 9, 10}, "after a write of this open");
  write(**b, 0, "b501");
  check({499, 500, 501}, "after an append of this open");
  (*b)->set_writers_held_off(false);
  // The other handle writes only after the hold is lifted. Records 10 to 12 were read before, so
  // an old copy of record 11 would show here.
  write(**a, 11, "a11");
  write(**a, 0, "a502");
  (*b)->set_writers_held_off(true);
  // The count is read again because the other handle appended record 502 in the meantime.
  ASSERT_TRUE((*b)->refresh_count());
  check({10, 11, 12}, "after another open wrote");
  check({11}, "read again");
  check({500, 501, 502}, "after another open appended");
}

// Logs each call as one line of text, so a test can compare the whole sequence at once. "old" or
// "new" says whether the table passed an earlier image of the record, which it does for a change
// and not for an append.
struct RecordingHook : RecordHook {
  std::vector<std::string> calls;
  bool refuse = false;
  Status check(const Table& t, uint32_t recno, std::optional<std::string_view> old,
               std::string_view rec) override {
    calls.push_back("check " + std::to_string(recno) + (old ? " old" : " new") + " " +
                    t.value(rec, 0)->text());
    // The attempt is logged before it is refused, so a refused write leaves a check in the log
    // without an apply.
    if (refuse) return Error(err::kUniquenessViolated, "duplicate key");
    return Status::ok();
  }
  Status apply(const Table& t, uint32_t recno, std::optional<std::string_view> old,
               std::string_view rec) override {
    // The first byte of a record is its deletion mark, a star when it is deleted.
    calls.push_back("apply " + std::to_string(recno) + (old ? " old" : " new") + " " +
                    t.value(rec, 0)->text() + (rec[0] == '*' ? " deleted" : ""));
    return Status::ok();
  }
  Status rebuilt(const Table&) override {
    calls.push_back("rebuilt");
    return Status::ok();
  }
};

TEST_F(TableTest, HooksSeeEveryWriteAndCanRefuseItBeforeAnythingIsWritten) {
  auto t = make({{"K", 'C', 1}});
  auto hook = std::make_shared<RecordingHook>();
  t->attach(hook);
  Record r = t->blank();
  put(*t, r, "K", Value::character("a"));
  ASSERT_TRUE(t->append(r));
  put(*t, r, "K", Value::character("b"));
  ASSERT_TRUE(t->write(r));
  // Marking a record as deleted goes through the hook like any other write, with the earlier image
  // passed along.
  ASSERT_TRUE(t->set_deleted(1, true));
  hook->refuse = true;
  Record r2 = t->blank();
  put(*t, r2, "K", Value::character("c"));
  EXPECT_EQ(t->append(r2).error().number, err::kUniquenessViolated);
  // The refused record must not be counted, although its check had already been told the number 2.
  EXPECT_EQ(t->record_count(), 1u);
  hook->refuse = false;
  ASSERT_TRUE(t->zap());
  // The log shows a check before each apply. The refused append has only its check, and zap()
  // reports a single rebuild instead of one call for the lost record.
  EXPECT_EQ(hook->calls,
            (std::vector<std::string>{"check 1 new a", "apply 1 new a", "check 1 old b",
                                      "apply 1 old b", "check 1 old b", "apply 1 old b deleted",
                                      "check 2 new c", "rebuilt"}));
}

// A table refilled whole: while its hooks are held no write reaches them, the appends go out
// together, and the hooks hear once, on release, that the table was rebuilt. A shared open
// may not hold them: others' writes would then go unseen.
TEST_F(TableTest, HeldHooksHearOnceOfARefillWhenReleased) {
  auto t = make({{"K", 'C', 1}});
  auto hook = std::make_shared<RecordingHook>();
  t->attach(hook);
  ASSERT_TRUE(t->hold_hooks());
  std::vector<Record> recs(3, t->blank());
  for (size_t i = 0; i < recs.size(); ++i)
    put(*t, recs[i], "K", Value::character(std::string(1, static_cast<char>('x' + i))));
  ASSERT_TRUE(t->append_all(recs));
  ASSERT_TRUE(t->zap());
  // The same records go in again after the zap and are numbered from 1, so record 3 holds "z".
  ASSERT_TRUE(t->append_all(recs));
  ASSERT_TRUE(t->set_deleted(2, true));
  EXPECT_TRUE(hook->calls.empty());
  ASSERT_TRUE(t->release_hooks());
  ASSERT_TRUE(t->release_hooks());  // a second release has nothing to tell
  Record back;
  ASSERT_TRUE(t->read(3, back));
  EXPECT_EQ(get(*t, back, "K").text(), "z");
  EXPECT_EQ(t->record_count(), 3u);
  // After the release, single writes reach the hook again as before the hold.
  ASSERT_TRUE(t->set_deleted(2, false));
  EXPECT_EQ(hook->calls, (std::vector<std::string>{"rebuilt", "check 2 old y", "apply 2 old y"}));
  t.reset();
  auto shared = Table::open(file("t.dbf"), OpenMode::Shared);
  ASSERT_TRUE(shared) << shared.error().message;
  const Status refused = (*shared)->hold_hooks();
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().number, err::kExclusiveRequired);
}

// Damaged files: each gives a clear error naming the file, or is repaired where the platform
// repairs, never a crash or a silent wrong value.
// Number fields as written by this table, by other programs, and by hand: the value and
// its scale are those Decimal::parse gives, at least the field's decimals.
TEST_F(TableTest, NumberFieldsReadInEveryWrittenForm) {
  auto t = make({{"Q", 'N', 20, 3}});
  // The text goes straight into the record's bytes, since set() would write each number in its own
  // form and the odd forms would not be tested.
  const size_t off = t->field(0).offset;
  struct Case {
    std::string text;
    const char* expected;  // nullptr: damage
  } cases[] = {
      {"12.5", "12.500"},
      {"-0.125", "-0.125"},
      {"7", "7.000"},
      {"5.", "5.000"},
      {".5", "0.500"},
      {"-.25", "-0.250"},
      {"+3.1", "3.100"},
      {"1.23456", "1.23456"},
      {"123456789012345678", "123456789012345678.000"},
      {"123456789012345.6789", "123456789012345.6789"},
      {"", "0.000"},
      {".", "0.000"},
      {"-", nullptr},
      {"1-2", nullptr},
      {"1.2.3", nullptr},
      {"12a", nullptr},
  };
  Record r = t->blank();
  Value v;
  for (const auto& c : cases) {
    std::string field(20, ' ');
    // Right-aligned as number fields are stored: "12.5" takes the last 4 of the 20 characters,
    // after 16 blanks.
    field.replace(20 - c.text.size(), c.text.size(), c.text);
    r.bytes.replace(off, 20, field);
    Status s = t->value_into(r.bytes, 0, v);
    // Text that is no number must give an error and not a zero, while blanks and a lone point do
    // read as 0.
    if (!c.expected) {
      ASSERT_FALSE(s) << c.text;
      EXPECT_EQ(s.error().number, err::kTableDamaged);
      continue;
    }
    ASSERT_TRUE(s) << c.text << ": " << s.error().message;
    const Decimal want = *Decimal::parse(c.expected);
    EXPECT_EQ(v.number(), want) << c.text;
    // The scale is checked on its own, because 12.5 and 12.500 are the same number. Digits beyond
    // the field's three decimals are kept, so 1.23456 has scale 5.
    EXPECT_EQ(v.number().scale(), want.scale()) << c.text;
  }
}

// A scan decodes every record into the same Values: each read gives that record's value,
// whatever kind or length the previous one had, nulls included.
TEST_F(TableTest, DecodingIntoReusedValuesGivesEachRecordsOwn) {
  auto t = make(all_types());
  Record a = t->blank();
  put(*t, a, "NAME", Value::character("a long name"));
  put(*t, a, "QTY", Value::numeric(Decimal::from_units(12345, 3)));
  put(*t, a, "DAY", Value::date(*Date::from_ymd(2026, 5, 4)));
  put(*t, a, "VC", Value::binary(Type::Varchar, "vvvvv"));
  put(*t, a, "NOTE", Value::memo("first memo"));
  ASSERT_TRUE(t->append(a));
  Record b = t->blank();  // nulls where nullable, blanks elsewhere
  put(*t, b, "NAME", Value::character("b"));
  ASSERT_TRUE(t->append(b));
  std::vector<Value> reused(t->field_count());
  // Going from a to b and back to a takes the nullable fields from a value to null and to a value
  // again, and the texts from long to short and back.
  for (const Record* rec : {&a, &b, &a}) {
    for (size_t i = 0; i < t->field_count(); ++i) {
      ASSERT_TRUE(t->value_into(rec->bytes, i, reused[i]));
      const Value fresh = *t->value(*rec, i);
      EXPECT_TRUE(reused[i].identical(fresh)) << t->field(i).name << " of " << rec->recno;
      EXPECT_EQ(reused[i].is_null(), fresh.is_null()) << t->field(i).name;
    }
  }
}

class DamagedTableTest : public TableTest {
 protected:
  // Builds three equal rows and closes the table at the end, so tests can change the files freely.
  // A record is 15 bytes: the deletion mark, 10 for A and a 4-byte memo pointer.
  void SetUp() override {
    auto t = make({{"A", 'C', 10}, {"M", 'M'}});
    for (int i = 0; i < 3; ++i) {
      Record r = t->blank();
      put(*t, r, "A", Value::character("row"));
      put(*t, r, "M", Value::memo("memo"));
      ASSERT_TRUE(t->append(r));
    }
    hs_ = t->structure().header_size;
    rs_ = t->structure().record_size;
  }
  // Overwrites bytes in place. Opening for both reading and writing matters, as opening for
  // writing alone would empty the file first.
  void patch(const std::string& name, size_t at, std::string_view bytes) {
    std::fstream f(dir() / name, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(at));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  size_t hs_ = 0, rs_ = 0;
};

TEST_F(DamagedTableTest, OpenErrorsNameTheFile) {
  // The field list starts at byte 32, so 32 + 11 is the type of field A and 32 + 16 its width. A
  // width of 0xF0, or 240, runs far past the 15-byte record.
  struct Case {
    std::string what;
    std::function<void()> damage;
    int error;
  } cases[] = {
      {"truncated inside the header", [&] { fs::resize_file(dir() / "t.dbf", 20); },
       err::kNotATable},
      {"header longer than the file", [&] { fs::resize_file(dir() / "t.dbf", hs_ - 10); },
       err::kNotATable},
      {"unknown version", [&] { patch("t.dbf", 0, "\x07"); }, err::kNotATable},
      {"unknown field type", [&] { patch("t.dbf", 32 + 11, "X"); }, err::kNotATable},
      {"field past the record", [&] { patch("t.dbf", 32 + 16, "\xF0"); }, err::kNotATable},
      {"memo file missing", [&] { fs::remove(dir() / "t.fpt"); }, err::kMemoFileMissing},
      {"memo file without a block size", [&] { patch("t.fpt", 6, std::string(2, '\0')); },
       err::kMemoFileMissing},
  };
  for (const auto& c : cases) {
    // The table is made afresh for each case, so one kind of damage does not carry over into the
    // next.
    SetUp();
    c.damage();
    auto t = Table::open(file("t.dbf"), OpenMode::Shared);
    ASSERT_FALSE(t) << c.what;
    EXPECT_EQ(t.error().number, c.error) << c.what << ": " << t.error().message;
    EXPECT_NE(t.error().message.find("t."), std::string::npos) << t.error().message;
  }
}

TEST_F(DamagedTableTest, MemoPointerPastTheEndIsAnErrorNamingTheMemoFile) {
  // Even read low byte first, which gives the smaller number, this is block 4096, at byte 262,144
  // with 64-byte blocks. The memo file is 704 bytes long: its header and three blocks.
  char ptr[4] = {'\x00', '\x10', '\x00', '\x00'};
  // Record 2 starts one record after the header, and its memo pointer follows the deletion mark
  // and the 10 bytes of A.
  patch("t.dbf", hs_ + rs_ + 11, std::string_view(ptr, 4));  // record 2's memo
  auto t = Table::open(file("t.dbf"), OpenMode::Shared);
  // The open succeeds, as a bad pointer only comes to light when the memo is read.
  ASSERT_TRUE(t);
  Record r;
  ASSERT_TRUE((*t)->read(2, r));
  auto v = (*t)->value(r, 1);
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error().number, err::kMemoFileMissing);
  EXPECT_NE(v.error().message.find("t.fpt"), std::string::npos) << v.error().message;
  EXPECT_TRUE((*t)->value(r, 0)) << "the other fields still read";
}

TEST_F(DamagedTableTest, CountBeyondTheFileIsRepairedFromItsSize) {
  patch("t.dbf", 4, std::string_view("\x09\x00", 2));  // 9 records claimed, 3 held
  {
    auto ro = Table::open(file("t.dbf"), OpenMode::ReadOnly);
    ASSERT_TRUE(ro);
    EXPECT_TRUE((*ro)->repaired());
    EXPECT_EQ((*ro)->record_count(), 3u);
  }
  EXPECT_EQ(slurp(dir() / "t.dbf")[4], '\x09') << "a read-only open writes nothing";
  // Record 3 keeps only 5 of its 15 bytes, so just two whole records are left to count.
  fs::resize_file(dir() / "t.dbf", hs_ + 2 * rs_ + 5);  // record 3 cut short
  auto t = Table::open(file("t.dbf"), OpenMode::Shared);
  ASSERT_TRUE(t);
  EXPECT_TRUE((*t)->repaired());
  EXPECT_EQ((*t)->record_count(), 2u);
  const std::string bytes = slurp(dir() / "t.dbf");
  EXPECT_EQ(bytes[4], '\x02');
  // The shared open also repairs the file itself: the cut record is dropped and the end mark
  // follows record 2.
  EXPECT_EQ(bytes.size(), hs_ + 2 * rs_ + 1);
  EXPECT_EQ(bytes.back(), '\x1A');
  Record r;
  EXPECT_EQ((*t)->read(3, r).error().number, err::kRecordOutOfRange);
}

}  // namespace
}  // namespace rt::dbf
