/*
 * Turns a list of named values into the settings XML and back, in memory or through a file.
 * Writing goes from typed_text(), which picks the type name and text, through escape_into() to one
 * image, which write_settings_file() puts on disk by way of a temporary file. Reading goes from
 * the file's bytes through parse_settings() to convert(), which rebuilds a value from its type
 * name and text. Damage to the file as a whole comes back as an error, while a single unreadable
 * setting only adds a problem.
 */
#include "lib/settings/settings_store.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <pugixml.hpp>
#include <sstream>
#include <system_error>

namespace lib {
namespace {

namespace fs = std::filesystem;

// Ours; the reader ignores the root's attributes, so files under another namespace read too.
constexpr std::string_view kNamespace = "urn:tarvel:settings";

// With `attribute` set the text is made fit for a double-quoted attribute, otherwise for element
// text. So a"b becomes a&quot;b in a name but stays a"b in a value. Bytes without a case of their
// own pass through, which keeps UTF-8 sequences whole.
void escape_into(std::string& out, std::string_view text, bool attribute) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += attribute ? "&quot;" : "\"";
        break;
      // Line breaks and tabs as references, so that the reader's normalisation of white
      // space gives back the same bytes.
      case '\r':
        // Needed in element text too: an XML reader turns a plain CR LF into LF, so a value
        // holding both would come back one byte shorter.
        out += "&#xD;";
        break;
      case '\n':
        out += attribute ? "&#xA;" : "\n";
        break;
      case '\t':
        out += attribute ? "&#x9;" : "\t";
        break;
      default:
        out += c;
    }
  }
}

// Compares as decimals, so a number of any length can be tested before it is narrowed: 2147483647
// fits, 2147483648 does not.
bool fits_int32(const rt::Decimal& d) {
  return d >= rt::Decimal::from_units(std::numeric_limits<int32_t>::min(), 0) &&
         d <= rt::Decimal::from_units(std::numeric_limits<int32_t>::max(), 0);
}

// `type` views a string literal and so outlives the struct; `text` is owned because it is built
// for each value.
struct Typed {
  std::string_view type;
  std::string text;
};

// A null fails each test below, whatever its type, and ends in the exception.
Typed typed_text(const Setting& s, rt::CodePage page) {
  const rt::Value& v = s.value;
  if (v.is_text() && !v.is_null()) return {"System.String", rt::cp::to_utf8(v.text(), page)};
  if (v.type() == rt::Type::Logical && !v.is_null())
    return {"System.Boolean", v.logical() ? "True" : "False"};
  if (v.is_number() && !v.is_null()) {
    rt::Decimal d = v.number();
    std::string text = d.to_string();
    // The scale decides, not the value: 2.0 has scale 1 and is written as System.Double, while 2
    // has scale 0 and becomes System.Int32.
    if (d.scale() > 0) return {"System.Double", text};
    return {fits_int32(d) ? "System.Int32" : "System.Int64", text};
  }
  throw rt::Exception(rt::err::kDataTypeMismatch,
                      fmt::format("Setarea {} nu poate fi pastrata: tip {} nepermis", s.name,
                                  static_cast<char>(v.type())));
}

// Gives nullopt for an unknown type or a text that does not fit its type; parse_settings() turns
// that into a problem. A System.String is taken whole, its blanks included.
std::optional<rt::Value> convert(std::string_view type, std::string_view text, rt::CodePage page) {
  if (type == "System.String") return rt::Value::character(rt::cp::from_utf8(text, page));
  if (type == "System.Boolean") {
    // White space is dropped wherever it stands and capitals are lowered, so " True" and "TRUE"
    // both compare equal to "true".
    std::string t;
    for (char c : text)
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
        t += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (t == "true") return rt::Value::logical(true);
    if (t == "false") return rt::Value::logical(false);
    return std::nullopt;
  }
  if (type == "System.Int32" || type == "System.Int64" || type == "System.Double") {
    const bool whole = type != "System.Double";
    std::string_view t = text;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    // Reached for <Value/> or a Value of blanks under a number type: no number is assumed, zero
    // included.
    if (t.empty()) return std::nullopt;
    std::optional<rt::Decimal> d = rt::Decimal::parse(t);
    if (!d) return std::nullopt;
    // Even 1.0 is refused under a whole-number type, because its scale is 1.
    if (whole && d->scale() != 0) return std::nullopt;
    // The range test must come before the cast, which would otherwise cut the number. Only
    // System.Int32 gives an integer value; a 5 typed System.Int64 comes back as a numeric.
    if (type == "System.Int32" && fits_int32(*d))
      return rt::Value::integer(static_cast<int32_t>(d->to_int64()));
    // A whole number beyond 32 bits, also one an older writer typed Int32, stays exact.
    return rt::Value::numeric(*d);
  }
  return std::nullopt;
}

// Tells write_settings_file() whether the old file deserves a copy. A missing or zero-length file
// has nothing to keep, and a file with a few unreadable settings does not count, since those are
// problems and not an error. The code page plays no part in the answer.
bool is_damaged(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec) || fs::file_size(path, ec) == 0) return false;
  rt::Result<SettingsRead> r = read_settings_file(path);
  return !r && r.error().number == rt::err::kTableDamaged;
}

}  // namespace

