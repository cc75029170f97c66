// trans::EntryForm: the rules of the document-entry form set (`comtranz_scx`) that need no
// window. The window binds its boxes to the State the form works on and forwards its events
// here; the form saves only through the engine and reads documents only through the engine's
// numbering and opening, so what the window shows is what the tables hold.
//
// - load(kind): makes the kind's transaction object `o_<kind>` through `mktrobject`; a failure
//   shows "Eroare la initializarea tranzactiei" titled "Tranzactia initiala: " + kind and
//   answers false.
// - frmgtr_assign(): the kind's line page (`trandd`, also shown as `trand`), the lines page
//   frame's automatic program (`fetrqry`, handed to pgtrd's FETRQRY_ASSIGN when it changes)
//   and the flow frame's page, by the rules of page_choice.h.
// - set_trand(n) shows a line page; the flow page's "Manual" button follows (not on page 2).
//   set_activepage(n) asks the mobile-scan hook first when it applies (a refusal keeps the
//   page), then runs pgxrdwh for page 5; Init/Activate of pages 3 and 5 go to pgtrd.
// - set_first(v): the new-document mark; the flow frame's enabled states follow it.
// - donrdov(): the number box checked again (E2's nrdov): an existing document is opened into
//   the state with its totals, its partner (stored_partner: the marks, the name, the fiscal
//   code handed to the header page) and its override log read from the header's `notai`; a number
//   no header holds is a new document whose totals are its own (none), not the last one's. Leaving
//   a document (leave_document, also before another is opened) writes the log back when it holds an
//   override, then commits the header; a header written ahead of a first line that never came
//   (the note of a new document) goes again (drop_unlined_headers).
// - may_close(line_typed): leaving the window with a line typed and not added asks
//   "Linia tastata nu a fost adaugata. Renuntati la ea?"; "Nu" keeps the window.
// - adauga(): the line typed saved (kor: the line being corrected changed) through the
//   engine's line writer; sterge(recno) deletes a saved line; the engine's after-line steps
//   recompute the totals. A refusal the writer did not show itself (an error: a lock not
//   had, a table not open) is shown as a warning.
// - setmemv(kind): for "fc" and "rx" the flow pages' object does it; for the other kinds the
//   current article row goes into the line and its prices are proposed (p2s "setmemv").
// - scatt/gath: the flow pages' object's SCATT/GATH.
// - prvr: the article's sale price in lei for the client (vlei on price 1 when the header's
//   price group is 1, else on the sale price); prvchk(pftva): with fixed prices, `prvnok` when
//   the price is below `prvr` or the margin is negative.
// - before_line_browse(): the location keys refreshed (uc) unless the firm turned it off
//   (`nu_lpk`).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"
#include "shell/rights/override_log.h"
#include "transactions/document_writer/document_open.h"
#include "transactions/engine/engine.h"
#include "transactions/form/page_choice.h"
#include "transactions/lines/article_line.h"
#include "transactions/lookups/comtranz_pickers.h"

namespace trans {

// What the form set calls of the flow pages' object (`pgtrd`) for its line pages.
class LinePageCalls {
 public:
  virtual ~LinePageCalls() = default;
  virtual void FETRQRY_ASSIGN(std::string_view /*value*/) {}
  virtual void SETMEMV(std::string_view /*kind*/) {}
  virtual void SCATT(bool /*blnk*/, std::string_view /*olst*/, std::string_view /*elst*/) {}
  virtual void GATH(std::string_view /*olst*/, std::string_view /*elst*/) {}
  // pgtrd.rx.PGXRDWH for page 5.
  virtual void PGXRDWH(int /*page*/) {}
  virtual void Pg3Init() {}
  virtual void Pg3Activate() {}
  virtual void Pg5Init() {}
  virtual void Pg5Activate() {}
  // The mobile-scan hook (ap_assign) asked before the line page changes; false keeps it.
  virtual bool ap_assign(int /*page*/) { return true; }
  // chtran: the flow page of the kind activated.
  virtual void activate_flow(std::string_view /*kind*/, std::string_view /*form*/) {}
};

// The header's memo `notai` of the document in entry.
class HeaderMemo {
 public:
  virtual ~HeaderMemo() = default;
  // The memo; nullopt when the document has no header yet.
  virtual rt::Result<std::optional<std::string>> read(const Document& doc) = 0;
  // The memo written and the header committed.
  virtual rt::Status write(const Document& doc, const std::string& memo) = 0;
};

// The memo of the local header table (under its document-key tag), written under the
// header's record lock.
class LocalHeaderMemo : public HeaderMemo {
 public:
  explicit LocalHeaderMemo(rt::Session& session, std::string alias = "fisdoc",
                           std::string tag = "ffn")
      : session_(session), alias_(std::move(alias)), tag_(std::move(tag)) {}
  rt::Result<std::optional<std::string>> read(const Document& doc) override;
  rt::Status write(const Document& doc, const std::string& memo) override;

