/*
 * Builds small tables with varied contents through rt::dbf, and loads tables from disk as inputs.
 * The field lists feed make_table, which asks value_for for a value by field type and row number,
 * so the same arguments ask for the same values. table_input works on raw bytes instead: it
 * shortens a large table by editing its header and then adds the companion files it finds.
 */
#include "fuzz/seed_tables.h"

#include <cstdio>

#include "fuzz/seeds.h"
#include "runtime/dbf/table.h"

namespace fuzz {

using rt::Value;
using rt::dbf::FieldSpec;

// A type letter added here also needs a case in value_for, or its field gets a default Value.
std::vector<FieldSpec> every_type_fields(bool memos) {
  std::vector<FieldSpec> f = {
      {"ID", 'I', 0, 0, false, false, true, 1, 1},
      {"NAME", 'C', 12},
      {"QTY", 'N', 10, 3, true},
      {"RATE", 'F', 8, 2},
      {"DAY", 'D', 0, 0, true},
      {"STAMP", 'T'},
      {"OK", 'L', 0, 0, true},
      {"PRICE", 'Y'},
      {"RATIO", 'B', 0, 2},
      {"VC", 'V', 10, 0, true},
      {"VB", 'Q', 6},
      {"RAW", 'C', 4, 0, false, true},
      {"NUM", 'I', 0, 0, true},
  };
  // The memo fields come last, so the other fields keep their positions with and without them.
  if (memos) {
    f.push_back({"NOTE", 'M', 0, 0, true});
    f.push_back({"PIC", 'G'});
    f.push_back({"BLOB", 'W'});
  }
  return f;
}

std::vector<FieldSpec> older_level_fields(bool memos) {
  std::vector<FieldSpec> f = {{"COD", 'C', 8}, {"VAL", 'N', 12, 2}, {"DATA", 'D'}, {"OK", 'L'}};
  if (memos) f.push_back({"NOTE", 'M'});
  return f;
}

namespace {

// Blanks, nulls and lengths follow from the remainder of the row number, so a few rows already mix
// them. Nullable fields are null in rows 2, 7, 12 and so on.
Value value_for(const FieldSpec& f, int row) {
  const bool null_row = f.nullable && row % 5 == 2;
  const rt::Type type = static_cast<rt::Type>(f.type);
  if (null_row) return Value::null(type);
  switch (f.type) {
    case 'C':
      return Value::character(row % 4 == 3 ? std::string() : "r" + std::to_string(row * 37));
    case 'N':
    case 'F':
      // Rows 0, 1 and 2 give -2000, -766 and 468 units, so both signs appear early.
      return Value::numeric(rt::Decimal::from_units(row * 1234 - 2000, 2));
    case 'D':
      // Days stay within 1 to 28, which exist in every month; the result is dereferenced without a
      // check and must be a real date. The same holds for the datetime below.
      return row % 4 == 3
                 ? Value::date(rt::Date())
                 : Value::date(*rt::Date::from_ymd(2020 + row % 9, 1 + row % 12, 1 + row % 28));
    case 'T':
      return Value::datetime(
          *rt::DateTime::from_parts(2024, 1 + row % 12, 1 + row % 28, row % 24, row % 60, 7, 0));
    case 'L':
      return Value::logical(row % 2 == 1);
    case 'I':
      return Value::integer(row * 1000 - 7);
    case 'Y':
      return Value::currency(rt::Decimal::from_units(row * 99991 - 5, 4));
    case 'B':
      return Value::dbl(row * 0.25 - 1);
    case 'V':
      // The length runs from 0 to 10 and so reaches the full width of VC; the next case runs from
      // 0 to 6 for VB. Changing those widths means changing these remainders.
      return Value::binary(rt::Type::Varchar, std::string(static_cast<size_t>(row % 11), 'v'));
    case 'Q':
      return Value::binary(rt::Type::Varbinary, std::string(static_cast<size_t>(row % 7), '\x01'));
    case 'M':
      // Lengths are 0, 41, 82, 0, 164 and so on: with blocks of 64 bytes, row 2 already needs more
      // than one.
      return Value::memo(std::string(static_cast<size_t>(row % 3 == 0 ? 0 : row * 41), 'm'));
    case 'G':
      return Value::binary(rt::Type::General, std::string(static_cast<size_t>(row * 13), '\x02'));
    case 'W':
      return Value::binary(rt::Type::Blob, std::string(static_cast<size_t>(row * 700), '\x7F'));
    default:
      return Value();
  }
}

}  // namespace

// Stops at the first failure and leaves whatever was written so far on disk.
bool make_table(const std::string& path, const std::vector<FieldSpec>& fields, int rows,
                bool older_level, uint32_t memo_block_size) {
  rt::dbf::CreateOptions co;
  co.older_level = older_level;
  co.memo_block_size = memo_block_size;
  auto t = rt::dbf::Table::create(path, fields, co);
  if (!t) {
    std::fprintf(stderr, "seed table %s: %s\n", path.c_str(), t.error().message.c_str());
    return false;
  }
  for (int row = 0; row < rows; ++row) {
    rt::dbf::Record rec = (*t)->blank();
    for (size_t i = 0; i < (*t)->field_count(); ++i) {
      const FieldSpec* spec = nullptr;
      // Specs are matched by name, not by position, and a table field without a spec is left as
      // blank() made it. So is an auto-increment field.
      for (const FieldSpec& f : fields)
        if (f.name == (*t)->field(i).name) spec = &f;
      if (!spec || spec->autoinc) continue;
      if (auto s = (*t)->set(rec, i, value_for(*spec, row)); !s) {
        std::fprintf(stderr, "seed table %s: %s\n", path.c_str(), s.error().message.c_str());
        return false;
      }
    }
    // The first byte of a dbf record is its deletion mark. Rows 4, 10 and so on are marked, so a
    // table needs at least five rows to hold a deleted one.
    if (row % 6 == 4) rec.bytes[0] = '*';
    if (auto s = (*t)->append(rec); !s) {
      std::fprintf(stderr, "seed table %s: %s\n", path.c_str(), s.error().message.c_str());
      return false;
    }
  }
  return true;
}

std::optional<Input> table_input(const std::filesystem::path& dbf,
                                 const std::vector<std::string>& extensions, uint32_t max_records) {
  auto table = load(dbf, "t.dbf");
  if (!table) return std::nullopt;
  std::string& b = table->bytes;
  // The header numbers read below end at byte 11; a shorter file is passed on uncut.
  if (b.size() >= 12) {
    const auto u8 = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(b[i])); };
    const uint32_t count = u8(4) | u8(5) << 8 | u8(6) << 16 | u8(7) << 24;
    const uint32_t header = u8(8) | u8(9) << 8;
    const uint32_t record = u8(10) | u8(11) << 8;
    // The product is computed in 64 bits so that it cannot wrap, and the comparison ensures that
    // resize shrinks. With a header of 296, records of 50 and a limit of 100, 5296 bytes stay,
    // followed by the end mark 0x1A.
    if (count > max_records && record > 0 && header + uint64_t{max_records} * record < b.size()) {
      b.resize(header + size_t{max_records} * record);
      b.push_back('\x1A');
      for (int i = 0; i < 4; ++i)
        b[4 + static_cast<size_t>(i)] = static_cast<char>(max_records >> (8 * i));
    }
  }
  // From here on b refers to a moved-from string and must not be used.
  Input in{{std::move(*table)}};
  // Extensions carry their dot, as companion compares it and the new name is built from it. Files
  // that are missing or cannot be read are skipped, so the table is sure to be the first file.
  for (const std::string& ext : extensions) {
    if (auto c = companion(dbf, ext)) {
      if (auto f = load(*c, "t" + ext)) in.files.push_back(std::move(*f));
    }
  }
  return in;
}

}  // namespace fuzz
