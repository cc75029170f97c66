/*
 * Gives the shared lookup form older rules for sizing, closing and keeping column widths. The
 * inherited code works on session(): the program's session, or a private one when data folders are
 * given, while shared_ refers to the program's in both cases. On activation m2a puts the private
 * table on the program's record before the inherited step runs. The set-up in readwh holds back
 * the base's sizing and then applies setheight and doshrink. cmdclose hands the current row to the
 * host and then restores the environment.
 */
#include "ui/grid/lookups/older_lookup_form.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "data/table_opening/table_openers.h"
#include "lib/messages/messages.h"
#include "lib/messages/scripted_messages.h"
#include "ui/base/forms/frms.h"
#include "ui/grid/lookups/older_lookup_layout.h"

namespace grid {

// With a text height of 20 a row takes 27; ten rows under a title of 24 need 294, or 348 with a
// scroll bar. Forced also gives 348, whatever the scroll bar and the current height. The screen
// limit is applied last, so it wins over the current height too.
int older_fit_height(const HeightFit& in) {
  const double row = in.text_height * 1.35;
  const int scroll_rows = in.hscroll ? 2 : 0;
  const double height = in.forced ? in.title_height + (in.rows + 2) * row
                                  : std::max(in.title_height + (in.rows + scroll_rows) * row,
                                             static_cast<double>(in.current_height));
  return static_cast<int>(std::lround(std::min(height, double(in.screen_height - in.top))));
}

// Columns of 100 need 130, but a 20-character title at 10 per character with a button of 20 needs
// 22 x 13 + 25 = 311, so 311 is taken.
int older_fit_width(const WidthFit& in) {
  const double g = in.columns_width + 30;
  const double t = (in.title_chars + 2) * in.average_char_width * 1.3 + in.right_bar_width + 5;
  return static_cast<int>(std::lround(std::min(std::max(g, t), in.screen_width - 5.0)));
}

// FrmgkDataSession is the first base, so the private session exists by the time FrmgK is given a
// reference to it; a plain member would be made too late. The folders are kept by address and must
// outlive the form.
Frmgk::Frmgk(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, std::string name,
             const data::FolderRoles& folders, std::string uname, QWidget* parent)
    : FrmgkDataSession{std::make_unique<rt::Session>()},
      FrmgK(std::move(env), *own, hosts, std::move(name), parent),
      shared_(session),
      folders_(&folders),
      uname_(std::move(uname)) {
  own->settings() = session.settings();
  noqfl_brow = true;
  noshowait = true;
  for (const char* icon : {"findicon", "helpicon", "refreshicon", "saveicon", "configicon"}) {
    set_icon(icon, false);
  }
}

// own stays null here, which is what makes csession() false and keeps opentables from opening
// anything.
Frmgk::Frmgk(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts, std::string name,
             QWidget* parent)
    : FrmgK(std::move(env), session, hosts, std::move(name), parent), shared_(session) {
  noqfl_brow = true;
  noshowait = true;
  for (const char* icon : {"findicon", "helpicon", "refreshicon", "saveicon", "configicon"}) {
    set_icon(icon, false);
  }
}

bool Frmgk::cmdclose() {
  // Code run during the close, such as the host's kbre, may ask to close again; the flag turns
  // that call away.
  if (closing_) return false;
  closing_ = true;
  Tbk* box = host_box();
  hide();
  status = "kbre";
  rt::WorkArea* area = session().area(grsource);
  // Makes the table current, so a kbre that reads the session's current area finds the picked row.
  if (area) (void)session().select(grsource);
  if (area && !area->eof()) {
    HostCall call;
    call.form = this;
    call.name = name();
    (void)hosts().call(hostproc, "kbre", call);
  }
  status = "envirestore ";
  envirestore();
  if (keresmode()) set_keresmode(false);
  if (box && hostobjfocus && box->isVisible()) box->setFocus();
  if (formset()) formset()->showgets();
  status.clear();
  closing_ = false;
  return true;
}

void Frmgk::tba_left() {
  // Read before the base handler runs, so nothing it does to the text can change the answer. Modes
  // 0 and 2 are left alone.
  const bool empty = tba().text().trimmed().isEmpty();
  FrmgK::tba_left();
  if (empty && keres() != 0 && keres() != 2) set_keres(2);
}

void Frmgk::setheight(bool forced) {
  HeightFit in;
  in.text_height = QFontMetrics(font()).height();
  in.title_height = tba().height();
  in.current_height = height();
  in.rows = grsource.empty() ? 0 : ar(grsource);
  in.hscroll = grd1().horizontalScrollBar()->isVisible();
  const QRect screen_rect = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  in.screen_height = screen_rect.height();
  // Measured from the top of the usable screen area: a window at y 130 under a 30-pixel panel
  // gives 100, in step with screen_height.
  in.top = mapToGlobal(QPoint(0, 0)).y() - screen_rect.top();
  in.forced = forced;
  resize(width(), std::max(1, older_fit_height(in)));
}

void Frmgk::doshrink() {
  // The columns must take their content widths first, since the loop below sums them.
  if (model()) grd1().resizeColumnsToContents();
  WidthFit in;
  for (int i = 0; model() && i < model()->columns(); ++i) in.columns_width += grd1().columnWidth(i);
  in.title_chars = static_cast<int>(tba().text().size());
  in.average_char_width = QFontMetrics(tba().font()).averageCharWidth();
  QToolButton* close = button("cmdclose");
  in.right_bar_width = close ? close->width() : 0;
  in.screen_width = screen() ? screen()->availableGeometry().width() : 1024;
  resize(std::max(1, older_fit_width(in)), height());
  // Placed after the resize, because its position comes from the parent's new width.
  if (close) close->move(close->parentWidget()->width() - close->width(), close->y());
}

bool Frmgk::saveconfig() {
  if (!model()) return false;
  std::vector<LayoutColumn> columns;
  for (int i = 0; i < model()->columns(); ++i) {
    columns.push_back(
        {i + 1, this->columns()[static_cast<size_t>(i)].source, grd1().columnWidth(i), 0});
  }
  const rt::Status s = older_saveconfig(session(), layout_dir, scxf, name(), columns);
  if (!s && messages()) messages()->ww(-1, s.error().message);
  return s.is_ok();
}

bool Frmgk::loadconfig() {
  if (!model()) return false;
  std::vector<std::string> sources;
  for (const ColumnInfo& c : columns()) sources.push_back(c.source);
  auto widths = older_loadconfig(session(), layout_dir, scxf, name(), sources);
  if (!widths) {
    if (messages()) messages()->ww(-1, widths.error().message);
    return false;
  }
  for (size_t i = 0; i < widths->size(); ++i) {
    // The widths come back in the order of the sources; a column without a stored one keeps its
    // present width.
    if ((*widths)[i]) grd1().setColumnWidth(static_cast<int>(i), *(*widths)[i]);
  }
  return true;
}

bool Frmgk::opentables() {
  if (!csession() || grsource.empty()) return false;
  // Later activations end here, so the private table is opened once and keeps its state.
  if (own->used(grsource)) return true;
  // The opener needs a message object even when the form has none.
  lib::ScriptedMessages quiet;
  data::TableOpeners openers(*own, *folders_, messages() ? *messages() : quiet, uname_);
  auto opened = openers.dcu(grsource, grsource, "");
  if (!opened) {
    if (messages()) messages()->ww(-1, opened.error().message);
    return false;
  }
  return true;
}

// The position is carried over by record number, so the two tables may differ in order and filter.
// When the table can't be opened, the inherited activation still runs.
void Frmgk::m2a() {
  if (csession() && opentables()) {
    // The record the host's kbri left the program's table on.
    rt::WorkArea* mine = own->area(grsource);
    rt::WorkArea* theirs = shared_.area(grsource);
    if (mine && theirs) {
      if (theirs->eof()) {
        (void)mine->go_eof();
      } else {
        (void)mine->go(theirs->recno());
      }
    }
  }
  FrmgK::m2a();
}

void Frmgk::readwh() {
  // The grid form's set-up without its sizing; then the older form's own.
  const bool full = fullheight, fit = shrink;
  // These values make the base skip its own sizing. The real ones are put back right after, as the
  // checks below depend on them.
  fullheight = true;
  shrink = false;
  FrmgK::readwh();
  fullheight = full;
  shrink = fit;
  if (userfont) {
    (void)saveconfig();
    setuserfont(grd1());
    (void)loadconfig();
  }
  if (!fullheight) setheight();
  if (shrink) doshrink();
}

bool Frmgk::preview_key(QKeyEvent& e) {
  if (e.key() == Qt::Key_T && (e.modifiers() & Qt::ControlModifier)) {
    if (deletemarks) {
      ctrlt();
    } else if (messages()) {
      messages()->ww(1, "Aici nu se permite marcarea pt stergere..");
    }
    // The key counts as handled even when marking is refused, so the base never sees it.
    return true;
  }
  return FrmgK::preview_key(e);
}

}  // namespace grid
