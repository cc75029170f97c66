// ui_tr::Pgtrand: the lines page frame of the document window (`pgtrand1` on form1). Page 1
// holds a box per line variable in the order the cursor walks them (the article name first:
// it takes the focus after Esc), the buttons "\<Adauga" and "\<Listare" (`cmg31`) and the
// `sql` check box (manual lots) with its tooltip; page 2 is the place of the automatic lines
// (`pgfgtaut`); page 3 the currency lines of `fc`; page 4 the newer line layout with the entry
// price "PretIn:"; page 5 the external receipt `rx` with its check boxes.
//
// Every box is bound through the window's data context to the document's state (or to the
// flow pages' objects for the names that are theirs): no page keeps a copy of a value. The
// price fields open their calculator through `open_line_dialog` on a right click or
// Ctrl+Enter; the page then shows every box again and the focus goes to the field the
// calculator names. Esc in a box of a page moves to its article name. "\<Adauga" saves the line
// through the form's rules and tells `on_recorded`. line_typed() tells whether the user typed
// into a line box (or ticked one of its checks) since the line was last added or laid out.
#pragma once

#include <QFrame>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "transactions/form/entry_form.h"
#include "transactions/lines/line_page_fields.h"
#include "ui/base/controls/chk.h"
#include "ui/base/controls/cmg.h"
#include "ui/base/controls/pgf.h"
#include "ui/base/forms/tb.h"
#include "ui/transactions/entry_window/currency_line_page.h"

namespace ui_tr {

// A price field's calculator: (its control source, the page, the box); gives the line field
// the focus goes to afterwards (nullopt: it stays), as the line dialogs' entry does.
using LineDialogHook =
    std::function<std::optional<std::string>(std::string_view source, int page, ui::Tb& box)>;

class Pgtrand : public ui::Pgf {
 public:
  Pgtrand(trans::EntryForm& form, QWidget* parent = nullptr);

  // The boxes of every page laid out again for the document's kind.
  void build();
  ui::Tb* box(int page, std::string_view source) const;
  ui::Chk* check(int page, std::string_view source) const;
  ui::Cmg* cmg31() const { return cmg31_; }
  ui::Chk* sql_box() const { return sql_; }
  // The place of the automatic lines grid (page 2).
  QFrame* pgfgtaut_place() const { return pgfgtaut_; }
  // The boxes of the active page show the state again; the sql box follows its rule.
  void refresh_boxes();
  // Esc on page 1: the focus goes to the article name.
  void focus_article();
  // An article taken from the article lookup: its price checked, the boxes shown again and
  // the cursor on the box after the name.
  void article_chosen();
  // The page the form's trand names shown.
  void show_trand();
  bool line_typed() const { return typed_; }

  // Pages 3 and 5 as the currency price chain works on them (`page` 3 or 5).
  CurrencyLinePage& currency_page(int page) { return page == 5 ? *page5_ : *page3_; }
  // A box of page 3 or 5 took a typed value (after writing it into its source): the price
  // chain of that field runs. False refuses the value.
  std::function<bool(int page, const std::string& source)> price_changed;

  LineDialogHook open_line_dialog;
  std::function<void(const trans::LineResult&)> on_recorded;
  std::function<void()> on_listare;
  // "\<Adauga" of page 1 while the sql switch is on: the line goes to the manual lots (none:
  // it is saved into the document).
  std::function<bool()> manual_line;
  // Ins on the article name: the quick definition of a new article (none: Ins does nothing).
  std::function<void()> new_article;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  struct Placed {
    int page;
    trans::LineBox spec;
    ui::Tb* box;
    ui::Chk* check;
  };
  void build_page(int page, QWidget* container);
  const Placed* placed_of(const QObject* o) const;
  void adauga();

  trans::EntryForm& form_;
  std::vector<Placed> placed_;
  std::vector<QWidget*> containers_;  // the box area of each page (index page - 1)
  ui::Cmg* cmg31_ = nullptr;
  ui::Cmg* cmg33_ = nullptr;  // the currency lines page's "Adauga"
  ui::Chk* sql_ = nullptr;
  QFrame* pgfgtaut_ = nullptr;
  std::unique_ptr<CurrencyLinePage> page3_, page5_;
  bool typed_ = false;
};

inline constexpr const char* kSqlTooltip = "Date cumulate (SQL), sau detaliate la cautare articol";

}  // namespace ui_tr
