// Checks of the partner fields (clients `cli`, suppliers `fur`) shared by the partner browses
// and the new-partner screens: name, fiscal code, trade-register number, county, country, the
// VAT-payer flag and the person type. A check never blocks on its own: it warns or asks, and
// on "no" the value the field held on entry comes back; nothing else is changed.
//
// The fiscal code is a company code (2 to 10 digits, the last one a check digit over the key
// "753217532") or, with 13 digits, a personal numeric code (check digit over the weights
// 2,7,9,1,4,6,3,5,8,2,7,9). An "RO" prefix (any case, blanks too) is not part of the digits:
// both tests run on the digits that remain, so "RO" before a 13-digit text is checked as the
// personal code it holds.
//
// Duplicates are other partners (another `codi`) whose trimmed, upper-cased field is the same
// text. Counties and countries are sought exactly (trailing blanks aside) in the tables
// `judete` and `cotr` of the program root; "the next in name order" is the first name above
// the typed text. The partner table's row, order and the selected area are kept.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "data/table_opening/table_openers.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"

namespace data {

// cfnumc: `cf` without every R, r, O, o and blank.
std::string cfnumc(std::string_view cf);
// codfval: a well-formed company fiscal code with a right check digit.
bool codfval(std::string_view codf);
// cnpv1: a valid personal numeric code (13 digits) or 0; sets `ecnp` to 1 when invalid.
bool cnpv1(const rt::Decimal& n, int& ecnp);
bool cnpv2(const rt::Decimal& n);
// The test a fiscal code gets: personal when its digits (cfnumc) are 13.
bool is_personal_code(std::string_view codf);
// The fiscal-code test that fits the code (is_personal_code): the personal-code test on its
// 13 digits, or the company test.
bool fiscal_code_valid(std::string_view codf);

// tippv: the person type is blank, PF or PJ.
bool tippv(std::string_view tipp);

// openju: `judete` of the program root in order `judet`, when it is not open; area kept.
rt::Status openju(TableOpeners& openers, rt::Session& session);

enum class PartnerField { denu, codf, reco, jude };

// A browse over the selected partner table; its current row is checked.
struct PartnerBrowse {
  rt::Session& session;
  lib::Messages& messages;
  TableOpeners& openers;
  bool keres = false;                    // incremental search active: no check
  bool issqs = false;                    // SQL back end: no trade-register check
  std::function<void()> tblupdate = {};  // commits a restored value at once
};

// denuwh, codfwh, recowh, judewh: the When of a browse column: the value to keep for its Valid.
rt::Result<std::string> partner_column_when(PartnerBrowse& b, PartnerField field);

// denuv, codfv, recov, judev: the Valid of a browse column; `saved` is what its When kept.
rt::Status partner_column_valid(PartnerBrowse& b, PartnerField field, std::string_view saved);
inline rt::Status denuv(PartnerBrowse& b, std::string_view saved) {
  return partner_column_valid(b, PartnerField::denu, saved);
}
inline rt::Status codfv(PartnerBrowse& b, std::string_view saved) {
  return partner_column_valid(b, PartnerField::codf, saved);
}
inline rt::Status recov(PartnerBrowse& b, std::string_view saved) {
  return partner_column_valid(b, PartnerField::reco, saved);
}
inline rt::Status judev(PartnerBrowse& b, std::string_view saved) {
  return partner_column_valid(b, PartnerField::jude, saved);
}

// The variables of a new-partner screen. `tipp`, `ptva`, `jude`, `tara`, `cotr` are absent
// (nullopt) when the screen has no such variable.
struct PartnerScreen {
  std::string cf = "cli";  // partner table alias, cli or fur
  bool regicli = false;    // an existing partner is edited
  bool prodwh = true;
  int fopb = 1;
  bool text_style = false;  // the text-style screen: title in wtitl
  std::string wtitl;
  bool code_enabled = true;
  rt::Value codi;  // the code of the partner edited (regicli), unknown for a new one
  std::string denu, codf, reco;
  std::optional<std::string> jude, cojd, tara, cotr, tipp;
  std::optional<int> ptva;
  // Every field of an existing partner taken instead of a duplicate, by lower-case name.
  std::map<std::string, rt::Value> loaded;
  // Saved on entry (denuwh1, codfwh1, recowh1).
  std::string _denu, _codf, _reco;
  bool refocus = false;  // the check sent the focus back to its field
  std::function<void(const rt::Value& tred)> tredv3 = {};
};

struct ScreenEnv {
  rt::Session& session;
  lib::Messages& messages;
  TableOpeners& openers;
};

inline bool denuwh1(PartnerScreen& s) { return s._denu = s.denu, s.prodwh; }
inline bool codfwh1(PartnerScreen& s) { return s._codf = s.codf, s.prodwh; }
inline bool recowh1(PartnerScreen& s) { return s._reco = s.reco, s.prodwh; }
inline bool judewh1(const PartnerScreen& s, const std::string& j, std::string& _j) {
  return _j = j, s.prodwh;
}

rt::Status denuv1(ScreenEnv& e, PartnerScreen& s);
rt::Status codfv1(ScreenEnv& e, PartnerScreen& s);
rt::Status recov1(ScreenEnv& e, PartnerScreen& s);
// judev1: county `j` (saved `_j`); without `nocjd` the county code follows it.
rt::Status judev1(ScreenEnv& e, PartnerScreen& s, std::string& j, const std::string& _j,
                  bool nocjd = false);
// tarav, cotrv, cojdv: country name, country code and county code of a screen.
rt::Status tarav(ScreenEnv& e, PartnerScreen& s);
rt::Status cotrv(ScreenEnv& e, PartnerScreen& s);
rt::Status cojdv(ScreenEnv& e, PartnerScreen& s);
// ptvav: the RO prefix of a company code follows the VAT-payer flag.
void ptvav(PartnerScreen& s);
// setptva, settipp: after a fiscal-code change from `cf_` to `cf`.
void setptva(PartnerScreen& s, std::string_view cf_, std::string_view cf);
void settipp(PartnerScreen& s, std::string_view cf_, std::string_view cf);

}  // namespace data
