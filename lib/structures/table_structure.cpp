#include "lib/structures/table_structure.h"

#include <fmt/format.h>

#include <filesystem>

#include "runtime/expr/expression.h"
#include "runtime/os/path_map.h"
#include "runtime/session/env_guard.h"
#include "runtime/value/ascii.h"

namespace lib {

namespace {

rt::Result<rt::WorkArea*> area_of(rt::Session& session, std::string_view alias) {
  if (alias.empty()) {
    if (rt::WorkArea* a = session.current()) return a;
    return rt::Error(rt::err::kNoTableInUse, "No table is open in the current work area");
  }
  return session.find(alias);
}

rt::Result<rt::FieldInfo> field_info(rt::Session& session, std::string_view field,
                                     std::string_view alias) {
  auto a = area_of(session, alias);
  if (!a) return a.status();
  for (const auto& f : (*a)->afields()) {
    if (rt::ascii_iequal(f.name, field)) return f;
  }
  return rt::Error(rt::err::kFieldNotFound, fmt::format("No field {} in {}", field, (*a)->alias()));
}

// Closes, when the scope ends, an alias this code opened.
class CloseGuard {
 public:
  CloseGuard(rt::Session& s, std::string alias) : session_(s), alias_(std::move(alias)) {}
  ~CloseGuard() {
    if (!alias_.empty()) (void)session_.close(alias_);
  }
  CloseGuard(const CloseGuard&) = delete;
  CloseGuard& operator=(const CloseGuard&) = delete;

 private:
  rt::Session& session_;
  std::string alias_;
};

rt::Result<rt::WorkArea*> open_in_free_area(rt::Session& session, const std::string& path,
                                            std::string alias) {
  if (!std::filesystem::exists(rt::os::map_path(path)))
    return rt::Error(rt::err::kFileNotFound, fmt::format("File {} does not exist", path));
  rt::UseOptions o;
  o.alias = std::move(alias);
  o.in = 0;
  // The table may be open already under another alias; reading its fields needs no more.
  o.again = true;
  return session.use(path, o);
}

}  // namespace

int dplaces(rt::Session& session, std::string_view field, std::string_view alias) {
  auto f = field_info(session, field, alias);
  if (!f) return 0;
  return std::string_view("NBFI").find(f->type) != std::string_view::npos ? f->decimals : 0;
}

rt::Result<std::string> fld_descr(rt::Session& session, std::string_view field,
                                  std::string_view alias) {
  auto f = field_info(session, field, alias);
  if (!f) return f.status();
  return fmt::format("{} {}({}.{})", field, f->type, f->width, dplaces(session, field, alias));
}

rt::Result<DB_FIELD> field_of(rt::Session& session, std::string_view field,
                              std::string_view alias) {
  auto d = fld_descr(session, field, alias);
  if (!d) return d.status();
  return DB_FIELD::parse(*d);
}

rt::Result<GETSTRU> GETSTRU::read(rt::Session& session, std::string dpath, std::string table) {
  GETSTRU g;
  g.dpath = std::move(dpath);
  g.table = std::move(table);
  rt::EnvGuard keep(session);  // the selected area comes back
  rt::WorkArea* area = nullptr;
  std::string opened;
  if (g.dpath.empty()) {
    auto a = session.find(g.table);
    if (!a) return a.status();
    area = *a;
  } else {
    opened = "GETSTRU_";
    auto a = open_in_free_area(session, g.dpath + g.table + ".dbf", opened);
    if (!a) return a.status();
    area = *a;
  }
  CloseGuard close(session, opened);
  g.afields = area->afields();
  for (const auto& f : g.afields) {
    if (g.fields.find(f.name)) continue;
    const std::string item = f.decimals != 0
                                 ? fmt::format("{} {}({}.{})", f.name, f.type, f.width, f.decimals)
                                 : fmt::format("{} {}({})", f.name, f.type, f.width);
    if (auto s = g.fields.doadd(item); !s) return s.error();
    g.list += f.name + ",";
  }
  return g;
}

rt::Result<DB_STRU> DB_STRU::read(rt::Session& session, std::string alias, std::string dpath) {
  DB_STRU d;
  d.alias = std::move(alias);
  d.dpath = std::move(dpath);
  rt::EnvGuard keep(session);  // the selected area comes back
  std::string opened;
  if (!session.used(d.alias)) {
    auto a = open_in_free_area(session, d.dpath + d.alias + ".dbf", d.alias);
    if (!a) return a.status();
    opened = d.alias;
  }
  CloseGuard close(session, opened);
  auto a = session.find(d.alias);
  if (!a) return a.status();
  d.afields = (*a)->afields();
  for (const auto& f : d.afields) {
    if (auto s = d.flds.add(DB_FIELD::of(f.name, f.type, f.width, f.decimals)); !s)
      return s.error();
  }
  const std::vector<std::string> tags = (*a)->tags();
  for (size_t i = 0; i < tags.size(); ++i) {
    // KEY(n, area) reads the nth tag's expression without touching the area's order.
    auto key = rt::evaluate(fmt::format("KEY({}, {})", i + 1, (*a)->number()), session,
                            session.settings());
    if (!key) return key.status();
    d.tags.emplace_back(rt::ascii_lower(tags[i]), rt::ascii_lower(key->text()));
  }
  return d;
}

}  // namespace lib
