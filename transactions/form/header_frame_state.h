// trans::HeaderFrameState: the header page frame `pgftr` of the document window without its
// widgets. The frame shows one of eleven pages, the page of the current kind, and keeps the
// handful of properties that mirror the document's header (price group, blocked client,
// partner type of transfers, hand-overs and internal receipts, balance display, automatic
// mode, receipts count). Setting a property runs its assign operation: it changes the look,
// the lookup or the enabled state of controls on the active page (kept here per page, as
// PageLook, for the widgets to apply) and reaches outside the frame through HeaderFrameHost.
//
// Promises:
// - A control the active page lacks is skipped: a property set while such a page is active
//   only stores its value (and does what is outside the page, as the "Adauga" rule of `va`).
// - activepage_assign: going to page 3 of a new document applies the "Pt stoc" check first; a
//   change of page resets `ccautomat` to the firm's flag, the same page again keeps it.
// - refresh runs the active page's activation (the activations table) and then has the pages
//   repainted; the window calls it on every refresh and on every change of correction mode.
// - clichange/furchange make the client or supplier with a code the document's own through the
//   closing step of the engine's pick, as a pick in the lookup would; an unknown code changes
//   nothing (false). The selected work area is put back in both cases.
// Not thread safe; it lives with the document window. The state, the host and the pickers'
// context outlive it.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/value/decimal.h"
#include "transactions/document/document_state.h"
#include "transactions/lookups/comtranz_pickers.h"
#include "transactions/transaction_objects/tr_object.h"

namespace trans {

inline constexpr int kHeaderPageCount = 11;

// The captions of the pages in page order; page 4 is "ts" on the SQL back end.
std::vector<std::string> header_page_captions(bool issqs);
// The page (1-based) chform activates for `kind`: the first whose caption begins with the
// kind code, "vr" taken as "va"; 0 when none does.
int header_page_of(std::string_view kind, const std::vector<std::string>& captions);

// Which shared controls a page carries.
enum class HeaderControl {
  client,       // ctbkCli (pages 2, 3)
  destination,  // ctbkLopae, the destination of a hand-over (page 5)
  source,       // ctbklopae, the source of an internal receipt (page 6)
  transfer_to,  // ctbkLopad (page 4)
  import,       // the "IMPORT" button (pages 1, 3, 6, 8, 9, 11)
  ptstoc,       // "Pt stoc" (page 3)
  balances,     // the balance boxes (pages 2, 3)
  cedb1,        // the three-content note box (pages 2, 3, 8, 11)
  gpret,        // the price-group box (pages 2, 3)
  codf,         // the page's fiscal-code property (every page but 4 and 7)
};
bool header_page_has(int page, HeaderControl control);

// The firm's settings the frame reads.
struct HeaderFrameSettings {
  bool issqs = false;
  bool ccautomat = false;  // vzini.ccautomat: automatic mode of pages 3 and 6 at a page change
  bool use_cstoc = false;  // vzini.use_cstoc
  bool avdflow = false;    // vzini.avdflow: the flow bar of hand-overs to a client
  int vfclsd = 0;          // the firm's client-balance setting
  bool pgftr_cc_default_set = false;  // the query pgftr_cc uses the back end's default set
  bool uses_fc = false;               // the kinds table holds `fc`
  bool relvo_installed = false;       // the companion query program is installed
};

// Position and height of a note box, in pixels.
struct NoteBox {
  int top = 0, height = 0;
  bool operator==(const NoteBox&) const = default;
};

inline constexpr std::string_view kGpretCaption = "Gr_pret:";
inline constexpr std::string_view kNrBonuriCaption = "NrBonuri:";

// The lookups of the partner boxes.
inline constexpr std::string_view kFrmgkclx = "frmgkclx";
inline constexpr std::string_view kFrmgkclxd = "frmgkclxd";
inline constexpr std::string_view kFrmgklp = "frmgklp";
inline constexpr std::string_view kFrmgkle = "frmgkle";
inline constexpr std::string_view kFrmgkfux = "frmgkfux";

// What a page's shared controls look like; fields of controls the page lacks stay as they are.
struct PageLook {
  bool client_bold_italic = false;  // price group above 0
  bool client_struck = false;       // blocked client
  bool lopae_struck = false;        // the destination box, blocked client
  std::string lookup;               // the lookup of the partner box (pages 4, 5, 6)
  bool ptstoc_visible = false, ptstoc_enabled = false;
  bool import_enabled = false;
  bool old_import_enabled = false;  // the older import button of page 6
  bool codf_enabled = true;         // the fiscal-code box (page 2)
  bool balances_visible = true;
  NoteBox note;                              // the note box (pages 2, 3)
  std::string gpret_caption{kGpretCaption};  // the label before the price-group box
  std::string gpret_binding = "gpret";       // what the price-group box shows
  bool own_lookups = false;                  // page 8's two boxes use their own lookups
};

// What the frame reaches outside its pages.
class HeaderFrameHost {
 public:
  virtual ~HeaderFrameHost() = default;
  virtual void set_adauga_enabled(bool enabled) = 0;  // "Adauga" of the active line page
  virtual void set_fetrqry(std::string_view program) = 0;
  virtual void show_docflow(bool shown) = 0;
  virtual void ptstoc_check() = 0;  // the "Pt stoc" box's check
  virtual bool client_table_open() const = 0;
  virtual void refresh_page(int page) = 0;
  virtual void refresh_pages() = 0;
  // The balance boxes of the page coloured by the balance object.
  virtual void colour_balances(int page) = 0;
  // The companion-program import of the header pages attaches to page 8's "IMPORT" check.
  virtual void attach_import(int /*page*/) {}
  // The look of a page's controls changed.
  virtual void look_changed(int /*page*/) {}
};

// How the frame switches the partner by code.
struct PartnerSwitch {
  PickerContext* pickers = nullptr;
  // On the SQL back end the partner's view is queried again for the code (alias, code).
  std::function<rt::Status(std::string_view alias, const rt::Decimal& code)> requery = {};
};

class HeaderFrameState {
 public:
  HeaderFrameState(State& state, HeaderFrameHost& host, HeaderFrameSettings settings);

