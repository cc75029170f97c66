#include "lib/export/export_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "lib/export/xlsx_writer.h"
#include "lib/values/text_form.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/env_guard.h"
#include "runtime/value/ascii.h"

namespace lib {
namespace {

constexpr std::string_view kNoData = "Nu s-au copiat date";

std::string cell_text(const rt::Value& v, const rt::Settings& s) {
  if (v.is_null() || v.is_unknown()) return {};
  std::string t = text_form(v, s);
  if (v.is_text()) t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

bool valid_field_name(std::string_view n) {
  const auto letter = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  };
  if (n.empty() || n.size() > 128 || !letter(n[0])) return false;
  for (char c : n)
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

// The rows of the area as values of the output fields.
rt::Result<std::vector<std::vector<rt::Value>>> read_rows(rt::Session& session, rt::WorkArea& area,
                                                          const std::vector<ExportField>& fields) {
  std::vector<rt::BoundExpression> bound;
  {
    rt::Session::BindScope scope(session, area.number());
    for (const ExportField& f : fields) {
      auto e = rt::Expression::compile(f.expression, session.settings());
      if (!e)
        return rt::Error(e.error().number,
                         fmt::format("{} ({}: {})", e.error().message, f.name, f.expression));
      bound.push_back(e->bind(session));
    }
  }
  std::vector<std::vector<rt::Value>> rows;
  rt::Status s = area.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    std::vector<rt::Value> row;
    for (size_t i = 0; i < bound.size(); ++i) {
      rt::Session::BindScope scope(session, area.number());
      auto v = bound[i].eval(session.settings());
      if (!v)
        return rt::Error(v.error().number, fmt::format("{} ({}: {})", v.error().message,
                                                       fields[i].name, fields[i].expression));
      row.push_back(std::move(*v));
    }
    rows.push_back(std::move(row));
    return true;
  });
  if (!s) return s.error();
  return rows;
}

}  // namespace

std::string tsv_cell(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string export_file_name(std::string_view path) {
  const size_t cut = path.find_last_of("/\\");
  const size_t start = cut == std::string_view::npos ? 0 : cut + 1;
  std::string name = rt::ascii_lower(path.substr(start));
  for (char& c : name)
    if (c == ' ') c = '_';
  return std::string(path.substr(0, start)) + name;
}

std::string totxt(rt::Session& session, lib::Messages& messages, const TotxtOptions& options,
                  std::string_view alias, const std::vector<ExportField>& fields) {
  std::string file = options.file;
  if (file.empty())
    file = getfp(messages, options.xlspath, options.to_spreadsheet ? "xls,ods" : "txt",
                 "Alegeti un nume fisier");
  if (file.empty()) {
    messages.ww(-1, kNoData);
    return {};
  }
  file = export_file_name(file);
  if (options.to_spreadsheet)
    file = std::filesystem::path(file).replace_extension(".xlsx").string();

  rt::EnvGuard env(session);
  rt::WorkArea* area = alias.empty() ? session.current() : session.area(alias);
  const auto refuse = [&](std::string_view why) {
    messages.ww(-1, fmt::format("{}: {}", kNoData, why));
    return std::string();
  };
  if (!area) return refuse(fmt::format("Alias '{}' is not found", alias));
  env.keep(area->alias());
  std::vector<ExportField> out = fields;
  if (out.empty())
    for (size_t i = 0; i < area->fcount(); ++i) {
      const std::string name = rt::ascii_lower(area->field(i));
      out.push_back({name, name});
    }
  auto rows = read_rows(session, *area, out);
  if (!rows) return refuse(rows.error().message);
  std::vector<std::string> names;
  for (const ExportField& f : out) names.push_back(f.name);

  if (options.to_spreadsheet) {
    XlsxWriter writer;
    writer.from_rows(names, std::move(*rows));
    if (rt::Status s = writer.save(file); !s) return refuse(s.error().message);
  } else {
    messages.ww(1, "asteptati..");
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) text += (i ? "\t" : "") + tsv_cell(names[i]);
    text += "\r\n";
    for (const auto& row : *rows) {
      for (size_t i = 0; i < row.size(); ++i)
        text += (i ? "\t" : "") + tsv_cell(cell_text(row[i], session.settings()));
      text += "\r\n";
    }
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
    f.close();
    if (!f) return refuse(fmt::format("Cannot write '{}'", file));
    messages.ww(1.1, fmt::format("{} bytes copied", text.size()));
  }
  if (options.open && options.open_file)
    options.open_file(file);
  else
    messages.ww(-1, "S-a salvat in " + file);
  return file;
}

std::string listgrd(rt::Session& session, lib::Messages& messages,
                    const std::vector<GridExportColumn>& columns, const TotxtOptions& options,
                    std::string_view alias, std::string_view list_options) {
  std::optional<std::vector<std::string>> only;
  const std::string lower = rt::ascii_lower(list_options);
  if (const size_t at = lower.find("/flds("); at != std::string::npos) {
    const size_t end = lower.find(')', at);
    const std::string list = lower.substr(at + 6, end == std::string::npos ? end : end - at - 6);
    only.emplace();
    size_t from = 0;
    while (from <= list.size()) {
      size_t comma = list.find(',', from);
      if (comma == std::string::npos) comma = list.size();
      std::string item = list.substr(from, comma - from);
      item.erase(0, item.find_first_not_of(' '));
      item.erase(item.find_last_not_of(' ') + 1);
      if (!item.empty()) only->push_back(item);
      from = comma + 1;
    }
  }
  std::vector<ExportField> fields;
  for (const GridExportColumn& c : columns) {
    std::string caption = c.caption;
    caption.erase(0, caption.find_first_not_of(' '));
    caption.erase(caption.find_last_not_of(' ') + 1);
    if (only && std::find(only->begin(), only->end(), rt::ascii_lower(caption)) == only->end())
      continue;
    const std::string name = c.flt_op.empty() ? caption : c.tag;
    if (!valid_field_name(name)) {
      messages.ww(-1, fmt::format("{}: coloana [{}] nu are un nume de camp valid", kNoData, name));
      return {};
    }
    fields.push_back({name, c.controlsource});
  }
  if (fields.empty()) {
    messages.ww(-1, kNoData);
    return {};
  }
  return totxt(session, messages, options, alias, fields);
}

}  // namespace lib
