/*
 * Rebuilds a slot's resource table from templates and builds the small work table with its
 * structure table. vzuser gathers the edition and the saved variables first, then copies the base
 * table, swaps its WINDBROW rows for the template's, and saves the variables last. mk_fch collects
 * field descriptions from two templates and creates both tables from that one list. Tables are
 * opened through open_in_free, closed again by number, and KeepSelected guards the caller's
 * selected area.
 */
#include "data/shell_procs/slot_resources.h"

#include <filesystem>

#include "lib/values/text_helpers.h"
#include "runtime/mem/mem_file.h"
#include "runtime/os/file_ops.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"

namespace data {
namespace {

using rt::KeepSelected;

rt::Result<rt::WorkArea*> open_in_free(rt::Session& s, const std::string& path, std::string alias,
                                       rt::dbf::OpenMode mode) {
  rt::UseOptions o;
  // Area 0 asks for a free work area, so the tables the caller has open stay open.
  o.in = 0;
  o.alias = std::move(alias);
  o.mode = mode;
  o.no_index = true;
  return s.use(path, o);
}

// Gives ifnr of the last record, so rows 3 and 5 give 5. An empty table gives 0 and is not an
// error.
rt::Result<rt::Value> last_ifnr(rt::Session& s, const std::string& root) {
  auto a = open_in_free(s, root + "editii.dbf", "_editii", rt::dbf::OpenMode::ReadOnly);
  if (!a) return a.error();
  rt::Value v = rt::Value::numeric(0);
  rt::Status st = (*a)->go_bottom();
  if (st && !(*a)->eof()) {
    auto f = (*a)->value("ifnr");
    if (!f)
      st = f.error();
    else
      v = *f;
  }
  // Errors are held in `st` until here so that the table is closed on the failing paths too.
  s.close((*a)->number());
  if (!st) return st.error();
  return v;
}

// Copies a table with its memo and index files; missing companions are no error.
rt::Status copy_table(const std::string& from, const std::string& to) {
  namespace fs = std::filesystem;
  // `from` and `to` carry no extension. The .dbf comes first, so a missing source table is
  // reported before any companion is touched.
  for (const char* ext : {".dbf", ".fpt", ".cdx"}) {
    std::error_code ec;
    // Removing the target first keeps an old memo or index file from staying beside the new table
    // when the source has no such companion.
    fs::remove(to + ext, ec);
    if (!fs::exists(from + ext)) {
      if (std::string(ext) == ".dbf")
        return rt::Error(rt::err::kFileNotFound, "File " + from + ".dbf does not exist");
      continue;
    }
    fs::copy_file(from + ext, to + ext, fs::copy_options::overwrite_existing, ec);
    if (ec)
      return rt::Error(rt::err::kFileAccessDenied,
                       "Cannot copy " + from + ext + ": " + ec.message());
  }
  return rt::Status::ok();
}

// Must pick the same rows as the delete filter in vzuser: what is deleted from the copy is what
// gets copied in from the template. A missing or non-text id counts as no match.
bool is_windbrow(rt::WorkArea& a) {
  auto id = a.value("id");
  return id && id->is_text() && rt::ascii_upper(lib::trimmed(id->text())) == "WINDBROW";
}

}  // namespace

std::string rusf(std::string_view pvar, std::string_view cspeci) {
  std::string opt = lib::trimmed(cspeci);
  // Only the test ignores case; the letters are kept as given. " lt10" becomes "lt", which with
  // "ia" gives "vzu_ialt".
  if (rt::ascii_lower(opt).rfind("lt", 0) == 0) opt = opt.substr(0, 2);
  return "vzu_" + lib::trimmed(pvar) + opt;
}

rt::Status vzuser(rt::Session& session, lib::Messages& messages, const SlotResources& where,
                  std::string& vzu) {
  if (lib::trimmed(vzu).empty()) {
    // Only the name is set on this path; no table, message or memory file is touched.
    vzu = "wvzuser";
    return rt::Status::ok();
  }
  KeepSelected keep(session);
  const std::string name = rusf(where.pvar, where.cspeci);
  std::string templ = where.folder + name;
  // A template in the slot folder wins over the root's. When neither exists the root path stays,
  // and opening it below gives the error.
  if (!rt::os::file_exists(templ + ".dbf")) templ = where.root + name;
  // The edition and the saved variables are read before the copy, so a failure in either leaves
  // the present resource table untouched.
  auto ifnr = last_ifnr(session, where.root);
  if (!ifnr) return ifnr.error();
  const std::string mem = where.folder + "wvzu.mem";
  std::vector<rt::mem::Variable> vars;
  if (rt::os::file_exists(mem)) {
    auto restored = rt::mem::restore(mem);
    if (!restored) return restored.error();
    vars = std::move(*restored);
  }
  const std::string table = where.folder + lib::trimmed(vzu);
  if (rt::Status s = copy_table(where.root + "wnulluse", table); !s) return s;
  // Packing needs the table opened exclusively.
  auto res = open_in_free(session, table + ".dbf", "_vzuser", rt::dbf::OpenMode::Exclusive);
  if (!res) return res.error();
  rt::WorkArea* r = *res;
  rt::Status st = r->delete_records(rt::Scope::where("upper(alltrim(id)) == \"WINDBROW\""));
  // Deleting only marks the records; pack takes them out of the file.
  if (st) st = r->pack();
  if (st) {
    auto t = open_in_free(session, templ + ".dbf", "_vzutempl", rt::dbf::OpenMode::ReadOnly);
    if (!t) {
      st = t.error();
    } else {
      rt::WorkArea* src = *t;
      st = src->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
        if (!is_windbrow(*src)) return true;
        auto row = src->scatter();
        if (!row) return row.error();
        rt::NameValues keep_fields;
        // Fields that the slot's table lacks are dropped, so the template may have a different
        // structure.
        for (auto& [field, value] : *row)
          if (r->field_index(field)) keep_fields.emplace_back(field, value);
        if (rt::Status a = r->append_blank(); !a) return a.error();
        if (rt::Status g = r->gather(keep_fields); !g) return g.error();
        return true;
      });
      session.close(src->number());
    }
  }
  // Reached after success and after a failed delete, pack, open or scan, so the exclusive hold
  // ends before the status is returned.
  session.close(r->number());
  // After a failure neither the message nor the memory file is written, and the edition saved
  // earlier stays.
  if (!st) return st;
  messages.ww(-1, "S-au initializat ferestrele ");
  std::vector<rt::mem::Variable> saved;
  for (rt::mem::Variable& v : vars)
    if (rt::ascii_upper(v.name).rfind("VZU_", 0) == 0 && !rt::ascii_iequal(v.name, "vzu_ifnr"))
      saved.push_back(std::move(v));
  saved.push_back({"VZU_IFNR", *ifnr});
  return rt::mem::save(mem, saved);
}

