/*
 * Sorts document kinds into flags, classes, line tables and stock movement by comparing short
 * codes. The flag and class functions first trim and lower-case the code, so a removed record's
 * capitals keep their flags and class; the line table, the movement sign and the live-kind test
 * only trim, so there case counts. No state is kept between calls.
 */
#include "transactions/document/kinds.h"

#include <array>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace trans {
namespace {

std::string norm(std::string_view ft) { return rt::ascii_lower(lib::trimmed(ft)); }

bool one_of(std::string_view k, std::initializer_list<std::string_view> kinds) {
  for (std::string_view x : kinds) {
    if (k == x) return true;
  }
  return false;
}

}  // namespace

KindFlags setfex(std::string_view ft, const std::optional<KindRow>& row) {
  KindFlags f;
  // Assigns the base part as a whole, so it has to come before the fere line below, whose value it
  // would overwrite.
  static_cast<data::KindFlags&>(f) = data::setfex(ft);
  const std::string k = norm(ft);
  if (k == "rer") f.fere = true;
  f.ferp = k == "rp";
  if (row) f.fetraut = row->aut;
  return f;
}

std::string lines_table(std::string_view ft) {
  const std::string k = lib::trimmed(ft);
  if (k == "cc" || k == "cf" || k == "ac") return "ctran";
  if (k == "fc") return "ftran";
  if (k == "rx") return "tran_rx";
  return "tran";
}

bool ft_tip_cl(std::string_view ft) { return one_of(norm(ft), {"va", "vr", "cc"}); }

bool ft_tip_cl1(std::string_view ft, std::string_view td) {
  const std::string k = norm(ft);
  if (k == "to") return true;
  return k == "ts" && rt::ascii_lower(lib::trimmed(td)) == "c";
}

bool ft_tip_in(std::string_view ft) { return one_of(norm(ft), {"re", "rp", "rer", "ti"}); }

int fttip(std::string_view ft) {
  // Compared exactly, trailing blanks of a fixed-width field aside: a removed record's kind
  // in capitals moves nothing.
  const std::string k = lib::trimmed(ft);
  if (one_of(k, {"re", "ti", "tsi", "tri", "tsb"})) return 1;
  if (one_of(k, {"va", "co", "to", "tso", "tsk", "ts", "tp"})) return -1;
  return 0;
}

std::optional<TransferHalves> transfer_halves(std::string_view ft, bool price_change) {
  // Two letters are enough, so a half such as tsi gives the same pair as ts; substr from 0 is
  // valid on an empty kind too.
  const std::string k = norm(ft).substr(0, 2);
  if (k == "ts") {
    return price_change ? TransferHalves{"tsk", "tsb"} : TransferHalves{"tso", "tsi"};
  }
  if (k == "tr") return TransferHalves{"tro", "tri"};
  return std::nullopt;
}

bool live_kind(std::string_view record_kind, std::string_view ft) {
  return lib::trimmed(record_kind) == lib::trimmed(ft);
}

std::string removed_kind(std::string_view ft) { return rt::ascii_upper(lib::trimmed(ft)); }

}  // namespace trans
