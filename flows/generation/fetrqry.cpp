/*
 * Makes a new document's lines from the rows of a source document. SEL stores the source's key and
 * opens its rows as the work table; action then routes the engine's calls. ADDFSD1 decides whether
 * the source may be used, ADDFSD2 links source and target, and URM goes through the rows and
 * closes with URM2. The source key set by SEL is read again when linking, and the mark noted at
 * addfsd1 is held until URM2 or the guard in URM frees it. The remaining methods serve the detail
 * window and its error rules.
 */
#include "flows/generation/fetrqry.h"

#include <fmt/format.h>

#include <filesystem>

#include "flows/linking.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/session/transfer.h"

namespace flows {

// Releases the mark the engine took for this document when URM ends, however it ends.
class FETRQRY::MarkGuard {
 public:
  explicit MarkGuard(FETRQRY& g) : g_(g) {}
  ~MarkGuard() { release(); }
  MarkGuard(const MarkGuard&) = delete;
  MarkGuard& operator=(const MarkGuard&) = delete;
  // The flag is cleared before the write, so a second call, such as the destructor's after an
  // explicit release, does nothing. The write's result is dropped because a destructor has no way
  // to report it.
  void release() {
    if (!g_.mark_taken_) return;
    g_.mark_taken_ = false;
    if (g_.s_.status != nullptr) (void)g_.s_.status->write(g_.s_.dpath, "");
  }

