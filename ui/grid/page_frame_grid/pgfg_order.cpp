/*
 * Orders a grid's source by header clicks, builds the index tags this needs, searches in a column,
 * and saves and restores the record and column positions. The free functions and PgfgOrder work on
 * the area or grid handed to them. The Pgfg members find the area, column and tag, call them, and
 * then bring the view back to the record pointer. order_init ties header clicks, cell keys and the
 * two search buttons to these members. The save calls fill rn and ao, which the go and savedorder
 * calls read later.
 */
#include "ui/grid/page_frame_grid/pgfg_order.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <algorithm>
#include <system_error>

#include "runtime/value/ascii.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/frm.h"
#include "ui/grid/grid_widget/grid_view.h"
#include "ui/grid/page_frame_grid/pgfg.h"
#include "ui/grid/page_frame_grid/pgfg_text_box.h"

namespace grid {

namespace fs = std::filesystem;

namespace {

// Compares the files themselves, not the spelling of their paths. An error, such as a quick-order
// file that does not exist yet, counts as different.
bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  const bool same = fs::equivalent(a, b, ec);
  return !ec && same;
}

// A tag name holds at most ten characters, so eight are kept to leave room for the suffix:
// "CUSTOMERNO" gives "CUSTOMER_D".
std::string descending_of(const std::string& tag) { return tag.substr(0, 8) + "_D"; }

// Display position (1 for the leftmost) of the logical column.
void move_to_position(Grid& grid, int column, int position) {
  QHeaderView* h = grid.horizontalHeader();
  // Columns and positions outside the header are ignored, so callers may pass on saved values
  // unchecked.
  if (column < 0 || column >= h->count() || position < 1 || position > h->count()) return;
  h->moveSection(h->visualIndex(column), position - 1);
}

}  // namespace

QuickOrderKey pgfg_order_key(const ColumnRow& declared, bool server, std::string_view fld,
                             std::string_view flde) {
  if (!server) return quick_order_key(declared);
  const std::string tag = rt::ascii_upper(fld).substr(0, 10);
  // The fallback is the whole fld, not the cut tag: a name of twelve letters gets a tag of ten but
  // is still indexed under all twelve.
  return {tag, flde.empty() ? std::string(fld) : std::string(flde)};
}

fs::path header_picture(HeaderArrow arrow, const fs::path& graphics) {
  switch (arrow) {
    case HeaderArrow::Up:
      return graphics / kUpPicture;
    case HeaderArrow::Down:
      return graphics / kDownPicture;
    case HeaderArrow::None:
      break;
  }
  return {};
}

bool commit_checked(rt::WorkArea& area, lib::Messages* messages) {
  if (!area.has_changes()) return true;
  // 0 stands for the end of the source, where there is no record to come back to.
  const int32_t at = area.eof() ? 0 : area.recno();
  std::vector<int32_t> rows;
  if (rt::is_row_buffering(area.buffering())) {
    if (at != 0) rows.push_back(at);  // the only row a row buffer holds
  } else {
    // The numbers are collected before a row is handled, since reverting a row in conflict changes
    // what getnextmodified walks over.
    for (int32_t r = area.getnextmodified(0); r != 0; r = area.getnextmodified(r))
      rows.push_back(r);
  }
  for (int32_t r : rows) {
    // Appended rows were read from nobody: they cannot conflict.
    if (r <= 0 || (r != area.recno() && !area.go(r))) continue;
    if (std::vector<std::string> conflicts = conflicted_fields(area); !conflicts.empty())
      tell_conflict(area, messages, conflicts);
  }
  if (at > 0 && area.recno() != at) (void)area.go(at);
  // The first argument takes in all changed rows, and false means no forcing: a row changed
  // elsewhere after the check above makes the update fail instead of being overwritten. An error
  // and a plain false both count as failure.
  auto done = area.tableupdate(1, false);
  return done && *done;
}

void toggle_showallhfields(bool& showallhfields, ui::Rights* rights) {
  if (showallhfields ||
      (rights != nullptr && rights->passw_a("showallhfields", kShowAllHfieldsText)))
    showallhfields = !showallhfields;
}

bool PgfgOrder::indeon(rt::WorkArea& area, const std::string& expression, const std::string& tag,
                       bool desc, bool forced) {
  if (area.has_changes()) {
    // Without forced, pending changes refuse the index at once. With it they are committed first,
    // and the refusal comes only when that fails.
    if (!forced || !commit_checked(area, messages_)) {
      if (messages_) messages_->ww(0.8, kNoIndexWithChanges);
      return false;
    }
  }
  return QuickOrder(file_, messages_).indeon(area, expression, tag, desc);
}

