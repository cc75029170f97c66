// printing::Lischcfg (`lischcfg`): the receipt-form print configuration, the print
// configuration row of form "CH" (a new one when the configuration has none). save() writes
// it back; leaving without saving changes nothing.
#pragma once

#include <string>

#include "printing/config/print_config_row.h"

namespace printing {

class Lischcfg {
 public:
  explicit Lischcfg(rt::Session& session, std::string alias = "confdrs")
      : session_(session), alias_(std::move(alias)) {}

  rt::Status load();
  rt::Status save() { return write_print_config_row(session_, alias_, row); }

  PrintConfigRow row;

 private:
  rt::Session& session_;
  std::string alias_;
};

}  // namespace printing
