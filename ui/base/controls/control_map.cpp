/*
 * Walks a form's widgets, turns the mapped ones into rows of source, container path and object
 * path, and writes the rows to a cursor. map_controls tests a child against the control kinds in
 * turn, and the first that fits decides; for a page frame it calls itself per page with longer
 * paths and on_page set. control_map starts that walk at the form, and mkshgw cuts the rows to the
 * column widths and inserts them.
 */
#include "ui/base/controls/control_map.h"

#include <typeinfo>

#include "runtime/session/session.h"
#include "ui/base/controls/cedb.h"
#include "ui/base/controls/chk.h"
#include "ui/base/controls/cmb.h"
#include "ui/base/controls/cmg.h"
#include "ui/base/controls/ctb.h"
#include "ui/base/controls/edb.h"
#include "ui/base/controls/pgf.h"
#include "ui/base/controls/spn.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/tb.h"

namespace ui {
namespace {

std::string name_of(const QObject* o) { return o->objectName().toStdString(); }

bool starts_with_m(const std::string& cs) {
  // The size test must come first, as it guards cs[1]. "M.pb" counts as well as "m.pb".
  return cs.size() >= 2 && (cs[0] == 'm' || cs[0] == 'M') && cs[1] == '.';
}

void map_controls(const QWidget& holder, const std::string& wind, const std::string& path,
                  bool on_page, std::vector<ControlMapRow>& out) {
  // Direct children only: a control inside a plain container gets no row, and the contents of
  // pages are reached through the recursion below.
  for (QWidget* w : holder.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    std::string obj = path + "." + name_of(w);
    if (auto* g = dynamic_cast<Cmg*>(w)) {
      if (starts_with_m(g->control_source())) {
        for (int i = 1; i <= g->count(); ++i) {
          out.push_back({g->control_source() + "," + std::to_string(i), wind, obj});
        }
      }
      // A group bound to something else gives no row but is finished here all the same.
      continue;
    }
    // Only the base rows themselves: their descendants lay out their members otherwise.
    if (typeid(*w) == typeid(Ctb)) {
      Tb* tb = static_cast<Ctb*>(w)->tb1;
      out.push_back({tb->control_source(), wind, obj + "." + name_of(tb)});
      continue;
    }
    if (on_page && typeid(*w) == typeid(Cedb)) {
      auto* c = static_cast<Cedb*>(w);
      const std::string& get = c->edb1->control_source();
      out.push_back({get, wind, obj + "." + name_of(c->edb1)});
      out.push_back({get, wind, obj + "." + name_of(c->tb1)});
      continue;
    }
    if (dynamic_cast<Tb*>(w) || dynamic_cast<Chk*>(w) || dynamic_cast<Edb*>(w) ||
        (!on_page && dynamic_cast<Spn*>(w))) {
      // w is a plain QWidget pointer, so reaching its Bound side is a cross cast, which needs the
      // run-time type.
      out.push_back({dynamic_cast<Bound*>(w)->control_source(), wind, obj});
      continue;
    }
    if (on_page && dynamic_cast<Cmb1*>(w)) {
      out.push_back({"", wind, obj});
      continue;
    }
    // On a page this is passed over, so the recursion goes one level deep.
    if (auto* pf = dynamic_cast<Pgf*>(w); pf && !on_page) {
      for (int p = 1; p <= pf->pagecount(); ++p) {
        Page* page = pf->page(p);
        if (!page) continue;
        // For Page1 of pgf1 on the form tranz this gives "tranz.pgf1.Page1".
        std::string pw = wind + "." + name_of(pf) + "." + name_of(page);
        map_controls(*page, pw, obj + "." + name_of(page), true, out);
      }
    }
  }
}

std::string cut(std::string s, size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

}  // namespace

std::vector<ControlMapRow> control_map(const Frm& form, const std::string& launcher_name) {
  std::vector<ControlMapRow> out;
  std::string wind = name_of(&form);
  // With the launcher "fa" and the form tranz the object paths start with "fa_scx.tranz".
  map_controls(form, wind, launcher_name + "_scx." + wind, false, out);
  return out;
}

rt::Result<bool> mkshgw(const Frm& form, const std::string& launcher_name, rt::Session& session) {
  // Leaves before touching the session, so a shgw already open stays as it is.
  if (form.mkshgw_disabled) return false;
  // Taken before the cursor is made, to be selected again once the rows are in.
  int selected = session.selected();
  // Frees the name for the new cursor, so rows of an earlier call do not mix with the new ones.
  if (session.used("shgw")) (void)session.close("shgw");
  auto cursor =
      session.create_cursor("shgw", {{"get", 'C', 10}, {"wind", 'C', 20}, {"obj", 'C', 50}});
  if (!cursor) return cursor.error();
  for (const ControlMapRow& r : control_map(form, launcher_name)) {
    rt::Status s = session.insert_into("shgw", {{"get", rt::Value::character(cut(r.get, 10))},
                                                {"wind", rt::Value::character(cut(r.wind, 20))},
                                                {"obj", rt::Value::character(cut(r.obj, 50))}});
    if (!s) return s.error();
  }
  if (selected > 0) (void)session.select(selected);
  return true;
}

}  // namespace ui
