/*
 * Copies the ordered rows of an import result into a freshly made work table. PGFINIT hooks
 * importfc.VERIF to the button; VERIF takes over the result's name and make_traut does the rest.
 * It finds or opens the result, checks its columns, settles the delivery term, and then replaces
 * the old work table and fills the new one. The checks come before the replacement, so a missing
 * result or column leaves an earlier work table as it was.
 */
#include "flows/pgft.h"

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <system_error>

#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "runtime/value/format.h"

namespace flows {
namespace {

namespace fs = std::filesystem;

rt::dbf::FieldSpec spec_of(const rt::FieldInfo& f, std::string name) {
  rt::dbf::FieldSpec s;
  s.name = std::move(name);
  s.type = f.type;
  s.width = f.width;
  s.decimals = f.decimals;
  s.nullable = f.nullable;
  return s;
}

// Null and non-numeric values count as 0, which is how make_traut comes to skip rows whose comanda
// holds no number.
rt::Decimal number(const rt::Value& v) {
  if (v.is_null() || !v.is_number()) return {};
  return v.number();
}

std::string text(const rt::Value& v) {
  if (v.is_null() || !v.is_text()) return {};
  return v.text();
}

}  // namespace

IMPORTFC::IMPORTFC(rt::Session& session, lib::Messages& messages, ImportFcSettings settings)
    : session_(session), messages_(messages), settings_(std::move(settings)) {
  ft = "fc";
}

void IMPORTFC::VERIF(ImportButton& source) {
  // The base call stores the result name in dbf, which make_traut reads, so it has to come first.
  C_IMPORT::VERIF(source);
  (void)make_traut();
}

rt::Status IMPORTFC::make_traut() {
  // Restores the selected work area on every return below, including the error ones.
  rt::KeepSelected keep(session_);
  const std::string name = rt::ascii_lower(lib::trimmed(dbf));
  const fs::path folder(settings_.session_folder);
  rt::WorkArea* result = name.empty() ? nullptr : session_.area(name);
  // A result that is already open under its name is used as it stands; otherwise it is opened from
  // the session folder. An empty name skips both and ends in the message below.
  if (result == nullptr && !name.empty()) {
    rt::UseOptions o;
    o.alias = name;
    o.in = 0;
    auto a = session_.use((folder / (name + ".dbf")).string(), o);
    if (a) result = *a;
  }
  if (result == nullptr) {
    const std::string msg =
        fmt::format("Fisierul {} nu exista..", (folder / (name + ".dbf")).string());
    messages_.ww(-1, msg);
    return rt::Error(rt::err::kFileNotFound, msg);
  }
  // Keyed by lower-case name, so the column check and the lookups by name below do not depend on
  // how the table spells its fields.
  std::map<std::string, rt::FieldInfo> fields;
  for (const rt::FieldInfo& f : result->afields()) fields[rt::ascii_lower(f.name)] = f;
  for (const char* column : kImportFcColumns) {
    if (!fields.contains(column)) {
      const std::string msg = fmt::format("Lipseste coloana {} din {}..", column, name);
      messages_.ww(-1, msg);
      return rt::Error(rt::err::kFieldNotFound, msg);
    }
  }
  // Without a callback, or when it gives null or something other than a date or text, the term
  // becomes an empty date.
  rt::Value tlivr = settings_.tlivr ? settings_.tlivr() : rt::Value::date({});
  if (tlivr.is_null() || !(tlivr.type() == rt::Type::Date || tlivr.is_text()))
    tlivr = rt::Value::date({});
  rt::dbf::FieldSpec tlivr_spec{"tlivr", 'D', 8, 0};
  // The column follows the value's type: a date gives D 8, a text of 12 characters gives C 12, and
  // an empty text still gets width 1.
  if (tlivr.is_text()) tlivr_spec = {"tlivr", 'C', std::max<int>(1, tlivr.text().size()), 0};
  const int comanda_decimals = fields["comanda"].decimals;
  const std::vector<rt::dbf::FieldSpec> specs = {
      spec_of(fields["dema"], "dema"),
      spec_of(fields["cath"], "cath"),
      spec_of(fields["comanda"], "cant"),
      spec_of(fields["palet"], "palet"),
      spec_of(fields["xpalet"], "cpalet"),
      {"denumire", 'C', std::min(254, fields["dema"].width + fields["cath"].width + 1), 0},
      {"cantit", 'C', 10, 0},
      tlivr_spec,
      {"pftva", 'N', 15, 5},
      spec_of(fields["stoc"], "stoc"),
      spec_of(fields["hstoc"], "hstoc"),
      spec_of(fields["cmin"], "cmin"),
      spec_of(fields["codart"], "codart"),
      spec_of(fields["artnr"], "artnr"),
  };
  // The alias must be free and the old files gone before the table is created again. A file that
  // does not exist is no error here, so ec is not looked at.
  if (session_.used(ali)) (void)session_.close(ali);
  std::error_code ec;
  for (const char* ext : {".dbf", ".cdx", ".fpt"}) fs::remove(folder / (ali + ext), ec);
  auto made = session_.create_table((folder / (ali + ".dbf")).string(), specs, ali);
  if (!made) {
    messages_.ww(-1, made.error().message);
    return made.error();
  }
  rt::dbf::Table& table = result->table();
  auto count = table.refresh_count();
  if (!count) return count.error();
  // Dereferences the lookup unchecked, so it may be called just for columns that passed the check
  // against kImportFcColumns.
  auto index = [&](const char* column) { return *table.field_index(column); };
  for (uint32_t r = 1; r <= *count; ++r) {
    rt::dbf::Record rec;
    if (!table.read(r, rec) || rec.deleted()) continue;
    auto cell = [&](const char* column) {
      auto v = table.value(rec, index(column));
      return v ? *v : rt::Value::null(rt::Type::Numeric);
    };
    const rt::Value comanda = cell("comanda");
    if (number(comanda).is_zero()) continue;
    const rt::Value dema = cell("dema"), cath = cell("cath");
    rt::Status s = session_.insert_into(
        ali, {{"dema", dema},
              {"cath", cath},
              {"cant", comanda},
              {"palet", cell("palet")},
              {"cpalet", cell("xpalet")},
              {"denumire",
               rt::Value::character(lib::trimmed(text(dema)) + " " + lib::trimmed(text(cath)))},
              {"cantit", rt::Value::character(rt::str(number(comanda), 10, comanda_decimals))},
              {"tlivr", tlivr},
              {"pftva", rt::Value::numeric(rt::Decimal::from_units(0, 5))},
              {"stoc", cell("stoc")},
              {"hstoc", cell("hstoc")},
              {"cmin", cell("cmin")},
              {"codart", cell("codart")},
              {"artnr", cell("artnr")}});
    if (!s) {
      messages_.ww(-1, s.error().message);
      return s;
    }
  }
  return rt::Status::ok();
}

// The binding captures this object, so it must live as long as the button can still call it.
void PGFT::PGFINIT(ImportButton& page8_import) {
  page8_import.bind_verif([this](ImportButton& source) { importfc.VERIF(source); });
}

}  // namespace flows
