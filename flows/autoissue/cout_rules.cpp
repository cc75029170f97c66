/*
 * Derives a lot's place flags, phase codes and whole-unit counts from its place name, stock and
 * sizes, and sorts a quantity into a class. place_attributes() has to run before REPL_FAZAX(),
 * which reads the flags it sets on the row. The single rules trim the names themselves where
 * positions count, so they can be called alone.
 */
#include "flows/autoissue/cout_rules.h"

#include <cctype>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace flows {
namespace {

// The cast matters: std::isalpha is undefined for a negative char, which an accented letter can
// be.
bool letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// VAL() of a text: the leading number (blanks skipped, a sign and one decimal point), 0 when
// there is none.
rt::Decimal val(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  size_t j = i;
  if (j < t.size() && (t[j] == '-' || t[j] == '+')) ++j;
  bool point = false, any = false;
  while (j < t.size() && (digit(t[j]) || (t[j] == '.' && !point))) {
    if (t[j] == '.')
      point = true;
    else
      any = true;
    ++j;
  }
  // A sign or a point alone has no digit and gives 0. Reading stops at the first character that
  // does not fit, so "480kg" gives 480 and "1.2.3" gives 1.2.
  if (!any) return rt::Decimal(0);
  auto d = rt::Decimal::parse(t.substr(i, j - i));
  return d ? *d : rt::Decimal(0);
}

}  // namespace

bool LPVALID(std::string_view name, bool lppalet) {
  if (!lppalet) return true;
  const std::string n = lib::trimmed(name);
  if (n.empty() || !letter(n[0])) return false;
  // "B2101" yields "101" and is valid; "A1000" yields "000" and is not. The length test keeps
  // substr from throwing on a one-letter name.
  return val(n.size() > 2 ? std::string_view(n).substr(2, 3) : std::string_view()) > rt::Decimal(0);
}

bool LPDRBSZ(std::string_view name) {
  return rt::ascii_lower(std::string(name)).find("darabsz") != std::string::npos;
}

std::string RAFT(std::string_view name) { return lib::trimmed(name).substr(0, 2); }

std::string MAG(std::string_view name) { return lib::trimmed(name).substr(0, 1); }

int NIVEL(std::string_view name) {
  const std::string n = lib::trimmed(name);
  return n.size() > 2 && digit(n[2]) ? n[2] - '0' : 0;
}

bool HNIVEL(std::string_view name) { return NIVEL(name) > 2; }

bool TELE(const rt::Decimal& s, const rt::Decimal& n) {
  // Guards the mod against a zero size. A zero stock with a real size counts as whole, since 0
  // leaves no remainder.
  if (n.is_zero()) return false;
  return s.mod(n).is_zero();
}

rt::Decimal pallet_size(std::string_view lot, const rt::Decimal& palet, bool surubdb) {
  if (surubdb) {
    if (const size_t slash = lot.find('/'); slash != std::string_view::npos) {
      // "L17/479.6" gives 480. "L17/0", or a part that rounds to 0, falls through to the article's
      // size.
      const rt::Decimal p = val(lot.substr(slash + 1)).round(0);
      if (!p.is_zero()) return p;
    }
  }
  return palet;
}

void place_attributes(CoutRow& row, std::string_view name, const PlaceRules& rules) {
  const std::string n = lib::trimmed(name);
  row.lopa = n.substr(0, 10);
  // A place type that is not blank makes the place invalid whatever its name.
  row.lpvalid = lib::trimmed(row.tl).empty() && LPVALID(n, rules.lppalet);
  row.lpdrbsz = LPDRBSZ(n);
  row.raft = RAFT(n);
  row.mag = MAG(n);
  row.nivel = NIVEL(n);
  row.hnivel = HNIVEL(n);
}

void REPL_FAZAX(CoutRow& row, const PlaceRules& rules) {
  const char* codes = "444";
  if (row.lpvalid) {
    // Tested before the level, so a "darabsz" place on a high level still gets "331".
    if (row.lpdrbsz)
      codes = "331";
    else if (row.hnivel)
      codes = "123";
    else
      codes = "212";
  }
  row.faza1 = codes[0];
  row.faza2 = codes[1];
  row.faza3 = codes[2];
  const rt::Decimal p = pallet_size(row.lot, row.palet, rules.surubdb);
  row.tpalet = TELE(row.stoc, p);
  // Warehouse names are written in capitals as often as not.
  if (rules.tpalet_hnivel && rt::ascii_lower(row.mag) == "a") row.tpalet = row.hnivel && row.tpalet;
  row.tcutie = TELE(row.stoc, row.cutie);
  // These counts are rounded, not cut: 150 on pallets of 100 gives 2 although tpalet is false. A
  // zero size gives 0 instead of a division.
  row.xpl = p.is_zero() ? 0 : (row.stoc / p).round(0).to_int64();
  row.xct = row.cutie.is_zero() ? 0 : (row.stoc / row.cutie).round(0).to_int64();
}

int CANTF(const rt::Decimal& q, const rt::Decimal& p, const rt::Decimal& b) {
  static const rt::Decimal k = *rt::Decimal::parse("0.4");
  const rt::Decimal zero(0);
  if (p > zero && q >= p) return kClassPallet;
  if (p > zero && k * p <= q && q < p) return kClassLarge;
  if (p > zero && b > zero && p > b && b <= q && q < k * p) return kClassBoxes;
  if (b > zero && q < b) return kClassPieces;
  // Reached when neither size settles it, for example 5 with both sizes 0.
  return kClassBoxes;
}

}  // namespace flows
