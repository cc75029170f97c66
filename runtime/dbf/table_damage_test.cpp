// Damaged tables and memo files. Each fixture is a good table made here with one header
// field, pointer or length changed, as shared disks leave them; opening or reading it gives an
// error naming the file (and the field where there is one), never a crash or a wrong value,
// and both files stay byte for byte as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "runtime/dbf/bytes.h"
#include "runtime/dbf/table.h"
#include "testing/temp_dir.h"

namespace rt::dbf {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, not as an error, so comparing two slurps
// of a missing file proves nothing.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Overwrites in place. Opening with both in and out keeps the rest of the file, where out alone
// would empty it, and the file must already exist. The stream closes on return, so a table opened
// next sees the change.
void patch(const fs::path& p, uint64_t at, std::string_view bytes) {
  std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(at));
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// For the .dbf, whose header numbers and binary pointers are little-endian: le32(9) gives the
// bytes 09 00 00 00.
std::string le32(uint32_t v) {
  std::string s(4, '\0');
  put_u32(s.data(), v);
  return s;
}

// For the .fpt, whose next-free counter and memo lengths are big-endian: be32(1000) gives 00 00 03
// E8.
std::string be32(uint32_t v) {
  std::string s(4, '\0');
  put_be32(s.data(), v);
  return s;
}

std::string byte(int v) { return std::string(1, static_cast<char>(v)); }

class DamageTest : public tst::TempDirTest {
 protected:
  // Every type, three records with memos, and null flags two bytes wide (nine bits).
  void make_good() {
    // Eight fields are nullable (QTY, VC and F1 to F6) and the varchar takes one more bit for its
    // length, which gives the nine bits. Dropping one of them would bring the flags down to a
    // single byte and void the null-flags case below.
    auto t = Table::create(file("t.dbf"), {{"ID", 'I', 0, 0, false, false, true, 1, 1},
                                           {"NAME", 'C', 12},
                                           {"QTY", 'N', 10, 3, true},
                                           {"DAY", 'D'},
                                           {"STAMP", 'T'},
                                           {"OK", 'L'},
                                           {"PRICE", 'Y'},
                                           {"RATIO", 'B', 0, 2},
                                           {"NOTE", 'M'},
                                           {"PIC", 'G'},
                                           {"VC", 'V', 10, 0, true},
                                           {"F1", 'C', 1, 0, true},
                                           {"F2", 'C', 1, 0, true},
                                           {"F3", 'C', 1, 0, true},
                                           {"F4", 'C', 1, 0, true},
                                           {"F5", 'C', 1, 0, true},
                                           {"F6", 'C', 1, 0, true}});
    ASSERT_TRUE(t) << t.error().message;
    fill(**t);
  }
  // The older level: sequential offsets, ten-digit memo pointers.
  void make_older() {
    CreateOptions older;
    older.older_level = true;
    auto t = Table::create(file("t.dbf"), {{"A", 'C', 5}, {"DAY", 'D'}, {"OK", 'L'}, {"NOTE", 'M'}},
                           older);
    ASSERT_TRUE(t) << t.error().message;
    fill(**t);
  }
  // Sets only the M, C, V and T fields; the others stay as blank() made them. PIC therefore holds
  // no memo, and each record adds exactly one to the .fpt: "memo 1" takes 8 header bytes and 6 of
  // text, one 64-byte block.
  void fill(Table& t) {
    for (int i = 1; i <= 3; ++i) {
      Record r = t.blank();
      for (size_t f = 0; f < t.field_count(); ++f) {
        const char type = t.field(f).type;
        Value v;
        if (type == 'M') v = Value::memo("memo " + std::to_string(i));
        if (type == 'C' || type == 'V') v = Value::character("ab");
        if (type == 'T') v = Value::datetime(DateTime(*Date::from_ymd(2026, 1, i), 1000));
        // A default Value is unknown, which here means that the type got no test value.
        if (!v.is_unknown()) {
          ASSERT_TRUE(t.set(r, f, v));
        }
      }
      ASSERT_TRUE(t.append(r));
    }
    // A copy, so it outlives the table. It keeps the good layout after the header is patched,
    // which the offset helpers depend on.
    st_ = t.structure();
  }
  // Searches every stored field, including the hidden _NullFlags, which Table::field_index()
  // leaves out. The result must be a reference into st_.fields, because descriptor() subtracts
  // pointers to get the field's index.
  const Field& field(std::string_view name) const {
    for (const Field& f : st_.fields)
      if (f.name == name) return f;
    // The failure is recorded and the first field returned just so that the caller has something
    // to go on with; the test fails either way.
    ADD_FAILURE() << "no field " << name;
    return st_.fields[0];
  }
  // Where a field's descriptor starts in the file.
  size_t descriptor(std::string_view name) const {
    // Descriptors are 32 bytes each, in field order: NAME, at index 1, starts at kPrefix + 32.
    return Structure::kPrefix + 32 * static_cast<size_t>(&field(name) - st_.fields.data());
  }
  // Record numbers start at 1, so record 2 begins one record_size after the header. The field
  // offset already counts the deleted mark at the front of the record.
  size_t record_at(uint32_t recno, std::string_view name) const {
    return st_.header_size + size_t(recno - 1) * st_.record_size + field(name).offset;
  }
  fs::path dbf() const { return dir() / "t.dbf"; }
  fs::path fpt() const { return dir() / "t.fpt"; }
  // Joins both files so that one comparison shows whether either of them changed.
  std::string files() const { return slurp(dbf()) + '|' + slurp(fpt()); }

