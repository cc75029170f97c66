// The document window's choice of its line page, of the automatic program its lines page
// frame names (`fetrqry`) and of the flow frame's page, by document kind; and the enabled
// states that follow from them. Pure rules: the form set applies them on every change of kind
// (frmgtr_assign), of header page and of the line page shown (trand).
//
// - line_page: 3 for `fc` (currency lines), 5 for `rx` (external receipt), 2 (automatic lines)
//   for a kind whose row numbers and fills it automatically, 4 with the newer line layout
//   (`trandd_new`), else 1.
// - fetrqry_for: `va`, `cc`: `cdcliw_` with the header frame's `ccautomat`, else `of2_`;
//   `fc`: `of2f_`; `cf`: `cdfurw_`; `re` in automatic mode: `reimp_`; `ti` with `ccautomat`
//   and order stock (`use_cstoc`): `tiafw_`; any other kind names none (empty).
// - flow_page: the page the flow frame shows for the kind: 2 for `fc`; 6 for `rx`, and for
//   `re`/`rp` when mobile scanning is off and the firm has the kind `rx`; 5 for receipts,
//   sales and client orders with mobile scanning; 0 (leave it) otherwise.
#pragma once

#include <string>
#include <string_view>

namespace trans {

struct PageChoiceInput {
  std::string kind;         // the document's kind (fetr)
  bool automatic = false;   // the kind's row makes it an automatic kind (fetraut)
  bool trandd_new = false;  // the firm uses the newer line page
  bool ccautomat = false;   // the header page frame's automatic switch
  bool use_cstoc = false;   // the firm keeps order stock
  bool mobilscan = false;   // mobile scanning
  bool has_rx = false;      // the firm has the kind rx
};

int line_page(const PageChoiceInput& in);
std::string fetrqry_for(const PageChoiceInput& in);
int flow_page(const PageChoiceInput& in);

// The flow page's "Manual" button is enabled exactly when the line page shown is not 2.
inline bool manual_enabled(int trand) { return trand != 2; }

// The `sql` switch of the lines page frame (manual lots) is enabled for issue kinds outside
// a correction.
bool sql_enabled(std::string_view kind, bool kor);
// While `sql` is on, the automatic-issue object (`dout`) serves the line pages 1, 3, 4, 5.
bool dout_in_use(bool sql, int activepage);
// activepage_assign asks the mobile-scan hook (ap_assign) first when mobile scanning is on and
// the source form `fd01` is "SD".
bool asks_ap_assign(bool mobilscan, std::string_view fd01);

}  // namespace trans
