/*
 * Creates the pages' own sections inside the header frame, shows the document's values on them
 * again and leads Tab through them. The sections are made once, over one shared trans::State, and
 * get callbacks that lead back to the frame, so a change in a section reaches the frame's state or
 * its links. refresh() brings one page's section up to date together with the frame modes it
 * depends on. chain_tabs() notes the controls after which no note follows, and eventFilter() later
 * acts on Tab in just those.
 */
#include "ui/transactions/header_frame/header_frame_pages.h"

#include <QEvent>
#include <QKeyEvent>
#include <algorithm>
#include <charconv>

#include "transactions/header/header_pages_supplier.h"
#include "ui/base/controls/ctb.h"
#include "ui/grid/lookups/lookup_box.h"
#include "ui/transactions/header_frame/header_frame.h"
#include "ui/transactions/header_pages/currency_header_pages.h"
#include "ui/transactions/header_pages/header_page_client_order.h"
#include "ui/transactions/header_pages/header_page_counterpart.h"
#include "ui/transactions/header_pages/header_page_sale.h"
#include "ui/transactions/header_pages/header_page_supplier.h"

namespace ui {

namespace {

// The frame's price group from the document's: a number, 0 for anything else.
int price_group(const std::string& gpret) {
  // from_chars does not skip blanks, so the leading ones are removed first.
  std::string_view s(gpret);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  int v = 0;
  // Reading stops at the first character that is no digit: " 2" and "2x" give 2, while "", "x" and
  // a number too large for int give 0.
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() ? v : 0;
}

// A section stands at its place at least as large as its boxes need, never squeezed below.
void place(QWidget* section, int x, int y, int w = 0, int h = 24) {
  // Each side is the larger of the wish and the need: 300 by 24 asked for a section that needs 320
  // by 20 gives 320 by 24. With w left at 0 the needed width decides.
  const QSize least = section->minimumSizeHint();
  section->setGeometry(x, y, std::max(w, least.width()), std::max(h, least.height()));
}

}  // namespace

// The sections are children of the field groups, so the pointers kept here do not own them. The
// callbacks capture the frame by reference and look up its links when called, not when made.
HeaderFrameSections::HeaderFrameSections(HeaderFrame& frame, trans::State& state,
                                         rt::Session& session, lib::Messages& messages)
    : QObject(&frame), frame_(frame), state_(state) {
  HeaderFrameLinks& links = frame.links();
  constexpr int kRow = 26;
  ui_tr::SupplierPageSettings supplier;
  supplier.article = [&frame] {
    if (frame.links().focus_article) frame.links().focus_article();
  };

  page1_ = new ui_tr::HeaderPage1Fields(state, messages, supplier, frame.field_group(1));
  // The frame's one-line note serves the page (its check leaves for the article field).
  if (auto* l = page1_->findChild<QWidget*>("lblNota_12")) l->hide();
  page1_->nota().hide();
  // Rows are 26 pixels apart from y = 4, so this is the third one, moved up by a pixel: 4 + 2 * 26
  // - 1 = 55.
  place(page1_, 4, 4 + 2 * kRow - 1, 300);
  sections_[1] = page1_;

  page10_ = new ui_tr::HeaderPage10Fields(state, messages, supplier, frame.field_group(10));
  if (auto* n = page10_->findChild<QWidget*>("CtbNota")) n->hide();
  place(page10_, 4, 4 + kRow - 1, 300);
  sections_[10] = page10_;

  ui_tr::ClientPageSettings client;
  client.user_level = links.user_level;
  client.gpret_changed = [&frame](const std::string& gpret) {
    frame.frame_state().gpret_assign(price_group(gpret));
  };
  client.show_detsold = [&frame](const rt::Decimal& code) { frame.show_detsold(code); };
  page2_ = new ui_tr::HeaderPage2Fields(state, messages, client, frame.field_group(2));
  // A child widget is drawn only within its parent. The balance boxes span 770 pixels from the
  // left edge, far more than the narrow section at x = 408 asks for, so they are moved to the
  // field group and placed on their own at y = 4 + 4 * 26 = 108.
  page2_->balances().setParent(frame.field_group(2));
  place(page2_, 408, 4 + kRow, 112);
  place(&page2_->balances(), 4, 4 + 4 * kRow, 770);
  sections_[2] = page2_;

  ui_tr::ClientOrderPageSettings order;
  order.page = client;
  order.reread_client = [&frame](trans::Document& d) {
    if (frame.links().reread_client) frame.links().reread_client(d);
  };
  order.client_enabled = [&frame](bool usable) {
    if (QWidget* cli = frame.control(3, "ctbkCli")) cli->setEnabled(usable);
  };
  page3_ = new ui_tr::HeaderPage3Fields(state, messages, order, frame.field_group(3));
  page3_->balances().setParent(frame.field_group(3));
  place(page3_, 300, 4, 250);
  place(&page3_->balances(), 4, 4 + 4 * kRow, 770);
  sections_[3] = page3_;

  // Makes the settings for one of the pages 4 to 6. The inner callbacks take page by value, as the
  // parameter is gone once this call returns.
  const auto counterpart = [&frame](int page) {
    ui_tr::CounterpartSettings c;
    c.current = [&frame, page](bool ticked) {
      // Without the link an empty partner stands for the counterpart.
      return frame.links().counterpart ? frame.links().counterpart(page, ticked) : trans::Partner{};
    };
    c.frame_flag = [&frame, page](bool on) {
      trans::HeaderFrameState& s = frame.frame_state();
      // Each page has its own flag in the frame's state, and a tick is stored as 1, no tick as 0.
      if (page == 4) s.tsc_assign(on ? 1 : 0);
      if (page == 5) s.prc_assign(on ? 1 : 0);
      if (page == 6) s.rif_assign(on ? 1 : 0);
    };
    c.refresh = [&frame] { frame.refresh(); };
    c.flow_bar = [&frame](bool shown) {
      if (frame.links().show_docflow) frame.links().show_docflow(shown);
    };
    // Read once here, so a later change of the setting does not reach the sections; the callbacks
    // above do see the frame as it is when they run.
    c.avdflow = frame.frame_state().settings().avdflow;
    return c;
  };
  page4_ = new ui_tr::HeaderPage4Fields(state, messages, counterpart(4), frame.field_group(4));
  page5_ = new ui_tr::HeaderPage5Fields(state, messages, counterpart(5), frame.field_group(5));
  page6_ = new ui_tr::HeaderPage6Fields(state, messages, counterpart(6), frame.field_group(6));
  sections_[4] = page4_;
  sections_[5] = page5_;
  sections_[6] = page6_;
  for (int page = 4; page <= 6; ++page) place(sections_[static_cast<size_t>(page)], 260, 4, 150);

  // Ctrl+Backspace puts the focus on the client box of a sale or a client order.
  ui_tr::install_toctbkcli(frame, state, [&frame]() -> QWidget* {
    // The page is asked for at the key press. One without a client box gives null, and otherwise
    // the target is tb1, the text box inside the lookup control.
    auto* cli = frame.control_as<grid::Ctbk>(frame.activepage(), "ctbkCli");
    return cli ? cli->tb1 : nullptr;
  });

  // Decided once, at construction. Without the currency pages page8_ and page11_ stay null, which
  // is why later uses of them test the pointer first.
  if (links.currency_pages) {
    ui_tr::CurrencyHeaderSettings cs;
    cs.currency_alias = links.currency_alias;
    cs.trandd_new = links.trandd_new;
    page8_ = new ui_tr::CurrencyHeaderFcFields(state, *links.currency_pages, session, messages, cs,
                                               frame.field_group(8));
    page8_->to_article = supplier.article;
    // Below the note and the total: the currency's boxes do not fit beside them.
    place(page8_, 4, 4 + 3 * kRow);
    sections_[8] = page8_;
    page11_ = new ui_tr::CurrencyHeaderRxFields(state, *links.currency_pages, session, messages, cs,
                                                frame.field_group(11));
    place(page11_, 4, 4 + 3 * kRow);
    sections_[11] = page11_;
  }
}

HeaderFrameSections::~HeaderFrameSections() = default;

// Null for a number out of range, for pages 7 and 9, and for 8 and 11 when the currency pages were
// not given.
QWidget* HeaderFrameSections::section(int page) const {
  if (page < 1 || page > trans::kHeaderPageCount) return nullptr;
  return sections_[static_cast<size_t>(page)];
}

QWidget* HeaderFrameSections::first_control(int page) const {
  switch (page) {
    case 1:
      return page1_->first_control();
    case 2:
      return page2_->first_control();
    case 3:
      return page3_->first_control();
    case 4:
      return page4_->first_control();
    case 5:
      return page5_->first_control();
    case 6:
      return page6_->first_control();
    case 8:
      return page8_ ? page8_->first_control() : nullptr;
    case 10:
      return page10_->first_control();
    case 11:
      return page11_ ? page11_->first_control() : nullptr;
    default:
      return nullptr;
  }
}

// On pages 1 and 10 the section's own note is hidden, so the date box is named here as the last
// stop; a hidden control could not take Tab.
QWidget* HeaderFrameSections::last_control(int page) const {
  switch (page) {
    case 1:
      return &page1_->dtdp();
    case 2:
      return page2_->last_control();
    case 3:
      return page3_->last_control();
    case 4:
      return page4_->last_control();
    case 5:
      return page5_->last_control();
    case 6:
      return page6_->last_control();
    case 8:
      return page8_ ? page8_->last_control() : nullptr;
    case 10:
      return &page10_->dtdp();
    case 11:
      return page11_ ? page11_->last_control() : nullptr;
    default:
      return nullptr;
  }
}

void HeaderFrameSections::refresh(int page) {
  switch (page) {
    case 1:
      page1_->refresh();
      break;
    case 2:
      // The frame's mode is handed over before the values are shown, so the section refreshes
      // under the present mode. Page 3 keeps the same order.
      page2_->set_nrbonuri(frame_.frame_state().nrbonuri());
      page2_->refresh();
      break;
    case 3:
      set_automatic(frame_.frame_state().ccautomat());
      page3_->refresh();
      break;
    case 4: {
      page4_->refresh();
      // While a transfer's line is corrected the destination and "la client" stay as they are.
      const HeaderFrameLinks& l = frame_.links();
      auto* d = frame_.control_as<grid::Ctbk>(4, "ctbkLopad");
      // Comes after the page's refresh, so the locking is settled last. Without the
      // header_has_lines link the document counts as having no lines.
      page4_->apply_operal(d, frame_.frame_state().settings().issqs,
                           l.header_has_lines ? l.header_has_lines() : false);
      break;
    }
    case 5:
      page5_->refresh();
      if (auto* d = frame_.control_as<grid::Ctbk>(5, "ctbkLopae"))
        page5_->mark_destination(*d->tb1);
      break;
    case 6:
      page6_->refresh();
      break;
    case 8:
      if (page8_) page8_->refresh();
      break;
    case 10:
      page10_->refresh();
      break;
    case 11:
      if (page11_) page11_->refresh();
      break;
    default:
      break;
  }
}

void HeaderFrameSections::set_nrbonuri(bool on) { page2_->set_nrbonuri(on); }

void HeaderFrameSections::set_automatic(bool on) {
  // use_cstoc goes along on each call, so the section gets both conditions together.
  page3_->set_automatic(on, frame_.frame_state().settings().use_cstoc);
}

void HeaderFrameSections::ptstoc_check() { page3_->ptstoc_check(); }

// Joins the groups only at their ends. With before = {A}, a section from B to C and after = {D},
// it sets A to B and C to D; the order from B to C is the section's own.
void HeaderFrameSections::chain_tabs(int page, const std::vector<QWidget*>& before,
                                     const std::vector<QWidget*>& after) {
  QWidget* first = first_control(page);
  QWidget* last = last_control(page);
  QWidget* prev = nullptr;
  // Ties the new group's head to the tail of the one before and remembers its own tail. The first
  // group has nothing before it, and a single control is both head and tail.
  const auto link = [&prev](QWidget* head, QWidget* tail) {
    if (prev) QWidget::setTabOrder(prev, head);
    prev = tail;
  };
  for (QWidget* w : before) link(w, w);
  if (first) link(first, last ? last : first);
  for (QWidget* w : after) link(w, w);
  // Nothing after the section: Tab out of its last control reaches the article field.
  if (last && after.empty()) {
    // There is one slot per page, so a later call that again ends with the section replaces the
    // entry. Installing the same filter twice on a control does not make it run twice.
    leave_to_article_[static_cast<size_t>(page)] = last;
    last->installEventFilter(this);
  }
}

bool HeaderFrameSections::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    // Only plain Tab counts. Qt reports Shift+Tab as Key_Backtab, so going backwards keeps the
    // normal order.
    if (k->key() == Qt::Key_Tab && k->modifiers() == Qt::NoModifier) {
      for (QWidget* w : leave_to_article_) {
        if (w == watched && frame_.links().focus_article) {
          frame_.links().focus_article();
          // Consumes the key, otherwise Qt would move the focus on from the article field's new
          // place. Without the focus_article link this is not reached and Tab follows the usual
          // chain.
          return true;
        }
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace ui
