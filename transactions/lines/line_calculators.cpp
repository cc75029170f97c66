/*
 * Works out prices and quantities directly in the caller's line while a dialog is open, so each
 * edit shows there before the dialog ends. The constructors save the fields the edits may change,
 * the leave methods recompute from the current boxes, and ok or cancel settles the line. The saved
 * values date from construction, so one object serves one opening and the line must outlive it.
 * The calculators take decimals; turning typed text into them is NumberMask's part.
 */
#include "transactions/lines/line_calculators.h"

#include <vector>

#include "lib/values/text_helpers.h"
#include "runtime/mem/mem_file.h"
#include "runtime/value/ascii.h"
#include "shell/settings/option_memory.h"
#include "transactions/lines/prices.h"

namespace trans {
namespace {

const rt::Decimal kHundred(100);
constexpr std::string_view kOptionName = "cprun_p1pv";

std::string letters(std::string_view text) { return rt::ascii_lower(lib::trimmed(text)); }

bool is_receipt(std::string_view kind) {
  const std::string k = letters(kind);
  return k == "re" || k == "rp" || k == "ti";
}

}  // namespace

NumberMask NumberMask::of(std::string_view mask) {
  NumberMask m;
  const size_t point = mask.find('.');
  // For "99.999" the point is at 2, which gives 2 whole digits and 6 - 2 - 1 = 3 decimals.
  m.whole = static_cast<int>(point == std::string_view::npos ? mask.size() : point);
  m.decimals = point == std::string_view::npos ? 0 : static_cast<int>(mask.size() - point - 1);
  return m;
}

bool NumberMask::accepts(std::string_view text) const {
  const std::string t = lib::trimmed(text);
  size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  int before = 0, after = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      ++(point ? after : before);
    } else {
      return false;
    }
  }
  // Digits are counted, not valued, so leading zeros use up room too.
  return before <= whole && after <= decimals;
}

std::optional<rt::Decimal> NumberMask::read(std::string_view text) const {
  if (!accepts(text)) return std::nullopt;
  std::string t = lib::trimmed(text);
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  // accepts lets a lone sign or point through; answering 0 here also keeps back() and front() off
  // an empty string.
  if (t.find_first_of("0123456789") == std::string::npos) return rt::Decimal(0);
  // Brings the short forms to full ones before parsing: "7." to "7", ".5" to "0.5", "-.5" to
  // "-0.5".
  if (t.back() == '.') t.pop_back();
  if (t.front() == '.') t.insert(0, "0");
  if (t.size() > 1 && t[0] == '-' && t[1] == '.') t.insert(1, "0");
  return rt::Decimal::parse(t);
}

std::string NumberMask::text(const rt::Decimal& d) const {
  std::string s = d.round(decimals).to_string();
  // Without this test the zeros of a whole number would go as well, and 180 would show as 18.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s == "-0" ? "0" : s;
}

rt::Result<std::optional<bool>> CprunMemOption::read() {
  std::vector<rt::mem::Variable> vars;
  if (auto st = shell::rwmem(vars, "cprun", 0, folder_); !st.is_ok()) return st.error();
  for (const rt::mem::Variable& v : vars) {
    // An array or a non-logical variable of this name is passed over, so it reads as nothing
    // stored rather than as an error.
    if (!v.is_array() && rt::ascii_lower(v.name) == kOptionName &&
        v.value().type() == rt::Type::Logical) {
      return std::optional<bool>(v.value().logical());
    }
  }
  return std::optional<bool>();
}

rt::Status CprunMemOption::write(bool on) {
  std::vector<rt::mem::Variable> vars = {{std::string(kOptionName), rt::Value::logical(on)}};
  return shell::rwmem(vars, "cprun", 1, folder_);
}

rt::Decimal less_commission(const rt::Decimal& price, const rt::Decimal& comi) {
  // 200 at commission 10 gives 200 x 0.9 = 180; no rounding happens here.
  return price * (rt::Decimal(1) - comi / kHundred);
}

Cprun::Cprun(Line& line, std::string_view pvar, bool prvre, CprunOption& option,
             lib::Messages& messages)
    : line_(line), pvar_(letters(pvar)), prvre_(prvre), store_(option), messages_(messages) {
  old_pftva_ = line_.pftva;
  old_prun_ = line_.prun;
  old_comi_ = line_.comi;
  // Overwrites prun before anything is typed, so the old values have to be saved first.
  line_.prun = less_commission(line_.pftva, line_.comi);
  option_ = true;
  if (prvre_) {
    auto stored = store_.read();
    if (!stored) {
      messages_.warn(stored.error().message);
    } else if (*stored) {
      option_ = **stored;
    }
  } else {
    option_ = false;
    if (auto st = store_.write(false); !st.is_ok()) messages_.warn(st.error().message);
  }
}

void Cprun::leave_pret1(const rt::Decimal& v) {
  line_.pftva = v;
  line_.prun = less_commission(line_.pftva, line_.comi);
}