rt::Status mk_fch(rt::Session& session, const std::string& stpath, const std::string& folder) {
  KeepSelected keep(session);
  namespace fs = std::filesystem;
  std::error_code ec;
  // Files left by an earlier call are removed first; a missing one is no error because `ec` is not
  // looked at.
  for (const char* f : {"_fch.dbf", "_fch.fpt", "_fch.cdx", "_st_fch.dbf"})
    fs::remove(folder + f, ec);
  std::vector<rt::dbf::FieldSpec> fields;
  for (const char* templ : {"stfm", "sttr"}) {
    auto t = open_in_free(session, stpath + templ + ".dbf", std::string("_") + templ,
                          rt::dbf::OpenMode::ReadOnly);
    if (!t) return t.error();
    // The field list is a copy, so the template can be closed before the list is searched.
    const std::vector<rt::FieldInfo> info = (*t)->afields();
    session.close((*t)->number());
    const std::vector<std::string> wanted = std::string(templ) == "stfm"
                                                ? std::vector<std::string>{"DEMA", "CATH", "UNMA"}
                                                : std::vector<std::string>{"CANT", "PRVA", "ARTNR"};
    // The order of the wanted names, not the template's own order, sets the order of the new
    // columns. Type, width and decimals are taken over, so a change in a template carries through.
    for (const std::string& w : wanted) {
      bool found = false;
      for (const rt::FieldInfo& fi : info) {
        if (fi.name != w) continue;
        fields.push_back({fi.name, fi.type, fi.width, fi.decimals});
        found = true;
      }
      // This return comes before either new table is created.
      if (!found)
        return rt::Error(rt::err::kFieldNotFound,
                         stpath + templ + ".dbf has no field " + rt::ascii_lower(w));
    }
  }
  fields.push_back({"N_CR", 'N', 3, 0});
  // The structure table, as the platform's CREATE FROM reads it.
  auto st = session.create_table(folder + "_st_fch.dbf", {{"field_name", 'C', 10},
                                                          {"field_type", 'C', 1},
                                                          {"field_len", 'N', 3},
                                                          {"field_dec", 'N', 3}});
  if (!st) return st.error();
  // One row per field: CANT as N 11 with 3 decimals is stored as "CANT", "N", 11, 3.
  for (const rt::dbf::FieldSpec& f : fields) {
    rt::Status s = (*st)->append_blank();
    if (s)
      s = (*st)->replace({{"field_name", rt::Value::character(f.name)},
                          {"field_type", rt::Value::character(std::string(1, f.type))},
                          {"field_len", rt::Value::numeric(f.width)},
                          {"field_dec", rt::Value::numeric(f.decimals)}});
    if (!s) {
      session.close((*st)->number());
      return s;
    }
  }
  session.close((*st)->number());
  // Created from the same list that filled the structure table, which keeps the two in agreement.
  auto fch = session.create_table(folder + "_fch.dbf", fields);
  if (!fch) return fch.error();
  session.close((*fch)->number());
  return rt::Status::ok();
}

}  // namespace data
