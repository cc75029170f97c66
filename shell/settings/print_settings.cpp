/*
 * Keeps a printing window's settings and turns a report's tagged fields into a table or sheet. The
 * PrSettings constructor fills in defaults, lets the settings file replace them and then
 * re-applies the two switches that shape the report folder and name; the setters pass both on to
 * the two exporters. An export goes from run() through repo2flds(), which finds the fields, to a
 * SELECT into a cursor that write_rows() writes out; with fromalias set, an open work area goes
 * straight to write_rows(). The closing functions ask a window, then its form set, which outputs
 * are wanted.
 */
#include "shell/settings/print_settings.h"

#include <algorithm>
#include <filesystem>

#include "lib/export/xlsx_writer.h"
#include "runtime/os/path_map.h"
#include "runtime/session/keep_selected.h"
#include "runtime/session/transfer.h"
#include "runtime/sql/session_source.h"
#include "runtime/value/ascii.h"
#include "shell/helpers/translation_table.h"
#include "shell/helpers/utilities.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
std::string replaced(std::string s, std::string_view from, std::string_view to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

std::string trimmed(std::string_view s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  const size_t e = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(b, e - b + 1));
}

// The name between "<" and ">" of a report object's second tag; empty when there is none.
std::string tagged_name(std::string_view tag2) {
  const std::string t = trimmed(tag2);
  const size_t open = t.find('<');
  const size_t close = t.find('>', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || close == std::string::npos) return {};
  std::string name = trimmed(std::string_view(t).substr(open + 1, close - open - 1));
  if (name.size() > 50) name.resize(50);
  return name;
}

// A file that does not exist is no error: fs::remove then returns false and leaves ec clear.
rt::Status remove_stale(const std::string& file) {
  std::error_code ec;
  fs::remove(file, ec);
  if (ec)
    return rt::Error{rt::err::kFileAccessDenied,
                     "Nu se poate sterge " + file + ": " + ec.message()};
  return {};
}

constexpr long long kFieldObject = 8;  // objtype of a field object of a report
// The closing backslash keeps the two apart: the text folder's string does not occur inside the
// graphic one, so switching to a folder that is already set changes nothing.
constexpr std::string_view kGraphic = "\\_REPOI.W\\";
constexpr std::string_view kText = "\\_REPOI\\";

}  // namespace

LtoDbf::LtoDbf(std::string rpath_, std::string repof_, std::string tpath_, std::string prefix,
               int64_t nrdo, std::string ltotype_)
    : rpath(std::move(rpath_)),
      repof(std::move(repof_)),
      tpath(std::move(tpath_)),
      ltotype(std::move(ltotype_)),
      nrdo_(nrdo) {
  set_prefix(prefix);
}

void LtoDbf::set_prefix(std::string_view prefix) {
  prefix_ = tofilename(prefix);
  std::replace(prefix_.begin(), prefix_.end(), ' ', '_');
}

std::string LtoDbf::file_name() const {
  std::string name = prefix_;
  if (nrdo_ != 0) name += "_" + std::to_string(nrdo_);
  name += rt::ascii_lower(ltotype) == "xl5" ? ".xls" : ".dbf";
  return tpath + name;
}

rt::Result<std::vector<LtoDbf::Field>> LtoDbf::repo2flds(rt::Session& session) const {
  if (report_fields) {
    auto given = report_fields();
    if (!given) return given.error();
    return named(session, std::move(given.value()));
  }
  const std::string frx = rpath + repof + ".frx";
  rt::KeepSelected keep(session);
  auto opened =
      session.use(frx, rt::UseOptions::again_in_free_area("_ltofrx", rt::dbf::OpenMode::ReadOnly));
  if (!opened) return rt::Error{opened.error().number, frx + ": " + opened.error().message};
  rt::WorkArea& area = *opened.value();
  struct Found {
    double hpos;
    Field field;
  };
  std::vector<Found> found;
  // From here on an error is stored instead of returned, so that _ltofrx is closed on the way out
  // whether or not the walk succeeds.
  std::optional<rt::Error> failure;
  for (const char* f : {"objtype", "expr", "hpos", "tag2"})
    if (!area.field_index(f))
      failure = rt::Error{rt::err::kFieldNotFound, frx + ": lipseste campul " + f};
  if (!failure) {
    const rt::Status walked = area.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      auto type = area.value("objtype");
      auto tag2 = area.value("tag2");
      auto expr = area.value("expr");
      auto hpos = area.value("hpos");
      if (!type) return type.error();
      if (!tag2) return tag2.error();
      if (!expr) return expr.error();
      if (!hpos) return hpos.error();
      long long kind = 0;
      if (!type.value().whole_number(kind) || kind != kFieldObject) return true;
      if (!tag2.value().is_text() || !expr.value().is_text()) return true;
      std::string name = tagged_name(tag2.value().text());
      if (name.empty()) return true;
      found.push_back({hpos.value().is_number() ? hpos.value().as_double() : 0.0,
                       {std::move(name), trimmed(expr.value().text())}});
      return true;
    });
    if (!walked) failure = rt::Error{walked.error().number, frx + ": " + walked.error().message};
  }
  (void)session.close("_ltofrx");
  if (failure) return *failure;
  // Fields at the same position keep the order of the report's records; a position that is not a
  // number counts as 0.
  std::stable_sort(found.begin(), found.end(),
                   [](const Found& a, const Found& b) { return a.hpos < b.hpos; });
  std::vector<Field> in_order;
  for (Found& f : found) in_order.push_back(std::move(f.field));
  return named(session, std::move(in_order));
}