  Structure st_;
};

TEST_F(DamageTest, HeaderThatCannotBeATableIsRefusedByEveryOpen) {
  // The first two cases sit on the edges of the bounds check. 0xFFFFFFFF - 12 + 2 is 2^32 - 11;
  // adding NAME's width of 12 gives 2^32 + 1, which in 32 bits wraps to 1 and would look as if it
  // fitted. record_size - 11 + 12 ends at record_size + 1, a single byte too far.
  struct Case {
    std::string what;
    bool older;
    std::string field;  // whose descriptor is changed, and the error names
    size_t at;          // in the descriptor: 12 displacement, 16 width
    // A function, because record_size is known only once the table has been made.
    std::function<std::string(const Structure&)> bytes;
    std::string says;
  } cases[] = {
      {"a displacement that wraps past 2^32", false, "NAME", 12,
       [](const Structure&) { return le32(0xFFFFFFFFu - 12 + 2); }, "runs past the record"},
      {"a field ending one byte past the record", false, "NAME", 12,
       [](const Structure& s) { return le32(s.record_size - 11); }, "runs past the record"},
      {"I of width 1", false, "ID", 16, [](const Structure&) { return byte(1); }, "width 1"},
      {"T of width 4", false, "STAMP", 16, [](const Structure&) { return byte(4); }, "width 4"},
      {"Y of width 2", false, "PRICE", 16, [](const Structure&) { return byte(2); }, "width 2"},
      {"B of width 4", false, "RATIO", 16, [](const Structure&) { return byte(4); }, "width 4"},
      {"D of width 6", false, "DAY", 16, [](const Structure&) { return byte(6); }, "width 6"},
      {"L of width 2", false, "OK", 16, [](const Structure&) { return byte(2); }, "width 2"},
      {"a ten-byte memo pointer at the platform level", false, "NOTE", 16,
       [](const Structure&) { return byte(10); }, "width 10"},
      {"G of width 1", false, "PIC", 16, [](const Structure&) { return byte(1); }, "width 1"},
      {"V of width 0", false, "VC", 16, [](const Structure&) { return byte(0); }, "width 0"},
      {"null flags one byte for nine bits", false, "_NullFlags", 16,
       [](const Structure&) { return byte(1); }, "null flags"},
      {"a four-byte memo pointer at the older level", true, "NOTE", 16,
       [](const Structure&) { return byte(4); }, "width 4"},
      {"D of width 6 at the older level", true, "DAY", 16, [](const Structure&) { return byte(6); },
       "width 6"},
  };
  // The table is made anew for each case, so that an error comes from that case's damage alone.
  for (const auto& c : cases) {
    if (c.older)
      make_older();
    else
      make_good();
    patch(dbf(), descriptor(c.field) + c.at, c.bytes(st_));
    // Taken after the patch: the comparison below is about what the opens write, not about the
    // damage.
    const std::string before = files();
    // Shared and exclusive opens may repair a header, so they too have to show that a refused
    // table is left alone.
    for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive, OpenMode::ReadOnly}) {
      auto t = Table::open(file("t.dbf"), mode);
      ASSERT_FALSE(t) << c.what;
      EXPECT_EQ(t.error().number, err::kNotATable) << c.what;
      const std::string& m = t.error().message;
      EXPECT_NE(m.find("t.dbf"), std::string::npos) << c.what << ": " << m;
      // The null-flags field is not a column the user knows, so the message need not carry its
      // name; the text in `says` is still required.
      if (c.field != "_NullFlags") {
        EXPECT_NE(m.find(c.field), std::string::npos) << m;
      }
      EXPECT_NE(m.find(c.says), std::string::npos) << c.what << ": " << m;
    }
    EXPECT_EQ(files(), before) << c.what;
  }
}

