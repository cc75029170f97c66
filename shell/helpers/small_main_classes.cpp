/*
 * Builds short texts for other parts of the program: progress lines from templates, select
 * commands from a list of variable names, table names, and field lists for a server procedure.
 * Apart from wws, which shows its texts and appends to a log file, the functions only compute
 * strings. Names are checked or folded to lower case before they are joined into a command or
 * list.
 */
#include "shell/helpers/small_main_classes.h"

#include <cctype>
#include <fstream>

#include "data/sql/statement_text/gali.h"
#include "runtime/value/ascii.h"

namespace shell {
namespace {

bool is_name(std::string_view s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

// Strips spaces only; a tab stays and makes the name invalid for is_name.
std::string trimmed(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

// The type letter may be in either case. Width and decimals count only for N, F and C: an N field
// of 12,3 gives decimal(12,3).
std::string declaration(const rt::dbf::FieldSpec& f) {
  switch (rt::ascii_upper(f.type)) {
    case 'L':
      return "tinyint";
    case 'I':
      return "int";
    case 'N':
    case 'F':
      return "decimal(" + std::to_string(f.width) + "," + std::to_string(f.decimals) + ")";
    case 'C':
      return "char(" + std::to_string(f.width) + ")";
    case 'Y':
      return "decimal(19,4)";
    case 'B':
      return "double";
    case 'D':
      return "date";
    case 'T':
      return "datetime";
    default:
      return "text";
  }
}

}  // namespace

std::string wws_text(std::string_view templ, std::string_view text1, std::string_view text2) {
  std::string out;
  // Inserted texts are not scanned again, so a "2" inside text1 stays a "2". A template has no
  // escape, so it cannot hold a literal "t" or "c".
  for (char c : templ) {
    switch (c) {
      case '1':
        out += text1;
        break;
      case '2':
        out += text2;
        break;
      case 't':
        out += '\t';
        break;
      case 'c':
        out += "\r\n";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void wws(lib::Messages& messages, std::string_view text1, std::string_view text2,
         const WwsOptions& options) {
  messages.ww(1, wws_text(options.window_template, text1, text2));
  std::string templ = options.log_template;
  // The mark is cut out before the template is expanded, otherwise "/q" would be printed: "1 2/q"
  // is expanded as "1 2".
  const size_t quiet = templ.find("/q");
  const bool file_only = quiet != std::string::npos;
  if (file_only) templ.erase(quiet, 2);
  const std::string line = wws_text(templ, text1, text2);
  if (!file_only && options.screen_line) options.screen_line(line);
  if (!options.logfile.empty()) {
    // Binary mode keeps the CR LF written below unchanged on every platform, and append mode keeps
    // earlier lines.
    std::ofstream log(options.logfile, std::ios::binary | std::ios::app);
    if (log) log << line << "\r\n";
  }
}

rt::Result<Mvs2Obj> Mvs2Obj::create(std::string_view mlst) {
  Mvs2Obj o;
  o.mlst_ = std::string(mlst);
  size_t from = 0;
  while (from <= mlst.size()) {
    const size_t comma = mlst.find(',', from);
    const size_t end = comma == std::string_view::npos ? mlst.size() : comma;
    std::string name = trimmed(mlst.substr(from, end - from));
    if (!name.empty()) {
      // Names are pasted into the command text below, so anything but a plain name ends the whole
      // creation with an error.
      if (!is_name(name))
        return rt::Error{rt::err::kVariableNotFound, "Nume de variabila gresit: " + name};
      o.names_.push_back(rt::ascii_lower(name));
    }
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  // With 23 names the groups start at 0, 10 and 20, giving commands of 10, 10 and 3 names. An
  // empty list gives no command.
  for (size_t i = 0; i < o.names_.size(); i += nwi) {
    std::string list, cols;
    for (size_t j = i; j < o.names_.size() && j < i + nwi; ++j) {
      if (j > i) {
        list += ",";
        cols += ", ";
      }
      list += o.names_[j];
      cols += "m." + o.names_[j] + " AS " + o.names_[j];
    }
    o.lists_.push_back(list);
    o.cmds_.push_back("SELECT " + cols + " FROM _mdb INTO CURSOR _mvs");
  }
  return o;
}

std::string gali(std::string_view alias) { return rt::ascii_upper(sql::gali(alias)); }

std::string trflds2(std::string_view mode, const std::vector<rt::dbf::FieldSpec>& fields,
                    const std::function<bool(std::string_view)>& has_variable) {
  std::string out;
  // The filter does not depend on the mode, so the lists for "flds", "valu" and "para" match
  // position by position when the fields and variables are the same.
  for (const rt::dbf::FieldSpec& f : fields) {
    if (f.autoinc) continue;
    const std::string name = rt::ascii_lower(f.name);
    // Without a lookup function no field qualifies and the result is empty.
    if (!has_variable || !has_variable(name)) continue;
    std::string item;
    if (mode == "?m.")
      item = "?m." + name;
    else if (mode == "flds")
      item = name;
    else if (mode == "valu")
      item = "m_" + name;
    else if (mode == "para")
      item = "m_" + name + " " + declaration(f);
    else
      return {};
    if (!out.empty()) out += ", ";
    out += item;
  }
  return out;
}

}  // namespace shell
