// The rules of the receipt import's detail window REIMP, without a screen: its member of the
// detail family, its header tooltips, the colour of each cell, and what its two place cells do.
//
// Colours (reimp_forecolors), per column, an earlier rule winning:
//   1. a row marked deleted: grey RGB(122,122,122);
//   2. a numeric column: red below 0, grey when empty (0 or null);
//   3. `cn` above 1: blue RGB(0,0,255);
//   4. red RGB(255,0,0): `lopa` beginning with "!", `fmlp` other than `ir_lp`, `lp` other than
//      `ir_lp` (other than `fmlp` when `ir_lp` is empty), `codpr` of a row without an article;
//   5. black.
// `pvftva` follows only its own rule: blue where a non-empty `ir_prva` equals it; black where
// `ir_prva` is empty and it equals the nomenclature price in lei (`nm_prva`, or, with a currency
// `vvta`, `nm_prva` x `vl_curs` (1 when null) rounded to a multiple of `vl_roun` (0 when null)
// as lib::eroun rounds); red otherwise. The colours are expressions over the work table's row,
// which the grid evaluates; a rule naming a field the table lacks is left out.
//
// Place cells: lp_changed (T_VALID of `lp`) names the own storage place (empty place type in
// lpk) of the row's code in `lopa` on every row of its `ncrt`, or "!nu exista"; place_chosen
// (LOPAV) takes the chosen place's name and code into the row.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "flows/generation/detail_family.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"

namespace flows {

inline constexpr std::string_view kNuExistaLoc = "!nu exista";
inline constexpr Rgb kReimpRed{255, 0, 0};
inline constexpr Rgb kReimpBlue{0, 0, 255};

// H_TOOLTIPS: (caption, tooltip) of the imported columns.
const std::vector<std::pair<std::string, std::string>>& reimp_tooltips();

// The colour expression of each column the family gives (caption -> expression).
std::map<std::string, std::string> reimp_forecolors(const DetailFamily& family,
                                                    const std::vector<rt::FieldInfo>& fields);

// The own storage places of lpk (tag ci: type + STR(code,5)), looked up by code once each.
class OwnPlaces {
 public:
  OwnPlaces(rt::Session& session, std::string lpk = "lpk") : s_(session), lpk_(std::move(lpk)) {}
  // The name of the own place with that code; nullopt when there is none (or lpk is not open).
  std::optional<std::string> name(const rt::Decimal& code);
  // Whether a row's place is one: by lpk when it is open, else by its name not beginning
  // with "!".
  bool known(const rt::Decimal& code, const std::string& lopa);

 private:
  rt::Session& s_;
  std::string lpk_;
  std::map<rt::Decimal, std::optional<std::string>> cache_;
};

// T_VALID of `lp` on the record `recno` of the work table.
rt::Status lp_changed(rt::Session& session, const std::string& traut, int32_t recno,
                      const std::string& lpk = "lpk");
// LOPAV: the place chosen in the list of `lopa` on the record `recno`.
rt::Status place_chosen(rt::Session& session, const std::string& traut, int32_t recno,
                        const std::string& name, const rt::Decimal& code);

// The items of the list of `lopa`: the own storage places (name, code) of the table `lopa`
// in name order.
rt::Result<std::vector<std::pair<std::string, rt::Decimal>>> own_place_items(
    rt::Session& session, const std::string& alias = "lopa");

}  // namespace flows
