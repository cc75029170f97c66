// Tracked header fields of a document window (FDMS, the controller, and FDO, one tracked
// control): each field compares three values, the database's (`sv`, read again on each
// check), the window's memory (`mv`, read when the field was registered) and the control's
// current one, and marks the control by their state:
//
//   ccc  all equal                                   unmarked
//   abc  database != memory != current != database   RGB(255, 0, 255)
//   bbc  memory = database != current                RGB(255, 0, 0)
//   cbc  database != memory != current = database    RGB(0, 0, 255)
//   abb  database != memory = current                RGB(255, 128, 0)
//
// A marked text box gets the colour as its border and special effect 1, another control as its
// fore colour (lighter when disabled); the tooltip is the revert value (the memory value when
// the field was changed in the window, else the database value) and the status line
// "[" + database + "] (" + memory + ") - dublu click pt revenire". Unmarking gives the border
// RGB(100, 100, 100), fore colour black, disabled fore colour RGB(122, 122, 122), tooltip "*".
// The controls are reached through TrackedControl, a thin layer the window fills.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/value/value.h"

namespace trans {

enum class FieldState { ccc, abc, bbc, cbc, abb };

constexpr uint32_t rgb(int r, int g, int b) {
  return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
}

// The state of a field from its database, memory and current values.
FieldState field_state(const rt::Value& sv, const rt::Value& mv, const rt::Value& cv);
// The mark colour of a state (0 for ccc).
uint32_t state_colour(FieldState s);
// Whether two values are the same as the window compares them (texts without trailing blanks).
bool same_value(const rt::Value& a, const rt::Value& b);

class TrackedControl {
 public:
  virtual ~TrackedControl() = default;
  virtual std::string bound() const = 0;  // the bound variable, "m." allowed
  virtual bool is_textbox() const = 0;
  virtual rt::Value value() const = 0;
  virtual void set_value(const rt::Value& v) = 0;
  virtual bool enabled() const { return true; }
  virtual void set_enabled(bool) {}
  virtual void set_border(uint32_t) {}
  virtual void set_special_effect(int) {}
  virtual void set_forecolor(uint32_t) {}
  virtual void set_disabled_forecolor(uint32_t) {}
  virtual void set_tooltip(const std::string&) {}
  virtual void set_status(const std::string&) {}
};

// FDO: one tracked control.
class FDO {
 public:
  FDO(TrackedControl& ox, std::string name, rt::Value mv, rt::Value sv);

  const std::string& name() const { return name_; }
  const std::string& ref() const { return ref_; }
  bool exempt() const { return excs_; }
  FieldState et() const { return et_; }
  const rt::Value& mv() const { return mv_; }
  const rt::Value& sv() const { return sv_; }
  const rt::Value& ev() const { return ev_; }
  rt::Value rv() const;
  TrackedControl& control() { return ox_; }

  void set_sv(rt::Value sv) { sv_ = std::move(sv); }
  void set_mv(rt::Value mv) { mv_ = std::move(mv); }
  // The state recomputed from the control's current value and the control marked by it.
  void refresh();
  // DORV: the value into the control, the memory set and `mv`.
  void DORV(const rt::Value& value);

 private:
  TrackedControl& ox_;
  std::string name_, ref_;
  bool excs_ = false;
  rt::Value mv_, sv_, ev_;
  FieldState et_ = FieldState::ccc;
};

// FDMS: the controller.
class FDMS {
 public:
  // `database` reads a header field as stored (the header requeried); `memory` a variable.
  using Reader = std::function<std::optional<rt::Value>(std::string_view name)>;
  FDMS(lib::Messages& messages, Reader database, Reader memory);

  std::string g_lst = "disc,dtpl,flpl,srpl,nrpl,supl,tipi,acod,dplp,tdel,ndel,nota";
  std::string s_lst;  // the subclass's fields
  std::string v_lst = "vali,listat,valii";
  static constexpr uint32_t chcolor1 = rgb(222, 0, 0);
  static constexpr uint32_t chcolor2 = rgb(222, 22, 144);
  static constexpr uint32_t bordercolor_ = rgb(100, 100, 100);
  std::string m_lst() const;

  // fREADWH: registers each control whose bound variable is in m_lst, then reads both sets.
  void fREADWH(const std::vector<TrackedControl*>& controls);
  // CHECK: the count of fields whose current value differs from the memory or the database
  // value (with `withexc` an exempt field whose database value is empty and whose current
  // value is not does not count against the database); the marks refreshed.
  int CHECK(bool withexc = false);
  // fDEL: CHECK, then every changed field reverted; with `talk` the count + " schimbari
  // anulate" is said. The count reverted.
  int fDEL(bool talk = false);
  // fENA: enabled = "ena" and the form set not validated.
  void fENA(TrackedControl& c, std::string_view mode) const;
  // WRFISDOC: after the header was written, both sets are read again (the memory values are
  // the variables, else the current values) and the marks shown; the count of changes left.
  int WRFISDOC();
  // fSHOW: CHECK, and the marks shown; the count.
  int fSHOW(bool withexc = false) { return CHECK(withexc); }

  bool validated = false;  // the form set's vali
  const std::vector<std::string>& ch() const { return ch_; }
  std::vector<std::unique_ptr<FDO>>& ex() { return ex_; }
  // The state values vali, listat, valii as the database holds them.
  std::optional<rt::Value> state_value(std::string_view name) const;

 private:
  lib::Messages& messages_;
  Reader database_, memory_;
  std::vector<std::unique_ptr<FDO>> ex_;
  std::vector<std::string> ch_;
  std::vector<std::pair<std::string, rt::Value>> states_;
};

}  // namespace trans
