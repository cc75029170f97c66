#include "runtime/session/transfer.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "runtime/cdx/record_resolver.h"
#include "runtime/session/session.h"
#include "runtime/textio/field_text.h"
#include "runtime/textio/line_codec.h"
#include "runtime/value/ascii.h"

namespace rt {

namespace {

textio::Column column_of(const dbf::Field& f) {
  return {ascii_lower(f.name), f.type, f.width, f.decimals};
}

Result<std::vector<size_t>> chosen_fields(const dbf::Table& t,
                                          const std::vector<std::string>& names) {
  std::vector<size_t> out;
  if (names.empty()) {
    for (size_t i = 0; i < t.field_count(); ++i) out.push_back(i);
    return out;
  }
  for (const std::string& n : names) {
    auto i = t.field_index(n);
    if (!i)
      return Error(err::kFieldNotFound,
                   fmt::format("Field '{}' is not found in '{}'", ascii_upper(n), t.path()));
    out.push_back(*i);
  }
  return out;
}

// A value of one field made fit for another: the same type passes as it is, others go
// through their text as APPEND FROM converts them.
Value convert(const Value& v, const dbf::Field& from, const dbf::Field& to, const Settings& s) {
  if (from.type == to.type || v.is_null()) return v;
  const textio::Column src = column_of(from);
  const textio::Column dst = column_of(to);
  if (to.is_memo()) return Value::memo(textio::to_text(v, src, s));
  if (from.is_memo()) return textio::from_text(v.text(), dst, s);
  return textio::from_text(textio::to_text(v, src, s), dst, s);
}

Status write_file(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return Error(err::kFileAccessDenied, fmt::format("File '{}' cannot be created", path));
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  if (!out) return Error(err::kFileAccessDenied, fmt::format("File '{}' cannot be written", path));
  return Status::ok();
}

}  // namespace

Result<uint32_t> copy_to(WorkArea& area, const std::string& path, const CopyOptions& options) {
  const dbf::Table& src = area.table();
  auto fields = chosen_fields(src, options.fields);
  if (!fields) return area.session().note(fields.status());
  const Settings& settings = area.session().settings();
  uint32_t n = 0;

  if (options.text) {
    std::vector<textio::Column> cols;
    for (size_t i : *fields) cols.push_back(column_of(src.field(i)));
    std::string data;
    if (options.text->has_header()) data += textio::header_line(cols, *options.text) + "\r\n";
    Status s = area.scan(options.scope, [&]() -> Result<bool> {
      std::vector<Value> row;
      for (size_t i : *fields) {
        auto v = area.value(i);
        if (!v) return v.status();
        row.push_back(std::move(*v));
      }
      data += textio::encode_line(row, cols, *options.text, settings) + "\r\n";
      ++n;
      return true;
    });
    if (!s) return s;
    if (Status w = write_file(path, data); !w) return area.session().note(w);
    return n;
  }

  std::vector<dbf::FieldSpec> specs;
  for (size_t i : *fields) specs.push_back(dbf::FieldSpec::of(src.field(i)));
  dbf::CreateOptions co;
  co.code_page = src.code_page();
  co.older_level = options.older_level;
  auto dst = dbf::Table::create(path, specs, co, settings);
  if (!dst) return area.session().note(dst.status());
  dbf::Table& t = **dst;
  Status s = area.scan(options.scope, [&]() -> Result<bool> {
    dbf::Record rec = t.blank();
    for (size_t k = 0; k < fields->size(); ++k) {
      auto v = area.value((*fields)[k]);
      if (!v) return v.status();
      if (Status e = t.set(rec, k, *v); !e) return e;
    }
    if (area.deleted()) rec.bytes[0] = '*';
    if (Status e = t.append(rec); !e) return e;
    ++n;
    return true;
  });
  if (!s) return s;
  if (Status f = t.flush(); !f) return area.session().note(f);
  return n;
}

namespace {

Result<uint32_t> append_text(WorkArea& area, const std::string& path, const AppendOptions& o,
                             const std::vector<size_t>& fields) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error(err::kFileNotFound, fmt::format("File '{}' does not exist", path));
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string data = ss.str();
  dbf::Table& t = area.table();
  const Settings& settings = area.session().settings();
  std::vector<textio::Column> cols;
  for (size_t i : fields) cols.push_back(column_of(t.field(i)));

  uint32_t n = 0;
  bool first = true;
  size_t pos = 0;
  while (pos < data.size()) {
    size_t end = data.find('\n', pos);
    if (end == std::string::npos) end = data.size();
    std::string_view line(data.data() + pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const bool header = first && o.text->has_header();
    first = false;
    // The end-of-file mark some programs write, and blank lines, carry no row.
    if (header || line.empty() || line == "\x1a") continue;
    const std::vector<Value> row = textio::decode_line(line, cols, *o.text, settings);
    dbf::Record rec = t.blank();
    for (size_t k = 0; k < fields.size() && k < row.size(); ++k) {
      if (!cols[k].in_text()) continue;
      if (Status s = t.set(rec, fields[k], row[k]); !s) return s;
    }
    if (Status s = area.append_record(std::move(rec)); !s) return s;
    ++n;
  }
  return n;
}

Result<uint32_t> append_table(WorkArea& area, const std::string& path, const AppendOptions& o,
                              const std::vector<size_t>& fields) {
  auto opened = dbf::Table::open(path, dbf::OpenMode::ReadOnly, area.session().settings());
  if (!opened) return opened.status();
  const dbf::Table& src = **opened;
  dbf::Table& t = area.table();
  const Settings& settings = area.session().settings();
  // Target field -> source field by name.
  std::vector<std::pair<size_t, size_t>> pairs;
  for (size_t i : fields)
    if (auto j = src.field_index(t.field(i).name)) pairs.emplace_back(i, *j);

  cdx::RecordResolver names(src, &area.session());
  std::optional<BoundExpression> cond;
  if (!o.for_cond.empty()) {
    auto e = Expression::compile(o.for_cond, settings);
    if (!e) return e.status();
    cond = e->bind(names);
  }
  auto count = (*opened)->refresh_count();
  if (!count) return count.status();
  uint32_t n = 0;
  dbf::Record rec_src;
  for (uint32_t r = 1; r <= *count; ++r) {
    if (Status s = src.read(r, rec_src); !s) return s;
    if (rec_src.deleted() && settings.deleted) continue;
    if (cond) {
      names.set_record(rec_src.bytes, r);
      auto ok = cond->condition(settings);
      if (!ok) return ok.status();
      if (!*ok) continue;
    }
    dbf::Record rec = t.blank();
    for (const auto& [to, from] : pairs) {
      auto v = src.value(rec_src, from);
      if (!v) return v.status();
      if (Status s = t.set(rec, to, convert(*v, src.field(from), t.field(to), settings)); !s)
        return s;
    }
    if (rec_src.deleted()) rec.bytes[0] = '*';
    if (Status s = area.append_record(std::move(rec)); !s) return s;
    ++n;
  }
  return n;
}

}  // namespace

Result<uint32_t> append_from(WorkArea& area, const std::string& path,
                             const AppendOptions& options) {
  auto fields = chosen_fields(area.table(), options.fields);
  if (!fields) return area.session().note(fields.status());
  auto n = options.text ? append_text(area, path, options, *fields)
                        : append_table(area, path, options, *fields);
  if (!n) (void)area.session().note(n.status());
  return n;
}

}  // namespace rt
