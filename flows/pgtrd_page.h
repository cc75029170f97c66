// What the price chain of the currency line pages needs of the windows: the extra-field
// objects of a page (`DBFIELDS`: a few columns of one table copied to and from properties of
// the same names), the line pages "fc" (3) and "rx" (5), the active header page and the page
// frames that say which page is active. The windows implement these; tests use fakes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value/decimal.h"
#include "runtime/value/value.h"

namespace flows {

// A DBFIELDS object of a line page (tran, fisdoc, fdfc, fisdrx).
class DbFields {
 public:
  virtual ~DbFields() = default;
  virtual std::string name() const = 0;
  // The property of that column; a null value when the object has no such column.
  virtual rt::Value get(std::string_view column) const = 0;
  virtual void set(std::string_view column, const rt::Value& value) = 0;
  // Reads the values from its table (`from_table`) or blanks them; false when the table
  // cannot be reached.
  virtual bool scatt(bool from_table) = 0;
  // Writes the values into its table; false when it cannot be reached.
  virtual bool gath() = 0;
  // The page's activation: blank values the first time, nothing afterwards.
  virtual void initialize() = 0;
};

// The boxes of a line page that the chain moves the cursor to.
enum class PageField { Quantity, CurrencyPrice, P1000 };

// How page 5 shows which of its two price fields is typed (RX.pmode).
struct PmodeView {
  bool p1 = true;              // check box of "P1000:"
  bool p2 = false;             // check box of "PretVlt:"
  bool p1000_tabstop = true;   // "P1000:" takes part in the Tab order
  bool unit_tabstop = false;   // "PretVlt:" takes part in the Tab order
  uint32_t p1000_color = 0;    // label and text colour of "P1000:" (RGB value)
  uint32_t unit_color = 0;     // of "PretVlt:"
  bool boxes_enabled = false;  // both check boxes shown and enabled
  bool operator==(const PmodeView&) const = default;
};

inline constexpr uint32_t kBlack = 0;
inline constexpr uint32_t kGrey = 88 + 256 * 88 + 65536 * 88;  // RGB(88,88,88)

// Line page 3 ("fc") or 5 ("rx").
class LinePage {
 public:
  virtual ~LinePage() = default;
  // The kind whose lines the page enters: "fc" or "rx".
  virtual std::string kind() const = 0;
  // Adds a DBFIELDS object of that name for that kind to the page.
  virtual DbFields& add_fields(std::string_view name, std::string_view kind) = 0;
  // Every DBFIELDS object of the page, in the order they were added.
  virtual std::vector<DbFields*> fields() = 0;
  // The value the margin box of page 3 shows ("Adaos [%]").
  virtual rt::Decimal margin_box() const { return {}; }
  virtual void refresh() = 0;
  virtual void focus(PageField field) = 0;
  virtual void show_pmode(const PmodeView& /*view*/) {}
};

// The active page of the header page frame (pages 8 and 11 for these kinds).
class HeaderPage {
 public:
  virtual ~HeaderPage() = default;
  // The page shows its fields again (currency combo, rate, "total cheltuieli").
  virtual void refresh() = 0;
};

// The two page frames of the transaction form, as far as these helpers reach them.
class PageFrames {
 public:
  virtual ~PageFrames() = default;
  // The active page of the line page frame when it is page 3 or 5; null otherwise.
  virtual LinePage* active_line_page() = 0;
  // Whether the line page frame has an active page at all.
  virtual bool has_active_page() { return active_line_page() != nullptr; }
  virtual HeaderPage* active_header_page() = 0;
  // The line page frame's property `fetrqry` (its automatic program).
  virtual void set_fetrqry(const std::string& /*v*/) {}
};

// The object of that name on the page (any case); null when there is none.
DbFields* page_object(LinePage& page, std::string_view name);

}  // namespace flows
