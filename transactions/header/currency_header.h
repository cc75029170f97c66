// trans::CurrencyHeader: the rules of the two header pages of the import flow, page 8 (the
// supplier order in currency, kind "fc") and page 11 (the external receipt, kind "rx"). Their
// fields are bound to the header buffers of the line pages (fisdoc: dvta, dcurs; fdfc: clivr,
// cert; fisdrx: txvam, tsport, txserv, ovrin, total), which CurrencyLinePages reaches, and each
// change of currency or rate reprices the current line through the line pages' price chain.
//
// - Currency list: the rows of `valuta` in code order. Entered with no currency in the buffer,
//   the first row is chosen. Choosing another currency writes its code and rate into fisdoc and
//   reprices the line; choosing (or leaving the list on) the currency already held keeps the
//   buffer's rate, so a rate typed by hand survives a pass through the list.
// - Rate: a typed rate above 0 is taken and reprices the line; 0 or below is refused with a
//   message and the previous rate stays. A currency row stored with rate 0 is still taken as
//   it is (the price chain gives its zero prices).
// - Costs (rx): tchelt, the sum of the four costs, after each cost box and each reading.
// - Difference (rx): the lines' currency total minus the stated total, rounded to 2, written
//   only while the stated total is a number; otherwise the box keeps what it showed.
// Nothing here touches a screen; the section widgets forward their events to these methods.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"
#include "runtime/value/value.h"

namespace trans {

// One row of the currency table.
struct CurrencyRow {
  std::string vta;   // code, trimmed
  rt::Decimal curs;  // lei for one unit
};

// The rows of the currency table open as `alias`, in its code order (its tag `valuta` when it
// has one, else the order it stands in); its order and record pointer are put back. An error
// when the alias is not open or lacks vta or curs.
rt::Result<std::vector<CurrencyRow>> currency_rows(rt::Session& session,
                                                   std::string_view alias = "valuta");

// What the header pages reach of the line pages of "fc" and "rx".
class CurrencyLinePages {
 public:
  virtual ~CurrencyLinePages() = default;
  // A column of a header buffer (fisdoc, fdfc, fisdrx) of the line page of `kind`; a null
  // value when the page or the buffer is not there.
  virtual rt::Value value(std::string_view kind, std::string_view buffer,
                          std::string_view column) const = 0;
  virtual void set_value(std::string_view kind, std::string_view buffer, std::string_view column,
                         const rt::Value& value) = 0;
  // The currency and its rate into fisdoc, then the current line repriced.
  virtual void currency_chosen(std::string_view kind, const std::string& vta,
                               const rt::Decimal& curs) = 0;
  // The rate into fisdoc, then the current line repriced.
  virtual void rate_changed(std::string_view kind, const rt::Decimal& curs) = 0;
  // The four import costs of the rx buffer summed (tchelt), as the price chain keeps it.
  virtual rt::Decimal costs_total() = 0;
};

// The four import costs of fisdrx, in the order the page shows them; the fourth is `ovrin`.
inline constexpr std::string_view kImportCosts[] = {"txvam", "tsport", "txserv", "ovrin"};

inline constexpr std::string_view kRateRefused =
    "Cursul valutar trebuie sa fie mai mare decat 0. Se pastreaza cursul anterior.";

class CurrencyHeader {
 public:
  // `kind` is "fc" (page 8) or "rx" (page 11).
  CurrencyHeader(std::string kind, CurrencyLinePages& pages, lib::Messages& messages);

  const std::string& kind() const { return kind_; }
  void set_rows(std::vector<CurrencyRow> rows) { rows_ = std::move(rows); }
  const std::vector<CurrencyRow>& rows() const { return rows_; }

  // The buffer's currency and rate.
  std::string currency() const;
  rt::Decimal rate() const;
  // The row of the buffer's currency (compared trimmed, in any case); nullopt when none.
  std::optional<size_t> shown_row() const;
  // The list's tooltip for a row: its rate as text; empty for a row that is not there.
  std::string tooltip(std::optional<size_t> row) const;

  // The list entered: with no currency in the buffer the first row is chosen. The row the
  // list then shows.
  std::optional<size_t> entered();
  // A row chosen (or the list left on it); false for a row that is not there.
  bool choose(size_t row);
  // A rate typed into the rate box and the box left; false (message shown, rate kept) for a
  // rate of 0 or below. The box left unchanged on a rate of 0 (a currency stored so) passes
  // quietly.
  bool type_rate(const rt::Decimal& curs);
  // Page 8 left with Enter under the newer line page: the focus goes to the article field.
  bool rate_enter_to_article(bool enter, bool trandd_new) const {
    return kind_ == "fc" && enter && trandd_new;
  }

  // Page 11's costs.
  rt::Decimal cost(std::string_view column) const;
  void set_cost(std::string_view column, const rt::Decimal& value);  // a box left
  const rt::Decimal& tchelt() const { return tchelt_; }
  void costs_read();  // the buffer was read: tchelt again
  // The stated total and the difference box.
  rt::Value stated_total() const;
  void set_stated_total(const rt::Decimal& value);
  const std::optional<rt::Decimal>& difference() const { return difference_; }
  // The refresh: the difference from the lines' total in the currency.
  void refresh(const rt::Decimal& lines_total);

  // Page 8's delivery conditions and certificate (fdfc.clivr, fdfc.cert).
  std::string text(std::string_view column) const;
  void set_text(std::string_view column, const std::string& value);

 private:
  std::string kind_;
  CurrencyLinePages& pages_;
  lib::Messages& messages_;
  std::vector<CurrencyRow> rows_;
  rt::Decimal tchelt_ = rt::Decimal::from_units(0, 2);
  std::optional<rt::Decimal> difference_;
};

// kbri of the two page-8 lookups: the table `alias` positioned on the box's text in capitals,
// sought in its current order; on its first row when the text is empty or not there. False
// when the alias is not open.
bool position_on_text(rt::Session& session, std::string_view alias, const std::string& text);

}  // namespace trans
