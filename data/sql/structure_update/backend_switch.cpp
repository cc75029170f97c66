/*
 * Moves a firm between local tables and the SQL server by rewriting its settings record, where cs
 * holds the connection string in use and mpath a parked one. Each direction opens the record, lets
 * the user edit it with the passwords masked, and works out the new values before it touches the
 * container. Then the container's connections are rebuilt, a string that would be lost is kept in
 * a table, and the record is written last. The container's files are read into memory beforehand
 * and put back when one of these steps fails.
 */
#include "data/sql/structure_update/backend_switch.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "data/sql/connection/sqs.h"
#include "data/sql/structure_update/actstru_w.h"
#include "runtime/dbc/container.h"
#include "runtime/odbc/connection.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "runtime/value/date.h"
#include "runtime/value/secrets.h"

namespace sql {
namespace {

namespace fs = std::filesystem;

// Both the file name of the settings table and the alias it is opened under; widen finds the open
// table by this alias.
constexpr const char* kSettings = "vzini";
constexpr const char* kBrowseCursor = "vzini_b";
// The .dbc has to stay first: ContainerCopy::existed looks at the first file alone.
constexpr const char* kExts[] = {".dbc", ".dct", ".dcx"};
constexpr int kWidest = 254;  // the widest character column

// A missing column and a value that is not text both come back empty, just like a blank field. A
// caller that must tell them apart has to look for the column itself.
std::string text_of(const rt::WorkArea& a, std::string_view field) {
  auto v = a.value(field);
  if (!v || !v->is_text()) return {};
  return std::string(rt::trim_blanks(v->text()));
}

// The width of a character column, 0 when the table has none of that name.
int width_of(const rt::WorkArea& a, std::string_view field) {
  // A column of the right name but another type counts as missing, so a memo gives 0 and is never
  // widened.
  for (const rt::FieldInfo& f : a.afields()) {
    if (rt::ascii_iequal(f.name, field) && f.type == 'C') return f.width;
  }
  return 0;
}

// A field's value as the browse gave it back against the one it was shown: texts without
// the blanks that pad them.
bool same(const rt::Value& now, const rt::Value& was) {
  // "EUR" and "EUR  " are equal here. A null on either side goes to the exact comparison, so a
  // null is not taken for a blank text.
  if (now.is_text() && was.is_text() && !now.is_null() && !was.is_null())
    return rt::trim_right_blanks(now.text()) == rt::trim_right_blanks(was.text());
  return now.identical(was);
}

bool secret_column(std::string_view field) {
  return rt::ascii_iequal(field, "cs") || rt::ascii_iequal(field, "mpath");
}

// The firm's settings record, open shared under its own name and current.
rt::Result<rt::WorkArea*> open_settings(const BackendSwitchEnv& env) {
  rt::UseOptions o;
  o.alias = kSettings;
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  const std::string path = env.ppath + kSettings + ".dbf";
  auto a = env.session.use(path, o);
  if (!a) return rt::Error(a.error().number, fmt::format("{}: {}", path, a.error().message));
  // The later replace works on the current record, so a table without one is refused here.
  if (!(*a)->go_top() || (*a)->eof())
    return rt::Error(rt::err::kRecordOutOfRange, fmt::format("{}: no settings record", path));
  return *a;
}

// The form a connection string is stored in: its password sealed (as read, without a store).
rt::Result<std::string> stored_form(const BackendSwitchEnv& env, std::string_view cs) {
  if (!env.secrets) return std::string(cs);
  return env.secrets->seal_connection(cs);
}

// The string to connect with: its sealed password opened, in memory only.
rt::Result<std::string> plain_form(const BackendSwitchEnv& env, std::string_view stored) {
  if (!env.secrets) return std::string(stored);
  auto r = env.secrets->reveal_connection(stored);
  if (!r) return r.error();
  return std::move(r->plain);
}

// The size is that of the stored form, which can differ from what the user typed. The message
// gives lengths and leaves the string out.
rt::Error too_wide(size_t size, std::string_view column, int width) {
  return rt::Error(rt::err::kNumericOverflow,
                   fmt::format("sirul de conectare are {} caractere, {}.{} doar {}", size,
                               kSettings, column, width));
}

// The column widened to `width` keeping its values, the table had alone for the moment; the
// record is open again afterwards, also when the widening failed.
rt::Result<rt::WorkArea*> widen(const BackendSwitchEnv& env, std::string_view column, int width) {
  // The exclusive open needs the shared one gone. This ends the caller's work area, so any pointer
  // to it is dead from here on and the returned one must take its place.
  if (rt::WorkArea* a = env.session.area(kSettings)) env.session.close(a->number());
  const std::string path = env.ppath + kSettings + ".dbf";
  rt::UseOptions x;
  x.alias = kSettings;
  x.in = 0;
  x.mode = rt::dbf::OpenMode::Exclusive;
  auto alone = env.session.use(path, x);
  rt::Status st =
      alone ? (*alone)->alter_column(column, {std::string(column), 'C', width}) : alone.error();
  // The exclusive hold ends before the shared open below, whether or not the column could be
  // altered.
  if (alone) env.session.close((*alone)->number());
  auto again = open_settings(env);
  // The failed widening is reported ahead of any failure to open the record again.
  if (!st)
    return rt::Error(st.error().number,
                     fmt::format("{}: coloana {} nu s-a putut largi pentru sirul de conectare "
                                 "criptat ({})",
                                 path, column, st.error().message));
  return again;
}

// Writes `values` into the settings record, cs and mpath in their stored form; a column too
// narrow for that form is widened first. The record's area (opened again by a widening).
rt::Result<rt::WorkArea*> write_record(const BackendSwitchEnv& env, rt::WorkArea* settings,
                                       rt::NameValues values) {
  // Every value is brought to its stored form before anything is written, so a string that is too
  // long leaves the fields of the record as they were.
  for (auto& [name, value] : values) {
    if (!secret_column(name) || !value.is_text()) continue;
    auto stored = stored_form(env, rt::trim_blanks(value.text()));
    if (!stored) return stored.error();
    if (stored->size() > static_cast<size_t>(kWidest))
      return too_wide(stored->size(), name, kWidest);
    const int width = width_of(*settings, name);
    // A sealed string of 120 characters does not fit a column of 100, so the column grows to 254.
    // A width of 0 means there is no such character column to widen.
    if (width > 0 && stored->size() > static_cast<size_t>(width)) {
      auto widened = widen(env, name, kWidest);
      if (!widened) return widened.error();
      // widen closed the old area; going on with the old pointer would use a closed table.
      settings = *widened;
    }
    value = rt::Value::character(std::move(*stored));
  }
  (void)settings->go_top();
  if (rt::Status st = settings->replace(values); !st) return st.error();
  return settings;
}

// Shows the settings record in the browse, the connection strings masked; with `editable`
// the fields the user changed there are written back (a string left as it was shown is not).
rt::Result<rt::WorkArea*> browse_settings(const BackendSwitchEnv& env, rt::WorkArea* settings,
                                          bool editable) {
  // Without a browse hook there is nothing to edit and the record passes through unchanged.
  if (!env.browse) return settings;
  std::vector<rt::dbf::FieldSpec> specs;
  for (size_t i = 0; i < settings->table().field_count(); ++i) {
    specs.push_back(rt::dbf::FieldSpec::of(settings->table().field(i)));
    specs.back().autoinc = false;  // the cursor takes the record's values as they are
  }
  rt::Session& s = env.session;
  auto cursor = s.create_cursor(kBrowseCursor, specs);
  if (!cursor) return cursor.error();
  // The number is kept because the cursor may be gone after the browse; from there on it is looked
  // up by alias again.
  const int number = (*cursor)->number();
  rt::NameValues shown;
  // The steps that fill the cursor are gathered in one status, so a failure in any of them closes
  // the cursor in one place.
  rt::Status st = [&]() -> rt::Status {
    auto row = settings->scatter();
    if (!row) return row.error();
    for (auto& [name, value] : *row) {
      if (secret_column(name) && value.is_text())
        value = rt::Value::character(rt::mask_secrets(value.text()));
    }
    // The masked values are what later edits are compared with, so they are kept as shown and not
    // as stored.
    shown = *row;
    if (auto a = (*cursor)->append_blank(); !a) return a;
    return (*cursor)->gather(shown);
  }();
  if (!st) {
    s.close(number);
    return st.error();
  }
  env.browse(s, kBrowseCursor, kSettings, editable);
  rt::NameValues changed;
  // When the browse has closed the cursor no area is found, and the edits count as none.
  if (rt::WorkArea* b = s.area(kBrowseCursor); b && editable) {
    if (b->go_top() && !b->eof()) {
      for (const auto& [name, was] : shown) {
        auto now = b->value(name);
        // A masked string left alone equals what was shown and is skipped; writing it back would
        // put the mask in place of the real password.
        if (now && !same(*now, was)) changed.emplace_back(name, *now);
      }
    }
  }
  s.close(number);
  (void)s.select(settings->number());
  if (changed.empty()) return settings;
  return write_record(env, settings, std::move(changed));
}

// The three files of the container as they were, put back after a failed step.
class ContainerCopy {
 public:
  // Reads the files at once, so the object has to be made before the container is changed. A file
  // that is not there is held as no value, which differs from an empty file.
  explicit ContainerCopy(const std::string& dpath) : base_(dpath + "vz") {
    for (const char* ext : kExts) {
      std::ifstream in(base_ + ext, std::ios::binary);
      std::optional<std::string> bytes;
      if (in) bytes.emplace(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      files_.emplace_back(ext, std::move(bytes));
    }
  }
  bool existed() const { return files_.front().second.has_value(); }
  std::string path() const { return base_ + ".dbc"; }
  // Files that were missing are removed again, so a container made by the failed step does not
  // stay behind.
  void restore() const {
    std::error_code ec;
    for (const auto& [ext, bytes] : files_) {
      if (!bytes) {
        fs::remove(base_ + ext, ec);
        continue;
      }
      std::ofstream out(base_ + ext, std::ios::binary | std::ios::trunc);
      out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    }
  }

 private:
  std::string base_;
  std::vector<std::pair<std::string, std::optional<std::string>>> files_;
};

// The string with its password sealed, or masked without a store or its key.
std::string sealed_string(const BackendSwitchEnv& env, std::string_view cs) {
  if (env.secrets) {
    if (auto sealed = env.secrets->seal_connection(cs)) return std::move(*sealed);
  }
  return rt::mask_secrets(cs);
}

// The container's connections replaced by cn1 over `cs` (none with an empty `cs`).
rt::Status rebuild_connections(const BackendSwitchEnv& env, const ContainerCopy& copy,
                               std::string_view cs) {
  // An existing container loses its connections and gets cn1; a missing one is created around cn1.
  // With an empty string the first merely loses its connections and the second stays missing.
  const std::string path = copy.path();
  if (copy.existed()) {
    if (auto s = rt::dbc::drop_connections(path); !s) return s;
  }
  if (cs.empty()) return rt::Status::ok();
  rt::dbc::ConnectionEntry cn1;
  cn1.name = "cn1";
  cn1.connect_string = sealed_string(env, cs);
  cn1.database = database_of(cs);
  if (copy.existed()) return rt::dbc::put_connection(path, cn1);
  rt::dbc::Catalogue cat;
  cat.connections.push_back(std::move(cn1));
  return rt::dbc::create(path, cat);
}

// Appends the replaced string to vzcs, made when missing.
rt::Status keep_string(const BackendSwitchEnv& env, std::string_view routine, std::string_view cs) {
  const std::string path = env.ppath + std::string(kKeptStrings) + ".dbf";
  // A session of its own leaves the open settings record and the selected area of the caller
  // alone.
  rt::Session s;
  std::error_code ec;
  rt::UseOptions o;
  o.mode = rt::dbf::OpenMode::Shared;
  auto a = fs::exists(path, ec) ? s.use(path, o)
                                : s.create_table(path, {{"data", 'D', 8},
                                                        {"ora", 'C', 8},
                                                        {"uname", 'C', 20},
                                                        {"rutina", 'C', 6},
                                                        {"cs", 'M', 4}});
  if (!a) return rt::Error(a.error().number, fmt::format("{}: {}", path, a.error().message));
  const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&now, &tm);
  // The column rutina is six wide, which "tosima" fills exactly. The string itself goes into a
  // memo, so its length is not bound by a column width.
  return s.insert_into(kKeptStrings,
                       {{"data", rt::Value::date(rt::Date::today())},
                        {"ora", rt::Value::character(fmt::format("{:02}:{:02}:{:02}", tm.tm_hour,
                                                                 tm.tm_min, tm.tm_sec))},
                        {"uname", rt::Value::character(env.uname)},
                        {"rutina", rt::Value::character(std::string(routine))},
                        {"cs", rt::Value::memo(sealed_string(env, cs))}});
}

// Opens a connection and drops it at once; the login gives up after ten seconds, so a server that
// does not answer cannot hold the switch for long.
rt::Status default_probe(std::string_view cs) {
  rt::odbc::ConnectOptions o;
  o.login_timeout_seconds = 10;
  auto c = rt::odbc::Connection::open(std::string(cs), o);
  if (!c) return c.error();
  (void)(*c)->disconnect();
  return rt::Status::ok();
}

// A failure on the way: told and returned, every password in it masked.
rt::Error failed(const BackendSwitchEnv& env, const rt::Error& e, std::string_view cs = {}) {
  rt::Error out = e;
  // An error text may repeat the password outside a connection string, so the password taken from
  // cs is masked by its value too. Callers pass the plain string for that reason.
  out.message = rt::mask_secrets(e.message, rt::password_of(cs));
  env.messages.ww(-1, std::string(kSwitchFailed) + out.message);
  return out;
}

bool allowed(const BackendSwitchEnv& env, std::string_view question) {
  // The level is checked before the question, so a user without it is told so and never asked.
  if (env.ulevel != 1) {
    env.messages.ww(-1, kNeedsLevel1);
    return false;
  }
  return env.messages.nuda(question) == lib::kNuda_Da;
}

// The settings record changed: a failure puts the container back.
rt::Result<rt::WorkArea*> write_settings(const BackendSwitchEnv& env, const ContainerCopy& copy,
                                         rt::WorkArea* settings, rt::NameValues values) {
  auto written = write_record(env, settings, std::move(values));
  if (!written) copy.restore();
  return written;
}

// A parked string an older version left in the clear is written back sealed with the switch.
void reseal_parked(const BackendSwitchEnv& env, std::string_view stored, std::string_view plain,
                   rt::NameValues& values) {
  // A stored string that sealing leaves unchanged is already in its stored form and needs no
  // write. Otherwise the plain string is queued, because write_record does the sealing. If sealing
  // fails here the parked string is simply left as it is.
  auto form = stored_form(env, stored);
  if (form && *form != stored)
    values.emplace_back("mpath", rt::Value::character(std::string(plain)));
}

rt::Result<bool> switch_to_server(const BackendSwitchEnv& env) {
  auto opened = open_settings(env);
  if (!opened) return failed(env, opened.error());
  auto browsed = browse_settings(env, *opened, true);
  if (!browsed) return failed(env, browsed.error());
  // Taken from the browse and not from the first open, since an edit there may have widened a
  // column and opened the table anew.
  rt::WorkArea* settings = *browsed;

  const std::string cs_stored = text_of(*settings, "cs");
  const std::string parked_stored = text_of(*settings, "mpath");
  // With nothing parked there is no server to go to: the user is told and the result is a plain
  // false, not an error.
  if (parked_stored.empty()) {
    env.messages.ww(-1, kNoParkedString);
    return false;
  }
  auto cs = plain_form(env, cs_stored);
  if (!cs) return failed(env, cs.error());
  auto parked = plain_form(env, parked_stored);
  if (!parked) return failed(env, parked.error());
  // Asked when a string is already in use and would be overwritten. On a no, the record is shown
  // once more read only and the switch ends before the container is touched.
  if (!cs->empty()) {
    const std::string question = "suprascrieti " + rt::mask_secrets(cs_stored) + " cu " +
                                 rt::mask_secrets(parked_stored) + "?";
    if (env.messages.nuda(question) != lib::kNuda_Da) {
      (void)browse_settings(env, settings, false);
      return false;
    }
  }
  // Checked before the container changes; a cs column that is not of character type counts as
  // missing too.
  if (width_of(*settings, "cs") == 0) {
    return failed(env, rt::Error(rt::err::kFieldNotFound,
                                 fmt::format("{}{}.dbf nu are coloana cs", env.ppath, kSettings)));
  }
  auto stored = stored_form(env, *parked);
  if (!stored) return failed(env, stored.error(), *parked);
  // With a store the column may be widened for the sealed form, so 254 is the limit; without one
  // the present width is.
  const int width = env.secrets ? kWidest : width_of(*settings, "cs");
  if (stored->size() > static_cast<size_t>(width))
    return failed(env, too_wide(stored->size(), "cs", width), *parked);
  // The string goes to the probe without its database, so what is tried is whether the server
  // accepts the login, not whether the firm's database exists yet.
  const rt::Status reached =
      env.probe ? env.probe(without_database(*parked)) : default_probe(without_database(*parked));
  if (!reached) return failed(env, reached.error(), *parked);
  // Copied after the last check that changes nothing and before the first step that does, so the
  // failures above need no restore.
  const ContainerCopy copy(env.dpath);
  if (auto s = rebuild_connections(env, copy, *parked); !s) {
    copy.restore();
    return failed(env, s.error(), *parked);
  }
  // A string equal to the parked one is not lost by the overwrite, so it is not kept a second
  // time.
  if (!cs->empty() && *cs != *parked) {
    if (auto s = keep_string(env, "tosql", *cs); !s) {
      copy.restore();
      return failed(env, s.error(), *cs);
    }
  }
  // mpath keeps its string as well, so after the switch both columns name the same server and the
  // way back finds nothing that needs keeping.
  rt::NameValues values{{"cs", rt::Value::character(*parked)}};
  reseal_parked(env, parked_stored, *parked, values);
  auto written = write_settings(env, copy, settings, std::move(values));
  if (!written) return failed(env, written.error(), *parked);
  (void)browse_settings(env, *written, false);
  return true;
}

rt::Result<bool> switch_to_local(const BackendSwitchEnv& env) {
  auto opened = open_settings(env);
  if (!opened) return failed(env, opened.error());
  auto browsed = browse_settings(env, *opened, true);
  if (!browsed) return failed(env, browsed.error());
  rt::WorkArea* settings = *browsed;

  auto cs = plain_form(env, text_of(*settings, "cs"));
  if (!cs) return failed(env, cs.error());
  const std::string parked_stored = text_of(*settings, "mpath");
  auto parked = plain_form(env, parked_stored);
  if (!parked) return failed(env, parked.error(), *cs);
  // text_of gives an empty string for a missing column too, so the column is looked for by itself
  // before anything is parked in it.
  const bool has_mpath = settings->field_index("mpath").has_value();
  rt::NameValues values;
  bool keep = false;
  // The string in use is parked when mpath is there and free. In the other cases the parked string
  // stays, and the one in use goes to the table of kept strings if it differs.
  if (parked->empty() && has_mpath && !cs->empty()) {
    auto stored = stored_form(env, *cs);
    if (!stored) return failed(env, stored.error(), *cs);
    const int width = env.secrets ? kWidest : width_of(*settings, "mpath");
    if (stored->size() > static_cast<size_t>(width)) {
      // Without a store, a string of 120 characters and an mpath of 100 end up here: mpath stays
      // empty and the string is kept in the table.
      keep = true;  // it does not fit where it would be parked
    } else {
      values.emplace_back("mpath", rt::Value::character(*cs));
    }
  } else {
    if (!cs->empty() && *cs != *parked) keep = true;
    reseal_parked(env, parked_stored, *parked, values);
  }
  values.emplace_back("cs", rt::Value::character(""));

  const ContainerCopy copy(env.dpath);
  // The empty string drops the container's connections and adds none.
  if (auto s = rebuild_connections(env, copy, ""); !s) {
    copy.restore();
    return failed(env, s.error(), *cs);
  }
  // Kept before cs is cleared, so a failure here still leaves the string in the settings record.
  if (keep) {
    if (auto s = keep_string(env, "tosima", *cs); !s) {
      copy.restore();
      return failed(env, s.error(), *cs);
    }
  }
  auto written = write_settings(env, copy, settings, std::move(values));
  if (!written) return failed(env, written.error(), *cs);
  (void)browse_settings(env, *written, false);
  return true;
}

}  // namespace

rt::Result<bool> tosql(const BackendSwitchEnv& env) {
  if (!allowed(env, kAskConnect)) return false;
  // Tables open elsewhere in the session could stand in the way of the exclusive open in widen. A
  // refusal returns before this line and leaves them open; after the switch they are closed
  // whether it succeeded or not.
  env.session.close_all();
  auto r = switch_to_server(env);
  env.session.close_all();
  return r;
}

rt::Result<bool> tosima(const BackendSwitchEnv& env) {
  if (!allowed(env, kAskDisconnect)) return false;
  env.session.close_all();
  auto r = switch_to_local(env);
  env.session.close_all();
  return r;
}

rt::Result<bool> lblsqlx_switch(const BackendSwitchEnv& env, bool issqs, std::string_view pvar) {
  // A firm on the server goes back to local tables whatever the variant; the check below stops
  // only the way to the server.
  if (issqs) return tosima(env);
  if (rt::trim_blanks(pvar) == "ik") {
    env.messages.ww(-1, kNotInThisVariant);
    return false;
  }
  return tosql(env);
}

}  // namespace sql
