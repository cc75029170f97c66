/*
 * Reads the currency table into plain rows and applies the currency, rate and cost rules of the
 * header on top of the line pages. Currency, rate, costs and stated total are read from the header
 * buffers at each call; the object itself keeps the loaded rows, the cost sum and the last
 * difference. So set_rows must come before the list is used, and costs_read after the buffer was
 * filled by someone else.
 */
#include "transactions/header/currency_header.h"

#include <fmt/format.h>

#include <algorithm>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "runtime/value/codepage.h"

namespace trans {
namespace {

bool is_number(const rt::Value& v) { return !v.is_null() && v.is_number(); }

// Null, text and a missing buffer all come out as 0, so a caller that must tell them from a real 0
// has to test is_number itself, as refresh() does.
rt::Decimal number_or_zero(const rt::Value& v) { return is_number(v) ? v.number() : rt::Decimal(); }

std::string text_of(const rt::Value& v) { return !v.is_null() && v.is_text() ? v.text() : ""; }

// Puts the area's order and record back when the reading is over.
class KeepPlace {
 public:
  // At the end of the table there is no record to return to; recno_ is then 0 and the destructor
  // goes to the end instead.
  explicit KeepPlace(rt::WorkArea& area)
      : area_(area), order_(area.order()), recno_(area.eof() ? 0 : area.recno()) {}
  // Runs on the error returns of currency_rows too. The statuses are dropped because a destructor
  // cannot return them.
  ~KeepPlace() {
    (void)area_.set_order(order_);
    if (recno_ > 0)
      (void)area_.go(recno_);
    else
      (void)area_.go_eof();
  }
  KeepPlace(const KeepPlace&) = delete;
  KeepPlace& operator=(const KeepPlace&) = delete;

 private:
  rt::WorkArea& area_;
  std::string order_;
  int32_t recno_;
};

}  // namespace

rt::Result<std::vector<CurrencyRow>> currency_rows(rt::Session& session, std::string_view alias) {
  rt::WorkArea* area = session.area(alias);
  if (area == nullptr)
    return rt::Error(rt::err::kAliasNotFound, fmt::format("{}: alias not found", alias));
  KeepPlace keep(*area);
  const std::vector<std::string> tags = area->tags();
  if (std::any_of(tags.begin(), tags.end(),
                  [](const std::string& t) { return rt::ascii_iequal(t, "valuta"); })) {
    if (auto s = area->set_order("valuta"); !s) return s.error();
  }
  std::vector<CurrencyRow> rows;
  if (auto s = area->go_top(); !s) return s.error();
  while (!area->eof()) {
    auto vta = area->value("vta");
    if (!vta) return vta.error();
    auto curs = area->value("curs");
    if (!curs) return curs.error();
    // A code that is null or not text becomes an empty string and an unusable rate 0; the row is
    // still kept, so indexes follow the table's records.
    rows.push_back({lib::trimmed(text_of(*vta)), number_or_zero(*curs)});
    if (auto s = area->skip(); !s) return s.error();
  }
  return rows;
}

CurrencyHeader::CurrencyHeader(std::string kind, CurrencyLinePages& pages, lib::Messages& messages)
    : kind_(std::move(kind)), pages_(pages), messages_(messages) {}

std::string CurrencyHeader::currency() const {
  return lib::trimmed(text_of(pages_.value(kind_, "fisdoc", "dvta")));
}

rt::Decimal CurrencyHeader::rate() const {
  return number_or_zero(pages_.value(kind_, "fisdoc", "dcurs"));
}

std::optional<size_t> CurrencyHeader::shown_row() const {
  const std::string code = currency();
  if (code.empty()) return std::nullopt;
  // With the same code on two rows, the first one is shown.
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rt::ascii_iequal(rows_[i].vta, code)) return i;
  return std::nullopt;
}

std::string CurrencyHeader::tooltip(std::optional<size_t> row) const {
  if (!row || *row >= rows_.size()) return {};
  return rows_[*row].curs.to_string();
}

std::optional<size_t> CurrencyHeader::entered() {
  // If the first row's code is itself empty, choose(0) finds it equal to the empty currency and
  // writes nothing, and the result is nullopt.
  if (currency().empty() && !rows_.empty()) choose(0);
  return shown_row();
}

bool CurrencyHeader::choose(size_t row) {
  if (row >= rows_.size()) return false;
  const CurrencyRow& chosen = rows_[row];
  // The same currency again keeps the buffer's rate: it may have been typed by hand.
  if (rt::ascii_iequal(chosen.vta, currency())) return true;
  pages_.currency_chosen(kind_, chosen.vta, chosen.curs);
  return true;
}

bool CurrencyHeader::type_rate(const rt::Decimal& curs) {
  // Leaving the box untouched on a currency stored with rate 0 is no typed rate.
  if (curs.sign() <= 0 && curs == rate()) return true;
  // With 4.97 in the buffer, a typed 0 ends here: nothing has been written, so 4.97 stays.
  if (curs.sign() <= 0) {
    messages_.warn(kRateRefused);
    return false;
  }
  // A rate above 0 that equals the present one is passed on as well and reprices the line.
  pages_.rate_changed(kind_, curs);
  return true;
}

rt::Decimal CurrencyHeader::cost(std::string_view column) const {
  return number_or_zero(pages_.value(kind_, "fisdrx", column));
}

void CurrencyHeader::set_cost(std::string_view column, const rt::Decimal& value) {
  // The write comes before costs_read(), which sums from the line pages and would otherwise give
  // the sum without this cost.
  pages_.set_value(kind_, "fisdrx", column, rt::Value::numeric(value.rescale(2)));
  costs_read();
}

void CurrencyHeader::costs_read() { tchelt_ = pages_.costs_total().rescale(2); }

// Returned as it stands, not through number_or_zero, so that an unfilled total stays distinct from
// a stated 0.
rt::Value CurrencyHeader::stated_total() const { return pages_.value(kind_, "fisdrx", "total"); }

void CurrencyHeader::set_stated_total(const rt::Decimal& value) {
  pages_.set_value(kind_, "fisdrx", "total", rt::Value::numeric(value.rescale(2)));
}

void CurrencyHeader::refresh(const rt::Decimal& lines_total) {
  const rt::Value stated = stated_total();
  if (!is_number(stated)) return;
  // Positive when the lines come to more than was stated: 1250.40 against 1200 gives 50.40.
  difference_ = (lines_total - stated.number()).round(2).rescale(2);
}

std::string CurrencyHeader::text(std::string_view column) const {
  return text_of(pages_.value(kind_, "fdfc", column));
}

void CurrencyHeader::set_text(std::string_view column, const std::string& value) {
  pages_.set_value(kind_, "fdfc", column, rt::Value::character(value));
}

bool position_on_text(rt::Session& session, std::string_view alias, const std::string& text) {
  rt::WorkArea* area = session.area(alias);
  if (area == nullptr) return false;
  // Raised through code page 1250 so that accented letters become capitals too, which an ASCII
  // conversion would leave alone.
  const std::string key = lib::trimmed(rt::cp::upper(text, rt::CodePage::Cp1250));
  if (!key.empty()) {
    auto found = area->seek(rt::Value::character(key));
    if (found && *found) return true;
  }
  // Reached for an empty key, a key not found and a failed seek alike. True therefore means that
  // the table has been positioned, not that the text was found.
  return static_cast<bool>(area->go_top());
}

}  // namespace trans
