#include "ui/transactions/entry_window/comtranz_header.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

#include "flows/currency_header_link.h"
#include "flows/pgtrd.h"
#include "lib/values/text_helpers.h"
#include "shell/menu/command_runner.h"
#include "transactions/engine/engine.h"
#include "ui/base/controls/cmg.h"
#include "ui/grid/lookups/article_lookup.h"
#include "ui/nomenclatures/articles/article_definition.h"
#include "ui/transactions/entry_window/form_set.h"
#include "ui/transactions/entry_window/line_page.h"
#include "ui/transactions/header_frame/header_frame_pages.h"
#include "ui/transactions/header_pages/currency_header_pages.h"
#include "ui/transactions/header_pages/delivery_lookups.h"
#include "ui/transactions/lookups/header_lookups.h"
#include "ui/transactions/lookups/partner_lookups.h"

namespace ui_tr {

// The partner cards are the nomenclatures' windows: until they exist Ins and the change keys
// of the partner lookups say the option is not there. The quick article definition is the
// window's when it has one; after a new article the line takes it (setmemv).
class ComtranzHeader::Cards : public ui::ComtranzServices {
 public:
  Cards(ComtranzHeaderArgs& a, Pgtrand& lines) : a_(a), messages_(a.messages), lines_(lines) {}
  bool cliuj(std::string_view, bool, grid::Frmg*) override { return inactive(); }
  bool furuj(std::string_view, bool, grid::Frmg*) override { return inactive(); }
  bool qmatnou(int mode, bool update, std::string_view alias) override {
    if (!a_.articles) return inactive();
    const bool saved = a_.articles->qmatnou(a_.state, mode, update, alias, [this](bool saved) {
      if (!saved) return;
      if (rt::Status st = a_.set.rules().setmemv(a_.state.doc.fetr); !st)
        messages_.warn(st.error().message);
    });
    a_.set.ReadShow();
    return saved;
  }
  void bronw() override {}
  void qmfmechng() override {}
  void focus_article() override { lines_.focus_article(); }

  // Shift+Enter in the article search: the chosen row's article, made the current row of
  // `fmdc`, opens in the quick article form in update mode with the search's cursor as the
  // caller's grid; the search is read again after it. As Ins, for the users of levels 1 to 3.
  void change_article(grid::FrmgKdex& search) {
    if (!a_.articles) {
      (void)inactive();
      return;
    }
    if (!(a_.user_level && *a_.user_level >= 1 && *a_.user_level <= 3)) {
      messages_.ww(-1, "Operatia necesita nivel 1,2,3");
      return;
    }
    const std::string alias = search.model() ? search.model()->alias() : search.grsource;
    rt::WorkArea* rows = a_.session.area(alias);
    if (!rows || rows->eof()) return;
    auto artnr = rows->value("artnr");
    if (!artnr || !artnr->is_number() || !a_.articles->stand_on(artnr->number())) {
      messages_.ww(-1, "Material inexistent in nomenclator.");
      return;
    }
    (void)qmatnou(1, true, alias);
    (void)search.dorefresh();
  }

