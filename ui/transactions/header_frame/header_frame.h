// ui::HeaderFrame (`pgftr`): the header page frame of the document window. Eleven pages without
// tabs, captioned by the kinds they serve ("tso", "ts" on the SQL back end, for transfers),
// one shown: the page of the current kind (trans::tr::chform drives it through
// trans::HeaderPages). Each page holds its fields in the group "wtr" + caption; the shared
// field kinds stand on the pages that use them: the partner lookup containers, the fiscal-code
// boxes (bound to the page's own `codf`), the partner-VAT box, the document-type and
// issue-code boxes with the type's name, the primary-document boxes, the note boxes, the total
// and information boxes and the balance boxes of the sale and client-order pages.
//
// The frame's state and rules are trans::HeaderFrameState and header_field_rules.h; the
// frame only shows them. What lies outside it (the line page's "Adauga" and article field, the
// automatic-document program, the flow bar, the "Pt stoc" check, the balance colouring, the
// text editors, the green tax) the form set gives in HeaderFrameLinks; a link not given does
// nothing. Controls bind through the window's data context (HeaderStateContext over the state).
#pragma once

#include <QColor>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "transactions/form/form_set_settings.h"
#include "transactions/form/header_frame_state.h"
#include "transactions/header/header_field_rules.h"
#include "transactions/header/header_fields.h"
#include "transactions/transaction_objects/tr_object.h"
#include "ui/base/controls/pgf.h"
#include "ui/transactions/header_frame/header_import.h"

namespace trans {
class Engine;
class CurrencyLinePages;
}  // namespace trans

namespace output {
class Clsd;
}

namespace grid {
class Ctbk;
class Tbk;
}  // namespace grid

namespace ui {

class Tb;
class Lbl;
class HeaderFrameSections;
class HeaderFrameImports;
class Edb1;
class Cedb;

struct HeaderFrameLinks {
  std::function<void(bool enabled)> adauga;           // "Adauga" of the active line page
  std::function<void()> focus_article;                // the article field of the line page
  std::function<void(std::string_view)> set_fetrqry;  // the line pages' automatic program
  std::function<void(bool shown)> show_docflow;       // the document-flow bar
  std::function<void()> ptstoc_check;                 // the "Pt stoc" box's check
  std::function<bool()> client_table_open;
  std::function<void(int page)> colour_balances;  // clsd.setcolors of the page
  // The client balance that colours the balance boxes when colour_balances is not given.
  const output::Clsd* clsd = nullptr;
  std::function<void(int page)> attach_import;  // the import of page 8
  // The text editor on a note content: caption, text, colour; the edited text, none on Esc.
  std::function<std::optional<std::string>(const std::string& caption, const std::string& text,
                                           std::optional<QColor> colour)>
      edit_text;
  std::function<void(std::string&)> edit_memo;  // the memo editor of the long note
  std::function<rt::Status()> updfsd;           // writes the header
  trans::GreenTax* green_tax = nullptr;
  std::function<rt::Status()> reread_lines;                   // the document's lines read again
  std::function<void()> refresh_form;                         // the whole window refreshed
  trans::PartnerSwitch partners;                              // clichange / furchange
  std::function<void(const rt::Decimal& code)> show_detsold;  // the balance detail window
  // What the pages' own sections need.
  std::optional<int> user_level;                        // the logged-in user's level
  std::function<void(trans::Document&)> reread_client;  // the client's fields read again
  // The current row of the table a counterpart check names (pages 4 to 6).
  std::function<trans::Partner(int page, bool ticked)> counterpart;
  // Whether the stored header has lines (a transfer corrected on the server).
  std::function<bool()> header_has_lines;
  // The currency line pages of pages 8 and 11; without them those pages have no section.
  trans::CurrencyLinePages* currency_pages = nullptr;
  std::string currency_alias = "valuta";
  bool trandd_new = false;  // the firm uses the newer line page
  // The "IMPORT" buttons, made only when the companion program's context is given.
  RelvoContext* relvo = nullptr;
  trans::AutoDocRegistry* auto_programs = nullptr;           // the automatic programs
  trans::AutoDocContext* auto_context = nullptr;             // what they run with
  std::function<bool(const rt::Decimal& code)> take_client;  // the client taken as a pick
  std::function<std::string()> fetrqry;  // the line pages' automatic program now
  // The lines page frame shows its automatic-lines page with the imported rows.
  std::function<void(const ImportHandover&)> show_import;
  OrderedRowsCopy copy_ordered;  // page 8: the currency import of the ordered rows
};

class HeaderFrame : public Pgf, public trans::HeaderPages, private trans::HeaderFrameHost {
 public:
  HeaderFrame(trans::State& state, trans::Engine* engine, rt::Session& session, lib::Messages& messages,
              trans::HeaderFrameSettings settings, std::string variant, bool dsc_i,
              HeaderFrameLinks links = {}, QWidget* parent = nullptr);
  ~HeaderFrame() override;

