// Tables we write read back identically with another DBF library (the Debian python3-dbf),
// and tables it writes read identically with ours. That library numbers null-flag bits by
// field position, the platform by nullable field; the tables here make every field nullable,
// where the two agree. It also reads a blank N, F, L ('?' too), D or T field as null (the platform
// reads 0, .F. and the empty date) and writes a null as such a blank without its flag, so the
// comparison prints both as NULL.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "runtime/dbf/table.h"
#include "runtime/value/codepage.h"
#include "testing/temp_dir.h"

namespace rt::dbf {
namespace {

const std::string kScript =
    (std::filesystem::path(__FILE__).parent_path() / "testdata" / "pydbf_peer.py").string();

std::string run(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(command.c_str(), "r"), ::pclose);
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p.get())) > 0) out.append(buf, n);
  return out;
}

std::string escape(std::string s) {
  std::string out;
  for (char c : s) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

bool blank(std::string_view raw, char type) {
  if (type == 'L' && raw == "?") return true;
  if (std::string_view("NFLD").find(type) != std::string_view::npos)
    return raw.find_first_not_of(' ') == std::string_view::npos;
  return type == 'T' && raw.find_first_not_of('\0') == std::string_view::npos;
}

std::string canon(const Value& v, const Field& f, std::string_view raw, CodePage page) {
  if (v.is_null() || blank(raw, f.type)) return "NULL";
  switch (f.type) {
    case 'C':
    case 'M': {
      std::string s = v.text();
      while (!s.empty() && s.back() == ' ') s.pop_back();
      return escape(cp::to_utf8(s, page));
    }
    case 'G': {
      std::string hex;
      for (unsigned char c : v.text()) hex += fmt::format("{:02x}", c);
      return hex;
    }
    case 'N':
    case 'F':
      return v.number().to_string(f.decimals);
    case 'Y':
      return v.number().to_string(4);
    case 'B':
      return fmt::format("{:.17g}", v.as_double());
    case 'I':
      return std::to_string(v.as_int());
    case 'L':
      return v.logical() ? "T" : "F";
    case 'D': {
      const Date d = v.date();
      return d.is_empty() ? "NULL" : fmt::format("{:04}-{:02}-{:02}", d.year(), d.month(), d.day());
    }
    case 'T': {
      const DateTime t = v.datetime();
      if (t.is_empty()) return "NULL";
      return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.date().year(), t.date().month(),
                         t.date().day(), t.hour(), t.minute(), t.second());
    }
    default:
      return "?";
  }
}

std::string dump(const Table& t) {
  std::string out;
  for (uint32_t r = 1; r <= t.record_count(); ++r) {
    Record rec;
    t.read(r, rec).check();
    out += rec.deleted() ? "*" : " ";
    for (size_t i = 0; i < t.field_count(); ++i) {
      auto v = t.value(rec, i);
      out +=
          "|" + (v ? canon(*v, t.field(i),
                           std::string_view(rec.bytes).substr(t.field(i).offset, t.field(i).width),
                           t.code_page())
                   : "ERROR " + v.error().message);
    }
    out += "\n";
  }
  return out;
}

class InterchangeTest : public tst::TempDirTest {};

TEST_F(InterchangeTest, WhatTheOtherLibraryWritesReadsAsItReadsIt) {
  const std::string path = file("theirs.dbf");
  const std::string theirs = run("/usr/bin/python3 " + kScript + " write " + path);
  ASSERT_NE(theirs, "");
  auto t = Table::open(path, OpenMode::ReadOnly);
  ASSERT_TRUE(t) << t.error().message;
  EXPECT_EQ(dump(**t), theirs);
}

TEST_F(InterchangeTest, WhatWeWriteReadsTheSameInTheOtherLibrary) {
  const std::string path = file("ours.dbf");
  std::vector<FieldSpec> specs;
  for (auto [name, type, width, dec] :
       std::initializer_list<std::tuple<const char*, char, int, int>>{{"NAME", 'C', 12, 0},
                                                                      {"QTY", 'N', 10, 3},
                                                                      {"RATE", 'F', 8, 2},
                                                                      {"DAY", 'D', 0, 0},
                                                                      {"STAMP", 'T', 0, 0},
                                                                      {"OK", 'L', 0, 0},
                                                                      {"PRICE", 'Y', 0, 0},
                                                                      {"RATIO", 'B', 0, 0},
                                                                      {"CNT", 'I', 0, 0},
                                                                      {"NOTE", 'M', 0, 0},
                                                                      {"PIC", 'G', 0, 0}}) {
    FieldSpec s{name, type, width, dec, true};
    specs.push_back(s);
  }
  auto t = Table::create(path, specs);
  ASSERT_TRUE(t) << t.error().message;
  Table& tb = **t;
  const std::string ro = cp::from_utf8("ăîşţâ ĂÎŞŢÂ", CodePage::Cp1250);
  auto row = [&](std::vector<Value> values, bool deleted) {
    Record r = tb.blank();
    for (size_t i = 0; i < values.size(); ++i) tb.set(r, i, values[i]).check();
    if (deleted) r.bytes[0] = '*';
    tb.append(r).check();
  };
  row({Value::character(ro), Value::numeric(*Decimal::parse("-1234.567")),
       Value::numeric(*Decimal::parse("2.25")), Value::date(*Date::from_ymd(2024, 2, 29)),
       Value::datetime(*DateTime::from_parts(2026, 12, 31, 23, 59, 58)), Value::logical(true),
       Value::currency(*Decimal::parse("12.3456")), Value::dbl(0.1), Value::integer(-7),
       Value::memo(cp::from_utf8("memo ăş\r\nline 2", CodePage::Cp1250)),
       Value::binary(Type::General, std::string("\0\1\xff", 3))},
      false);
  // The other library keeps nulls of these types only.
  row({Value::character("nulls"), Value::null(Type::Numeric), Value::null(Type::Float),
       Value::null(Type::Date), Value::null(Type::DateTime), Value::null(Type::Logical),
       Value::currency(0), Value::dbl(0), Value::integer(0), Value::memo(""),
       Value::binary(Type::General, "")},
      false);
  row({Value::character("deleted"), Value::numeric(1), Value::numeric(1),
       Value::date(*Date::from_ymd(2000, 1, 1)),
       Value::datetime(*DateTime::from_parts(2000, 1, 1, 0, 0, 0)), Value::logical(false),
       Value::currency(1), Value::dbl(1), Value::integer(1), Value::memo("gone"),
       Value::binary(Type::General, "\x02")},
      true);
  const std::string ours = dump(tb);
  t->reset();
  EXPECT_EQ(run("/usr/bin/python3 " + kScript + " dump " + path + " 2>&1"), ours);
}

}  // namespace
}  // namespace rt::dbf
