// output::Clsd (`clsd`, the session's `oclsd`): the client balance beside a sale or a client
// order. It takes what the balance refresh (`clsdrefr`) keeps in the firm's CLSD table for one
// client, with the value of sales not yet transferred to accounting, and colours the balance
// boxes of a page by it.
//
// Nothing happens unless `vfclsd` is above 1. Colouring (setcolors): on a header page while
// the document is not new every balance box is grey; otherwise each box bound to a value is
// grey when the value is empty and black when not, then the total balance is red when the next
// due date lies more than 3 days in the past or when balance + not transferred exceeds the
// limit `soldl`, the limit box red on the second condition, the due-date box on the first.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"

namespace output {

// One client's row of CLSD.
struct ClsdRow {
  rt::Decimal t_doc, t_inca, t_sold, ntrsfrt;
  rt::Date uscadent;
};

// What clsd needs of the balance refresh and of the tables it keeps.
class ClsdRefr {
 public:
  virtual ~ClsdRefr() = default;
  // clsdrefr('ct1', cc): refreshes the client's row from the accounting data; false (already
  // told to the user) when the data cannot be reached or the row not written.
  virtual bool ct1(int64_t cc) = 0;
  // clsdrefr('nt1', cc): the value of the client's sales not yet transferred.
  virtual rt::Decimal nt1(int64_t cc) = 0;
  // The client's CLSD row; nullopt when it has none.
  virtual std::optional<ClsdRow> row(int64_t cc) = 0;
  // Writes ntrsfrt into the client's row, adding the row when it has none. An error (its
  // number that of the platform) when another user holds the row.
  virtual rt::Status write_ntrsfrt(int64_t cc, rt::Decimal value) = 0;
  // The client's balance limit and name, from the client table.
  virtual rt::Decimal soldl(int64_t cc) = 0;
  virtual std::string client_name(int64_t cc) = 0;
};

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
inline constexpr Rgb kGrey{125, 125, 125};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kRed{255, 0, 0};

// The balance boxes of one page, by their names in vfclsd_lst.
class BalancePage {
 public:
  virtual ~BalancePage() = default;
  virtual bool is_header_page() const = 0;
  virtual bool document_is_new() const = 0;
  // Whether the page has the box.
  virtual bool has_box(std::string_view name) const = 0;
  // Whether the box is bound to a value, and whether that value is empty (nullopt: unbound).
  virtual std::optional<bool> box_empty(std::string_view name) const = 0;
  virtual void set_box_color(std::string_view name, Rgb color) = 0;
};

inline constexpr std::string_view kClsdInUse = " este folosit!";

class Clsd {
 public:
  Clsd(ClsdRefr& refr, lib::Messages& messages, int vfclsd);

  static constexpr const char* vfclsd_lst =
      "tbsntrsfrt tbstdoc tbsinca tbssold tblbuscad tbsuscad tblbsoldl tbssoldl";
  static std::vector<std::string> box_names();

  int vfclsd;
  rt::Decimal t_doc, t_inca, t_sold, ntrsfrt, soldl;
  rt::Date uscadent;
  int t1err1 = 0;   // transferred sales changed since
  int t1err2 = 0;   // transferred sales deleted since
  int gatherr = 0;  // the last write error; 0 after each row
  // The day the due date is measured from; today unless a test says otherwise.
  std::function<rt::Date()> today = [] { return rt::Date::today(); };

  void setcolors(BalancePage& page) const;
  // Refreshes the client's figures (ct1, its row, rdntrs1, the limit) and colours `page`.
  void update(int64_t cc, BalancePage& page);
  // Stores the rounded value not yet transferred into ntrsfrt and into the client's row (a
  // row is added only for a value other than 0).
  void rdntrs1(int64_t cc);
  // The handler of a write refused because another user holds the client's row.
  void ongatherr(int64_t cc, const rt::Error& error);

 private:
  ClsdRefr& refr_;
  lib::Messages& messages_;
};

}  // namespace output