 private:
  FETRQRY& g_;
};

FETRQRY::FETRQRY(GenerationServices services, std::string name)
    : s_(std::move(services)), name_(std::move(name)) {}

FETRQRY::~FETRQRY() = default;

rt::WorkArea* FETRQRY::work_table() { return s_.session.area(cali); }

trans::AutoResult FETRQRY::action(std::string_view action, trans::AutoDocContext& ctx) {
  // An empty action means the same as "urm"; a name not handled below gets a default result.
  if (action.empty() || action == "urm") {
    const UrmResult r = URM(ctx);
    return trans::AutoResult{r.ok(), r.message, false};
  }
  if (action == "detalii") {
    DTBROW();
    return {};
  }
  if (action == "addfsd1") {
    // The engine took the mark just before; it stays until URM2.
    mark_taken_ = s_.status != nullptr;
    const bool yes = ADDFSD1(ctx);
    return trans::AutoResult{yes, {}, true};
  }
  if (action == "addfsd2") {
    if (auto st = ADDFSD2(ctx); !st.is_ok())
      return trans::AutoResult{false, st.error().message, true};
    return trans::AutoResult{true, {}, true};
  }
  return {};
}

bool FETRQRY::SEL(const std::string& fetr, const std::string& fldo, int64_t nrdo) {
  ft01 = fetr;
  fd01 = fldo;
  nd01 = nrdo;
  // The source key is published under both sets of names before the adapter is made and filled.
  s_.vars.set("ft01", rt::Value::character(fetr));
  s_.vars.set("fd01", rt::Value::character(fldo));
  s_.vars.set("nd01", rt::Value::numeric(rt::Decimal(nrdo)));
  s_.vars.set("fetr", rt::Value::character(fetr));
  s_.vars.set("fldo", rt::Value::character(fldo));
  s_.vars.set("nrdo", rt::Value::numeric(rt::Decimal(nrdo)));
  rt::KeepSelected keep(s_.session);
  // Drops the adapter and table of an earlier selection, so SEL can be called again for another
  // source.
  ca_.reset();
  if (s_.session.used(cali)) (void)s_.session.close(cali);
  std::unique_ptr<GenerationAdapter> ca = make_adapter();
  if (!ca->fill()) return false;
  rt::WorkArea* w = s_.session.area(ca->alias);
  if (w == nullptr) return false;
  // For a source "re", rows that already have an onrdo are marked deleted, and URM passes over
  // deleted rows. A failure here is shown, but the selection goes on.
  if (ft01 == "re" && w->field_index("onrdo")) {
    if (auto st = w->delete_records(rt::Scope::all().for_("!ISNULL(onrdo)")); !st.is_ok()) {
      s_.messages.msgbox(kAtentie, {st.error().message});
    }
  }
  // A "public" generator keeps its adapter for as long as the selection lasts. The others detach
  // it, copy the rows to a .dbf file and work on that.
  if (dtform_type == "public") {
    ca_ = std::move(ca);
    (void)w->go_top();
    return true;
  }
  (void)ca->cdetach();
  const std::string path = (std::filesystem::path(s_.vzresodir) / (cali + ".dbf")).string();
  // When rgfile names the work table itself, nothing is copied and the file already at that path
  // is opened as it stands.
  const bool is_rgfile = !rgfile.empty() && rgfile == cali;
  if (!is_rgfile) {
    if (auto n = rt::copy_to(*w, path); !n) {
      s_.messages.msgbox(kAtentie, {n.error().message});
      (void)s_.session.close(ca->alias);
      return false;
    }
  }
  (void)s_.session.close(ca->alias);
  ca.reset();
  rt::UseOptions o;
  o.alias = cali;
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Exclusive;
  auto opened = s_.session.use(path, o);
  if (!opened) {
    s_.messages.msgbox(kAtentie, {opened.error().message});
    return false;
  }
  (void)(*opened)->go_top();
  return true;
}

// The message is passed on only for a refused line; a written one returns an empty text.
Urm1Result FETRQRY::save_line(trans::AutoDocContext& ctx) {
  const trans::LineResult r = ctx.save();
  if (r.written) return {LineOutcome::Written, {}};
  return {LineOutcome::Refused, r.message};
}

// A refused line does not stop the run. URM2 is called even when there is no work table, so the
// mark is still freed and the totals are still computed.
UrmResult FETRQRY::URM(trans::AutoDocContext& ctx) {
  MarkGuard mark(*this);
  UrmResult result;
  rt::KeepSelected keep(s_.session);
  rt::WorkArea* w = work_table();
  // Counted once before the loop, so rows appended while lines are being made are not visited.
  const int total = w ? static_cast<int>(w->reccount()) : 0;
  // If a thermometer is wanted but none is supplied, no progress is shown at all; the row counter
  // appears only when use_thrm is off.
  Thermometer* thrm = use_thrm ? s_.thermometer : nullptr;
  if (thrm) thrm->start(kAdaugare, total);
  if (w != nullptr) {
    (void)s_.session.select(cali);
    for (int32_t r = 1; r <= total; ++r) {
      // Going by record number lets the loop find its next row even if URM1 moved the pointer.
      if (!w->go(r).is_ok() || w->deleted()) continue;
      const Urm1Result one = URM1(ctx);
      if (one.outcome == LineOutcome::Written) ++result.written;
      if (one.outcome == LineOutcome::Refused) {
        // Keeps the first refusal's text only: after three refusals, refused is 3 and message is
        // that of the first.
        if (result.refused++ == 0) result.message = one.message;
      }
      if (thrm) {
        thrm->advance(r);
      } else if (!use_thrm) {
        s_.messages.ww(1, fmt::format("{:>8}/{:>8}", r, total));
      }
    }
  }
  URM2(ctx);
  mark.release();
  if (thrm) thrm->complete();
  if (!use_thrm) s_.messages.ww(0);
  return result;
}

void FETRQRY::URM2(trans::AutoDocContext& ctx) {
  (void)ctx;
  for (const auto& [n, alias] : s_.session.aused()) {
    // Cursors are passed over; only real tables are flushed, and this happens before the mark is
    // freed.
    if (rt::WorkArea* a = s_.session.area(n); a != nullptr && !a->is_cursor()) (void)a->flush();
  }
  if (mark_taken_ && s_.status != nullptr) (void)s_.status->write(s_.dpath, "");
  mark_taken_ = false;
  ok = true;
  if (s_.session.used(s_.line_alias)) (void)s_.session.select(s_.line_alias);
  if (s_.totals != nullptr) {
    // A failure in the totals is shown but does not change the result of URM.
    if (auto st = s_.totals->calcvt(); !st.is_ok()) s_.messages.ww(-1, st.error().message);
  }
}

// Two gates in turn: the right to use the source, then the error rules. ok ends up holding the
// same answer that is returned.
bool FETRQRY::ADDFSD1(trans::AutoDocContext& ctx) {
  const trans::State& st = ctx.state();
  const int64_t nrdo = st.doc.nrdo.to_int64();
  auto by_level = [&] {
    if (s_.dflw == nullptr) return true;
    Entering e{st.doc.fetr, st.doc.fldo, {st.doc.ft, st.doc.fd, st.doc.nd.to_int64()}};
    // The user's level must be strictly lower: 2 against 3 passes, 3 against 3 is refused. Without
    // a flow there is nothing to compare and the source is allowed.
    return s_.dflw->xlevel < s_.dflw->level(st.doc.fetr, st.doc.fldo, e);
  };
  if (addfsd1ok == "true") {
    ok = true;
  } else if (addfsd1ok == "doccurent") {
    // The current document passes without a level test; by_level runs only when it is not current.
    ok = (s_.doccurent && s_.doccurent()) || by_level();
  } else {
    ok = by_level();
  }
  // Runs before the refusal below, so also for a source that may not be used; its result is not
  // looked at.
  if (chkfirstkey && s_.dflw != nullptr) (void)s_.dflw->chkfirstkey(nrdo);
  if (!ok) {
    s_.messages.ww(-1, Dflow::kUsedSource);
    return false;
  }
  // When detaliiadd answers true, the error rules are not run.
  ok = (s_.detaliiadd && s_.detaliiadd()) ? true : DETALIIOK();
  return ok;
}

rt::Status FETRQRY::ADDFSD2(trans::AutoDocContext& ctx) {
  trans::State& st = ctx.state();
  // Without a flow nothing is linked, and this still counts as success.
  if (s_.dflw == nullptr) return rt::Status::ok();
  Dflow& flow = *s_.dflw;
  const Link source{ft01, fd01, nd01};
  const Link target{st.doc.fetr, st.doc.fldo, st.doc.nrdo.to_int64()};
  const bool current = s_.doccurent && s_.doccurent();
  Entering entering{st.doc.fetr, st.doc.fldo, {st.doc.ft, st.doc.fd, st.doc.nd.to_int64()}};
  Link header;
  rt::Status linked;
  rt::odbc::Connection* c = s_.sqs ? s_.sqs->connection() : nullptr;
  if (c != nullptr) {
    ServerSteps steps;
    if (current) {
      steps.current_source = source;
      steps.extended_key = {flow.kft, flow.kfd, flow.knd};
    } else {
      // Set only when the current document is not the source, and true only for a source "re".
      steps.receipt_source = ft01 == "re";
    }
    linked = link_server(*c, flow, source, target, steps, header, entering);
    // The new header went to the server before its link was known; a generator that writes
    // its lines past the engine's line writer leaves no header rewrite to carry it there.
    if (linked.is_ok() && !header.blank()) linked = flow.source().set_link(target, header);
  } else {
    linked = link_local(flow, target, header, entering);
  }
  // The document state and the variables are changed only after this test, so a failed link leaves
  // them at their former values.
  if (!linked.is_ok()) return linked;
  st.doc.ft = header.ft;
  st.doc.fd = header.fd;
  st.doc.nd = rt::Decimal(header.nd);
  s_.vars.set("ft", rt::Value::character(header.ft));
  s_.vars.set("fd", rt::Value::character(header.fd));
  s_.vars.set("nd", rt::Value::numeric(rt::Decimal(header.nd)));
  if (s_.refresh_flow_page) s_.refresh_flow_page();
  return rt::Status::ok();
}

rt::Status FETRQRY::ERR_REFR() {
  rt::WorkArea* w = work_table();
  if (!use_errs || w == nullptr) return rt::Status::ok();
  return errors.refresh(*w);
}

std::vector<EdbxBox> FETRQRY::EDBX_REFR() {
  std::vector<EdbxBox> boxes;
  if (auto st = ERR_REFR(); !st.is_ok()) {
    s_.messages.msgbox(kAtentie, {st.error().message});
    return boxes;
  }
  if (!use_edbx) return boxes;
  // ERR_REFR returns early when use_errs is off, so the filter is cleared here as well.
  if (rt::WorkArea* w = work_table()) (void)w->set_filter("");
  for (ErrorRule& r : errors.rules()) {
    // Unticked before the skip below, so rules that get no box also start without a tick.
    r.chkf = false;
    if (!r.toedb || r.cn <= 0) continue;
    boxes.push_back({r.key, fmt::format("{}={}", r.key, r.cn), r.descr, r.type == 'e'});
  }
  return boxes;
}

bool FETRQRY::DETALIIOK() {
  if (!use_errs) return true;
  rt::KeepSelected keep(s_.session);
  // The rules are built anew before each check, so rows found earlier do not decide the answer.
  IERRORS();
  if (auto st = ERR_REFR(); !st.is_ok()) {
    // A refresh that fails refuses the document, just as a blocking rule does.
    s_.messages.msgbox(kAtentie, {st.error().message});
    ok = false;
  } else {
    ok = errors.allow(s_.messages);
  }
  if (!ok) s_.messages.ww(-1, kExistaErori);
  return ok;
}

void FETRQRY::DTBROW(std::string_view act) {
  if (act == "ini" || s_.windows == nullptr) return;
  DetailWindowSetup setup;
  setup.caption =
      fmt::format("{}{}{}-{}-{}", lib::trimmed(dtform_title), kDetaliiSep, ft01, fd01, nd01);
  setup.type = dtform_type;
  setup.cfq = name_;
  setup.form_class = dtform_class;
  s_.windows->show(*this, setup);
}

rt::Status FETRQRY::NEXT(std::string_view key) {
  rt::WorkArea* w = work_table();
  if (w == nullptr) return rt::Status::ok();
  return errors.next(key, *w);
}

rt::Status FETRQRY::FILT(std::string_view key, bool checked) {
  rt::WorkArea* w = work_table();
  if (w == nullptr) return rt::Status::ok();
  return errors.filt(key, checked, *w);
}

// Looks the generator up on each call instead of storing it. The result is null for any other
// name, and also when the object found is not a FETRQRY, so callers must test it.
FETRQRY* GeneratorEntry::generator() const {
  DocumentGenerator* g = name_ == "fc2rx"   ? pgtrd_.fc2rx()
                         : name_ == "rx2re" ? pgtrd_.rx2re()
                                            : nullptr;
  return dynamic_cast<FETRQRY*>(g);
}

trans::AutoResult GeneratorEntry::action(std::string_view action, trans::AutoDocContext& ctx) {
  FETRQRY* g = generator();
  if (g == nullptr) return {};
  return g->action(action, ctx);
}

}  // namespace flows