  // Init steps 2 to 5 (tabs and colours are the widgets').
  void Init(NoteBox note2, NoteBox note3);

  int activepage() const { return activepage_; }
  const PageLook& look(int page) const { return looks_.at(static_cast<size_t>(page)); }
  const HeaderFrameSettings& settings() const { return settings_; }

  int gpret() const { return gpret_; }
  bool cli_blocat() const { return cli_blocat_; }
  int tsc() const { return tsc_; }
  int prc() const { return prc_; }
  int rif() const { return rif_; }
  int vfclsd() const { return vfclsd_; }
  bool relvo_cf() const { return relvo_cf_; }
  bool ccautomat() const { return ccautomat_; }
  bool nrbonuri() const { return nrbonuri_; }

  void gpret_assign(int v);
  void cli_blocat_assign(bool v);
  void tsc_assign(int v);
  void prc_assign(int v);
  void rif_assign(int v);
  void vfclsd_assign(int v);
  void relvo_cf_assign(bool v) { relvo_cf_ = v; }
  void ccautomat_assign(bool v);
  void activepage_assign(int n);
  void nrbonuri_assign(bool v);

  // The activation of the page (the activations table).
  void activate(int page);
  void refresh();

  rt::Result<bool> clichange(const rt::Decimal& code, const PartnerSwitch& how);
  rt::Result<bool> furchange(const rt::Decimal& code, const PartnerSwitch& how);

 private:
  PageLook& active_look() { return looks_.at(static_cast<size_t>(activepage_)); }
  bool has(HeaderControl c) const { return header_page_has(activepage_, c); }
  void set_relvo_cf();
  rt::Result<bool> partner_change(std::string_view alias, std::string_view routine,
                                  const rt::Decimal& code, const PartnerSwitch& how);

  State& state_;
  HeaderFrameHost& host_;
  HeaderFrameSettings settings_;
  std::array<PageLook, kHeaderPageCount + 1> looks_{};  // [0] unused
  int activepage_ = 1;
  int gpret_ = 0;
  bool cli_blocat_ = false;
  int tsc_ = 0, prc_ = 0, rif_ = 0;
  int vfclsd_ = 0;
  bool relvo_cf_ = false;
  bool ccautomat_ = false;
  bool nrbonuri_ = false;
  NoteBox note2_, note3_;  // the design geometry of the note boxes of pages 2 and 3
};

}  // namespace trans
