/*
 * Turns values into the fields and lines of a load file, and prepares the file's path for the
 * statement that reads it. load_line joins the results of load_field, which picks the written form
 * by type and leaves the escaping of texts and bytes to enclosed.
 */
#include "data/sql/server_rows/load_text.h"

#include <fmt/format.h>

#include "runtime/odbc/conversions.h"

namespace sql {
namespace {

// Works byte by byte: a~b becomes ~a\~b~. Doubling the backslash keeps a text that reads \N,
// written ~\\N~, apart from a null.
std::string enclosed(std::string_view bytes) {
  std::string out = "~";
  for (char c : bytes) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '~':
        out += "\\~";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        out += c;
    }
  }
  out += '~';
  return out;
}

}  // namespace

std::string load_field(const rt::Value& v, rt::CodePage page) {
  if (v.is_null()) return "\\N";
  switch (v.type()) {
    case rt::Type::Logical:
      return v.logical() ? "1" : "0";
    case rt::Type::Date:
      return v.date().is_empty() ? "\\N" : rt::odbc::server_date_text(v.date());
    case rt::Type::DateTime:
      return v.datetime().is_empty() ? "\\N" : rt::odbc::server_datetime_text(v.datetime());
    case rt::Type::Character:
    case rt::Type::Varchar:
    case rt::Type::Memo:
      // The conversion comes before the escaping, so the escapes are placed among the bytes the
      // server will read.
      return enclosed(rt::odbc::to_server_text(v.text(), page));
    case rt::Type::General:
    case rt::Type::Blob:
    case rt::Type::Varbinary:
      return enclosed(v.text());
    case rt::Type::Double:
    case rt::Type::Numeric:
    case rt::Type::Float:
    case rt::Type::Integer:
    case rt::Type::Currency:
      return v.number().to_string();
    default:
      return "\\N";
  }
}

std::string load_line(std::span<const rt::Value> values, rt::CodePage page) {
  std::string line;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) line += ',';
    line += load_field(values[i], page);
  }
  line += "\r\n";
  return line;
}

rt::Result<LoadFile> load_file(const std::string& name) {
  std::error_code ec;
  LoadFile out;
  out.file = std::filesystem::absolute(std::filesystem::path(name), ec);
  if (ec) return rt::Error(rt::err::kFileNotFound, name + ": " + ec.message());
  out.path = out.file.string();
  for (char& c : out.path)
    if (c == '\\') c = '/';
  // The unsigned type matters: as signed chars, bytes above 0x7F would compare below 0x20 and
  // accented names would be refused.
  for (unsigned char c : out.path) {
    if (c == '\'' || c < 0x20)
      return rt::Error(rt::err::kFunctionArgument,
                       fmt::format("The path {} cannot be given to the server", out.path));
  }
  return out;
}

}  // namespace sql
