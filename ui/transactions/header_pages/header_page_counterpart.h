// The counterpart check boxes of the transfer, hand-over and internal-receipt header pages:
// ui_tr::HeaderPage4Fields ("la client" `chkTsc25`, bound to `tsc2`), HeaderPage5Fields ("la
// client" `chkTsc14`, `tsc1`) and HeaderPage6Fields ("de la furnizor" `chkTsf5`, `tsf`). The
// frame places the counterpart lookup box beside them and asks lookup() which list it opens.
//
// A user's change runs trans::counterpart_changed (the engine variable, the frame's flag,
// tscv/tsfv from the current row of the table the choice names, the refresh; on the hand-over
// the document-flow bar). Enter never toggles a box: it moves on. refresh() shows the state
// (after scatm set the boxes of a stored document). While a transfer's line is corrected
// apply_operal() locks the destination and "la client"; a hand-over to a blocked client has its
// destination struck through by mark_destination().
#pragma once

#include <QWidget>
#include <functional>
#include <string_view>

#include "lib/messages/messages.h"
#include "transactions/document/document_state.h"
#include "transactions/header/header_pages_moves.h"
#include "ui/base/controls/chk.h"

namespace ui_tr {

struct CounterpartSettings {
  // The current row of the table the choice names.
  std::function<trans::Partner(bool ticked)> current = {};
  // The frame's tsc, prc or rif.
  std::function<void(bool)> frame_flag = {};
  // The page refreshed (the counterpart box shows the new name).
  std::function<void()> refresh = {};
  // The document-flow bar (hand-over), shown with the firm's avdflow.
  std::function<void(bool shown)> flow_bar = {};
  bool avdflow = false;
};

class CounterpartFields : public QWidget {
 public:
  ui::Chk& check() { return *chk_; }
  // The lookup the counterpart box opens now.
  std::string_view lookup() const;
  void refresh();
  QWidget* first_control() const { return chk_; }
  QWidget* last_control() const { return chk_; }

 protected:
  CounterpartFields(trans::State& state, trans::CounterpartPage page, const char* name,
                    const char* caption, CounterpartSettings settings, QWidget* parent);
  trans::State& state_;
  trans::CounterpartPage page_;
  ui::Chk* chk_;

 private:
  void changed();
  CounterpartSettings settings_;
};

class HeaderPage4Fields : public CounterpartFields {
 public:
  HeaderPage4Fields(trans::State& state, lib::Messages& messages, CounterpartSettings settings,
                    QWidget* parent = nullptr);
  // operal: the destination box and "la client" disabled while a line is corrected.
  void apply_operal(QWidget* destination, bool server, bool header_has_lines);
};

class HeaderPage5Fields : public CounterpartFields {
 public:
  HeaderPage5Fields(trans::State& state, lib::Messages& messages, CounterpartSettings settings,
                    QWidget* parent = nullptr);
  // The destination box struck through for a hand-over to a blocked client.
  void mark_destination(QWidget& destination) const;
};

class HeaderPage6Fields : public CounterpartFields {
 public:
  HeaderPage6Fields(trans::State& state, lib::Messages& messages, CounterpartSettings settings,
                    QWidget* parent = nullptr);
};

}  // namespace ui_tr