 private:
  bool inactive() {
    messages_.ww(-1, std::string(shell::kInactiveOption));
    return false;
  }
  ComtranzHeaderArgs& a_;
  lib::Messages& messages_;
  Pgtrand& lines_;
};

ComtranzHeader::ComtranzHeader(ComtranzHeaderArgs args) : a_(std::move(args)) {
  ComtranzForm& form1 = a_.set.form1();
  Pgtrand& lines = form1.pgtrand1();
  cards_ = std::make_unique<Cards>(a_, lines);
  // Ins on the article name, for the users of levels 1 to 3.
  lines.new_article = [this] {
    if (a_.user_level && *a_.user_level >= 1 && *a_.user_level <= 3)
      (void)cards_->qmatnou(1, false, {});
  };

  for (const auto& f : a_.set.forms())
    if (auto* search = dynamic_cast<grid::FrmgKdex*>(f.get()))
      search->change_article = [this](grid::FrmgKdex& s) { cards_->change_article(s); };

  // The lookups the header's boxes open, found by name among the form set's members.
  for (ui::PartnerList l : {ui::PartnerList::clients, ui::PartnerList::suppliers}) {
    a_.set.add(
        std::make_unique<ui::PartnerLookup>(a_.env, a_.session, a_.hosts, l, *cards_, a_.state));
  }
  for (ui::HeaderList l :
       {ui::HeaderList::storage_places, ui::HeaderList::outside_places, ui::HeaderList::purposes}) {
    a_.set.add(std::make_unique<ui::HeaderLookup>(a_.env, a_.session, a_.hosts, l));
  }
  folders_.set(data::FolderRole::vzroot, a_.program_root);
  openers_ = std::make_unique<data::TableOpeners>(a_.session, folders_, a_.messages);
  agst_ = std::make_unique<ui::AgstHostContext>(
      ui::AgstHostContext{a_.session, *openers_, a_.state, false, {}, &a_.messages});
  const ui::DocumentCodeForms codes =
      ui::add_document_code_lookups(a_.set, a_.env, a_.session, a_.hosts);
  pickers_ = std::make_unique<trans::PickerContext>(
      trans::PickerContext{a_.session, a_.state, vars_, a_.screen, {}});
  if (auto* pgtrd = dynamic_cast<flows::PGTRD*>(a_.frames))
    currency_ = std::make_unique<flows::CurrencyHeaderLink>(*pgtrd);

  ui::HeaderFrameLinks links;
  links.focus_article = [&lines] { lines.focus_article(); };
  links.adauga = [&lines](bool enabled) {
    if (lines.cmg31())
      if (QPushButton* b = lines.cmg31()->button(1)) b->setEnabled(enabled);
  };
  links.updfsd = [this]() -> rt::Status {
    auto written = a_.engine.headers().updfsd();
    if (!written) return written.error();
    return {};
  };
  links.refresh_form = [this] { a_.set.ReadShow(); };
  links.partners.pickers = pickers_.get();
  links.user_level = a_.user_level;
  links.currency_pages = currency_.get();
  if (a_.import_links) a_.import_links(links);

  QFrame& place = form1.pgftr1();
  auto* box = place.layout() ? nullptr : new QVBoxLayout(&place);
  frame_ = new ui::HeaderFrame(a_.state, &a_.engine, a_.session, a_.messages, a_.settings,
                               a_.variant, false, std::move(links), &place);
  if (box) {
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(frame_);
  } else {
    place.layout()->addWidget(frame_);
  }

  agst_->refresh = [this] { frame_->refresh(); };
  ui::register_agst_host(a_.hosts, *agst_);
  (void)ui::bind_document_code_lookups(*frame_, codes);
  // The supplier order in currency picks its delivery condition and certificate from their
  // small tables, when the firm has them open.
  if (ui_tr::CurrencyHeaderFcFields* fc = frame_->sections().currency_order()) {
    if (a_.session.area("clivr") && a_.session.area("certx")) {
      auto& conditions = a_.set.add(std::make_unique<ui::DeliveryLookup>(
          a_.env, a_.session, a_.hosts, ui::DeliveryList::conditions));
      auto& certificates = a_.set.add(std::make_unique<ui::DeliveryLookup>(
          a_.env, a_.session, a_.hosts, ui::DeliveryList::certificates));
      fc->bind_lookups(conditions, certificates);
    }
  }
  a_.screen.page_codf = [this] { return frame_->active_codf(); };
  a_.screen.set_page_codf = [this](std::string_view codf) { frame_->set_active_codf(codf); };
}

ComtranzHeader::~ComtranzHeader() {
  a_.screen.page_codf = nullptr;
  a_.screen.set_page_codf = nullptr;
}

void ComtranzHeader::kind_changed(const trans::TrRegistry& registry) {
  (void)registry.dotrobject(lib::trimmed(a_.state.doc.fetr), *frame_);
}

void ComtranzHeader::read_show() { frame_->read_show(); }

}  // namespace ui_tr
