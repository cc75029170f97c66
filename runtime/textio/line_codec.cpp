#include "runtime/textio/line_codec.h"

#include <algorithm>
#include <cctype>

#include "runtime/textio/field_text.h"
#include "runtime/textio/line_splitter.h"
#include "runtime/value/format.h"

namespace rt::textio {
namespace {

bool is_text_column(const Column& c) { return c.type == 'C' || c.type == 'V'; }

std::string quoted(const std::string& text, const Format& f) {
  if (f.quote == 0) return text;
  std::string out(1, f.quote);
  for (char ch : text) {
    out.push_back(ch);
    if (ch == f.quote && f.kind == Format::Kind::Csv) out.push_back(ch);
  }
  out.push_back(f.quote);
  return out;
}

std::string sdf_field(const Value& v, const Column& c, const Settings& s) {
  const size_t w = sdf_width(c);
  if (c.is_number() && !v.is_null() && v.is_number()) {
    std::string n = str(v.number(), static_cast<int>(w), c.scale());
    if (s.point != '.') std::replace(n.begin(), n.end(), '.', s.point);
    return n;
  }
  if (c.type == 'D' && !v.is_null() && v.type() == Type::Date) return v.date().dtos();
  std::string t = to_text(v, c, s);
  t.resize(w, ' ');
  return t;
}

}  // namespace

size_t sdf_width(const Column& c) {
  switch (c.type) {
    case 'D':
      return 8;
    case 'T':
      return 14;
    case 'L':
      return 1;
    case 'I':
      return 11;
    case 'B':
    case 'Y':
      return 20;
    default:
      return c.width > 0 ? static_cast<size_t>(c.width) : 0;
  }
}

std::string header_line(const std::vector<Column>& cols, const Format& f) {
  std::string out;
  bool first = true;
  for (const Column& c : cols) {
    if (!c.in_text()) continue;
    if (!first) out.push_back(f.separator);
    first = false;
    for (char ch : c.name)
      out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  }
  return out;
}

std::string encode_line(const std::vector<Value>& row, const std::vector<Column>& cols,
                        const Format& f, const Settings& s) {
  std::string out;
  bool first = true;
  for (size_t i = 0; i < cols.size() && i < row.size(); ++i) {
    const Column& c = cols[i];
    if (!c.in_text()) continue;
    if (f.kind == Format::Kind::Sdf) {
      out += sdf_field(row[i], c, s);
      continue;
    }
    if (!first) out.push_back(f.separator);
    first = false;
    const std::string t = to_text(row[i], c, s);
    out += is_text_column(c) ? quoted(t, f) : t;
  }
  return out;
}

std::vector<Value> decode_line(std::string_view line, const std::vector<Column>& cols,
                               const Format& f, const Settings& s) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::vector<Value> row;
  row.reserve(cols.size());
  if (f.kind == Format::Kind::Sdf) {
    size_t at = 0;
    for (const Column& c : cols) {
      if (!c.in_text()) {
        row.push_back(blank_value(c));
        continue;
      }
      const size_t w = sdf_width(c);
      const std::string_view piece = at < line.size() ? line.substr(at, w) : std::string_view();
      at += w;
      row.push_back(piece.empty() ? blank_value(c) : from_text(piece, c, s));
    }
    return row;
  }
  const std::vector<std::string> fields =
      split_line(line, f.separator, f.quote, f.kind == Format::Kind::Csv);
  size_t next = 0;
  for (const Column& c : cols) {
    if (!c.in_text() || next >= fields.size()) {
      row.push_back(blank_value(c));
      continue;
    }
    row.push_back(from_text(fields[next++], c, s));
  }
  return row;
}

}  // namespace rt::textio
