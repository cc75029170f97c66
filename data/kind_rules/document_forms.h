// Tests of document forms, prices and small field checks that the document and print modules
// call: whether a form's prices include VAT or count as paid at issue, the currency, discount
// and any-value checks of the text-style screens, the input masks of prices and lots, the
// price a variant manages stock by, and the kind and form pairs the user may use.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"

namespace data {

// doctvm1: `form_kind` (form + price kind, e.g. "FAi") is one of the firm's forms whose prices
// include VAT (a_doctvm, form + tipd of the doc rows marked tvam).
bool doctvm1(std::string_view form_kind, const std::vector<std::string>& a_doctvm);
// doctvm(h): the same test on the running document: h 0 the selected alias's fldo with
// fisdoc.tipd, 1 the variables m.fldo and m.tipd, 2 tran.fldo with any price kind, 3 the
// selected alias's fldo and tipd.
rt::Result<bool> doctvm(rt::Session& session, int h, const std::vector<std::string>& a_doctvm);
// dacht(h): the document form (h 1 the variable m.fldo, else the selected alias's fldo) is
// among the forms of a_dacht (marked for the accounting transfer and paid at issue).
rt::Result<bool> dacht(rt::Session& session, int h, const std::vector<std::string>& a_dacht);
// autoach: CF, BO and AB count as paid when issued.
bool autoach(std::string_view form);

// vtabrv: empty, or a currency of the open alias valuta (tag valuta).
rt::Result<bool> vtabrv(rt::Session& session, std::string_view currency);
// tredv1: blank or N (any case); trederr1 its error text; tsfv accepts anything.
bool tredv1(std::string_view mode);
std::string trederr1();
inline bool tsfv() { return true; }

// prvapict, prunpict: 14 - d nines, a point and d nines, d the decimals of prva or prun in the
// line template sttr of the templates folder `stpath`.
rt::Result<std::string> prvapict(rt::Session& session, const std::string& stpath);
rt::Result<std::string> prunpict(rt::Session& session, const std::string& stpath);
// lotpict: lotwi letters X.
std::string lotpict(int lotwi);

// pig on a row of the selected alias, mpig over the values: the management price prun in a
// variant beginning with "i", the sale price prva in one beginning with "a"; any other
// variant manages stock by prun too.
rt::Result<rt::Decimal> pig(rt::Session& session, std::string_view pvar);
rt::Decimal mpig(std::string_view pvar, const rt::Decimal& prun, const rt::Decimal& prva);

// tfv: the place of a line taken from the chosen source: tf 1 the supplier alias dfur (type
// "f ", name denu, code dcod); otherwise, in the variants that keep own places with suppliers
// (rets), sfur ("s ", denu, codi); otherwise lopa (two blanks, lopa, lp). A source alias at
// the end of file is moved to its first row first. The window then refreshes the control of
// m.lopa (and the calling browse) itself.
struct PlaceChoice {
  std::string tl;
  std::string lopa;
  rt::Decimal lp;
};
rt::Result<PlaceChoice> tfv(rt::Session& session, int tf, bool rets);

// What the access-rights object answers (plcy): the positions of a key in the user's lists of
// kind + form pairs and of kinds (0 when absent), and the recorder of the document's user.
struct UserKinds {
  std::function<int(std::string_view)> ftfdk;
  std::function<int(std::string_view)> ftk;
  std::function<void(int)> setdocuser;
};
bool ftfdkok(const UserKinds& plcy, std::string_view ft, std::string_view fd);
bool ftkok(const UserKinds& plcy, std::string_view ft);
void setdocuser(const UserKinds& plcy, int mode);

}  // namespace data