 private:
  rt::Session& session_;
  std::string alias_, tag_;
};

// The memo of the header on the SQL back end: read and written by the document key, values
// bound, the header table committed after the write.
class ServerHeaderMemo : public HeaderMemo {
 public:
  explicit ServerHeaderMemo(ServerLink& link) : link_(link) {}
  rt::Result<std::optional<std::string>> read(const Document& doc) override;
  rt::Status write(const Document& doc, const std::string& memo) override;

 private:
  ServerLink& link_;
};

// A currency's rate and rounding step (valuta); nullopt for a currency not there.
struct CurrencyRate {
  rt::Decimal curs, roun;
};
using CurrencyLookup = std::function<std::optional<CurrencyRate>(std::string_view currency)>;

// vlei: a sale price after the discount `pr` (percent), in lei: without a currency rounded to
// `prroun`, else times the currency's rate rounded to its step; 0 for an unknown currency.
rt::Decimal vlei(const rt::Decimal& price, std::string_view currency, const rt::Decimal& pr,
                 const rt::Decimal& prroun, const CurrencyLookup& rates);

struct EntryFormSettings {
  bool trandd_new = false;  // the newer line page
  bool use_cstoc = false;   // order stock
  bool mobilscan = false;
  bool has_rx = false;  // the firm has the kind rx
  bool nu_lpk = false;  // the location keys are not refreshed before a line browse
  bool prvfix = false;  // fixed sale prices: prvchk flags prices
  rt::Decimal prroun;   // the sale-price rounding step
  ArticleLineSettings article;
  OpenTables tables;
  PickerAliases partners;  // the nomenclatures a stored document's partner is read from
};

struct EntryFormParts {
  // mktrobject: o_<kind> made; false or an error is a failure.
  std::function<rt::Result<bool>(const std::string& kind)> mktrobject = {};
  LinePageCalls* pgtrd = nullptr;
  FlowFrames* frames = nullptr;  // the flow frame (setenabled)
  HeaderMemo* memo = nullptr;    // none: the override log stays in memory
  shell::OverrideLog* meminfos = nullptr;
  std::function<void()> uc = {};  // the location keys' refresh
  CurrencyLookup rates = {};
  // The automatic-issue object built for the manual lots; false: it could not be.
  std::function<bool()> dout_build = {};
  // S8's number check run by nrdov (none: accepted).
  std::function<rt::Result<bool>()> chknrdo = {};
  // The opening of an existing document into the state (none: open_document on the local
  // tables).
  std::function<rt::Result<bool>()> open = {};
  // The fiscal code of a stored document's partner, for the header page's fiscal-code box.
  std::function<void(std::string_view codf)> set_page_codf = {};
};

class EntryForm {
 public:
  EntryForm(rt::Session& session, lib::Messages& messages, State& state, Engine& engine,
            EntryFormSettings settings, EntryFormParts parts);

  State& state() { return state_; }
  rt::Session& session() { return session_; }
  Engine& engine() { return engine_; }
  EntryFormSettings& settings() { return settings_; }

  bool load(const std::string& kind);

  // The header frame's automatic switch (ccautomat) and the kind's automatic mark.
  void set_ccautomat(bool on) { ccautomat_ = on; }
  bool ccautomat() const { return ccautomat_; }
  void frmgtr_assign();
  int trandd() const { return trandd_; }
  const std::string& fetrqry() const { return fetrqry_; }
  // A flow page's pick names the program that proposes the lines (handed to pgtrd as well).
  void set_fetrqry(const std::string& program);
  int flow_page() const { return flow_page_; }

