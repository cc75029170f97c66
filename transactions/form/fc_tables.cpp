/*
 * Swaps the table under the line alias by closing it and opening another in the same work area, so
 * code that looks up the alias or the area number finds the new one. open() records the path and
 * area that close() needs for the way back, and both restore the selected area.
 */
#include "transactions/form/fc_tables.h"

namespace trans {

namespace {

rt::UseOptions shared_in(std::string alias, int area) {
  rt::UseOptions o;
  o.alias = std::move(alias);
  o.in = area;
  o.mode = rt::dbf::OpenMode::Shared;
  return o;
}

}  // namespace

rt::Status FcTables::open() {
  if (open_) return rt::Status::ok();
  rt::WorkArea* lines = session_.area(settings_.line_alias);
  if (!lines) {
    return rt::Error(rt::err::kAliasNotFound,
                     settings_.line_alias + ": the line table is not open");
  }
  lines_path_ = lines->table().path();
  lines_area_ = 0;
  // The area number is found by comparing work areas, and must be taken before the alias is
  // closed.
  for (const auto& [n, alias] : session_.aused()) {
    if (session_.area(n) == lines) lines_area_ = n;
  }
  const int keep_selected = session_.selected();
  if (auto st = session_.close(settings_.line_alias); !st.is_ok()) return st;
  auto f = session_.use(settings_.ftran_path, shared_in(settings_.line_alias, lines_area_));
  if (!f) {
    const rt::Error e(f.error().number, "ftran: " + f.error().message);
    (void)session_.use(lines_path_, shared_in(settings_.line_alias, lines_area_));
    (void)session_.select(keep_selected);
    return e;
  }
  // Set before the fdfc steps, because close() does nothing while it is false and the failure
  // branch below relies on it to undo the swap.
  open_ = true;
  if (settings_.furextended) {
    rt::Status st = rt::Status::ok();
    // An fdfc that was already open is used as it stands, and close() then leaves it open.
    if (!session_.used(settings_.fdfc_alias)) {
      auto d = session_.use(settings_.fdfc_path, shared_in(settings_.fdfc_alias, 0));
      if (d) {
        opened_fdfc_ = true;
      } else {
        st = rt::Error(d.error().number, "fdfc: " + d.error().message);
      }
    }
    if (st.is_ok()) st = session_.area(settings_.fdfc_alias)->set_order(settings_.key_tag);
    rt::WorkArea* headers = session_.area(settings_.header_alias);
    if (st.is_ok() && headers) st = headers->set_relation(settings_.key_expr, settings_.fdfc_alias);
    if (!st.is_ok()) {
      (void)close();
      (void)session_.select(keep_selected);
      return st;
    }
  }
  (void)session_.select(keep_selected);
  return rt::Status::ok();
}

rt::Status FcTables::close() {
  if (!open_) return rt::Status::ok();
  // Cleared first, so the destructor after an explicit close() does nothing.
  open_ = false;
  const int keep_selected = session_.selected();
  if (rt::WorkArea* headers = session_.area(settings_.header_alias)) {
    (void)headers->clear_relation(settings_.fdfc_alias);
  }
  if (opened_fdfc_) (void)session_.close(settings_.fdfc_alias);
  opened_fdfc_ = false;
  rt::Status st = session_.close(settings_.line_alias);
  auto back = session_.use(lines_path_, shared_in(settings_.line_alias, lines_area_));
  (void)session_.select(keep_selected);
  // Failing to reopen the ordinary table outranks an error from closing the currency one.
  if (!back) return back.error();
  return st;
}

}  // namespace trans
