/*
 * Builds the check box of a counterpart header page and carries a user's click into the document
 * state. The shared base binds the box to the page's flag; changed() packs the frame's callbacks
 * into steps and hands them to trans::counterpart_changed. lookup() answers from the state, not
 * from the box. The derived pages supply name and caption and add their own rule for locking,
 * striking out or taking part. The state is held by reference and must outlive the widgets.
 */
#include "ui/transactions/header_pages/header_page_counterpart.h"

#include <QHBoxLayout>

#include "transactions/header/header_fields.h"
#include "ui/base/display/qt_text.h"

namespace ui_tr {

CounterpartFields::CounterpartFields(trans::State& state, trans::CounterpartPage page,
                                     const char* name, const char* caption,
                                     CounterpartSettings settings, QWidget* parent)
    : QWidget(parent), state_(state), page_(page), settings_(std::move(settings)) {
  auto* layout = ui::child<QHBoxLayout>(this);
  layout->setContentsMargins(0, 0, 0, 0);
  chk_ = ui::child<ui::Chk>(this);
  chk_->setObjectName(name);
  chk_->setText(ui::to_q(caption));
  chk_->set_control_source(std::string(trans::counterpart_flag(page)));
  layout->addWidget(chk_);
  // clicked follows a user's action and not setChecked, so setting the box from code does not run
  // changed().
  QObject::connect(chk_, &QCheckBox::clicked, this, [this] { changed(); });
}

std::string_view CounterpartFields::lookup() const {
  const trans::Document& d = state_.doc;
  // ts reads tsc2 and to reads tsc1; the remaining page falls through to tsf.
  const bool ticked = page_ == trans::CounterpartPage::ts   ? d.tsc2
                      : page_ == trans::CounterpartPage::to ? d.tsc1
                                                            : d.tsf;
  return trans::counterpart_lookup(page_, ticked);
}

void CounterpartFields::refresh() { chk_->refresh(); }

void CounterpartFields::changed() {
  trans::CounterpartSteps steps;
  steps.current = settings_.current;
  steps.frame_flag = settings_.frame_flag;
  steps.refresh = [this] {
    refresh();
    if (settings_.refresh) settings_.refresh();
  };
  steps.flow_bar = settings_.flow_bar;
  steps.avdflow = settings_.avdflow;
  trans::counterpart_changed(state_, page_, chk_->isChecked(), steps);
}

HeaderPage4Fields::HeaderPage4Fields(trans::State& state, lib::Messages&,
                                     CounterpartSettings settings, QWidget* parent)
    : CounterpartFields(state, trans::CounterpartPage::ts, "chkTsc25", "la client",
                        std::move(settings), parent) {
  setObjectName("wtrts_fields");
}

// Sets the enabled state both ways, so a call with an unlocked result undoes an earlier lock;
// destination may be null.
void HeaderPage4Fields::apply_operal(QWidget* destination, bool server, bool header_has_lines) {
  const bool locked = trans::operal(state_, server, header_has_lines);
  chk_->setEnabled(!locked);
  if (destination) destination->setEnabled(!locked);
}

HeaderPage5Fields::HeaderPage5Fields(trans::State& state, lib::Messages&,
                                     CounterpartSettings settings, QWidget* parent)
    : CounterpartFields(state, trans::CounterpartPage::to, "chkTsc14", "la client",
                        std::move(settings), parent) {
  setObjectName("wtrto_fields");
}

void HeaderPage5Fields::mark_destination(QWidget& destination) const {
  // Changing a copy of the widget's font leaves its other attributes alone, and writing false as
  // well removes the line once the client is unblocked.
  QFont f = destination.font();
  f.setStrikeOut(trans::destination_struck(state_.doc));
  destination.setFont(f);
}

HeaderPage6Fields::HeaderPage6Fields(trans::State& state, lib::Messages&,
                                     CounterpartSettings settings, QWidget* parent)
    : CounterpartFields(state, trans::CounterpartPage::ti, "chkTsf5", "de la furnizor",
                        std::move(settings), parent) {
  setObjectName("wtrti_fields");
  // A callback rather than a fixed value, since the document's kind can change while the page
  // lives.
  chk_->when = [this] { return trans::tsf_usable(state_.doc); };
}

}  // namespace ui_tr