std::string settings_xml(const std::vector<Setting>& settings, rt::CodePage page) {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
  out += fmt::format(
      "<SettingsFile xmlns=\"{}\" CurrentProfile=\"(Default)\" GeneratedClassNamespace=\"\" "
      "GeneratedClassName=\"Settings\">",
      kNamespace);
  out += "\r\n\t<Profiles />\r\n\t<Settings>";
  for (const Setting& s : settings) {
    // Throws for a value that cannot be stored, which abandons the whole image.
    const Typed t = typed_text(s, page);
    out += "\r\n\t\t<Setting Name=\"";
    escape_into(out, s.name, true);
    out += "\" Type=\"";
    out += t.type;
    out += "\" Scope=\"User\">\r\n\t\t\t";
    if (t.text.empty()) {
      out += "<Value Profile=\"(Default)\" />";
    } else {
      out += "<Value Profile=\"(Default)\">";
      escape_into(out, t.text, false);
      out += "</Value>";
    }
    out += "\r\n\t\t</Setting>";
  }
  out += "\r\n\t</Settings>\r\n</SettingsFile>";
  return out;
}

rt::Result<SettingsRead> parse_settings(std::string_view image, std::string_view source,
                                        rt::CodePage page) {
  pugi::xml_document doc;
  // Whitespace-only text is kept so that a value of blanks reads back as blanks.
  const pugi::xml_parse_result parsed =
      doc.load_buffer(image.data(), image.size(),
                      pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
  if (!parsed)
    return rt::Error(rt::err::kTableDamaged,
                     fmt::format("Fisierul de setari {} este deteriorat: {} (pozitia {})", source,
                                 parsed.description(), parsed.offset));
  const pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "SettingsFile")
    return rt::Error(rt::err::kTableDamaged,
                     fmt::format("Fisierul {} nu este un fisier de setari (radacina <{}>)", source,
                                 root.name()));
  SettingsRead out;
  // Without a Settings element pugixml gives a null node with no children, so the result is an
  // empty list and not an error.
  for (pugi::xml_node s : root.child("Settings").children("Setting")) {
    // A missing attribute reads as an empty string, so a missing name and Name="" take the same
    // path below.
    const std::string name = s.attribute("Name").value();
    const std::string type = s.attribute("Type").value();
    const pugi::xml_node value = s.child("Value");
    if (name.empty()) {
      out.problems.emplace_back(
          rt::err::kDataTypeMismatch,
          fmt::format("{}: o setare fara nume (pozitia {})", source, s.offset_debug()));
      continue;
    }
    // Only an absent Value element stops here; <Value/> is present and gives an empty text.
    if (!value) {
      out.problems.emplace_back(rt::err::kDataTypeMismatch,
                                fmt::format("{}: setarea {} nu are valoare", source, name), name);
      continue;
    }
    std::optional<rt::Value> v = convert(type, value.text().get(), page);
    if (!v) {
      // This message quotes the stored text. The name passed as the third argument lets
      // UserSettings::check() recognise a password and replace the message.
      out.problems.emplace_back(
          rt::err::kDataTypeMismatch,
          fmt::format("{}: setarea {} de tip \"{}\" are valoarea \"{}\" care nu se poate citi",
                      source, name, type, value.text().get()),
          name);
      continue;
    }
    // Repeated names are all kept, in file order; choosing between them is left to the caller.
    out.settings.push_back({name, std::move(*v)});
  }
  return out;
}

// Binary mode hands the parser the bytes unchanged. Any failure to open gives kFileNotFound, while
// an empty file opens, yields an empty image and is reported as damaged.
rt::Result<SettingsRead> read_settings_file(const std::string& path, rt::CodePage page) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return rt::Error(rt::err::kFileNotFound, fmt::format("Fisierul {} nu exista", path));
  std::stringstream buffer;
  buffer << in.rdbuf();
  return parse_settings(buffer.str(), path, page);
}

rt::Status write_settings_file(const std::string& path, const std::vector<Setting>& settings,
                               rt::CodePage page) {
  // Built before the disk is touched, so an exception from a value that cannot be stored leaves
  // the old file as it was.
  const std::string image = settings_xml(settings, page);
  std::error_code ec;
  if (is_damaged(path)) {
    // An earlier .bak is overwritten. If the copy fails the save stops here, because going on
    // would destroy the only copy of the damaged file.
    fs::copy_file(path, path + ".bak", fs::copy_options::overwrite_existing, ec);
    if (ec)
      return rt::Error(rt::err::kFileAccessDenied,
                       fmt::format("Nu s-a putut pastra copia fisierului deteriorat {}: {}", path,
                                   ec.message()));
  }
  // Placed beside the target so that the rename stays within one folder.
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return rt::Error(rt::err::kInvalidPath, fmt::format("Nu se poate scrie {}", path));
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
    // Closing flushes the buffered bytes, so a write that fails late, as on a full disk, shows in
    // the test below, before the old file is replaced.
    out.close();
    if (!out) {
      fs::remove(temp, ec);
      return rt::Error(rt::err::kFileAccessDenied, fmt::format("Nu se poate scrie {}", path));
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    // A second error code, so that removing the temporary file does not overwrite the rename's
    // reason, which the message still needs.
    std::error_code ignored;
    fs::remove(temp, ignored);
    return rt::Error(rt::err::kFileAccessDenied,
                     fmt::format("Nu se poate inlocui {}: {}", path, ec.message()));
  }
  return rt::Status::ok();
}

}  // namespace lib
