#include "transactions/form/entry_form.h"

#include <fmt/format.h>

#include "data/documents/keys.h"
#include "lib/values/text_helpers.h"
#include "lib/values/value_helpers.h"
#include "runtime/session/keep_selected.h"
#include "transactions/document_writer/live_header.h"
#include "transactions/form/stored_partner.h"
#include "transactions/line_writer/server_exec.h"
#include "transactions/line_writer/table_locks.h"
#include "transactions/lines/line_page_fields.h"
#include "transactions/lines/prices.h"

namespace trans {

namespace {

// The header area of the document, positioned on its live header; nullptr when the document
// has none.
rt::Result<rt::WorkArea*> header_of(rt::Session& session, const std::string& alias,
                                    const std::string& tag, const Document& doc) {
  rt::WorkArea* a = session.area(alias);
  if (!a)
    return rt::Error(rt::err::kNoTableInUse, fmt::format("The headers {} are not open", alias));
  if (auto st = a->set_order(tag); !st) return st.error();
  auto key = data::doc_key(doc.fetr, doc.fldo, doc.nrdo);
  if (!key) return key.error();
  auto found = seek_live(*a, *key);
  if (!found) return found.error();
  return *found ? a : nullptr;
}

}  // namespace

rt::Result<std::optional<std::string>> LocalHeaderMemo::read(const Document& doc) {
  rt::KeepSelected keep(session_);
  rt::WorkArea* a = session_.area(alias_);
  if (!a)
    return rt::Error(rt::err::kNoTableInUse, fmt::format("The headers {} are not open", alias_));
  // Taken before header_of, which switches the area to tag_; the area is looked up here as well
  // because the guard needs it.
  KeepOrder order(*a);
  auto h = header_of(session_, alias_, tag_, doc);
  if (!h) return h.error();
  if (!*h) return std::optional<std::string>{};
  auto v = (*h)->value("notai");
  if (!v) return v.error();
  // A header whose memo holds no text gives an empty string, not nullopt, because leave_document
  // takes nullopt to mean there is no header to write to.
  return std::optional<std::string>{v->is_text() ? v->text() : std::string()};
}

rt::Status LocalHeaderMemo::write(const Document& doc, const std::string& memo) {
  rt::KeepSelected keep(session_);
  rt::WorkArea* a = session_.area(alias_);
  if (!a)
    return rt::Error(rt::err::kNoTableInUse, fmt::format("The headers {} are not open", alias_));
  KeepOrder order(*a);
  auto h = header_of(session_, alias_, tag_, doc);
  if (!h) return h.error();
  // Without a header nothing is written and the result is still ok, so a caller that needs to know
  // must call read first, as leave_document does.
  if (!*h) return rt::Status::ok();
  // The record number is valid only after header_of has positioned the area. Being declared last,
  // the lock is destroyed before the order and selection guards.
  RecordLock lock(**h, (*h)->recno());
  if (auto st = lock.take(); !st) return st;
  return (*h)->replace({{"notai", rt::Value::memo(memo)}});
}

namespace {

// The placeholder numbers are positions in the vector from header_key, so the two must change
// together. The binary comparison tells upper from lower case and counts trailing blanks, which is
// why the text keys are bound trimmed.
constexpr const char* kHeaderKey = "binary `fetr` = ?p0 and binary `fldo` = ?p1 and `nrdo` = ?p2";

std::vector<rt::Value> header_key(const Document& d) {
  return {rt::Value::character(lib::trimmed(d.fetr)), rt::Value::character(lib::trimmed(d.fldo)),
          rt::Value::numeric(d.nrdo)};
}

}  // namespace

rt::Result<std::optional<std::string>> ServerHeaderMemo::read(const Document& doc) {
  auto r = server_exec(link_, std::string("select `notai` from `fisdoc` where ") + kHeaderKey,
                       header_key(doc));
  if (!r) return r.error();
  const std::optional<rt::Value> v = first_value(*r);
  if (!v) return std::optional<std::string>{};  // no header
  return std::optional<std::string>{v->is_text() ? v->text() : std::string()};
}

rt::Status ServerHeaderMemo::write(const Document& doc, const std::string& memo) {
  std::vector<rt::Value> values = header_key(doc);
  // Appended after the three key values, the memo becomes position 3, the ?p3 of the update.
  values.push_back(rt::Value::memo(memo));
  auto r = server_exec(link_, std::string("update `fisdoc` set `notai` = ?p3 where ") + kHeaderKey,
                       values);
  if (!r) return r.error();
  auto c = server_exec(link_, "commit", {});
  if (!c) return c.error();
  return rt::Status::ok();
}

// Example: price 200 with pr 10 gives net 180. With a blank currency, 180 is rounded to prroun;
// with a currency at rate 5, 900 is rounded to that currency's own step and prroun is not used.
rt::Decimal vlei(const rt::Decimal& price, std::string_view currency, const rt::Decimal& pr,
                 const rt::Decimal& prroun, const CurrencyLookup& rates) {
  const rt::Decimal net = price * (rt::Decimal(1) - pr / rt::Decimal(100));
  const std::string v = lib::trimmed(currency);
  if (v.empty()) return lib::eroun(net, prroun);
  // With no lookup supplied, every non-blank currency counts as unknown and the price comes out as
  // 0.
  const std::optional<CurrencyRate> r = rates ? rates(v) : std::nullopt;
  if (!r) return rt::Decimal(0);
  return lib::eroun(net * r->curs, r->roun);
}

EntryForm::EntryForm(rt::Session& session, lib::Messages& messages, State& state, Engine& engine,
                     EntryFormSettings settings, EntryFormParts parts)
    : session_(session),
      messages_(messages),
      state_(state),
      engine_(engine),
      settings_(std::move(settings)),
      parts_(std::move(parts)),
      pgtrd_(parts_.pgtrd ? parts_.pgtrd : &default_calls_),
      meminfos_(parts_.meminfos ? parts_.meminfos : &own_log_) {}

bool EntryForm::load(const std::string& kind) {
  const std::string k = lib::trimmed(kind);
  // A missing factory counts as success. A plain false shows only the general line, while an error
  // adds its own message below it.
  rt::Result<bool> made = parts_.mktrobject ? parts_.mktrobject(k) : rt::Result<bool>(true);
  if (made && *made) return true;
  std::vector<std::string> lines = {std::string(kEroareInitializare)};
  if (!made) lines.push_back(made.error().message);
  messages_.msgbox(std::string(kTranzactiaInitiala) + k, lines);
  return false;
}

void EntryForm::frmgtr_assign() {
  PageChoiceInput in;
  in.kind = state_.doc.fetr;
  in.automatic = state_.flags.fetraut;
  in.trandd_new = settings_.trandd_new;
  in.ccautomat = ccautomat_;
  in.use_cstoc = settings_.use_cstoc;
  in.mobilscan = settings_.mobilscan;
  in.has_rx = settings_.has_rx;
  trandd_ = line_page(in);
  set_fetrqry(fetrqry_for(in));
  flow_page_ = trans::flow_page(in);
  set_trand(trandd_);
}

void EntryForm::set_fetrqry(const std::string& program) {
  // An unchanged program is not handed on again, so repeated assignments for the same kind do not
  // call FETRQRY_ASSIGN a second time.
  if (program == fetrqry_) return;
  fetrqry_ = program;
  pgtrd_->FETRQRY_ASSIGN(fetrqry_);
}

void EntryForm::set_trand(int page) {
  // trand_ holds the page asked for, whatever the hook answers; activepage_ moves only when
  // set_activepage accepts.
  trand_ = page;
  (void)set_activepage(page);
}

bool EntryForm::set_activepage(int page) {
  // The hook is asked before activepage_ changes, so a refusal leaves nothing to undo and PGXRDWH
  // is not run.
  if (asks_ap_assign(settings_.mobilscan, fd01) && !pgtrd_->ap_assign(page)) return false;
  activepage_ = page;
  if (page == 5) pgtrd_->PGXRDWH(page);
  return true;
}

void EntryForm::page_init(int page) {
  if (page == 3) pgtrd_->Pg3Init();
  if (page == 5) pgtrd_->Pg5Init();
}

void EntryForm::page_activate(int page) {
  if (page == 3) pgtrd_->Pg3Activate();
  if (page == 5) pgtrd_->Pg5Activate();
}

bool EntryForm::set_sql(bool on) {
  // Availability is tested first, so the object is not built for a document that cannot use the
  // switch. Switching off builds nothing, and a missing dout_build counts as built.
  if (on && !sql_enabled()) on = false;
  if (on && parts_.dout_build && !parts_.dout_build()) on = false;
  sql = on;
  return on;
}

void EntryForm::set_first(bool v) {
  state_.doc.first = v;
  if (parts_.frames) parts_.frames->setenabled();
}

rt::Status EntryForm::calcvt() { return engine_.totals().calcvt(); }

rt::Result<bool> EntryForm::donrdov() {
  // Leaving must come first: enter_document clears the override log, and overrides not yet written
  // to the header would be lost with it.
  if (auto st = leave_document(); !st) return st.error();
  Numbering::NrdovSteps steps;
  steps.chknrdo = parts_.chknrdo;
  steps.open = [this]() -> rt::Result<bool> {
    if (parts_.open) {
      auto opened = parts_.open();
      // Both an error and a plain false are passed on as they are, before the partner is looked
      // up.
      if (!opened || !*opened) return opened;
    } else {
      auto lines = open_document(session_, state_, settings_.tables);
      if (!lines) return lines.error();
    }
    // The header holds the partner's code only: its marks, its name and its fiscal code are
    // read back for the header page.
    auto codf = stored_partner(session_, state_, settings_.partners);
    if (!codf) return codf.error();
    if (parts_.set_page_codf) parts_.set_page_codf(*codf);
    return true;
  };
  steps.calcvt = [this] { return calcvt(); };
  auto ok = engine_.numbering().nrdov(steps);
  if (!ok) return ok.error();
  if (*ok) {
    // a number no header holds yet starts from its own (empty) totals, not the last
    // document's
    if (state_.doc.first) {
      if (auto st = calcvt(); !st) return st.error();
    }
    // Reached only for an accepted number; after a refusal the log in memory is left as it was.
    if (auto st = enter_document(); !st) return st.error();
  }
  return *ok;
}

void EntryForm::chtran(std::string_view kind, std::string_view form) {
  pgtrd_->activate_flow(kind, form);
  ft01.clear();
  fd01.clear();
  nd01.clear();
}

rt::Status EntryForm::enter_document() {
  // Emptied before the header is read, so a document without a header or a memo store does not
  // inherit the previous document's overrides.
  meminfos_->clear();
  meminfos_->updated = false;
  meminfos_->savedpass = false;
  if (!parts_.memo) return rt::Status::ok();
  auto memo = parts_.memo->read(state_.doc);
  if (!memo) return memo.error();
  if (*memo) meminfos_->read_memo(**memo);
  return rt::Status::ok();
}

rt::Status EntryForm::leave_document() {
  // A failure here does not stop the log from being written. It is returned at the end, unless
  // reading or writing the memo fails, in which case that error is returned instead.
  const rt::Status dropped = drop_unlined_headers();
  if (!parts_.memo || !meminfos_->updated || !meminfos_->savedpass) return dropped;
  auto memo = parts_.memo->read(state_.doc);
  if (!memo) return memo.error();
  if (!*memo) return dropped;  // a document never saved has no header to hold it
  const std::string text = meminfos_->write_memo(**memo);
  if (auto st = parts_.memo->write(state_.doc, text); !st) return st;
  // Cleared only after a successful write, so a failed one is tried again at the next leave.
  meminfos_->updated = false;
  return dropped;
}

rt::Status EntryForm::drop_unlined_headers() {
  rt::Status first_error = rt::Status::ok();
  for (const DocumentKey& key : engine_.headers().take_inserted()) {
    // The engine reads and removes by the state's document key: it is that document's while
    // the check runs (the boxes may already name the next document).
    Document& d = state_.doc;
    const DocumentKey now{d.fetr, d.fldo, d.nrdo};
    d.fetr = key.fetr;
    d.fldo = key.fldo;
    d.nrdo = key.nrdo;
    // The lambda keeps its early returns inside, so the typed document key is put back below on
    // every one of these paths.
    rt::Status st = [&]() -> rt::Status {
      auto lines = engine_.totals().lines();
      if (!lines) return lines.error();  // unknown: the header stays
      if (!lines->empty()) return rt::Status::ok();
      return engine_.headers().remove_new_header();
    }();
    d.fetr = now.fetr;
    d.fldo = now.fldo;
    d.nrdo = now.nrdo;
    // Only the first failure is kept, and the loop goes on with the remaining headers.
    if (!st && first_error) first_error = st;
  }
  return first_error;
}

bool EntryForm::may_close(bool line_typed) {
  // The question is asked only when a line was typed; otherwise closing is allowed without a
  // message.
  return !line_typed || messages_.nuda(kLiniaNeadaugata) == lib::kNuda_Da;
}

LineResult EntryForm::adauga() {
  LineResult r;
  if (state_.doc.kor) {
    r = engine_.lines().change(kor_recno_);
    // A refused change keeps correction mode and the record number, so the next call tries the
    // same line again.
    if (r.written) {
      state_.doc.kor = false;
      kor_recno_ = 0;
      state_.RESMAFTU();
    }
  } else {
    // the record button's rules: a line to a client waits for the client; an automatic kind
    // records its document
    const ButtonResult b = engine_.removal().trpb1v(1);
    r = b.line;
    // The button's own outcome replaces the line's, because the button's rules can refuse or do
    // more than the line writer alone.
    r.written = b.done;
    r.message = b.message;
  }
  say_refusal(r);
  return r;
}

void EntryForm::say_refusal(const LineResult& r) {
  if (r.written || r.message.empty()) return;
  // the writer's refusals of a rule are on the status line already; an error is not
  const bool said = r.message == kOperatiaNu || r.message == kCantitatePreaMare ||
                    r.message == kAlegetiClientul || r.message == kNuSaInregistrat ||
                    r.message.find(" blocheaza fisierele!") != std::string::npos;
  if (!said) messages_.warn(r.message);
}

rt::Status EntryForm::corecteaza(int32_t recno, const std::optional<Line>& row) {
  if (row) {
    state_.line = *row;
  } else if (auto st = engine_.lines().load(recno); !st) {
    return st;
  }
  state_.doc.kor = true;
  kor_recno_ = recno;
  return rt::Status::ok();
}

void EntryForm::renunta_corectie() {
  state_.doc.kor = false;
  kor_recno_ = 0;
  state_.RESMAFTU();
}

LineResult EntryForm::sterge(int32_t recno) {
  LineResult r = engine_.lines().remove(recno);
  say_refusal(r);
  // Deleting the line under correction ends the correction; otherwise adauga would try to change a
  // record just removed.
  if (r.written && state_.doc.kor && kor_recno_ == recno) renunta_corectie();
  return r;
}

rt::Result<std::vector<Line>> EntryForm::lines() {
  // Read into a scratch state, so that the document in entry keeps its header as typed.
  State scratch;
  scratch.doc.fetr = state_.doc.fetr;
  scratch.doc.fldo = state_.doc.fldo;
  scratch.doc.nrdo = state_.doc.nrdo;
  return open_document(session_, scratch, settings_.tables);
}

void EntryForm::pftvav() {
  for (const LineBox& b : line_boxes(activepage(), state_.doc.fetr))
    if (b.source == "prva") return;
  state_.line.prva = state_.line.pftva;
}

rt::Status EntryForm::setmemv(std::string_view kind) {
  const std::string k = lib::trimmed(kind);
  if (k == "fc" || k == "rx") {
    pgtrd_->SETMEMV(k);
    return rt::Status::ok();
  }
  // A copy, so the client values of this document do not stay behind in the form's settings.
  ArticleLineSettings a = settings_.article;
  a.client.tred = state_.doc.tred;
  a.client.ccod = state_.doc.ccod;
  a.client.disc = state_.doc.disc;
  if (auto st = trans::setmemv(session_, state_, a); !st) return st;
  // Runs after the article row has been put into the line, because it works on that line.
  p2s(state_.line, "setmemv");
  return rt::Status::ok();
}

void EntryForm::scatt(bool blnk, std::string_view olst, std::string_view elst) {
  pgtrd_->SCATT(blnk, olst, elst);
}

void EntryForm::gath(std::string_view olst, std::string_view elst) { pgtrd_->GATH(olst, elst); }

rt::Decimal EntryForm::prvr(const rt::Decimal& prva, std::string_view vvta, const rt::Decimal& prv1,
                            std::string_view v1vta, const rt::Decimal& pr) {
  const bool group1 = lib::trimmed(state_.doc.gpret) == "1";
  // The result is also kept in prvr_, which prvchk compares against, so this must run for the
  // article before its price is checked.
  prvr_ = group1 ? vlei(prv1, v1vta, pr, settings_.prroun, parts_.rates)
                 : vlei(prva, vvta, pr, settings_.prroun, parts_.rates);
  return prvr_;
}

void EntryForm::prvchk(const rt::Decimal& pftva) {
  if (!settings_.prvfix) {
    prvnok_ = false;
    return;
  }
  const rt::Decimal margin = adaos(pftva, state_.line.redu, state_.line.prun);
  // With a reference of 90, a price of 85 is flagged, while exactly 90 passes unless the margin is
  // negative.
  prvnok_ = pftva < prvr_ || margin < rt::Decimal(0);
}

EntryForm::MarginLook EntryForm::margin_look() const {
  if (!prvnok_) return MarginLook::Plain;
  // The colour follows the margin stored in the line, not the one prvchk computed, so a price
  // flagged only for being below the reference shows light cyan.
  return state_.line.adaos < rt::Decimal(0) ? MarginLook::Red : MarginLook::LightCyan;
}

void EntryForm::before_line_browse() {
  if (!settings_.nu_lpk && parts_.uc) parts_.uc();
}

}  // namespace trans