TEST_F(DamageTest, AFieldAnywhereInsideTheRecordKeepsBlankAndAppendWithinIt) {
  make_good();
  // NAME moved onto the record's last twelve bytes, over other fields: odd, but inside.
  patch(dbf(), descriptor("NAME") + 12, le32(st_.record_size - 12));
  // The three records as they were, to show that the append touches none of them.
  const std::string records = slurp(dbf()).substr(st_.header_size, 3 * st_.record_size);
  {
    auto t = Table::open(file("t.dbf"), OpenMode::Exclusive);
    ASSERT_TRUE(t) << t.error().message;
    Record r = (*t)->blank();
    ASSERT_EQ(r.bytes.size(), st_.record_size);
    ASSERT_TRUE((*t)->set(r, *(*t)->field_index("NAME"), Value::character("edge")));
    ASSERT_TRUE((*t)->append(r));
  }
  const std::string after = slurp(dbf());
  // Four records and the one-byte 0x1A end mark.
  EXPECT_EQ(after.size(), st_.header_size + 4u * st_.record_size + 1);
  EXPECT_EQ(after.substr(st_.header_size, 3 * st_.record_size), records);
  // The twelve bytes that end record 4, where NAME now lies: "edge" padded with eight spaces to
  // the field's width.
  EXPECT_EQ(after.substr(st_.header_size + 4u * st_.record_size - 12, 12), "edge        ");
}

