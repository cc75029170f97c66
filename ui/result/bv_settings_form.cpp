/*
 * Moves settings between the form's copies and their two owners, bv and its child, and looks up
 * the query code in qrys.dbf. Both owners read into and write from the same property set, so each
 * transfer is done once for either. query() works on the copies, so it answers for a folder and
 * code that are not saved yet.
 */
#include "ui/result/bv_settings_form.h"

#include <filesystem>

#include "runtime/dbf/table.h"

namespace ui {

namespace {

// A text of blanks only gives an empty string; the early return keeps npos out of the length sum.
std::string trimmed(std::string s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

BvSettingsForm::BvSettingsForm(shell::Bv& bv, shell::BvChild& child, lib::Messages& messages)
    : bv_(bv), child_(child), messages_(messages) {
  bv_.osettings().readprops(form_);
  child_.osettings().readprops(form_);
}

void BvSettingsForm::implicit() {
  bv_.osettings().readdefaults(form_);
  child_.osettings().readdefaults(form_);
}

bool BvSettingsForm::ok() {
  bv_.osettings().writeprops(form_);
  child_.osettings().writeprops(form_);
  return bv_.save(child_.name(), messages_);
}

rt::Result<std::optional<BvQuery>> BvSettingsForm::query() const {
  const std::string path = (std::filesystem::path(exepath()) / "qrys.dbf").string();
  auto t = rt::dbf::Table::open(path, rt::dbf::OpenMode::ReadOnly);
  if (!t) return t.error();
  const rt::dbf::Table& table = **t;
  const auto f_cod = table.field_index("cod");
  if (!f_cod) return rt::Error(rt::err::kFieldNotFound, "Campul cod lipseste din " + path);
  // Only `cod` is required of the table: a field that is missing or not text gives an empty
  // string, while a value that cannot be read ends the query with its error.
  auto text = [&](const rt::dbf::Record& rec, const char* name) -> rt::Result<std::string> {
    const auto i = table.field_index(name);
    if (!i) return std::string();
    auto v = table.value(rec, *i);
    if (!v) return v.error();
    return v->is_text() ? trimmed(v->text()) : std::string();
  };
  const int code = cod();
  rt::dbf::Record rec;
  for (uint32_t r = 1; r <= table.record_count(); ++r) {
    if (rt::Status s = table.read(r, rec); !s) return s.error();
    if (rec.deleted()) continue;
    auto v = table.value(rec, *f_cod);
    if (!v) return v.error();
    // The code column may be numeric or text. For code 21 the text " 21 " matches after trimming,
    // but "021" does not.
    const bool same = v->is_number() ? v->number() == rt::Decimal::from_units(code, 0)
                                     : v->is_text() && trimmed(v->text()) == std::to_string(code);
    if (!same) continue;
    BvQuery q;
    for (auto [field, out] : {std::pair{"descr", &q.descr}, std::pair{"class", &q.klass},
                              std::pair{"titl", &q.titl}, std::pair{"into", &q.into}}) {
      auto x = text(rec, field);
      if (!x) return x.error();
      *out = *x;
    }
    return std::optional<BvQuery>(std::move(q));
  }
  return std::optional<BvQuery>();
}

}  // namespace ui
