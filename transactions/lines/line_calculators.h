// The small dialogs that fill a document line's price or quantity while it is entered, as
// state machines over the running line (trans::Line), changed in place:
//
// - Cprun, the management-price calculator "CALCUL PRET INTRARE" (variant letters beginning
//   with "i"): Pret 1 is the line's price without VAT, Pret 2 its management price, the
//   commission the line's `comi`; Pret 2 = Pret 1 x (1 - Comision / 100) on opening and on
//   leaving either box. The option `cprun_p1pv` ("Pret 1 => pret vanzare") lives in the session
//   folder's option file wcprun.mem while the firm keeps sale prices on receipts (`prvre`);
//   without `prvre` it is off and written off.
// - Cpruncfg, its option dialog: the tick applies to the open calculator at once; "Confirm"
//   writes the option file, "Renunta" writes nothing.
// - Cprin, the entry-price calculator (variant letters beginning with "a"): Pret 1 the
//   management price without VAT, Pret 2 the line's entry price `prin`.
// - Cindex, the meter-index dialog (special variant "zov"): the quantity is the new index less
//   the old one; the line's `sold` keeps the new index.
//
// The calculators end on "Ok" or "Renunta" with the line field the focus goes to. "Renunta"
// leaves the line as it was when the dialog opened, in the meter-index dialog too. A commission above 100 (a negative price)
// is refused with kComisionPreaMare and the previous value kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/value/decimal.h"
#include "transactions/document/document_state.h"

namespace trans {

inline constexpr std::string_view kCalculPretIntrare = "CALCUL PRET INTRARE";
// The calculator's option line while the option is on, and the option dialog's tick.
inline constexpr std::string_view kPret1PretVanzare = "Pret 1 => pret vanzare";
inline constexpr std::string_view kPret1PretVanzareTick = "Pret 1 => Pret vanzare";
inline constexpr std::string_view kComisionPreaMare = "Comisionul nu poate depasi 100%!";

// The line fields a dialog leaves the focus on.
inline constexpr std::string_view kFieldPrun = "prun";
inline constexpr std::string_view kFieldCant = "cant";
inline constexpr std::string_view kFieldAdaos = "adaos";
inline constexpr std::string_view kFieldPrin = "prin";

// A numeric input mask of nines with one point: at most `whole` digits before the point and
// `decimals` after it, a leading sign allowed.
struct NumberMask {
  int whole = 0;
  int decimals = 0;
  // "999999999.999999999" gives 9 and 9.
  static NumberMask of(std::string_view mask);
  // Whether `text` (blanks around it ignored) is a number the mask holds; a text without
  // digits ("", "-", ".") is 0.
  bool accepts(std::string_view text) const;
  // The number `text` holds; nullopt when the mask does not hold it.
  std::optional<rt::Decimal> read(std::string_view text) const;
  // `d` as the box shows it: rounded to the mask's decimals, without trailing zeros.
  std::string text(const rt::Decimal& d) const;
};

inline constexpr std::string_view kPriceMask = "999999999.999999999";
inline constexpr std::string_view kCommissionMask = "99999.999999999999";
// The meter indexes and the quantity: the width of the line's `sold`, n(12.3).
inline constexpr std::string_view kIndexMask = "99999999.999";

enum class DialogEnd { ok = 1, cancel = 2 };  // `or`

// Where the management-price calculator keeps its option (wcprun.mem).
class CprunOption {
 public:
  virtual ~CprunOption() = default;
  // The stored option; nullopt when nothing is stored.
  virtual rt::Result<std::optional<bool>> read() = 0;
  virtual rt::Status write(bool on) = 0;
};

// The option in "wcprun.mem" of `folder` (the session's current folder), through rwmem.
class CprunMemOption : public CprunOption {
 public:
  explicit CprunMemOption(std::string folder) : folder_(std::move(folder)) {}
  rt::Result<std::optional<bool>> read() override;
  rt::Status write(bool on) override;