TEST_F(DamageTest, DamagedRecordBytesGiveAnErrorNamingTheFileAndField) {
  // The damage functions run after the table is made, as record_at() needs its structure. In the
  // varchar case VC is 10 wide and holds "ab", so its last byte, at offset 9, stores the length;
  // 200 cannot be right there. In the date-time case 0x80000000 is the lowest int32 when read as a
  // day number.
  struct Case {
    std::string what;
    bool older;
    std::string field;
    std::function<void()> damage;
    int error;
    std::string names;  // the file the message names
  } cases[] = {
      {"a varchar length byte beyond the width", false, "VC",
       [&] { patch(dbf(), record_at(2, "VC") + 9, byte(200)); }, err::kTableDamaged, "t.dbf"},
      {"a date-time on a negative day", false, "STAMP",
       [&] { patch(dbf(), record_at(2, "STAMP"), le32(0x80000000u)); }, err::kTableDamaged,
       "t.dbf"},
      {"a memo pointer of 0xFFFFFFFF", false, "NOTE",
       [&] { patch(dbf(), record_at(2, "NOTE"), le32(0xFFFFFFFFu)); }, err::kMemoFileMissing,
       "t.fpt"},
      {"a memo length of 0xFFFFFFFF", false, "NOTE",
       [&] {
         // Follows record 2's own pointer to its memo. The block number times the 64-byte block
         // size gives the memo's start, and its length lies 4 bytes in: block 9 would put it at 9
         // * 64 + 4 = 580. The 64-bit product cannot wrap.
         const std::string rec = slurp(dbf()).substr(record_at(2, "NOTE"), 4);
         patch(fpt(), uint64_t(get_u32(rec.data())) * 64 + 4, be32(0xFFFFFFFFu));
       },
       err::kMemoFileMissing, "t.fpt"},
      // 4294967304 is 2^32 + 8: wrapped, it would read the first record's memo at block 8.
      {"a ten-digit pointer past 2^32", true, "NOTE",
       [&] { patch(dbf(), record_at(2, "NOTE"), "4294967304"); }, err::kTableDamaged, "t.dbf"},
  };
  for (const auto& c : cases) {
    if (c.older)
      make_older();
    else
      make_good();
    c.damage();
    const std::string before = files();
    {
      auto t = Table::open(file("t.dbf"), OpenMode::Shared);
      // The header is intact, so the open and the raw read succeed; the damage shows only when
      // value() decodes the field.
      ASSERT_TRUE(t) << c.what << ": " << t.error().message;
      Record r;
      ASSERT_TRUE((*t)->read(2, r));
      auto v = (*t)->value(r, *(*t)->field_index(c.field));
      ASSERT_FALSE(v) << c.what;
      EXPECT_EQ(v.error().number, c.error) << c.what << ": " << v.error().message;
      EXPECT_NE(v.error().message.find(c.names), std::string::npos) << v.error().message;
      // Errors that name the memo file are not required to name the field as well.
      if (c.names == "t.dbf") {
        EXPECT_NE(v.error().message.find(c.field), std::string::npos) << v.error().message;
      }
      // One damaged field must not cost the record its other fields. Only two characters are
      // compared, because the stored text is padded to the field's width.
      auto other = (*t)->value(r, *(*t)->field_index(c.older ? "A" : "NAME"));
      ASSERT_TRUE(other) << "the other fields still read";
      EXPECT_EQ(other->text().substr(0, 2), "ab");
    }
    EXPECT_EQ(files(), before) << c.what;
  }
}

TEST_F(DamageTest, ANumberTooLargeForItsDecimalsIsAnErrorNotAnException) {
  auto t = Table::create(file("t.dbf"), {{"BIG", 'N', 20}, {"PAD", 'C', 20}});
  ASSERT_TRUE(t);
  Record r = (*t)->blank();
  ASSERT_TRUE((*t)->set(r, 0, Value::numeric(*Decimal::parse("99999999999999999999"))));
  // These 18 digits follow BIG's 20 directly, so the widened field reads as 38 nines and two
  // spaces. That number alone is below 2^127 (about 1.7 * 10^38); it is scaling it by 10^18 for
  // the decimals that overflows. The new width of 40 still ends exactly at the record's end, so
  // the open accepts it.
  ASSERT_TRUE((*t)->set(r, 1, Value::character(std::string(18, '9'))));
  ASSERT_TRUE((*t)->append(r));
  // create() leaves the table open exclusively, and the read-only open below would be refused
  // while it is.
  t->reset();
  // BIG widened over PAD with 18 decimals: 38 digits that no 128-bit decimal holds scaled.
  patch(dbf(), Structure::kPrefix + 16, byte(40) + byte(18));
  const std::string before = slurp(dbf());
  auto back = Table::open(file("t.dbf"), OpenMode::ReadOnly);
  ASSERT_TRUE(back) << back.error().message;
  Record rec;
  ASSERT_TRUE((*back)->read(1, rec));
  auto v = (*back)->value(rec, 0);
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error().number, err::kTableDamaged);
  EXPECT_NE(v.error().message.find("t.dbf"), std::string::npos) << v.error().message;
  EXPECT_NE(v.error().message.find("BIG"), std::string::npos) << v.error().message;
  EXPECT_EQ(slurp(dbf()), before);
}