QuickOrderResult PgfgOrder::quickorder(rt::WorkArea& area, const QuickOrderKey& key) {
  const int32_t at = area.eof() ? 0 : area.recno();
  const std::string descending = descending_of(key.tag);
  // own means the tag is in the source's structural index, qord that it is in the quick-order
  // file, qord_desc that its descending partner is there. A tag of the same name in some other
  // open index sets none of them, so it is not reused.
  bool own = false, qord = false, qord_desc = false;
  if (auto tags = area.tag_descriptions()) {
    for (const rt::cdx::TagDescription& d : *tags) {
      const bool in_qord = !d.structural && same_file(d.file, file_);
      if (rt::ascii_iequal(d.name, key.tag)) {
        own = own || d.structural;
        qord = qord || in_qord;
      }
      if (rt::ascii_iequal(d.name, descending)) qord_desc = qord_desc || in_qord;
    }
  }
  const std::string current = area.order();
  QuickOrderResult r;
  // Makes an existing tag the order. A failure is told and leaves r as it was constructed, so no
  // arrow is reported for an order that was not set.
  auto use = [&](const std::string& tag) {
    const rt::Status s = area.set_order(tag);
    if (!s && messages_) messages_->ww(-1, s.error().message);
    return static_cast<bool>(s);
  };
  auto none = [&] {
    (void)area.set_order("");
    r = {true, HeaderArrow::None};
  };
  // The order in force decides the step. For a tag DENU in the quick-order file, clicks go from no
  // order to DENU, then to DENU_D, then to none. If DENU is only in the structural index, the
  // second click already gives none. When another column's order is in force, the cycle starts at
  // ascending.
  if (!rt::ascii_iequal(current, key.tag)) {
    if (rt::ascii_iequal(current, descending)) {
      none();
    } else if (own || qord ? use(key.tag) : indeon(area, key.expression, key.tag, false, true)) {
      r = {true, HeaderArrow::Up};
    }
  } else if (qord) {
    if (qord_desc ? use(descending) : indeon(area, key.expression, descending, true, true))
      r = {true, HeaderArrow::Down};
  } else {
    none();
  }
  // With at 0 the pointer stays where the new order left it.
  if (at > 0) (void)area.go(at);
  return r;
}

std::string cie(rt::WorkArea& area) {
  rt::Order* o = area.current_order();
  return o ? o->key_expression() : std::string();
}

int poz_save(rt::WorkArea& area) {
  if (area.reccount() == 0) return 0;
  if (area.eof() || area.bof()) return 1;
  return area.recno();
}

void poz_go(rt::WorkArea& area, int& rn) {
  // rn is the caller's variable and keeps the lowered value: 12 saved with 9 records left becomes
  // 9, and an empty source gives 0 and no move.
  rn = std::min<int>(rn, static_cast<int>(area.reccount()));
  if (rn > 0) (void)area.go(rn);
}

ColumnOrder saveorder(const Grid& grid, const std::vector<std::string>& sources) {
  ColumnOrder ao;
  const QHeaderView* h = grid.horizontalHeader();
  for (int c = 0; c < h->count() && c < static_cast<int>(sources.size()); ++c)
    ao.emplace_back(h->visualIndex(c) + 1, sources[static_cast<size_t>(c)]);
  // Pairs sort by their first part, the position, and savedorder relies on that.
  std::sort(ao.begin(), ao.end());
  return ao;
}

void savedorder(Grid& grid, const std::vector<std::string>& sources, const ColumnOrder& ao) {
  // Going from left to right, a move does not disturb the places already filled. With a b c on
  // screen and c, a, b kept, moving c to 1 gives c a b, and the other two are already in place.
  for (const auto& [position, source] : ao) {
    const auto it = std::find_if(sources.begin(), sources.end(),
                                 [&](const std::string& s) { return rt::ascii_iequal(s, source); });
    if (it != sources.end())
      move_to_position(grid, static_cast<int>(it - sources.begin()), position);
  }
}

bool corder(Grid& grid, const std::vector<std::string>& sources, std::string_view source,
            int position) {
  const std::string wanted = rt::ascii_lower(source);
  for (size_t c = 0; c < sources.size(); ++c) {
    // A match on the beginning, without regard to case: "pret" also fits "pretv", and the one that
    // comes first in sources is taken.
    if (!rt::ascii_lower(sources[c]).starts_with(wanted)) continue;
    move_to_position(grid, static_cast<int>(c), position);
    return true;
  }
  return false;
}

bool dborder(Grid& grid, const std::vector<std::string>& sources, const rt::WorkArea* area) {
  if (area == nullptr) return false;
  for (size_t i = 0; i < area->fcount(); ++i) {
    const std::string field = area->field(i);
    const auto it = std::find_if(sources.begin(), sources.end(), [&](const std::string& s) {
      return rt::ascii_iequal(field_part(s), field);
    });
    // Columns already placed for earlier fields keep their new positions when the walk ends here.
    if (it == sources.end()) return false;
    move_to_position(grid, static_cast<int>(it - sources.begin()), static_cast<int>(i) + 1);
  }
  return true;
}

