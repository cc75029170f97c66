// The page-specific fields of the two import-flow header pages of the document window, as
// sections the header page frame places on its pages 8 ("fc") and 11 ("rx"). They hold only
// the pages' own controls (the supplier, note, total and IMPORT controls are the frame's) and
// forward their events to trans::CurrencyHeader, whose buffers are the line pages'.
//
// - CmbValuta: the currency list (code and rate), reached by the mouse only (skipped by Tab);
//   entering it with no currency chooses the first row; choosing a row or leaving the list
//   goes to CurrencyHeader::choose; its tooltip is the selected row's rate, also after a
//   refresh.
// - ctbCurs: the rate; leaving it goes to CurrencyHeader::type_rate (a refused rate shows the
//   previous one again). Page 8 with the newer line page: left with Enter, `to_article` runs.
// - Page 8: ctbkClivr and ctbkCert, the delivery boxes bound to their lookups (afterinit).
// - Page 11: the primary document (txtNrdp17, txtDtdp18, bound to nrdp and dtdp of the
//   document), the four costs, tchelt, the stated total CtbTotal and the difference Ctbdif.
// refresh() shows the buffers again (page 11 also the costs' sum and the difference from the
// lines' total in the currency). first_control()/last_control() name the section's first and
// last focusable controls for the frame's Tab chain.
#pragma once

#include <QComboBox>
#include <QHBoxLayout>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "transactions/document/document_state.h"
#include "transactions/header/currency_header.h"
#include "ui/base/controls/ctb.h"
#include "ui/base/forms/tb.h"
#include "ui/transactions/header_pages/delivery_lookups.h"

namespace ui_tr {

struct CurrencyHeaderSettings {
  std::string currency_alias = "valuta";
  bool trandd_new = false;  // the firm uses the newer line page
};

// What both pages share: the currency list and the rate box.
class CurrencyHeaderSection : public QWidget {
 public:
  CurrencyHeaderSection(std::string kind, trans::State& state, trans::CurrencyLinePages& pages,
                        rt::Session& session, lib::Messages& messages,
                        CurrencyHeaderSettings settings, QWidget* parent = nullptr);

  trans::CurrencyHeader& rules() { return rules_; }
  QComboBox* cmb_valuta() const { return cmb_valuta_; }
  ui::Ctb* ctb_curs() const { return ctb_curs_; }
  // The list read again from the currency table (in code order); false when it is not open.
  bool load_currencies();
  virtual void refresh();
  virtual QWidget* first_control() const { return ctb_curs_->tb1; }
  virtual QWidget* last_control() const = 0;
  // Runs after the rate box was left with Enter on page 8 with the newer line page.
  std::function<void()> to_article;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void show_currency();
  void show_rate();
  trans::State& state_;
  rt::Session& session_;
  lib::Messages& messages_;
  CurrencyHeaderSettings settings_;
  trans::CurrencyHeader rules_;
  QComboBox* cmb_valuta_ = nullptr;
  ui::Ctb* ctb_curs_ = nullptr;
  // The section's first row of boxes (the currency and the rate); a page adds rows below it.
  QHBoxLayout* row_ = nullptr;
  QHBoxLayout* add_row();
};

// Page 8: the supplier order in currency.
class CurrencyHeaderFcFields : public CurrencyHeaderSection {
 public:
  CurrencyHeaderFcFields(trans::State& state, trans::CurrencyLinePages& pages, rt::Session& session,
                         lib::Messages& messages, CurrencyHeaderSettings settings = {},
                         QWidget* parent = nullptr);

  ui::DeliveryBox* clivr_box() const { return clivr_; }
  ui::DeliveryBox* cert_box() const { return cert_; }
  // The lookups bind the two boxes to themselves (when the firm uses the kind fc).
  void bind_lookups(ui::DeliveryLookup& conditions, ui::DeliveryLookup& certificates);
  void refresh() override;
  QWidget* last_control() const override { return cert_; }

 private:
  ui::DeliveryBox* delivery_box(const char* name, const char* caption, const char* tooltip,
                                const char* column, size_t width_of_field, int width);
  ui::DeliveryBox* clivr_ = nullptr;
  ui::DeliveryBox* cert_ = nullptr;
};

// Page 11: the external receipt.
class CurrencyHeaderRxFields : public CurrencyHeaderSection {
 public:
  CurrencyHeaderRxFields(trans::State& state, trans::CurrencyLinePages& pages, rt::Session& session,
                         lib::Messages& messages, CurrencyHeaderSettings settings = {},
                         QWidget* parent = nullptr);

  ui::Tb* nrdp_box() const { return nrdp_; }
  ui::Tb* dtdp_box() const { return dtdp_; }
  ui::Ctb* cost_box(std::string_view column) const;
  ui::Tb* tchelt_box() const { return tchelt_; }
  ui::Ctb* total_box() const { return total_; }
  ui::Ctb* dif_box() const { return dif_; }
  // The lines' total in the currency that the difference is computed from.
  std::function<rt::Decimal()> lines_total;
  void refresh() override;
  QWidget* first_control() const override { return nrdp_; }
  QWidget* last_control() const override { return total_->tb1; }

 private:
  ui::Tb* nrdp_ = nullptr;
  ui::Tb* dtdp_ = nullptr;
  ui::Ctb* costs_[4] = {};
  ui::Tb* tchelt_ = nullptr;
  ui::Ctb* total_ = nullptr;
  ui::Ctb* dif_ = nullptr;
};

}  // namespace ui_tr
