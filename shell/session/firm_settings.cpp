/*
 * Reads the firm settings at session start and answers the switches derived from them. vzini()
 * goes in a fixed order: the station copy gives the template and firm folders and the lot options,
 * the firm's table is then copied into the variables, and the derived values and the flags object
 * come last because they are computed from those variables. The small functions on plain strings
 * hold the rules, and both the reader and the later switches use them, so the two cannot drift
 * apart.
 */
#include "shell/session/firm_settings.h"

#include <fmt/format.h>

#include <charconv>
#include <filesystem>

#include "runtime/value/ascii.h"
#include "shell/session/lot_width.h"
#include "shell/session/record_copy.h"

namespace shell {
namespace {

using rt::Value;

// Character fields are padded with blanks to their width, so values are trimmed before they are
// compared or stored.
std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool is_sep(char c) { return c == '/' || c == '\\'; }

// The parent of a folder written with a trailing separator or without.
std::string parent_folder(std::string_view folder) {
  // Trailing separators go first, otherwise the cut would return the folder itself: "x/firma/0/"
  // becomes "x/firma/0" and then "x/firma/". A bare name without a separator gives an empty
  // string.
  std::string f(folder);
  while (!f.empty() && is_sep(f.back())) f.pop_back();
  const size_t cut = f.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : f.substr(0, cut + 1);
}

// Opens `path` in a free area under `alias`; the caller closes it.
rt::Result<rt::WorkArea*> open_in_free_area(rt::Session& s, const std::string& path,
                                            std::string alias) {
  rt::UseOptions o;
  o.alias = std::move(alias);
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  auto a = s.use(path, o);
  if (!a) {
    // Keeps the runtime's error number and adds the path, so the caller can tell which of the
    // settings tables failed.
    return rt::Error(a.error().number,
                     fmt::format("Tabela de setari {}: {}", path, a.error().message));
  }
  return a;
}

rt::Result<std::string> text_of(rt::WorkArea& a, std::string_view name) {
  auto v = a.value(name);
  if (!v) return v.error();
  if (!v->is_text()) {
    return rt::Error(rt::err::kDataTypeMismatch,
                     fmt::format("{}: field {} is not a text", a.dbf(), name));
  }
  return rtrim(v->text());
}

bool contains(std::string_view hay, std::string_view needle) {
  return hay.find(needle) != std::string_view::npos;
}

}  // namespace

bool lots_on(std::string_view cspeci) { return cspeci.starts_with("lt"); }

// Parsing stops at the first character that is not a digit, so "lt10abc" gives 10. "lt", "lt0", a
// negative number and one too large for an int all give 8.
int lot_width(std::string_view cspeci) {
  if (!lots_on(cspeci)) return 8;
  int n = 0;
  const char* first = cspeci.data() + 2;
  auto [end, ec] = std::from_chars(first, cspeci.data() + cspeci.size(), n);
  return ec == std::errc() && end != first && n > 0 ? n : 8;
}

// The test for an empty `codfref` is needed because an empty string is found in every text, which
// would switch the profile on for all firms.
bool bravon_default(std::string_view nrinfisc, std::string_view pvar, std::string_view codfref) {
  return !codfref.empty() && contains(nrinfisc, codfref) && rtrim(std::string(pvar)) == "ia";
}

// After trimming, `pvar` must be exactly "i": "i " passes, "ia" and "ig" do not. So this profile
// and the bravon one are never on together.
bool surubdb_default(std::string_view nrinfisc, std::string_view pvar, std::string_view codfref) {
  return !codfref.empty() && contains(nrinfisc, codfref) && rtrim(std::string(pvar)) == "i";
}

std::string report_folder(std::string_view rpath, bool issqs, bool cash_sale_program) {
  std::string out(rpath);
  const size_t last = out.find_last_of("/\\");
  // The separator already used in the path is used for what is added, so a backslash path stays
  // one; "/" serves when there is none.
  const char sep = last == std::string::npos ? '/' : out[last];
  if (!cash_sale_program && last != std::string::npos)
    out.replace(last, 1, std::string(".W") + sep);
  if (issqs) {
    // Compared in lower case with either separator, so a path that already has "_ISSQS" or
    // "_issqs" as a folder does not get it twice.
    const std::string lower = rt::ascii_lower(out);
    if (!contains(lower, "\\_issqs") && !contains(lower, "/_issqs")) {
      if (!out.empty() && !is_sep(out.back())) out += sep;
      out += "_ISSQS";
      out += sep;
    }
  }
  return out;
}

bool transaction_only_program(const lib::CallChain& chain) {
  for (int level : {1, 2}) {
    if (rt::ascii_lower(chain.at(level)) == "rovesk") return true;
  }
  return false;
}

rt::Status vzini(App& app, rt::Session& session, const ReaderOptions& options) {
  // The alias `vzini` is used for the station copy and then for the firm's table, so earlier
  // tables are closed here and the first is closed before the second opens.
  session.close_all();
  const std::string station =
      options.folder.empty() ? parent_folder(options.current_folder) : options.folder;

  // The station copy tells where the templates and the firm folder are.
  std::string cspeci;
  {
    auto a =
        open_in_free_area(session, data::with_trailing_separator(station) + "vzini.dbf", "vzini");
    if (!a) return a.error();
    // All three fields are read and the table closed before any result is checked, so a bad field
    // does not leave it open.
    auto st = text_of(**a, "stpath");
    auto pp = text_of(**a, "ppath");
    auto cs = text_of(**a, "cspeci");
    session.close((*a)->number());
    if (!st) return st.error();
    if (!pp) return pp.error();
    if (!cs) return cs.error();
    app.set("stpath", Value::character(*st));
    app.set("ppath", Value::character(*pp));
    cspeci = *cs;
  }
  app.set("leunou",
          Value::logical(contains(rt::ascii_lower(app.folder(data::FolderRole::stpath)), "_stru")));
  // The lot switch and width come from the station copy's `cspeci`, not from the one in the firm's
  // table.
  app.set("islot", Value::logical(lots_on(cspeci)));
  // A template another station holds this moment is brought to the width by a later start;
  // the width itself is known either way.
  (void)lotwi(session, app.folder(data::FolderRole::stpath), cspeci);
  app.set("lotwi", Value::numeric(rt::Decimal(lot_width(cspeci))));

  // The firm's table, copied over the template's fields into the declared variables.
  {
    auto firm =
        open_in_free_area(session, app.folder(data::FolderRole::ppath) + "vzini.dbf", "vzini");
    if (!firm) return firm.error();
    auto tmpl =
        open_in_free_area(session, app.folder(data::FolderRole::stpath) + "stgi.dbf", "stgi");
    if (!tmpl) {
      // Nothing closes areas automatically here, so the firm's table must be closed by hand when
      // the template cannot be opened.
      session.close((*firm)->number());
      return tmpl.error();
    }
    const rt::Status copied = copy_into_variables(app, **firm, (*tmpl)->afields());
    session.close((*tmpl)->number());
    session.close((*firm)->number());
    if (!copied.is_ok()) return copied;
  }

  const bool issqs = app.issqs();
  // On the SQL back end the article code is on without looking. Otherwise it is on only if
  // fismat.dbf in the data folder can be opened and has a `codart` column.
  bool codart = issqs;
  if (!issqs && !app.folder(data::FolderRole::dpath).empty()) {
    const std::string fismat = app.folder(data::FolderRole::dpath) + "fismat.dbf";
    if (std::filesystem::exists(fismat)) {
      auto a = open_in_free_area(session, fismat, "fismat");
      if (a) {
        codart = (*a)->field_index("codart").has_value();
        session.close((*a)->number());
      }
    }
  }
  app.set("ecodart", Value::logical(codart));
  // Only the ".W" step is done here: "/x/rap/" becomes "/x/rap.W/". The SQL subfolder is added at
  // the end of the reader.
  app.set("rpath", Value::character(report_folder(
                       app.get("rpath").is_text() ? app.get("rpath").text() : std::string(), false,
                       options.cash_sale_program)));
  const std::string nrinfisc = app.get("nrinfisc").is_text() ? app.get("nrinfisc").text() : "";
  const std::string pvar = app.get("pvar").is_text() ? app.get("pvar").text() : "";
  const bool surub = surubdb_default(nrinfisc, pvar, options.codfref);
  app.set("surubdb", Value::logical(surub));
  const Value neg = app.get("stnegexc");
  if (!neg.is_text() || rtrim(neg.text()).empty()) app.set("stnegexc", Value::character(".F."));
  // Set after the copy, so that nothing taken from the firm's table can override it.
  if (options.call_chain && transaction_only_program(*options.call_chain)) {
    app.set("usertype", Value::character("tranonly"));
  }

  app.set_vzini(nullptr);
  FirmProfile profile;
  profile.islot = lots_on(cspeci);
  profile.lotwi = lot_width(cspeci);
  profile.codart = codart;
  profile.surubdb = surub;
  profile.bravon = bravon_default(nrinfisc, pvar, options.codfref);
  app.set_vzini(std::make_unique<Vzini>(profile, app.folder(data::FolderRole::ppath)));

  if (issqs) {
    app.set("rsubdir", Value::character("_issqs"));
    // Passing true for the cash-sale argument keeps ".W" from being added a second time:
    // "/x/rap.W/" becomes "/x/rap.W/_ISSQS/".
    app.set("rpath", Value::character(report_folder(app.get("rpath").text(), true, true)));
  }
  return {};
}

bool bravon(App& app, std::string_view codfref) {
  if (Vzini* flags = app.vzini()) {
    const Value v = flags->value("bravon");
    // A flag that is not logical is passed over, and the answer is worked out from the variables
    // as if there were no flags.
    if (v.type() == rt::Type::Logical) return v.logical();
  }
  const Value nr = app.get("nrinfisc");
  const Value pv = app.get("pvar");
  return bravon_default(nr.is_text() ? nr.text() : "", pv.is_text() ? pv.text() : "", codfref);
}

// Worked out from the variables at each call, so a change of `nrinfisc` or `pvar` shows at once,
// whatever the flags hold.
bool surubdb(const App& app, std::string_view codfref) {
  const Value nr = app.get("nrinfisc");
  const Value pv = app.get("pvar");
  return surubdb_default(nr.is_text() ? nr.text() : "", pv.is_text() ? pv.text() : "", codfref);
}

bool prvfix(App& app) {
  Vzini* flags = app.vzini();
  if (!flags) return false;
  const Value v = flags->value("prvfix");
  return v.type() == rt::Type::Logical && v.logical();
}

bool codbarsdb(App& app) {
  Vzini* flags = app.vzini();
  if (!flags) return false;
  const Value v = flags->value("codbarsdb");
  return v.type() == rt::Type::Logical && v.logical();
}

}  // namespace shell