// ---- the page-frame grid's members --------------------------------------------------------

namespace {

// PROPER(): the first letter of every word in upper case, the others in lower case.
std::string proper(std::string_view s) {
  std::string out(s);
  bool start = true;
  for (char& c : out) {
    // Only a space starts a new word: "cod-art PRET" becomes "Cod-art Pret".
    if (c == ' ') {
      start = true;
      continue;
    }
    const std::string one(1, c);
    c = (start ? rt::ascii_upper(one) : rt::ascii_lower(one))[0];
    start = false;
  }
  return out;
}

}  // namespace

void Pgfg::order_init() {
  grd1_->header_click = [this](int column) { hclickm(column); };
  grd1_->search = [this](int column, bool again) { ctrlg(column, again, glastcol_seltext); };
  grd1_->cell_key = [this](int column, int key, Qt::KeyboardModifiers mods) {
    (void)t_keypress(column, key, mods);
  };
  auto button = [this](bool again) {
    grd1_->setFocus();
    // glastcol_activecolumn counts from 1 and ctrlg from 0, so 3 becomes 2. A value of 0 would
    // give -1, which ctrlg refuses, so the first column is searched then.
    ctrlg(std::max(0, glastcol_activecolumn - 1), again, glastcol_seltext);
  };
  connect(cmd_search_, &QToolButton::clicked, this, [button] { button(false); });
  connect(cmd_search_again_, &QToolButton::clicked, this, [button] { button(true); });
}

void Pgfg::hclickm(int column) {
  if (column < 0 || column >= static_cast<int>(cols_.size())) return;
  // Only columns whose caption is in hclick_list react to a click.
  if (isin(cols_[static_cast<size_t>(column)].caption, hclick_list)) quickorder(column);
}

void Pgfg::quickorder(int column) {
  rt::WorkArea* area = model_ ? model_->area() : nullptr;
  if (area == nullptr || column < 0 || column >= static_cast<int>(cols_.size())) return;
  const PgfgColumn& c = cols_[static_cast<size_t>(column)];
  // The key comes from the declaration row, so a column without a valid one cannot be ordered.
  if (c.row < 0 || c.row >= static_cast<int>(a.size())) return;
  // flde may be shorter than the list of columns. A missing entry becomes empty, and with the
  // server back end the key then uses fld.
  const std::string expression =
      column < static_cast<int>(flde.size()) ? flde[static_cast<size_t>(column)] : std::string();
  const QuickOrderKey key = pgfg_order_key(a[static_cast<size_t>(c.row)], issqs, c.fld, expression);
  PgfgOrder order(QuickOrder::file_for(query_.folder(), name_), messages_);
  const QuickOrderResult r = order.quickorder(*area, key);
  if (arrows_.size() != cols_.size()) arrows_.assign(cols_.size(), HeaderArrow::None);
  // At most one header carries an arrow, so all are cleared before the clicked one is set. An
  // unchanged result leaves the old arrow standing.
  if (r.changed) {
    arrows_.assign(cols_.size(), HeaderArrow::None);
    arrows_[static_cast<size_t>(column)] = r.arrow;
  }
  if (r.changed) {
    QHeaderView* h = grd1_->horizontalHeader();
    h->setSortIndicatorShown(r.arrow != HeaderArrow::None);
    if (r.arrow != HeaderArrow::None)
      h->setSortIndicator(column,
                          r.arrow == HeaderArrow::Up ? Qt::AscendingOrder : Qt::DescendingOrder);
  }
  // Done even when the order did not change, because the commit before an index build may have
  // reverted rows. The pointer is synced afterwards, as its row depends on the reloaded order.
  model_->reload();
  grd1_->sync_to_pointer();
}

HeaderArrow Pgfg::header_arrow(int column) const {
  return column >= 0 && column < static_cast<int>(arrows_.size())
             ? arrows_[static_cast<size_t>(column)]
             : HeaderArrow::None;
}

fs::path Pgfg::header_picture(int column) const {
  return grid::header_picture(header_arrow(column), graphics);
}

bool Pgfg::indeon(std::string_view alias, const std::string& expression, const std::string& tag,
                  bool desc, bool forced) {
  rt::WorkArea* area = session_.area(alias);
  if (area == nullptr) return false;
  PgfgOrder order(QuickOrder::file_for(query_.folder(), name_), messages_);
  return order.indeon(*area, expression, tag, desc, forced);
}