 private:
  std::string folder_;
};

// Pret 2 = Pret 1 x (1 - Comision / 100).
rt::Decimal less_commission(const rt::Decimal& price, const rt::Decimal& comi);

class Cprun {
 public:
  // Opens over `line`: remembers its prices, sets Pret 2 from them and reads the option (a
  // damaged option file is said through `messages` and the option stays on).
  Cprun(Line& line, std::string_view pvar, bool prvre, CprunOption& option, lib::Messages& messages);

  const Line& line() const { return line_; }
  bool option() const { return option_; }
  void set_option(bool on) { option_ = on; }
  // The read-only line under the boxes.
  std::string_view option_line() const { return option_ ? kPret1PretVanzare : ""; }
  bool config_enabled() const { return prvre_; }
  CprunOption& option_store() { return store_; }

  // Leaving a box with the value typed. A refused commission keeps the previous one, is said
  // and answers false.
  void leave_pret1(const rt::Decimal& v);
  bool leave_comision(const rt::Decimal& v);
  void leave_pret2(const rt::Decimal& v) { line_.prun = v; }

  // "Ok" and "Renunta": the field the focus goes to.
  std::string_view ok();
  std::string_view cancel();
  std::optional<DialogEnd> ended() const { return ended_; }

 private:
  Line& line_;
  std::string pvar_;
  bool prvre_;
  CprunOption& store_;
  lib::Messages& messages_;
  bool option_ = true;
  rt::Decimal old_pftva_, old_prun_, old_comi_;
  std::optional<DialogEnd> ended_;
};

// The option dialog over an open calculator.
class Cpruncfg {
 public:
  Cpruncfg(Cprun& calc, lib::Messages& messages) : calc_(calc), messages_(messages) {}
  bool tick() const { return calc_.option(); }
  void set_tick(bool on) { calc_.set_option(on); }
  // "Confirm": writes the option file (a failure is said and answers false).
  bool confirm();
  void cancel() {}

 private:
  Cprun& calc_;
  lib::Messages& messages_;
};

class Cprin {
 public:
  Cprin(Line& line, lib::Messages& messages);

  const Line& line() const { return line_; }
  const rt::Decimal& pret1() const { return pret1_; }

  void leave_pret1(const rt::Decimal& v);
  bool leave_comision(const rt::Decimal& v);
  void leave_pret2(const rt::Decimal& v) { line_.prin = v; }

  std::string_view ok();
  std::string_view cancel();
  std::optional<DialogEnd> ended() const { return ended_; }

 private:
  void finish();
  Line& line_;
  lib::Messages& messages_;
  rt::Decimal pret1_;
  rt::Decimal old_prun_, old_prin_, old_comi_;
  std::optional<DialogEnd> ended_;
};

class Cindex {
 public:
  // `kor`: the line is a correction of a saved line.
  Cindex(Line& line, bool kor);

  const Line& line() const { return line_; }
  const rt::Decimal& old_index() const { return old_; }
  const rt::Decimal& new_index() const { return new_; }

  void leave_old_index(const rt::Decimal& v);
  void leave_new_index(const rt::Decimal& v);
  void leave_cant(const rt::Decimal& v) { line_.cant = v; }
  // The "index" box.
  void set_index(bool on);

  // "OK" stores the new index in `sold`; "Renunta" puts the quantity, the index flag and
  // `sold` back.
  void ok();
  void cancel();
  std::optional<DialogEnd> ended() const { return ended_; }

 private:
  Line& line_;
  rt::Decimal old_, new_;
  rt::Decimal old_cant_, old_sold_;
  bool old_ix_;
  std::optional<DialogEnd> ended_;
};

// The dialog a line field opens by a right click or Ctrl+Enter.
enum class LineDialog { none, cprun, cprin, cindex };

// `field` the line field ("prun", "prin", "cant"), `pvar` the variant letters, `kind` the
// document kind, `cspeci` the firm's special variant.
LineDialog line_dialog_for(std::string_view field, std::string_view pvar, std::string_view kind,
                           std::string_view cspeci);

}  // namespace trans
