// tvaini('edit'): the edit of the allowed VAT rates. After the operation password of TVAINI,
// the rows of tvaini are shown in a list whose rates can be changed (names read-only, no row
// added or deleted); the changed rates are written to their rows, every rate variable takes
// its row's value (and atva / atva1 are made again from the rows), and when any variable
// changed the user is told "S-au operat schimbarile" and reminded to run the stock-list
// adjustment, each waiting for a key. An unchanged table shows nothing.
//
// A rate is a whole number from 0 to 99; a row that would hold another is refused with an
// error naming the table and its row, before anything is written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "shell/settings/key_macros.h"

namespace shell {

inline constexpr std::string_view kVatListTitle = "Cote TVA admise ESC=IESIRE";
inline constexpr std::string_view kVatChanged = "S-au operat schimbarile";
inline constexpr std::string_view kVatAdjustReminder =
    "\"Liste stoc - Ajustari\" pt sch.TVA din nomenclator!";

struct VatRow {
  int32_t recno = 0;
  std::string nume;  // trimmed
  int valoare = 0;
};

// The rows of the open tvaini, or of `tvaini_path` opened and closed again.
rt::Result<std::vector<VatRow>> tvaini_rows(rt::Session& session, const std::string& tvaini_path);

// Writes each row's rate where it differs from the table's.
rt::Status tvaini_write(rt::Session& session, const std::string& tvaini_path,
                        const std::vector<VatRow>& rows);

// The variables from the edited rows; true (and the two messages shown) when any changed.
bool tvaini_apply(VatRates& rates, const std::vector<VatRow>& rows, lib::Messages& messages);

struct VatEditHooks {
  // The operation password; true when granted.
  std::function<bool(std::string_view operation)> password;
  // The edit list over the rows (their rates changed in place).
  std::function<void(std::vector<VatRow>& rows)> edit;
};

// The whole edit; false when the password was refused (nothing shown or changed).
rt::Result<bool> tvaini_edit(rt::Session& session, const std::string& tvaini_path, VatRates& rates,
                             const VatEditHooks& hooks, lib::Messages& messages);

}  // namespace shell