TEST_F(DamageTest, ATableCutShortReadsWhatItHoldsAndRefusesTheRest) {
  make_good();
  // Record 3 cut in the middle; the header still counts it.
  fs::resize_file(dbf(), st_.header_size + 2 * st_.record_size + 7);
  const std::string cut = files();
  {
    auto t = Table::open(file("t.dbf"), OpenMode::ReadOnly);
    ASSERT_TRUE(t) << t.error().message;
    // Seven bytes of record 3 are left, which do not make a record, so two are counted.
    EXPECT_EQ((*t)->record_count(), 2u);
    Record r;
    EXPECT_TRUE((*t)->read(2, r));
    // A number beyond the known count makes read() look at the header again, and that still says 3
    // here; the record must be refused all the same.
    EXPECT_EQ((*t)->read(3, r).error().number, err::kRecordOutOfRange);
    std::string buf;
    // Asks for far more than there is: the block is clipped to the records that the file holds.
    auto n = (*t)->read_block(1, 4096, buf);
    ASSERT_TRUE(n);
    EXPECT_EQ(*n, 2u);
  }
  EXPECT_EQ(files(), cut) << "a read-only open writes nothing";

  // A count of 2^32 - 1 in a file of three records: the open allocates nothing for it.
  make_good();
  // The record count is the four bytes at offset 4 of the header.
  patch(dbf(), 4, le32(0xFFFFFFFFu));
  const std::string counted = files();
  {
    auto t = Table::open(file("t.dbf"), OpenMode::ReadOnly);
    ASSERT_TRUE(t) << t.error().message;
    EXPECT_EQ((*t)->record_count(), 3u);
  }
  EXPECT_EQ(files(), counted);
}

TEST_F(DamageTest, SetRefusesARecordImageOfAnotherSize) {
  make_good();
  auto t = Table::open(file("t.dbf"), OpenMode::Exclusive);
  ASSERT_TRUE(t) << t.error().message;
  // An empty image and one a single byte short, the nearest size that must still be refused.
  for (size_t size : {size_t{0}, size_t{st_.record_size} - 1}) {
    Record r;
    r.bytes.assign(size, ' ');
    const Status s = (*t)->set(r, *(*t)->field_index("F6"), Value::character("x"));
    ASSERT_FALSE(s) << size;
    EXPECT_EQ(s.error().number, err::kTableDamaged);
    EXPECT_NE(s.error().message.find("t.dbf"), std::string::npos) << s.error().message;
    // The refusal has to come before any byte of the image is changed.
    EXPECT_EQ(r.bytes, std::string(size, ' '));
  }
}

TEST_F(DamageTest, ACountDamagedAfterTheOpenStopsReadsAndAppendsPastTheEnd) {
  make_good();
  auto t = Table::open(file("t.dbf"), OpenMode::Shared);
  ASSERT_TRUE(t) << t.error().message;
  patch(dbf(), 4, le32(0xFFFFFFF0u));  // written meanwhile by a damaged writer elsewhere
  const std::string before = files();
  Record r;
  // Record 5 lies beyond the count of 3 known from the open, so the header is read again. The
  // damaged count allows 5 but the file ends after record 3, hence kTableDamaged and not
  // kRecordOutOfRange.
  const Status read = (*t)->read(5, r);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().number, err::kTableDamaged);
  EXPECT_NE(read.error().message.find("t.dbf"), std::string::npos) << read.error().message;
  Record blank = (*t)->blank();
  // An append places its record by the count it rereads under the header lock; going by this one,
  // it would write some four billion records past the end.
  const Status appended = (*t)->append(blank);
  ASSERT_FALSE(appended);
  EXPECT_EQ(appended.error().number, err::kTableDamaged);
  EXPECT_NE(appended.error().message.find("t.dbf"), std::string::npos) << appended.error().message;
  EXPECT_EQ(files(), before) << "nothing is written far past the end";
}

