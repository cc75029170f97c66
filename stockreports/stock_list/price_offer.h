// The price offer of the stock list: its options (the `op_` variables kept in wofp.mem of the
// firm folder), the enabling rules and checks of its configuration dialog, the offer text of
// the firm header (intrfac.ofptxt), the number format written as the display picture of the
// two price fields of the layout ofp, and the price functions the layout calls for a row of
// the offer's table.
//
// Prices of a row:
//   oppft  without VAT. From the sale prices (op_pv): pcua/avta ("p_cuam"), prv1/v1vta (price
//          group 1) or prva/vvta (group 0); with "lei" and a currency code the price times the
//          currency's rate, rounded to its step (a code the currency table lacks keeps the
//          price as it is); "p_cuam" is then divided by 1 + tva/100. From the management price
//          (op_pg): prun times 1 + op_proc/100, rounded to op_sroun.
//   oppct  oppft times 1 + tva/100, to 0 decimals.
//   opvta  the chosen price's currency code with "valuta" ("lei" when empty), else "lei".
//   optxt  the offer text when "text" is ticked.
// Rounding to a step: to 4 decimals first; a step of 0, or a value below one step, stays so;
// otherwise the nearest multiple, halves upward.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/mem/mem_file.h"
#include "runtime/odbc/connection.h"
#include "runtime/value/decimal.h"

namespace stock {

namespace offer_text {
inline constexpr std::string_view kCaption = "Configurare oferta de pret";
inline constexpr std::string_view kHelpTopic = "Oferta pret";
inline constexpr std::string_view kGroupRange = "intre 0 si 1";
inline constexpr std::string_view kFormatChars = "Sunt admise numai \"9\" \".\" sau \",\"";
inline constexpr std::string_view kNoOptions = "Lipseste fisierul de configurare";
inline constexpr std::string_view kPressKey = " Apasati o tasta...";
inline constexpr std::string_view kLayout = "ofp";
}  // namespace offer_text

struct OfferOptions {
  int tip = 1;        // 1 "NMNCL" (the articles), 2 "STOC" (articles with stock rows)
  int pv = 1;         // price from the sale prices
  int npret = 2;      // 1 "p_cuam" (pcua), 2 "gr_pret" (the price group)
  int gpr = 0;        // price group: 0 prva, 1 prv1
  int nvar = 1;       // 1 "lei", 2 "valuta"
  int pg = 0;         // price from the management price plus markup
  int svar = 1;       // management price of several rows: 1 max, 2 min, 3 average
  rt::Decimal sroun;  // rounding step of the markup price
  rt::Decimal proc;   // markup percent
  int txt = 0;        // print the offer text
  int roun1 = 0;      // "rotunjire la pret ctva", for the layout
  int brw = 0;        // "Tabel": the rows in an editable table first
  std::string fmat;   // number format of the price fields
};

// The options as variables (lower-case names) and back; a variable missing or of another type
// keeps the default.
std::vector<rt::mem::Variable> offer_variables(const OfferOptions& o);
OfferOptions offer_options(const std::vector<rt::mem::Variable>& vars);

std::string offer_option_path(const std::string& ppath);
bool offer_options_exist(const std::string& ppath);
// The options of wofp.mem, the defaults without the file; a damaged file is an error.
rt::Result<OfferOptions> load_offer_options(const std::string& ppath);
rt::Status save_offer_options(const std::string& ppath, const OfferOptions& o);

// Which controls are enabled.
struct OfferEnabled {
  bool sroun = false, proc = false, svar = false, pg = false, pv = false;
  bool npret = false, nvar = false, gpr = false, text = false;
};
// The list type's rule ("NMNCL": off the markup price, on the sale prices), then the others.
void apply_list_type(OfferOptions& o);
// A change of "pretV" or "pretG": the other takes the opposite value.
void set_pv(OfferOptions& o, bool on);
void set_pg(OfferOptions& o, bool on);
OfferEnabled offer_enabled(const OfferOptions& o);

// The refusal of a price group, of a number format; nullopt when accepted.
std::optional<std::string> price_group_refusal(const rt::Decimal& group);
std::optional<std::string> number_format_refusal(std::string_view format);

// One row of the offer's table.
struct OfferRow {
  rt::Decimal prva, prv1, pcua, tva, prun;
  std::string vvta, v1vta, avta;
};
struct OfferCurrency {
  rt::Decimal curs, roun;
};
// A currency by code; nullopt for a code the currency table lacks.
using CurrencyLookup = std::function<std::optional<OfferCurrency>(std::string_view code)>;

rt::Decimal offer_round(const rt::Decimal& value, const rt::Decimal& step);
rt::Decimal oppft(const OfferOptions& o, const OfferRow& r, const CurrencyLookup& currency);
rt::Decimal oppct(const OfferOptions& o, const OfferRow& r, const CurrencyLookup& currency);
std::string opvta(const OfferOptions& o, const OfferRow& r);
std::string optxt(const OfferOptions& o, std::string_view ofptxt);

// The firm header's offer text: on the server (`server` set) the row of intrfac, committed;
// on local tables the first record of intrfac.dbf in `dpath`, written under its lock from the
// record as it is on disk, so another station's fields stay. Texts longer than the field are
// cut to its 100 characters.
inline constexpr size_t kOfferTextWidth = 100;
rt::Result<std::string> read_offer_text(const std::string& dpath, rt::odbc::Connection* server);
rt::Status write_offer_text(const std::string& dpath, rt::odbc::Connection* server,
                            std::string_view text);

// The layout ofp the program ships (the offer's rows with optxt, opvta, oppft and oppct).
std::string offer_layout();
// Writes the shipped layout into `folder` when it has no ofp.rlx (a firm's own stays).
rt::Status install_offer_layout(const std::string& folder);
// Sets the picture of every field of `<folder>ofp.rlx` whose expression is exactly "oppft()",
// then "oppct()", to the trimmed format (the shipped layout is written first when the folder
// has none). The layout is written to a temporary file of this process and renamed over the
// old one, so a print reading it meanwhile sees the old or the new layout whole.
rt::Status write_offer_pictures(const std::string& folder, std::string_view format);

}  // namespace stock
