// printing::Lfvcfg (`lfvcfg`, window object `lfvcfg_scx`): the invoice print configuration.
// It edits the print configuration row of the invoice form and range type (PrintConfigRow), the
// invoice print options `lfv_*` kept in "wlfv.mem" of the firm folder (`lfv_preg`, and
// `lfv_icli` "informatii client"), and the markup restriction `rad_*` kept in "wrad.mem" of
// the data folder ("restrictie adaos" `rad_rad`, "nr.contr apare in nota" `rad_cnota`).
//
// Two boxes are guarded by an operation password:
// - "informatii client": a click asks the password of `lfv_icliv`; given, the box takes the
//   clicked value and the mandatory-client-data configuration (`infocli`) runs; refused,
//   "Parola incorecta.." until a key and the box keeps its old value.
// - "restrictie adaos": a click asks the password of `lfvcfg`; given, the markup restriction
//   dialog (`restrad`) runs over the `rad_` variables with the switch as it was before the
//   click (the dialog sets it); refused, "Parola incorecta.." until a key and the box goes
//   back.
// close() writes the row, then the `lfv_` variables and the `rad_` variables to their files
// (every variable of the prefix restored from the file is written back). The options and the
// row are read by load(); a damaged option file is an error naming it and nothing is loaded.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "printing/config/print_config_row.h"
#include "runtime/base/error.h"
#include "runtime/mem/mem_file.h"
#include "runtime/session/session.h"
#include "shell/settings/option_memory.h"

namespace printing {

// The configuration of the client data an invoice requires (`infocli`).
class ClientInfoConfig {
 public:
  virtual ~ClientInfoConfig() = default;
  virtual void infocli() = 0;
};

// The markup restriction dialog (`restrad`): edits the `rad_` variables it is given.
class MarkupRestriction {
 public:
  virtual ~MarkupRestriction() = default;
  virtual void restrad(std::vector<rt::mem::Variable>& rad) = 0;
};

struct LfvcfgServices {
  rt::Session* session = nullptr;
  lib::Messages* messages = nullptr;
  std::string confdrs_alias = "confdrs";
  shell::OptionFolders folders;  // ppath holds wlfv.mem, dpath wrad.mem
  bool windowed = true;
  // passw_a for an operation: true when it may go on.
  std::function<bool(std::string_view host)> passw_a;
  ClientInfoConfig* infocli = nullptr;
  MarkupRestriction* restrad = nullptr;
};

class Lfvcfg {
 public:
  static constexpr const char* kIcliOperation = "lfv_icliv";
  static constexpr const char* kOwnOperation = "lfvcfg";
  static constexpr const char* kWrongPassword = "Parola incorecta..";

  explicit Lfvcfg(LfvcfgServices services) : s_(std::move(services)) {}

  // Reads the row of `form` and `tipd` (a new row of that form and type when there is none)
  // and the two option files.
  rt::Status load(std::string_view form, std::string_view tipd);

  PrintConfigRow row;

  bool lfv_preg() const;
  void set_lfv_preg(bool on);
  bool lfv_icli() const;
  // What the client-information configuration sets the switch to (its Ok and Renunta).
  void set_lfv_icli(bool on);
  bool rad_rad() const;
  bool rad_cnota() const;
  void set_rad_cnota(bool on);

  // A click on "informatii client" that would set it to `clicked`; the box's value after.
  bool icli_click(bool clicked);
  // A click on "restrictie adaos"; the box's value after.
  bool rad_click();

  // Writes the row and both option files; an error names what could not be written.
  rt::Status close();

  const std::vector<rt::mem::Variable>& lfv() const { return lfv_; }
  const std::vector<rt::mem::Variable>& rad() const { return rad_; }

 private:
  bool allowed(std::string_view host);

  LfvcfgServices s_;
  std::vector<rt::mem::Variable> lfv_;
  std::vector<rt::mem::Variable> rad_;
};

}  // namespace printing
