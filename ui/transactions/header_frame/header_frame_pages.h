// ui::HeaderFrameSections: the kind-specific sections of the header frame's pages, each placed
// on its page's field group beside the shared boxes the frame builds itself:
// 1 and 10 the primary document (the frame keeps its own note boxes), 2 and 3 the price group
// and the balance boxes (3 also "Pt stoc"), 4 to 6 the counterpart check box, 8 and 11 the
// currency and rate (11 also the primary document and the costs; only when the frame is given
// the currency line pages). Their settings reach back into the frame: the price group and
// "NrBonuri:" follow the frame's gpret and nrbonuri, a counterpart change sets the frame's
// tsc/prc/rif and the flow bar, the balance detail opens through the frame.
//
// chain_tabs() puts a page's Tab order as the user meets it: the shared boxes before the
// notes, the section, then the notes; Tab out of a section's last control that has no note
// after it goes to the line page's article field.
#pragma once

#include <QObject>
#include <array>
#include <memory>

#include "lib/messages/messages.h"
#include "transactions/document/document_state.h"
#include "transactions/form/header_frame_state.h"

class QWidget;

namespace rt {
class Session;
}

namespace ui_tr {
class HeaderPage1Fields;
class HeaderPage2Fields;
class HeaderPage3Fields;
class HeaderPage4Fields;
class HeaderPage5Fields;
class HeaderPage6Fields;
class HeaderPage10Fields;
class CurrencyHeaderFcFields;
class CurrencyHeaderRxFields;
}  // namespace ui_tr

namespace ui {

class HeaderFrame;

class HeaderFrameSections : public QObject {
 public:
  HeaderFrameSections(HeaderFrame& frame, trans::State& state, rt::Session& session,
                      lib::Messages& messages);
  ~HeaderFrameSections() override;

  // The section of page n (null for a page without one).
  QWidget* section(int page) const;
  QWidget* first_control(int page) const;
  QWidget* last_control(int page) const;

  ui_tr::HeaderPage2Fields* sale() const { return page2_; }
  ui_tr::HeaderPage3Fields* client_order() const { return page3_; }
  ui_tr::CurrencyHeaderFcFields* currency_order() const { return page8_; }
  ui_tr::CurrencyHeaderRxFields* external_receipt() const { return page11_; }

  // The state's values shown again on page n's section, with the frame's modes.
  void refresh(int page);
  // The frame's nrbonuri on the sale page.
  void set_nrbonuri(bool on);
  // The frame's automatic mode on the client-order page.
  void set_automatic(bool on);
  void ptstoc_check();
  // The page's Tab order: `before` (the shared boxes), the section, `after` (the notes).
  void chain_tabs(int page, const std::vector<QWidget*>& before,
                  const std::vector<QWidget*>& after);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  HeaderFrame& frame_;
  trans::State& state_;
  std::array<QWidget*, trans::kHeaderPageCount + 1> sections_{};
  ui_tr::HeaderPage1Fields* page1_ = nullptr;
  ui_tr::HeaderPage2Fields* page2_ = nullptr;
  ui_tr::HeaderPage3Fields* page3_ = nullptr;
  ui_tr::HeaderPage4Fields* page4_ = nullptr;
  ui_tr::HeaderPage5Fields* page5_ = nullptr;
  ui_tr::HeaderPage6Fields* page6_ = nullptr;
  ui_tr::HeaderPage10Fields* page10_ = nullptr;
  ui_tr::CurrencyHeaderFcFields* page8_ = nullptr;
  ui_tr::CurrencyHeaderRxFields* page11_ = nullptr;
  std::array<QWidget*, trans::kHeaderPageCount + 1> leave_to_article_{};
};

}  // namespace ui