// Translation comes before tofldname(), since a translated text need not be a valid field name:
// Item name becomes Itemname. A field whose name ends up empty is left out.
std::vector<LtoDbf::Field> LtoDbf::named(rt::Session& session, std::vector<Field> found) const {
  std::vector<Field> fields;
  std::optional<Szotar> szt;
  if (!lang.empty()) szt.emplace(session, lang, szotar_dbf);
  for (Field& f : found) {
    if (szt) f.name = szt->szo(f.name);
    f.name = tofldname(f.name);
    if (!f.name.empty()) fields.push_back(std::move(f));
  }
  return fields;
}

rt::Result<bool> LtoDbf::write_rows(rt::Session& session, rt::WorkArea& area,
                                    const std::string& written_name) const {
  const std::string file = rt::os::map_path(written_name);
  // The count follows the area's filter, so an open table whose filter hides its rows counts as
  // empty.
  auto rows = area.count();
  if (!rows) return rows.error();
  if (rows.value() == 0) {
    if (auto s = remove_stale(file); !s) return s.error();
    return false;
  }
  // The old file goes before the writing starts, so after a failed export it is already gone.
  if (auto s = remove_stale(file); !s) return s.error();
  if (rt::ascii_lower(ltotype) == "xl5") {
    lib::XlsxWriter sheet;
    if (auto s = sheet.from_area(session, area.alias()); !s) return s.error();
    if (auto s = sheet.save(file); !s) return s.error();
  } else if (auto n = rt::copy_to(area, file); !n) {
    return n.error();
  }
  return true;
}

rt::Result<bool> LtoDbf::run(rt::Session& session, std::string_view alias) const {
  rt::KeepSelected keep(session);
  const std::string file = file_name();
  if (fromalias) {
    if (!alias.empty())
      if (auto s = session.select(alias); !s) return s.error();
    rt::WorkArea* area = session.current();
    if (!area) return rt::Error{rt::err::kAliasNotFound, "Nu este deschis nici un tabel"};
    return write_rows(session, *area, file);
  }
  auto fields = repo2flds(session);
  if (!fields) return fields.error();
  if (fields.value().empty()) return false;
  std::string list;
  for (const Field& f : fields.value()) {
    if (!list.empty()) list += ", ";
    list += f.expr + " AS " + f.name;
  }
  const std::string cursor = "_lto_" + tofldname(fs::path(file).stem().string());
  std::string statement = "SELECT " + list + " FROM " + from;
  if (!wher.empty()) statement += " WHERE " + wher;
  if (!ordby.empty()) statement += " ORDER BY " + ordby;
  statement += " INTO CURSOR " + cursor;
  auto ran = rt::sql::execute(session, statement);
  if (!ran) return rt::Error{ran.error().number, file + ": " + ran.error().message};
  rt::WorkArea* area = session.area(cursor);
  if (!area) return rt::Error{rt::err::kAliasNotFound, cursor};
  // The result is held until the cursor is closed, so a failed write does not leave the cursor
  // open.
  auto written = write_rows(session, *area, file);
  (void)session.close(cursor);
  return written;
}

const std::vector<std::string>& PrSettings::kept() {
  static const std::vector<std::string> names = {"port_t", "port",  "format", "ne",   "grafic",
                                                 "antet",  "topdf", "toxls",  "todbf"};
  return names;
}