  int trand() const { return trand_; }
  void set_trand(int page);
  bool manual_enabled() const { return trans::manual_enabled(trand_); }
  int activepage() const { return activepage_; }
  bool set_activepage(int page);
  void page_init(int page);
  void page_activate(int page);

  bool first() const { return state_.doc.first; }
  void set_first(bool v);

  // The scanned document of the flow page (`nd01`) and the flow page's source form (`fd01`).
  std::string nd01, fd01, ft01;
  bool detaliiadd = false;
  // The `sql` switch of the lines page frame. Turning it on builds the automatic-issue
  // object (`dout`); when that fails the switch goes off again (false).
  bool sql = false;
  bool set_sql(bool on);
  bool sql_enabled() const { return trans::sql_enabled(state_.doc.fetr, state_.doc.kor); }
  bool dout_in_use() const { return trans::dout_in_use(sql, activepage_); }

  rt::Result<bool> donrdov();
  // chtran(kind, form): the kind's flow page activated; ft01, fd01, nd01 cleared.
  void chtran(std::string_view kind, std::string_view form);
  rt::Status leave_document();
  // The headers written here ahead of a first line (HeaderWriter::take_inserted) whose
  // documents still have no line are taken away again, as a refused first line's is.
  rt::Status drop_unlined_headers();
  // Whether the window may close: with a line typed and not added, the user says so.
  bool may_close(bool line_typed);
  // The override log was read from the header, and holds an override ("pw" shown).
  bool pw_visible() const { return meminfos_ && meminfos_->savedpass; }

  // "\<Adauga" of page 1: saves (or, while correcting, changes) the line.
  LineResult adauga();
  // Starts the correction of the saved line at `recno` (on the server its `No`): its values
  // into the line, read from the local line table, or as the lines grid's row gives them.
  rt::Status corecteaza(int32_t recno, const std::optional<Line>& row = std::nullopt);
  void renunta_corectie();
  LineResult sterge(int32_t recno);
  // The lines of the document as the tables hold them.
  rt::Result<std::vector<Line>> lines();

  // The price typed without VAT (pftva) is the line's price where the active line page has
  // no box of its own for that price (prva).
  void pftvav();
  rt::Status setmemv(std::string_view kind);
  void scatt(bool blnk, std::string_view olst, std::string_view elst);
  void gath(std::string_view olst, std::string_view elst);

  // prvr(prva, vvta, prv1, v1vta, pr): the reference sale price after the client's discount
  // `pr` (pred of the article's group), kept as reference_price().
  rt::Decimal prvr(const rt::Decimal& prva, std::string_view vvta, const rt::Decimal& prv1,
                   std::string_view v1vta, const rt::Decimal& pr);
  rt::Decimal reference_price() const { return prvr_; }
  void prvchk(const rt::Decimal& pftva);
  bool prvnok() const { return prvnok_; }
  // How the margin fields are drawn: none while prices pass; else red for a negative margin,
  // light cyan otherwise.
  enum class MarginLook { Plain, Red, LightCyan };
  MarginLook margin_look() const;

  void before_line_browse();

 private:
  rt::Status enter_document();
  rt::Status calcvt();
  void say_refusal(const LineResult& r);

  rt::Session& session_;
  lib::Messages& messages_;
  State& state_;
  Engine& engine_;
  EntryFormSettings settings_;
  EntryFormParts parts_;
  LinePageCalls default_calls_;
  LinePageCalls* pgtrd_;
  shell::OverrideLog own_log_;
  shell::OverrideLog* meminfos_;
  bool ccautomat_ = false;
  int trandd_ = 1, trand_ = 1, activepage_ = 1, flow_page_ = 0;
  std::string fetrqry_;
  int32_t kor_recno_ = 0;
  rt::Decimal prvr_;
  bool prvnok_ = false;
};

inline constexpr std::string_view kEroareInitializare = "Eroare la initializarea tranzactiei";
inline constexpr std::string_view kTranzactiaInitiala = "Tranzactia initiala: ";
inline constexpr std::string_view kLiniaNeadaugata =
    "Linia tastata nu a fost adaugata. Renuntati la ea?";

}  // namespace trans
