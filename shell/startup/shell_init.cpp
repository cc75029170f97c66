/*
 * Builds the state that one session runs on. Variable defaults go into the App first, the settings
 * are read on top of them, and later steps work from what earlier ones left there: the folders
 * found first locate the table that decides the back end, and that decision picks where the firm
 * header is read from. Objects that must outlast the setup are handed to the caller through
 * SessionServices, while tables stay open just for the setup. A failed settings read or status
 * table ends the run before the callback; a failure elsewhere does not stop it.
 */
#include "shell/startup/shell_init.h"

#include <fmt/format.h>

#include <filesystem>
#include <optional>
#include <set>
#include <utility>

#include "data/network/exclusive_pack.h"
#include "data/partners/partner_codes.h"
#include "data/shell_procs/shell_small.h"
#include "data/sql/connection/server_query.h"
#include "data/table_opening/folder_roles.h"
#include "lib/values/text_helpers.h"
#include "runtime/os/environment.h"
#include "runtime/value/ascii.h"
#include "shell/session/firm_secrets.h"
#include "shell/session/firm_settings.h"
#include "shell/settings/key_macros.h"
#include "shell/users/users_table.h"

namespace shell {
namespace {

constexpr std::string_view kConnectFailedTitle = "Eroare de conectare!..";

using rt::Value;

Value text(std::string_view s) { return Value::character(std::string(s)); }
Value number(int n) { return Value::numeric(rt::Decimal(n)); }

// A variable that does not hold text reads as an empty string, so callers can trim or index the
// result without a type test.
std::string text_var(const App& app, std::string_view name) {
  const Value v = app.get(name);
  return v.is_text() ? v.text() : std::string();
}

std::string parent_folder(const std::string& folder) {
  std::filesystem::path p(folder);
  // Turns "/srv/app/st1/" into "/srv/app/st1", so the parent taken next is "/srv/app". Without
  // this step the result would be the folder itself.
  if (!p.has_filename()) p = p.parent_path();  // a trailing separator
  return data::with_trailing_separator(p.parent_path().string());
}

// Opens a table shared in a free area; closes it when it goes.
struct Opened {
  rt::Session& session;
  // Stays null when the open fails; the destructor then closes nothing, and users must test it
  // before reading.
  rt::WorkArea* area = nullptr;
  Opened(rt::Session& s, const std::string& path, std::string alias) : session(s) {
    rt::UseOptions o;
    o.alias = std::move(alias);
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    auto a = s.use(path, o);
    if (a) area = *a;
  }
  ~Opened() {
    if (area) session.close(area->number());
  }
  // A copy would close the same area a second time, by which point its number could belong to
  // another table.
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
};

// A missing column, an unreadable value and a value that is not text all give an empty string, so
// the caller cannot tell them from a blank field.
std::string field_text(rt::WorkArea& a, std::string_view field) {
  if (!a.field_index(field)) return {};
  auto v = a.value(field);
  return v && v->is_text() ? lib::trimmed(v->text()) : std::string();
}

// Accepts the forms a flag can arrive in: a logical, a number (non-zero is true) or text. " .T. "
// is trimmed and lowered to ".t." and counts as true; other words, such as "yes", are false.
bool logical_of(const Value& v) {
  if (v.type() == rt::Type::Logical) return v.logical();
  if (v.is_number()) return !v.number().is_zero();
  if (v.is_text()) {
    const std::string t = rt::ascii_lower(lib::trimmed(v.text()));
    return t == "1" || t == ".t." || t == "t" || t == "true";
  }
  return false;
}

// Step 16 on the server: the firm header's columns read there; false when the query fails
// (the defaults stay).
bool read_server_firm_header(App& app, sql::SQS& sqs) {
  rt::odbc::Connection* c = sqs.connection();
  if (c == nullptr) return false;
  auto r = sql::server_query(*c, "select nwork, phone, adress, balpath from intrfac");
  // The size test guards the four indexes below, which follow the column order of the select.
  // Further rows are ignored.
  if (!r || r->rows.empty() || r->rows[0].size() < 4) return false;
  const auto& row = r->rows[0];
  app.set("nwork", Value::logical(logical_of(row[0])));
  app.set("phone", text(sql::cell_text(row[1])));
  app.set("adress", text(sql::cell_text(row[2])));
  app.set("balpath", text(sql::cell_text(row[3])));
  return true;
}

// Step 16 on local tables: nwork, phone, adress and balpath of the firm header, when it can
// be read.
void read_firm_header(App& app, rt::Session& session) {
  const std::string dpath = app.folder(data::FolderRole::dpath);
  // With an empty folder the path would become plain "intrfac.dbf" and be looked up in the current
  // folder.
  if (dpath.empty()) return;
  const std::string path = dpath + "intrfac.dbf";
  // The overload with an error code keeps exists() from throwing; an unreachable folder is treated
  // like a missing file.
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  Opened t(session, path, "intrfac");
  if (!t.area || !t.area->go_top() || t.area->eof()) return;
  if (t.area->field_index("nwork")) {
    auto v = t.area->value("nwork");
    // Set only from a true Logical value; otherwise the default from declare_settings_variables
    // stays in force.
    if (v && v->type() == rt::Type::Logical) app.set("nwork", *v);
  }
  for (const char* f : {"phone", "adress", "balpath"}) {
    // A missing column leaves the variable as it was, but a column that is present and blank
    // overwrites it with an empty string.
    if (t.area->field_index(f)) app.set(f, text(field_text(*t.area, f)));
  }
}

// Step 22: the distinct cod + tipd of the firm's doc rows whose prices include VAT.
void read_doctvm(App& app, rt::Session& session) {
  rt::Array a(1, 0);
  const std::string path = app.folder(data::FolderRole::ppath) + "doc.dbf";
  std::error_code ec;
  std::vector<std::string> found;
  if (std::filesystem::exists(path, ec)) {
    Opened t(session, path, "doc");
    if (t.area && t.area->field_index("tvam")) {
      // The set only detects repeats; the vector keeps the keys in the order in which they first
      // appear in the table.
      std::set<std::string> seen;
      // A failed move ends the loop as the end of the table does, and the keys gathered so far are
      // still published.
      for (auto st = t.area->go_top(); st && !t.area->eof(); st = t.area->skip(1)) {
        auto v = t.area->value("tvam");
        if (!v || v->type() != rt::Type::Logical || !v->logical()) continue;
        auto cod = t.area->value("cod");
        auto tipd = t.area->value("tipd");
        // The two parts are joined untrimmed, so a lookup has to build its key in the same way. A
        // part that is not text counts as empty.
        std::string key = (cod && cod->is_text() ? cod->text() : std::string()) +
                          (tipd && tipd->is_text() ? tipd->text() : std::string());
        if (seen.insert(key).second) found.push_back(std::move(key));
      }
    }
  }
  // The array has at least one element even when nothing was found; that element is then left
  // unset. Its indexes start at 1, so found[0] goes to element 1.
  rt::Array out(std::max<size_t>(1, found.size()), 0);
  for (size_t i = 0; i < found.size(); ++i) (void)out.set(i + 1, text(found[i]));
  auto target = app.declare_array("a_doctvm");
  if (target) **target = std::move(out);
}

}  // namespace

// Has to run before the settings are read, or these defaults would overwrite the firm's values.
// The type matters as much as the value, since later code reads some of them by type.
void declare_settings_variables(App& app) {
  for (const char* n :
       {"usertype", "firma",  "nrregcom", "nrinfisc", "oras",    "judet",   "codcv",   "dencv",
        "stnegexc", "codem",  "denem",    "mpath",    "mdpath",  "dpath",   "ppath",   "apath",
        "spath",    "rpath",  "stpath",   "relvodir", "balpath", "balpat1", "browpw",  "clspw",
        "genpw",    "uss",    "pwp",      "pw",       "pvar",    "dges",    "cspeci",  "_denu",
        "_codf",    "_reco",  "_jude",    "_judep",   "_judepl", "tplp",    "neexcol", "neexded",
        "phone",    "adress", "cs"}) {
    app.declare(n, text(""));
  }
  app.declare("leunou", Value::logical(false));
  app.declare("jude_objn", number(0));
  for (const char* n :
       {"safe",       "t411pag",   "zmw",     "bkstz",    "totg",       "disc_calc",
        "prvre",      "faserv",    "ectran",  "fcod",     "ebkod",      "keres",
        "eftran",     "fetraut",   "etranrx", "ed_nolot", "ed_nocutie", "furextended",
        "pvamn",      "redutran",  "pv_pi",   "wpv_pi",   "nu_lpk",     "ia_reprva",
        "ia_pvnonir", "ia_tspret", "ecodart", "nu_cstoc", "no_va_pcua", "islot"}) {
    // agst_ini calls logical() on islot without testing its type, so it has to start as a Logical
    // here.
    app.declare(n, Value::logical(false));
  }
  app.declare("efukod", Value::logical(true));
  app.set("nwork", Value::logical(true));
  for (const char* n : {"bppvar", "csoc", "crmode", "troun", "prroun", "totl", "tott", "stnegw",
                        "capsoc", "cautsur", "vfclsd", "tvainc", "balpatx"}) {
    app.declare(n, number(0));
  }
  app.declare("port", text("LPT1"));
  app.declare("zpftva", number(2));
  for (const char* n : {"zp_sm", "zp_ad", "zp_adv", "zp_ct"}) app.declare(n, Value::logical(true));
  app.declare("zp_cf", number(1));
  app.declare("kbark_type", text(" "));
  app.declare("lotwi", number(8));
  app.declare("fri", text("free"));
}

bool sqscheck(rt::Session& session, lib::Messages& messages, const std::string& ppath,
              std::string* cs) {
  // Cleared before the first possible return, so a caller that gets false through a failed open
  // does not keep an old string.
  if (cs) cs->clear();
  const std::string folder = data::with_trailing_separator(ppath);
  rt::UseOptions o;
  o.alias = "vzini";
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  if (!session.use(folder + "vzini.dbf", o)) return false;
  // chkfield may reopen the table in another area: it is found again by its alias.
  const bool has = chkfield(session, messages, folder, "vzini", {"cs", 'C', 60});
  bool ok = false;
  // If the table is no longer open under its alias, the block is skipped and the answer is false.
  if (rt::WorkArea* a = session.area("vzini")) {
    // chkfield answered false, yet the column now exists: this call has just added it. It holds no
    // connection string yet, so the result stays false for this run.
    if (!has && a->field_index("cs")) messages.ww(1, "vzini.cs added..");
    if (has && a->go_top() && !a->eof()) {
      // Only the first row counts. The value is trimmed, so a field of blanks is empty and means
      // local tables.
      const std::string value = field_text(*a, "cs");
      if (cs) *cs = value;
      ok = !value.empty();
    }
    session.close(a->number());
  }
  return ok;
}

InitResult agst_ini(App& app, rt::Session& session, lib::Messages& messages,
                    SessionServices& services, const InitOptions& options,
                    const std::function<void()>& tw) {
  app.set("istrx", Value::logical(false));
  app.set("multiscr", Value::logical(false));
  app.declare("usno", number(0));
  session.settings().deleted = false;
  declare_settings_variables(app);

  ReaderOptions reader;
  reader.current_folder = rt::os::current_folder();
  reader.codfref = options.codfref;
  // The back end is not known yet, because the table that names it lies in a folder the first
  // vzini pass supplies. That pass therefore runs as local.
  app.set("issqs", Value::logical(false));
  rt::Status st = vzini(app, session, reader);
  std::string cs;
  if (st.is_ok() && app.secrets()) {
    // What an older version kept in the clear is sealed before anything reads it.
    for (const std::string& folder :
         {app.folder(data::FolderRole::ppath), parent_folder(reader.current_folder)}) {
      if (rt::Status sealed = seal_firm_connections(session, messages, folder, *app.secrets());
          !sealed) {
        // A failure to seal is reported but does not stop the start; the other folder is still
        // tried.
        messages.ww(1, sealed.error().message);
      }
    }
  }
  if (st.is_ok()) {
    app.set("issqs",
            Value::logical(sqscheck(session, messages, app.folder(data::FolderRole::ppath), &cs)));
    // Tables left open by the first pass are closed, then the settings are read again with issqs
    // holding its final value.
    session.close_all();
    st = vzini(app, session, reader);
  }
  // Covers both passes: when the first one fails, the sealing, the back-end test and the second
  // pass have all been skipped.
  if (!st.is_ok()) {
    messages.ww(-1, st.error().message);
    return InitResult::Stopped;
  }
  const std::string station = parent_folder(reader.current_folder);

  auto ranges = data::c2crea(session, station);
  if (ranges) app.load_code_ranges(std::move(*ranges));

  // Read after the second pass, so gprogt gets the firm's setting and not the declared default.
  const bool islot = app.get("islot").logical();
  auto macros = gprogt(session,
                       data::with_trailing_separator(gprog_folder(
                           reader.current_folder, app.folder(data::FolderRole::ppath))) +
                           "gprog.dbf",
                       islot);
  if (macros) app.load_key_macros(std::move(*macros));

  // This is a prefix test without regard to case: "MAG1" and "mag12" leave bv null, while "xmag1"
  // creates it. Users of bv have to allow for null.
  if (rt::ascii_lower(options.sscr).rfind("mag1", 0) != 0) {
    services.bv =
        std::make_unique<Bv>(app.folder(data::FolderRole::vzroot),
                             app.folder(data::FolderRole::vzroot) + app.ppdir(), app.issqs());
  }
  if (app.issqs()) {
    // The password is opened here, for the connection only: the server object keeps it in
    // memory, and the settings keep it sealed.
    std::optional<std::string> connect = cs;
    if (app.secrets()) {
      auto opened = app.secrets()->reveal_connection(cs);
      if (opened) {
        connect = std::move(opened->plain);
      } else {
        messages.msgbox(kConnectFailedTitle, {opened.error().message});
        // Without a readable string no server object is made, yet issqs stays true. Code that
        // needs the server must therefore test services.sqs and not rely on issqs alone.
        connect.reset();
      }
    }
    if (connect) {
      // The handles are created first because the server object is built on them. SessionServices
      // declares them in the same order, so on destruction sqs goes before the handles it was
      // given.
      services.handles = std::make_unique<sql::Handles>();
      services.sqs = std::make_unique<sql::SQS>(
          *services.handles, messages,
          sql::sqs_names(std::nullopt, std::nullopt, *connect, app.ppdir()), true);
    }
  }

  // The settings read may have replaced the default with blanks, so it is put back here.
  if (app.get("port").is_text() && lib::trimmed(app.get("port").text()).empty()) {
    app.set("port", text("LPT1"));
  }
  if (app.issqs()) {
    // When there is no server object the local intrfac is not tried instead; the header variables
    // keep the values they already have.
    if (services.sqs) (void)read_server_firm_header(app, *services.sqs);
  } else {
    read_firm_header(app, session);
  }
  app.set("balpath", text(lib::trimmed(text_var(app, "balpath"))));

  const std::string mname = options.machine_id.empty() ? data::nwini() : options.machine_id;
  const std::string dpath = app.folder(data::FolderRole::dpath);
  // Depends on the firm header read just above, which may have changed nwork. Without network work
  // no status object is made and services.status is left as it was.
  if (app.nwork()) {
    services.status = std::make_unique<data::NetworkStatus>(session, messages,
                                                            data::StationId{mname, app.usno()});
    if (!data::status_at_start(*services.status, messages, dpath)) {
      session.close_all();
      return InitResult::Stopped;
    }
  }
  app.set("mname", text(mname));

  const std::string pvar = rt::ascii_lower(text_var(app, "pvar"));
  // Both flags come from the lowered letters of pvar: "AS" sets pgct and rets, "a" only pgct, "bs"
  // only rets. The length test keeps pvar[1] from being read on a shorter value.
  app.set("pgct", Value::logical(pvar.rfind("a", 0) == 0));
  app.set("rets", Value::logical(pvar.size() >= 2 && pvar[1] == 's'));
  read_doctvm(app, session);
  // Clears the work areas before the VAT rates are read; the same call after that read leaves none
  // open for the callback.
  session.close_all();
  app.set("relvodir", text(data::svzroot(dpath) + "querys/traut/"));

  auto rates = tvaini_read(session, app.folder(data::FolderRole::vzroot) + "tvaini.dbf");
  if (rates) app.load_vat_rates(std::move(*rates));
  session.close_all();

  // An empty std::function would throw when called, so it is skipped; the result is Ran in either
  // case.
  if (tw) tw();
  return InitResult::Ran;
}

}  // namespace shell