// The initialisers of us_ and of both exporters read window_, props_, rpath_ and repof_; members
// are built in declaration order, so those four must stay declared ahead.
PrSettings::PrSettings(std::string window_name, const PrintContext& c)
    : window_(std::move(window_name)),
      rpath_(c.rpath.value_or("")),
      repof_(c.repof.value_or("")),
      us_(props_, "ps_" + lower_name(window_) + ".xml", c.ppath),
      ltodbf_(rpath_, repof_, c.pdf_path, c.fldo, c.nrdo),
      ltoxls_(rpath_, repof_, c.pdf_path, c.fldo, c.nrdo, "xl5") {
  range = c.range.value_or("");
  set_pdfdoc(window_);
  // The defaults go straight into props_, because the setters have side effects: set_port_t(1)
  // would turn grafic off and set_antet(false) would rename the report. They are set before
  // us_.check(), so that values from the file replace them.
  props_.set("port", rt::Value::character("win"));
  props_.set("port_t", rt::Value::integer(1));
  props_.set("topdf", rt::Value::logical(false));
  props_.set("format", rt::Value::integer(1));
  props_.set("ne", rt::Value::integer(1));
  props_.set("grafic", rt::Value::logical(true));
  props_.set("antet", rt::Value::logical(false));
  props_.set("todbf", rt::Value::logical(false));
  props_.set("toxls", rt::Value::logical(false));
  for (const std::string& n : kept()) us_.keep(n);
  us_.check();
  if (us_.loaded()) {
    // Values read from the file move the report folder and name as a setting by hand does.
    set_grafic(grafic());
    // The printer kind is not re-applied, so a stored grafic stays as it was saved even when
    // port_t is 1.
    set_antet(antet());
  }
  for (LtoDbf* e : {&ltodbf_, &ltoxls_}) {
    e->szotar_dbf = c.szotar_dbf;
    e->from = c.server ? "trann" : "tran LEFT JOIN fma ON tran.artnr = fma.artnr";
    // Unless both key parts are given, wher stays empty and the SELECT runs without a WHERE, over
    // every line of from.
    if (!c.tk.empty() && !c.tmk.empty()) e->wher = c.tk + " == " + c.tmk;
    e->ordby = "no";
  }
}

void PrSettings::set_rpath(std::string v) {
  rpath_ = std::move(v);
  ltodbf_.rpath = ltoxls_.rpath = rpath_;
}

void PrSettings::set_repof(std::string v) {
  repof_ = std::move(v);
  ltodbf_.repof = ltoxls_.repof = repof_;
}

// Kind 1 turns grafic off, but another kind does not turn it on again.
void PrSettings::set_port_t(int v) {
  props_.set("port_t", rt::Value::integer(v));
  if (v == 1) set_grafic(false);
}

void PrSettings::set_grafic(bool v) {
  props_.set("grafic", rt::Value::logical(v));
  if (!grafic2rpath) return;
  set_rpath(v ? replaced(rpath_, kText, kGraphic) : replaced(rpath_, kGraphic, kText));
}

void PrSettings::set_antet(bool v) {
  props_.set("antet", rt::Value::logical(v));
  if (!antet2repof) return;
  // Removing the mark first keeps repeated calls from piling it up: lisfv becomes lisfvd with a
  // trailing blank, and a second call gives the same name.
  std::string name = replaced(repof_, "d ", "");
  if (!v) name += "d ";
  set_repof(std::move(name));
}

void PrSettings::set_pdfdoc(std::string_view v) { pdfdoc_ = tofilename(v); }

void choose_printer_kind(PrSettings& ps, int kind) {
  ps.set_port_t(kind);
  if (kind == 1 && rt::ascii_lower(trimmed(ps.port())) == "win") ps.set_port("LPT1");
  if (kind == 2) ps.set_port("WIN");
}

namespace {

// Asks the window and then the form set it points to, and stops there: a form set's own formset is
// not asked. A null window gives false.
template <typename Wants>
bool wants(const PrintWindow* w, Wants wants_it) {
  for (int depth = 0; w && depth < 2; ++depth, w = w->formset)
    if (wants_it(*w)) return true;
  return false;
}

}  // namespace

// The window's own topdf counts beside its print settings, so a false or unset one does not
// overrule a setting that asks for a PDF.
bool ftopdf(const PrintWindow* window) {
  return wants(window, [](const PrintWindow& w) {
    return (w.ps && w.ps->topdf()) || w.topdf.value_or(false);
  });
}

bool ftodbf(const PrintWindow* window) {
  return wants(window, [](const PrintWindow& w) { return w.ps && w.ps->todbf(); });
}

bool ftoxls(const PrintWindow* window) {
  return wants(window, [](const PrintWindow& w) { return w.ps && w.ps->toxls(); });
}

}  // namespace shell