bool Cprun::leave_comision(const rt::Decimal& v) {
  // Exactly 100 passes and gives price 0. The test precedes the assignments, so a refusal leaves
  // comi and prun alone.
  if (kHundred < v) {
    messages_.warn(kComisionPreaMare);
    return false;
  }
  line_.comi = v;
  line_.prun = less_commission(line_.pftva, line_.comi);
  return true;
}

std::string_view Cprun::ok() {
  ended_ = DialogEnd::ok;
  std::string_view focus;
  // Variants beginning with "ia" ignore the option: the typed Pret 1 stays only if the line opened
  // without a price.
  const bool keep_typed = pvar_.starts_with("ia") ? old_pftva_.is_zero() : option_;
  if (keep_typed) {
    focus = pvar_.starts_with("ia") ? kFieldAdaos : kFieldCant;
  } else {
    // Only pftva goes back. Opened at 80, with 100 and commission 25 typed, the line ends with
    // pftva 80 and prun 75.
    line_.pftva = old_pftva_;
    focus = pvar_.starts_with("ia") ? kFieldCant : kFieldAdaos;
  }
  // The margin and the price with VAT are recomputed last, once both prices are final.
  line_.prun = line_.prun.round(4);
  adaos(line_, &messages_);
  pctva(line_);
  return focus;
}

std::string_view Cprun::cancel() {
  ended_ = DialogEnd::cancel;
  line_.pftva = old_pftva_;
  line_.prun = old_prun_;
  line_.comi = old_comi_;
  return kFieldPrun;
}

bool Cpruncfg::confirm() {
  // The tick has already changed the calculator, so a failed write leaves the option in force
  // there.
  if (auto st = calc_.option_store().write(calc_.option()); !st.is_ok()) {
    messages_.warn(st.error().message);
    return false;
  }
  return true;
}

Cprin::Cprin(Line& line, lib::Messages& messages) : line_(line), messages_(messages) {
  old_prun_ = line_.prun;
  old_prin_ = line_.prin;
  old_comi_ = line_.comi;
  // A prun of 119 with VAT 19 gives 119 / 1.19 = 100.
  pret1_ = line_.prun / (rt::Decimal(1) + line_.tva / kHundred);
  line_.prin = less_commission(pret1_, line_.comi);
}

void Cprin::leave_pret1(const rt::Decimal& v) {
  pret1_ = v;
  line_.prin = less_commission(pret1_, line_.comi);
}

bool Cprin::leave_comision(const rt::Decimal& v) {
  if (kHundred < v) {
    messages_.warn(kComisionPreaMare);
    return false;
  }
  line_.comi = v;
  line_.prin = less_commission(pret1_, line_.comi);
  return true;
}

void Cprin::finish() {
  line_.prun = old_prun_;
  radaos(line_);
}

std::string_view Cprin::ok() {
  ended_ = DialogEnd::ok;
  finish();
  return old_prun_.is_zero() ? kFieldAdaos : kFieldPrun;
}

std::string_view Cprin::cancel() {
  ended_ = DialogEnd::cancel;
  // prin must be back before finish(), which recomputes the margin from it.
  line_.prin = old_prin_;
  line_.comi = old_comi_;
  finish();
  return kFieldPrin;
}

Cindex::Cindex(Line& line, bool kor) : line_(line) {
  old_cant_ = line_.cant;
  old_sold_ = line_.sold;
  old_ix_ = line_.ix;
  // With sold 150 and cant 30 the indexes open at 150 and 120; otherwise both stay zero and sold
  // is ignored.
  if (kor) {
    new_ = line_.sold;
    old_ = line_.sold - line_.cant;
  }
}

void Cindex::leave_old_index(const rt::Decimal& v) {
  old_ = v;
  // Goes negative while the new index is still zero: 0 - 120 = -120.
  line_.cant = new_ - old_;
  line_.ix = true;
}

void Cindex::leave_new_index(const rt::Decimal& v) {
  new_ = v;
  line_.cant = new_ - old_;
  line_.ix = true;
}

void Cindex::set_index(bool on) {
  line_.ix = on;
  // The quantity is left alone, but a following ok() stores the zero index in sold.
  if (!on) {
    old_ = rt::Decimal(0);
    new_ = rt::Decimal(0);
  }
}

void Cindex::ok() {
  ended_ = DialogEnd::ok;
  line_.sold = new_;
}

void Cindex::cancel() {
  ended_ = DialogEnd::cancel;
  line_.cant = old_cant_;
  line_.ix = old_ix_;
  line_.sold = old_sold_;
}

LineDialog line_dialog_for(std::string_view field, std::string_view pvar, std::string_view kind,
                           std::string_view cspeci) {
  const std::string f = letters(field);
  const std::string v = letters(pvar);
  if (f == kFieldPrun && v.starts_with("i") && is_receipt(kind)) return LineDialog::cprun;
  if (f == kFieldPrin && v.starts_with("a") && is_receipt(kind)) return LineDialog::cprin;
  // Neither the variant letters nor the document kind matter for the meter index.
  if (f == kFieldCant && letters(cspeci).starts_with("zov")) return LineDialog::cindex;
  return LineDialog::none;
}

}  // namespace trans
