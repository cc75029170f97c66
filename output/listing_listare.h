// output::Listare (`listare_`): the rule of the period, filter and output form of the
// per-host list dialogs. Its host (the filter object `o` with the list driver) holds the
// period `dat1`..`dat2`, the chosen list type `lstip` over the list table `liste`, and the
// routine the form runs.
//
// The caption is "LISTARE " + `mod` in upper case; the partner box is labelled `externc` +
// ":". The first activation (readwh) runs the driver's dospeci with the form. "Listare" and
// "Renunta" (Cmg21, `sr` 1 and 2) run the host's list routine named in `totxv` with `sr`
// while the current cursor has no order, which is given back afterwards even when the routine
// fails. The whole-period button sets the kind's whole period and refreshes; "OK" runs
// `o.hrefr`. Leaving the form closes all tables.
#pragma once

#include <string>
#include <vector>

#include "runtime/value/date.h"

namespace output {

class Listare;

// One row of the list table `liste`.
struct ListeRow {
  std::string titlu;
  std::string descr;
};

class ListareHost {
 public:
  virtual ~ListareHost() = default;
  virtual rt::Date dat1() const = 0;
  virtual rt::Date dat2() const = 0;
  virtual void set_dat1(rt::Date d) = 0;
  virtual void set_dat2(rt::Date d) = 0;
  virtual int lstip() const = 0;  // 1-based row of liste; 0 none
  virtual void set_lstip(int row) = 0;
  virtual std::vector<ListeRow> liste() const = 0;
  // o.d12(kind, true): the whole period of the kind into dat1..dat2.
  virtual void d12(const std::string& kind, bool whole) = 0;
  virtual void hrefr() = 0;
  // LST_DOSPECI of the list driver.
  virtual void lst_dospeci(Listare& form) = 0;
  // The routine named `totxv`, given `sr`.
  virtual void run_list(const std::string& totxv, int sr) = 0;
  // The order of the current cursor ("" none).
  virtual std::string order() const = 0;
  virtual void set_order(const std::string& tag) = 0;
  // cld: closes all tables.
  virtual void cld() = 0;
};

class Listare {
 public:
  explicit Listare(ListareHost& o) : o_(o) {}

  std::string externc = "De la";  // partner label
  std::string externv;            // binding of the partner value
  std::string mod = "RECEPTII";   // list word of the caption
  std::string totxv;              // name of the host's list routine
  std::string kind;               // the kind whose whole period Cmd_d12 sets
  bool extern_ = false;
  bool toti = false;
  int sr = 0;

  std::string caption() const;
  std::string partner_label() const { return externc + ":"; }
  ListareHost& o() { return o_; }

  // First activation; false when already done.
  bool readwh();
  // Cmg21's Valid with the pressed button (1 "Listare", 2 "Renunta").
  void cmg21_valid(int button);
  void cmd_d12();
  void cmd_ok() { o_.hrefr(); }
  // The description shown in Edb11 for the chosen list type ("" none).
  std::string lst_descr() const;
  void destroy() { o_.cld(); }

 private:
  ListareHost& o_;
  bool activated_ = false;
};

}  // namespace output