TEST_F(DamageTest, AFailedOpenRepairsNothing) {
  make_good();
  patch(dbf(), 4, le32(9));  // a count beyond the file, which a good open repairs
  fs::remove(fpt());
  // Only the .dbf is compared, as the memo file is gone. The count must still read 9: a repair
  // made before the memo file is found missing would have left 3.
  const std::string before = slurp(dbf());
  auto t = Table::open(file("t.dbf"), OpenMode::Shared);
  ASSERT_FALSE(t);
  EXPECT_EQ(t.error().number, err::kMemoFileMissing);
  EXPECT_EQ(slurp(dbf()), before);
}

TEST_F(DamageTest, ADamagedMemoLengthNeverLetsARewriteOverwriteTheNextMemo) {
  make_good();
  const std::string rec1 = slurp(dbf()).substr(record_at(1, "NOTE"), 4);
  // With its 8 header bytes a memo of 1000 would own 16 blocks. The new text needs 208 bytes, 4
  // blocks, so by that length it would seem to fit in place and would run over the one-block memos
  // that follow.
  patch(fpt(), uint64_t(get_u32(rec1.data())) * 64 + 4, be32(1000));  // past the file's end
  // Exclusive use matters here, since it allows set() to rewrite a memo in place without a record
  // lock.
  auto t = Table::open(file("t.dbf"), OpenMode::Exclusive);
  ASSERT_TRUE(t) << t.error().message;
  const size_t note = *(*t)->field_index("NOTE");
  Record r;
  ASSERT_TRUE((*t)->read(1, r));
  ASSERT_TRUE((*t)->set(r, note, Value::memo(std::string(200, 'n'))));
  // set() has already stored the memo; this write saves the record's pointer to it.
  ASSERT_TRUE((*t)->write(r));
  for (uint32_t i = 1; i <= 3; ++i) {
    ASSERT_TRUE((*t)->read(i, r));
    auto v = (*t)->value(r, note);
    ASSERT_TRUE(v) << v.error().message;
    EXPECT_EQ(v->text(), i == 1 ? std::string(200, 'n') : "memo " + std::to_string(i));
  }
}

TEST_F(DamageTest, ANextFreeCounterPastTheEndNeverWritesFarBeyondIt) {
  make_good();
  // The next-free counter is the first four bytes of the .fpt: 0x00FFFFFF blocks of 64 bytes come
  // to just under 1 GiB.
  patch(fpt(), 0, be32(0x00FFFFFF));  // block 16M: a gigabyte past the end
  const auto size = fs::file_size(fpt());
  {
    auto t = Table::open(file("t.dbf"), OpenMode::Exclusive);
    ASSERT_TRUE(t) << t.error().message;
    Record r = (*t)->blank();
    ASSERT_TRUE((*t)->set(r, *(*t)->field_index("NOTE"), Value::memo("new")));
    ASSERT_TRUE((*t)->append(r));
  }
  // "new" takes 8 + 3 bytes, so the file grows by one block.
  EXPECT_EQ(fs::file_size(fpt()), size + 64) << "in exclusive use the memo goes at the end";

  // Shared, a counter whose memo would end past 2 GiB is refused and nothing is written.
  make_good();
  // 0xFFFFFFF0 blocks of 64 bytes lie just under 256 GiB, well beyond the limit.
  patch(fpt(), 0, be32(0xFFFFFFF0u));
  const std::string before = files();
  auto t = Table::open(file("t.dbf"), OpenMode::Shared);
  ASSERT_TRUE(t) << t.error().message;
  Record r = (*t)->blank();
  // A memo is stored as soon as it is set, so the refusal comes here and not at an append.
  const Status s = (*t)->set(r, *(*t)->field_index("NOTE"), Value::memo("new"));
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().number, err::kMemoFileMissing);
  EXPECT_NE(s.error().message.find("t.fpt"), std::string::npos) << s.error().message;
  EXPECT_EQ(files(), before);
}

}  // namespace
}  // namespace rt::dbf
