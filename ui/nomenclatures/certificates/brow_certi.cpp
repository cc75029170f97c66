/*
 * Shows certificate rows in a grid where they can be ticked and, at some user levels, have dema
 * and cath edited. brow_certif() builds the rows from the caller's keys, runs the window over them
 * and commits once the window is gone. The constructor declares the columns and readwh() colours
 * them by role. Edits and ticks arrive through t_valid() and ck_valid(), which move the table to
 * the grid's row before asking the rows object to act.
 */
#include "ui/nomenclatures/certificates/brow_certi.h"

#include <QHeaderView>
#include <QPalette>

#include "nomenclatures/fasteners/fastener_functions.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "ui/grid/grid_widget/column_lookup.h"

namespace ui {

namespace {

constexpr int kWidth = 30;
constexpr std::string_view kHclick = ",_lst,sur,ctf,dema,cath,din,grp,dia,lng,gsrf,srf,";
// Ticked rows are drawn in black (0) and the others in grey.
constexpr std::string_view kForecolor = "IIF(_lst, 0, RGB(144,144,144))";

// Takes each entry's key or, when it has none, its text; entries with neither are left out. Lower
// case is needed because readwh() compares these names with lowered captions.
std::vector<std::string> keys_of(const lib::COLL_LIST& list) {
  std::vector<std::string> out;
  for (int i = 1; i <= list.count(); ++i) {
    std::string k = list.getkey(i);
    if (k.empty()) {
      auto item = list.item(i);
      if (item && item->is_text()) k = item->text();
    }
    if (!k.empty()) out.push_back(rt::ascii_lower(rt::trim_blanks(k)));
  }
  return out;
}

}  // namespace

// A numeric nrdo is written as a number and a text one is trimmed; another type leaves the number
// out of the title.
std::string certificate_title(const rt::Value& nrdo, std::string_view bene) {
  const std::string number = nrdo.is_number() ? nrdo.number().to_string()
                             : nrdo.is_text() ? std::string(rt::trim_blanks(nrdo.text()))
                                              : std::string();
  return std::string(kCertificat) + number + " " + std::string(rt::trim_blanks(bene));
}

BrowCerti::BrowCerti(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                     nom::CertificateRows& rows, bool sql_back_end, QWidget* parent)
    : Frmgw1(env, session, hosts, "brow_certi", parent), rows_(rows) {
  grsource = rows.aliases().facert;
  hostproc = "brow_certif";
  help_topic = "Certificat";
  hclick_list = std::string(kHclick);
  nomousedelete = true;
  // Levels below 4 may edit dema and cath. When no level is given, both stay read-only.
  const bool writable = env.user_level && *env.user_level < 4;
  fillarray("", "_lst", "_lst", kWidth, true, ".");
  fillarray("", "sur", "sur", kWidth);
  fillarray("", "ctf", "ctf", kWidth);
  fillarray("", "dema", "dema", kWidth, writable, ".");
  fillarray("", "cath", "cath", kWidth, writable, ".");
  if (sql_back_end) {
    fillarray("", "cant", "cant", kWidth);
  } else {
    fillarray("<>", "round(cant,0)", "cant", kWidth);
  }
  fillarray("", "gsrf", "gsrf", kWidth);
  for (const std::string& k : rows.key_list()) fillarray("", k, k, kWidth);
  for (const std::string& k : rows.nkey_list()) fillarray("", k, k, kWidth);
}

int BrowCerti::kcolumn(std::string_view name) const {
  auto it = kcols_.find(rt::ascii_lower(name));
  return it == kcols_.end() ? -1 : it->second;
}

void BrowCerti::readwh() {
  grid::Frmgw1::readwh();
  set_buffering(1);
  grd1().mark_allowed = [](int) { return false; };
  grd1().verticalHeader()->hide();
  // Emptied first, so that running readwh() again does not list the same column twice.
  ufld.clear();
  wfld.clear();
  kcols_.clear();
  const QColor base = grd1().palette().color(QPalette::Base);
  // Packs the colour with red in the lowest byte, the order RGB() uses: white gives 255 + 65280 +
  // 16711680 = 16777215.
  const int64_t back = base.red() + base.green() * 256 + base.blue() * 65536;
  grid::GridModel* m = model();
  for (size_t i = 0; i < columns().size(); ++i) {
    const int col = static_cast<int>(i);
    const std::string caption = rt::ascii_lower(columns()[i].caption);
    if (m != nullptr) m->set_forecolor(col, std::string(kForecolor));
    int offset = 0;
    // The editable pair goes to wfld with offset 20 and the key_list columns to ufld with offset
    // 10. Other columns, those of nkey_list included, keep their background and get no entry in
    // kcols_. The entry for dema is "kdema".
    if (caption == "dema" || caption == "cath") {
      wfld.push_back(col);
      offset = 20;
    } else {
      for (const std::string& k : rows_.key_list()) {
        if (k == caption) offset = 10;
      }
      if (offset != 0) ufld.push_back(col);
    }
    if (offset == 0) continue;
    kcols_["k" + caption] = col;
    if (m != nullptr) m->set_backcolor(col, std::to_string(grid::color_add_offset(back, offset)));
  }
  if (rt::Status s = rows_.relate(); !s && messages()) messages()->ww(-1, s.error().message);
}

// The rows object works on the table's current record, so without this move an edit or tick could
// act on a different row from the one the user sees.
void BrowCerti::to_current_row() {
  const QModelIndex cur = grd1().currentIndex();
  if (model() != nullptr && cur.isValid()) (void)model()->move_to(cur.row());
}

void BrowCerti::redraw() {
  if (model() != nullptr) model()->reload();
  grd1().viewport()->update();
}

bool BrowCerti::edited(grid::HostCall& call, bool name) {
  if (!call.value.is_text()) return true;
  const std::string typed(rt::trim_right_blanks(call.value.text()));
  rt::WorkArea* f = session().area(rows_.aliases().facert);
  if (f == nullptr || f->eof()) return true;
  auto now = f->value(name ? "dema" : "cath");
  (name ? dema : cath) = typed;
  // Trailing blanks do not count: "CUI" typed over a stored "CUI   " is accepted without a write.
  if (now && now->is_text() && rt::trim_right_blanks(now->text()) == typed) return true;
  const rt::Status s = name ? rows_.edit_name(typed) : rows_.edit_characteristics(typed);
  if (!s) {
    // Returning false refuses the entry, after the error has been shown.
    if (messages()) messages()->ww(-1, s.error().message);
    return false;
  }
  redraw();
  return true;
}

bool BrowCerti::t_valid(grid::HostCall& call) {
  const std::string field = rt::ascii_lower(grid::field_part(call.control_source));
  if (field != "dema" && field != "cath") return true;
  to_current_row();
  return edited(call, field == "dema");
}

// Only setting a tick is checked; clearing one passes untouched. A refused tick is turned back to
// false in the call's own value.
void BrowCerti::ck_valid(grid::HostCall& call) {
  if (rt::ascii_lower(grid::field_part(call.control_source)) != "_lst") return;
  if (call.value.type() != rt::Type::Logical || call.value.is_null() || !call.value.logical())
    return;
  to_current_row();
  if (!rows_.may_tick()) call.value = rt::Value::logical(false);
}

bool BrowCerti::dorefresh() {
  // The rows are refreshed before the grid reads them. A failure here is only reported, and the
  // result returned is the base class's.
  if (rt::Status s = rows_.refresh(); !s && messages()) messages()->ww(-1, s.error().message);
  const bool done = grid::Frmgw1::dorefresh();
  redraw();
  return done;
}

bool brow_certif(const lib::COLL_LIST& key_list, const lib::COLL_LIST& nkey_list,
                 BrowCertifCaller& caller) {
  // Stands in when the caller brings no registry. It is declared first so that it outlives the
  // parsing scope and the rows, which both use it.
  rt::FunctionRegistry own;
  rt::FunctionRegistry& procedures = caller.procedures ? *caller.procedures : own;
  const grid::HostRegistry none;
  const grid::HostRegistry& hosts = caller.hosts ? *caller.hosts : none;
  if (caller.session == nullptr || caller.env.messages == nullptr) return false;
  nom::FastenerFunctionsScope parsing(procedures);
  nom::CertificateRows rows(*caller.session, *caller.env.messages, keys_of(key_list),
                            keys_of(nkey_list), procedures);
  bool ok = false;
  {
    // A caller that passes commits is treated as having the SQL back end, so cant is shown
    // unrounded. The inner block destroys the window before the commit, which runs whatever
    // br_fgw() returned.
    BrowCerti w(caller.env, *caller.session, hosts, rows, caller.commits != nullptr, caller.parent);
    ok = grid::br_fgw(w, certificate_title(caller.nrdo, caller.bene));
  }
  (void)rows.commit(caller.commits);
  return ok;
}

}  // namespace ui
