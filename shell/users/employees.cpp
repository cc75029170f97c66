#include "shell/users/employees.h"

#include "data/table_opening/folder_roles.h"
#include "runtime/os/file_ops.h"
#include "runtime/os/path_map.h"
#include "runtime/value/blanks.h"

namespace shell {
namespace {

std::string text_of(const rt::WorkArea& a, std::string_view name) {
  auto v = a.value(name);
  if (!v || !v->is_text()) return {};
  return std::string(rt::trim_blanks(v->text()));
}

bool passive(const rt::WorkArea& a) {
  auto v = a.value("pasiv");
  return v && !v->is_null() && v->type() == rt::Type::Logical && v->logical();
}

}  // namespace

std::vector<rt::dbf::FieldSpec> angajati_fields() {
  return {{"uname", 'C', 10}, {"name", 'C', 30}, {"cnp", 'C', 13},
          {"ci", 'C', 25},    {"data", 'D', 0},  {"pasiv", 'L', 0}};
}

rt::Status create_angajati(rt::Session& session, const std::string& folder) {
  const std::string path = data::with_trailing_separator(folder) + "angajati.dbf";
  if (rt::os::file_exists(rt::os::map_path(path))) return {};
  const int selected = session.selected();
  auto a = session.create_table(path, angajati_fields(), "angajati_new");
  if (!a) return a.error();
  rt::cdx::TagSpec tag;
  tag.expression = "uname";
  tag.tag = "aname";
  tag.condition = "!pasiv";
  rt::Status st = (*a)->index_on(tag);
  session.close((*a)->number());
  (void)session.select(selected);
  return st;
}

Employee active_employee(rt::WorkArea& area, std::string_view uname) {
  Employee e;
  const std::string want(rt::trim_blanks(uname));
  const int32_t at = area.eof() ? 0 : area.recno();
  (void)area.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    if (area.deleted() || passive(area) || text_of(area, "uname") != want) return true;
    e.name = text_of(area, "name");
    e.cnp = text_of(area, "cnp");
    e.ci = text_of(area, "ci");
    e.found = true;
    return false;
  });
  if (at > 0) (void)area.go(at);
  return e;
}

rt::Status make_others_passive(rt::WorkArea& area, int32_t recno) {
  rt::Status st = area.go(recno);
  if (!st) return st;
  const std::string uname = text_of(area, "uname");
  std::vector<int32_t> others;
  st = area.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    if (area.recno() != recno && text_of(area, "uname") == uname && !passive(area)) {
      others.push_back(area.recno());
    }
    return true;
  });
  for (int32_t r : others) {
    if (!st) break;
    st = area.go(r);
    if (st) st = area.replace({{"pasiv", rt::Value::logical(true)}});
  }
  (void)area.go(recno);
  return st;
}

}  // namespace shell