void Pgfg::ctrlg(int column, bool again, std::string text) {
  if (!model_ || messages_ == nullptr || column < 0 || column >= static_cast<int>(cols_.size()))
    return;
  rt::WorkArea* area = model_->area();
  if (area == nullptr) return;
  // Created on the first search and kept for later ones. Caption and text are set anew each time.
  if (!ctrlg1) {
    ctrlg1 = std::make_unique<ui::Ctrlg>(*messages_);
    ctrlg1->thermo = true;
  }
  const PgfgColumn& c = cols_[static_cast<size_t>(column)];
  ctrlg1->cautain = proper(c.header.empty() ? c.caption : c.header) + ":";
  ctrlg1->expr = std::move(text);
  // 1 stands for go ahead: repeating a search, or having no ctrlg_dialog, goes straight to find
  // with the text passed in.
  int answer = 1;
  if (!again) {
    plain_activate = true;
    if (ctrlg_dialog) answer = ctrlg_dialog(*ctrlg1);
  }
  // A cancelled dialog leaves the remembered column and text as they were.
  if (answer != 1) return;
  auto outcome = ctrlg1->find(*area, c.source);
  if (!outcome) {
    messages_->ww(-1, outcome.error().message);
    return;
  }
  if (*outcome == ui::Ctrlg::Outcome::Found) {
    grd1_->sync_to_pointer();
    const QModelIndex cur = grd1_->currentIndex();
    grd1_->show_cell(cur.isValid() ? cur.row() : model_->row_of(area->recno()), column);
    glastcol_activecolumn = column + 1;
    // The match is what the cell shows selected: searching again finds the next one.
    const size_t b = ctrlg1->expr.find_first_not_of(' ');
    // Outer blanks are cut, so "  art " is kept as "art". A text of blanks only has no first
    // position for substr and becomes empty.
    glastcol_seltext = b == std::string::npos
                           ? std::string()
                           : ctrlg1->expr.substr(b, ctrlg1->expr.find_last_not_of(' ') - b + 1);
  }
  grd1_->setFocus();
}

void Pgfg::poz_mode(std::string_view mode, bool nobrc) {
  rt::WorkArea* area = session_.area(grsource.empty() ? cursor_name() : grsource);
  // "save" and "go" form a pair. While nobrc is on, "save" stops the window's repainting and hides
  // the grid, and only "go" undoes both. Passing nobrc to "save" sets the block, and passing it to
  // "go" lifts it.
  if (mode == "save") {
    if (area != nullptr) rn = poz_save(*area);
    if (nobrc) grd1_->nobrc = true;
    if (grd1_->nobrc) {
      window()->setUpdatesEnabled(false);
      grd1_->hide();
    }
  } else if (mode == "go") {
    if (area != nullptr) {
      poz_go(*area, rn);
      if (model_ && rn > 0) grd1_->sync_to_pointer();
    }
    // Tested before the flag is cleared below, otherwise the window would stay frozen and the grid
    // hidden.
    if (grd1_->nobrc) {
      window()->setUpdatesEnabled(true);
      grd1_->show();
      grd1_->setFocus();
      if (!grd1_->hasFocus() && messages_ != nullptr) messages_->ww(0.5, "...");
    }
    if (nobrc) grd1_->nobrc = false;
  } else if (mode == "block") {
    grd1_->nobrc = true;
  } else if (mode == "free") {
    grd1_->nobrc = false;
  }
}

void Pgfg::saveorder() {
  std::vector<std::string> sources;
  for (const PgfgColumn& c : cols_) sources.push_back(c.source);
  ao = grid::saveorder(*grd1_, sources);
}

void Pgfg::savedorder() {
  std::vector<std::string> sources;
  for (const PgfgColumn& c : cols_) sources.push_back(c.source);
  grid::savedorder(*grd1_, sources, ao);
}

bool Pgfg::t_keypress(int column, int key, Qt::KeyboardModifiers mods) {
  // Masks out other modifiers such as the keypad flag, which would make the exact comparisons
  // fail.
  const auto m = mods & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  const bool ctrl = m == Qt::ControlModifier;
  const bool ctrl_shift = m == (Qt::ControlModifier | Qt::ShiftModifier);
  if (ctrl_shift && key == Qt::Key_I) {
    if (on_showallhfields_key)
      on_showallhfields_key();
    else
      toggle_showallhfields(showallhfields, rights);
    return true;
  }
  if (ctrl_shift && key == Qt::Key_F10) {
    if (on_layout_reset_key)
      on_layout_reset_key();
    else
      deleconfig(scxf, name());
    return true;
  }
  const bool find = key == Qt::Key_F && (ctrl || ctrl_shift);
  const bool again = key == Qt::Key_G && ctrl;
  if (!find && !again) return false;
  std::string selected = glastcol_seltext;
  // While a line editor has the focus, its selection replaces the remembered text, even when
  // nothing is selected.
  if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
    selected = ui::from_q(edit->selectedText());
  ctrlg(column, again, selected);
  // True only for Ctrl+G. The find keys have run the search too but report false, so false does
  // not mean that nothing happened.
  return again;
}

}  // namespace grid