  // trans::HeaderPages.
  std::vector<std::string> page_captions() const override;
  void activate_page(size_t page) override;
  void refresh() override;

  trans::HeaderFrameState& frame_state() { return state_; }
  const trans::HeaderFrameState& frame_state() const { return state_; }
  HeaderFrameLinks& links() { return links_; }
  // The pages' own sections.
  HeaderFrameSections& sections() { return *sections_; }
  // The "IMPORT" buttons; null without the companion program's context.
  HeaderFrameImports* imports() { return imports_.get(); }
  trans::State& document() { return doc_; }

  // The group of page n's fields ("wtr" + caption).
  QWidget* field_group(int page) const;
  // A control of page n by its name (any case), null when the page lacks it.
  QWidget* control(int page, std::string_view name) const;
  template <class T>
  T* control_as(int page, std::string_view name) const {
    return dynamic_cast<T*>(control(page, name));
  }

  // The fiscal code of a page, null for pages 4 and 7; that of the active page.
  std::string* codf(int page);
  std::string active_codf() const;
  void set_active_codf(std::string_view codf);

  // What the form set's refresh writes: the totals, the type's name, the information box.
  void read_show();
  // The partner by code (the document-flow pages' switch); false for an unknown code.
  rt::Result<bool> clichange(const rt::Decimal& code);
  rt::Result<bool> furchange(const rt::Decimal& code);
  void show_detsold(const rt::Decimal& code);

  // The search modes of the lookup containers (ust1 "use" and "save").
  void use_modes(const trans::SearchModes& modes);
  trans::SearchModes save_modes(trans::SearchModes modes) const;

  // The balance boxes of page n: whether it has one, and its colour.
  bool has_balance_box(int page, std::string_view name) const;
  void set_balance_box_color(int page, std::string_view name, QColor colour);
  QColor balance_box_color(int page, std::string_view name) const;

  // The shown content of a page's three-content note box (0 nota, 1 notam, 2 txt2).
  size_t cedb1_content(int page) const;
  void cedb1_step(int page);
  void cedb1_edit(int page);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct PageParts;
  // trans::HeaderFrameHost.
  void set_adauga_enabled(bool enabled) override;
  void set_fetrqry(std::string_view program) override;
  void show_docflow(bool shown) override;
  void ptstoc_check() override;
  bool client_table_open() const override;
  void refresh_page(int page) override;
  void refresh_pages() override;
  void colour_balances(int page) override;
  void attach_import(int page) override;
  void look_changed(int page) override;

  void build_page(int page);
  grid::Ctbk* add_partner(int page, const char* name, const char* caption, const char* cs,
                          const char* kform, int x, int y);
  Tb* add_box(int page, const char* name, const char* cs, int x, int y, int w);
  Lbl* add_label(int page, const char* text, int x, int y);
  void add_type_boxes(int page, int y);
  void add_cedb1(int page, int x, int y, int w, int h);
  Edb1* add_note(int page, const char* name, const char* cs, bool forced, int x, int y, int w,
                 int h);
  void add_total(int page, int x, int y);
  void apply_look(int page);
  void show_cedb1(int page);
  // The note check moved on: the focus goes to the article field of the line page.
  void leave_note();
  int page_of(const QObject* control) const;
  // The sections placed, their controls known by name, the Tab order of every page.
  void place_sections();
  // Each page as large as the boxes standing on it.
  void fit_pages();

  trans::State& doc_;
  trans::Engine* engine_;
  rt::Session& session_;
  lib::Messages& messages_;
  std::string variant_;
  bool dsc_i_;
  HeaderFrameLinks links_;
  trans::HeaderFrameState state_;
  std::vector<std::string> captions_;
  std::array<std::string, trans::kHeaderPageCount + 1> codf_{};
  std::vector<PageParts> parts_;  // [0] unused
  std::unique_ptr<HeaderFrameSections> sections_;
  std::unique_ptr<HeaderFrameImports> imports_;
  bool building_ = true;
};

}  // namespace ui
