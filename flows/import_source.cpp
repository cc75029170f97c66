/*
 * Runs the companion query program and opens the table it leaves in the session folder. run()
 * checks the result name, clears the earlier table, starts the program, then opens and filters the
 * result. fill_traut() builds on run() and puts the result in place as the work table, while
 * text_kind() adds the catalogue look-up before it and the row count after. Callers learn of a
 * failure only through null, false or -1. The selected work area is kept, so a result is reached
 * through the returned pointer or its alias.
 */
#include "flows/import_source.h"

#include <filesystem>
#include <system_error>

#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"

namespace flows {
namespace {

namespace fs = std::filesystem;

// A result name the companion writes into the session folder: a file name of its own, with no
// folder or wildcard part that could reach another file.
bool plain_name(const std::string& name) {
  if (name.empty() || name.size() > 128 || name.front() == '.' ||
      name.find("..") != std::string::npos)
    return false;
  for (char c : name) {
    // Capitals are refused, so the name must be lower-cased first: `RelRez` passes only as
    // `relrez`. Bytes from 0x80 up let UTF-8 letters through.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                    c == '.' || static_cast<unsigned char>(c) >= 0x80;
    if (!ok) return false;
  }
  return true;
}

// The table's files with that base name, removed by their exact names.
void remove_table(const fs::path& folder, const std::string& base) {
  std::error_code ec;
  // fs::remove does not treat an absent file as an error, so a table without index or memo needs
  // no check.
  for (const char* ext : {".dbf", ".cdx", ".fpt"}) fs::remove(folder / (base + ext), ec);
}

// A missing column, a null and a value that is not text all give the empty string.
std::string cell_text(const trans::TrautQuery& q, const char* column) {
  auto it = q.row.find(column);
  if (it == q.row.end() || it->second.is_null() || !it->second.is_text()) return {};
  return lib::trimmed(it->second.text());
}

// The code may be stored as a number or as text: `042` gives 42. A missing, null or unreadable
// code gives 0.
int cell_code(const trans::TrautQuery& q) {
  auto it = q.row.find("cod");
  if (it == q.row.end() || it->second.is_null()) return 0;
  long long n = 0;
  if (it->second.is_number() && it->second.whole_number(n)) return static_cast<int>(n);
  if (it->second.is_text()) {
    auto d = rt::Decimal::parse(lib::trimmed(it->second.text()));
    if (d && d->try_int64(n)) return static_cast<int>(n);
  }
  return 0;
}

}  // namespace

// The five services are held by reference and must outlive this object; only the settings are its
// own.
ImportSource::ImportSource(rt::Session& session, lib::Messages& messages, shell::Bv& bv,
                           output::Autoitx& autoitx, output::ProgramWait& wait,
                           ImportSettings settings)
    : session_(session),
      messages_(messages),
      bv_(bv),
      autoitx_(autoitx),
      wait_(wait),
      settings_(std::move(settings)) {}

std::string ImportSource::result_path(const std::string& dbf) const {
  return (fs::path(settings_.session_folder) / (dbf + ".dbf")).string();
}

void ImportSource::said_missing(const std::string& path) {
  messages_.msgbox(kEroareBrelvo, {"Fisierul ", path, " nu exista.."});
}

rt::WorkArea* ImportSource::run(const shell::BvChild& child) {
  return run(child.cod(), child.set(), child.dbf());
}

rt::WorkArea* ImportSource::run(int code, const std::string& set, const std::string& dbf_name,
                                bool need_artnr) {
  const std::string dbf = rt::ascii_lower(lib::trimmed(dbf_name));
  if (!plain_name(dbf)) {
    said_missing(result_path(lib::trimmed(dbf_name)));
    return nullptr;
  }
  const std::string path = result_path(dbf);
  // A table of an earlier run may still be open under this alias, so it is closed before its files
  // are deleted.
  if (session_.used(dbf)) (void)session_.close(dbf);
  remove_table(settings_.session_folder, dbf);
  std::string folder = settings_.session_folder;
  // The program gets the folder with a closing slash, so a file name can be appended directly.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const bool ran = output::dorelvo(bv_, autoitx_, wait_, messages_,
                                   {"run", code, settings_.host, folder, settings_.user, set, dbf});
  std::error_code ec;
  // Both conditions count: a failed program may still have written a table, and one that ended
  // well may have written none.
  if (!ran || !fs::is_regular_file(path, ec)) {
    said_missing(path);
    return nullptr;
  }
  rt::KeepSelected keep(session_);
  rt::UseOptions o;
  o.alias = dbf;
  // 0 asks for a free work area, so no other open table is displaced.
  o.in = 0;
  auto area = session_.use(path, o);
  if (!area) {
    said_missing(path);
    return nullptr;
  }
  rt::WorkArea* result = *area;
  if (result->field_index("artnr")) {
    rt::Scope all = rt::Scope::all();
    all.for_cond = "empty(artnr) or isnull(artnr)";
    if (!result->delete_records(all)) {
      (void)session_.close(dbf);
      said_missing(path);
      return nullptr;
    }
  } else if (need_artnr) {
    (void)session_.close(dbf);
    said_missing(path);
    return nullptr;
  }
  (void)result->go_top();
  return result;
}

bool ImportSource::fill_traut(const trans::TrautQuery& query) {
  std::string into = rt::ascii_lower(cell_text(query, "into"));
  const std::string traut = rt::ascii_lower(settings_.traut_alias);
  if (into.empty()) into = traut;
  // Closed first because its files are about to be deleted and written anew; after a failed run it
  // stays closed.
  if (session_.used(settings_.traut_alias)) (void)session_.close(settings_.traut_alias);
  rt::KeepSelected keep(session_);
  rt::WorkArea* result = run(cell_code(query), cell_text(query, "queryset"), into, false);
  if (result == nullptr) return false;
  // run() has already opened the result under the right alias.
  if (into == traut) return true;
  // The result becomes traut: its files copied under traut's name.
  (void)session_.close(into);
  const fs::path folder(settings_.session_folder);
  // The old index and memo go too: the new table may have none, and stale ones must not stay
  // beside it.
  remove_table(folder, traut);
  std::error_code ec;
  for (const char* ext : {".dbf", ".cdx", ".fpt"}) {
    const fs::path from = folder / (into + ext);
    if (!fs::exists(from, ec)) continue;
    fs::copy_file(from, folder / (traut + ext), fs::copy_options::overwrite_existing, ec);
    if (ec) {
      said_missing((folder / (traut + ".dbf")).string());
      return false;
    }
  }
  rt::UseOptions o;
  o.alias = settings_.traut_alias;
  o.in = 0;
  if (!session_.use((folder / (traut + ".dbf")).string(), o)) {
    said_missing((folder / (traut + ".dbf")).string());
    return false;
  }
  return true;
}

int ImportSource::text_kind(std::string_view program) {
  auto query = trans::traut_query(session_, messages_, settings_.relvodir, program);
  // -1 means stopped, which differs from 0, a run that left no usable rows.
  if (!query) return -1;
  if (!fill_traut(*query)) return -1;
  return trans::countraut(session_, settings_.traut_alias);
}

}  // namespace flows
