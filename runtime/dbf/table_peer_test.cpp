// Tables written by other programs read exactly as the reader that made their csv and
// summary files saw them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "runtime/dbf/table.h"
#include "runtime/value/codepage.h"
#include "testing/shared_testdata.h"
#include "testing/temp_dir.h"

namespace rt::dbf {
namespace {

std::string peer(const std::string& name) {
  return (tst::shared_testdata() / "peer-dbf" / name).string();
}

// Reads the whole file into memory and walks it one character at a time, so commas and line breaks
// inside quotes stay in their cell. The line a,"b ""x"", c" gives the two cells a and b "x", c. A
// file that cannot be opened reads as empty text and gives no rows at all, which the row count
// check in the test then reports.
std::vector<std::vector<std::string>> read_csv(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string s = ss.str();
  // A UTF-8 byte order mark would otherwise become part of the first header cell.
  if (s.rfind("\xEF\xBB\xBF", 0) == 0) s.erase(0, 3);
  std::vector<std::vector<std::string>> rows(1);
  std::string cell;
  bool quoted = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (quoted) {
      // A doubled quote is looked for first, since its first half alone would close the cell; the
      // extra step passes over the second half.
      if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().push_back(cell);
      cell.clear();
    } else if (c == '\n' || c == '\r') {
      // CR LF ends one row, not two. An extra row here would shift the later ones, and the test
      // takes row r for record r.
      if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      rows.back().push_back(cell);
      cell.clear();
      rows.emplace_back();
    } else {
      cell += c;
    }
  }
  // A last line without a line break still has its cell pending. After a final line break both the
  // cell and the row are empty, so nothing is added and the next step drops that row.
  if (!cell.empty() || !rows.back().empty()) rows.back().push_back(cell);
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

std::string rtrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

std::string trim(std::string s) {
  s = rtrim(std::move(s));
  // The search finds nothing only when rtrim left an empty string, and the erase then keeps it
  // empty.
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

// A value as the csv's reader prints it.
// The csv's reader prints a blank number field as empty; we read it as 0, as the platform does.
std::string as_csv(const Value& v, const Field& f, std::string_view raw, CodePage page) {
  if (v.is_null()) return "";
  // The raw bytes decide, because a blank field and a written 0 both decode to 0 while the csv
  // tells them apart.
  if ((f.type == 'N' || f.type == 'F') && raw.find_first_not_of(' ') == std::string_view::npos)
    return "";
  switch (f.type) {
    case 'C':
      return cp::to_utf8(trim(v.text()), page);
    case 'M':
      return cp::to_utf8(rtrim(v.text()), page);
    case 'N':
    case 'F':
      return v.number().to_string(f.decimals);
    case 'Y':
      return f.decimals ? v.number().to_string(f.decimals) : v.number().trunc().to_string();
    case 'I':
      return std::to_string(v.as_int());
    case 'B': {
      if (f.decimals) return Decimal::from_double(v.as_double(), f.decimals)->to_string();
      // A double that from_double cannot turn into a decimal prints as empty text.
      const auto d = Decimal::from_double(v.as_double());
      return d ? d->to_string() : "";
    }
    case 'L':
      return v.logical() ? "T" : "F";
    case 'D': {
      const Date d = v.date();
      if (d.is_empty()) return "";
      char buf[16];
      // The day comes before the month: 9 March 2004 prints as 09/03/2004.
      std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day(), d.month(), d.year());
      return buf;
    }
    case 'T': {
      const DateTime t = v.datetime();
      if (t.is_empty()) return "";
      char buf[32];
      std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.date().day(),
                    t.date().month(), t.date().year(), t.hour(), t.minute(), t.second());
      return buf;
    }
    default:
      // A type with no case here shows up as mismatches in the test, unless the csv cell itself is
      // a question mark.
      return "?";
  }
}

struct SummaryField {
  std::string name;
  char type;
  int width, decimals;
};

// The field list of a *_summary.txt: "NAME  TYPE  LENGTH  DECIMAL" rows after the dashes.
std::vector<SummaryField> read_summary(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::vector<SummaryField> out;
  bool rows = false;
  while (std::getline(in, line)) {
    // Lines above the first dashes are skipped because rows is still false, and a line of dashes
    // is not taken for a field.
    if (line.rfind("---", 0) == 0) {
      rows = true;
      continue;
    }
    // Lines are split at LF, so an empty line of a CR LF file still holds a CR.
    if (!rows || line.find_first_not_of(" \r") == std::string::npos) continue;
    std::istringstream ls(line);
    SummaryField f;
    std::string type;
    // A line that lacks one of the four columns, or has words where the numbers belong, is left
    // out; a field lost that way shows in the size comparison of the test.
    if (ls >> f.name >> type >> f.width >> f.decimals) {
      f.type = type[0];
      out.push_back(f);
    }
  }
  return out;
}

struct PeerCase {
  std::string name;  // of the test case: the table's level
  std::string table;
  uint8_t version;
  uint32_t records;
  size_t fields;       // visible
  CodePage text_page;  // what the csv's reader decoded the text with
};

class PeerTableTest : public ::testing::TestWithParam<PeerCase> {};

TEST_P(PeerTableTest, ReadsAsTheCsvSays) {
  TST_NEED_SHARED("peer-dbf");
  const PeerCase& c = GetParam();
  auto t = Table::open(peer(c.table + ".dbf"), OpenMode::ReadOnly);
  ASSERT_TRUE(t) << t.error().message;
  EXPECT_EQ((*t)->structure().version, c.version);
  EXPECT_EQ((*t)->record_count(), c.records);
  ASSERT_EQ((*t)->field_count(), c.fields);
  EXPECT_FALSE((*t)->repaired());
  const auto summary = read_summary(peer(c.table + "_summary.txt"));
  const auto& fields = (*t)->structure().fields;
  // The structure's list also holds the hidden null flags column, which field_count() leaves out,
  // so this size can be above c.fields.
  ASSERT_EQ(summary.size(), fields.size()) << "the summary lists the null flags too";
  for (size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(fields[i].name, summary[i].name);
    EXPECT_EQ(fields[i].type, summary[i].type) << summary[i].name;
    EXPECT_EQ(fields[i].width, summary[i].width) << summary[i].name;
    EXPECT_EQ(fields[i].decimals, summary[i].decimals) << summary[i].name;
  }
  const auto rows = read_csv(peer(c.table + ".csv"));
  // The 0xF5 table's csv carries re-encoded copies of its last rows after the real ones.
  ASSERT_GE(rows.size(), c.records + 1);
  int mismatches = 0;
  for (uint32_t r = 1; r <= c.records; ++r) {
    Record rec;
    ASSERT_TRUE((*t)->read(r, rec));
    EXPECT_FALSE(rec.deleted());
    // Row 0 holds the column heads, so record r, counted from 1, is row r.
    const auto& row = rows[r];
    ASSERT_GE(row.size(), c.fields) << "csv row " << r;
    for (size_t i = 0; i < c.fields; ++i) {
      auto v = (*t)->value(rec, i);
      ASSERT_TRUE(v) << v.error().message;
      const std::string got =
          as_csv(*v, (*t)->field(i),
                 std::string_view(rec.bytes).substr((*t)->field(i).offset, (*t)->field(i).width),
                 c.text_page);
      // The count rises on each mismatch but only the first ten are printed: 12 wrong cells give
      // ten messages and a final count of 12.
      if (got != row[i] && ++mismatches <= 10)
        ADD_FAILURE() << c.table << " record " << r << " field " << (*t)->field(i).name << ": got ["
                      << got << "] csv [" << row[i] << "]";
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The last argument names the cases, so one shows up as
// Peer/PeerTableTest.ReadsAsTheCsvSays/Level30.
INSTANTIATE_TEST_SUITE_P(
    Peer, PeerTableTest,
    ::testing::Values(PeerCase{"Level30", "dbase_30", 0x30, 34, 145, CodePage::Cp1252},
                      PeerCase{"Level31AutoInc", "dbase_31", 0x31, 77, 12, CodePage::Cp1252},
                      PeerCase{"LevelF5Memo", "dbase_f5", 0xF5, 975, 59, CodePage::Cp1252},
                      PeerCase{"Level30Currency", "currency_01", 0x30, 3, 2, CodePage::Cp1252}),
    [](const auto& info) { return info.param.name; });

TEST(PeerTable, Cp1251TextReadsAsStoredAndConvertsWithItsMark) {
  TST_NEED_SHARED("peer-dbf");
  auto t = Table::open(peer("cp1251.dbf"), OpenMode::ReadOnly);
  ASSERT_TRUE(t) << t.error().message;
  EXPECT_EQ((*t)->code_page(), CodePage::Cp1251);
  ASSERT_EQ((*t)->record_count(), 4u);
  const char* names[] = {"амбулаторно-поликлиническое", "больничное", "НИИ",
                         "образовательное медицинское учреждение"};
  for (uint32_t r = 1; r <= 4; ++r) {
    Record rec;
    ASSERT_TRUE((*t)->read(r, rec));
    EXPECT_EQ((*t)->value(rec, 0)->number(), Decimal(static_cast<int>(r)));
    const Value name = *(*t)->value(rec, 1);
    // text() returns the stored bytes at the full field width, one byte a letter plus padding;
    // Cyrillic letters turned into UTF-8 would have made it longer.
    EXPECT_EQ(name.text().size(), 100u);
    EXPECT_EQ(cp::to_utf8(rtrim(name.text()), CodePage::Cp1251), names[r - 1]);
  }
}

}  // namespace
}  // namespace rt::dbf

namespace rt::dbf {
namespace {

// Tables of a database container, made by the platform itself: backlink, structural-index
// flag, upper-case memo file names.
TEST(PeerTable, ContainerTablesOpenWithTheirBacklinkAndMemos) {
  TST_NEED_SHARED("peer-dbf/sampledb");
  struct Case {
    std::string table;
    // 0 leaves the number of fields unchecked.
    size_t fields;
    bool memo;
  } cases[] = {{"calls", 0, true}, {"contacts", 0, true}, {"setup", 2, false}, {"types", 2, false}};
  for (const auto& c : cases) {
    auto t = Table::open(peer("sampledb/" + c.table + ".dbf"), OpenMode::ReadOnly);
    ASSERT_TRUE(t) << c.table << ": " << t.error().message;
    const Structure& s = (*t)->structure();
    EXPECT_EQ(s.backlink, "sample-db-test.dbc") << c.table;
    EXPECT_TRUE(s.table_flags & 0x01) << c.table << " has a structural index";
    EXPECT_EQ(s.has_memo(), c.memo) << c.table;
    if (c.fields) {
      EXPECT_EQ((*t)->field_count(), c.fields) << c.table;
    }
    ASSERT_GT((*t)->record_count(), 0u);
    for (uint32_t r = 1; r <= (*t)->record_count(); ++r) {
      Record rec;
      ASSERT_TRUE((*t)->read(r, rec));
      // Only success is asked of each value, which for a memo field means that its pointer leads
      // to a readable memo.
      for (size_t i = 0; i < (*t)->field_count(); ++i) {
        auto v = (*t)->value(rec, i);
        EXPECT_TRUE(v) << c.table << " " << r << " " << (*t)->field(i).name << ": "
                       << v.error().message;
      }
    }
  }
  auto types = Table::open(peer("sampledb/types.dbf"), OpenMode::ReadOnly);
  Record rec;
  ASSERT_TRUE((*types)->read(2, rec));
  EXPECT_EQ((*types)->value(rec, 0)->as_int(), 2);
  // The field is 50 wide: 6 letters and 44 blanks of padding.
  EXPECT_EQ((*types)->value(rec, 1)->text(), "Seller" + std::string(44, ' '));
}

}  // namespace
}  // namespace rt::dbf
