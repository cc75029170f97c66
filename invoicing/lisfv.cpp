/*
 * Runs one modal invoice print dialog for each call of lisfv(): readwh() prepares the report, the
 * print cursor and the page format, then the window calls back into button() and set_format()
 * until it returns. The document and the print values are borrowed through state_ and values_ only
 * during that call, so positions(), excess() and set_format() need an open dialog. The steps share
 * the session's cursor kClisfv, which exists only for an invoice layout, hence the used() tests
 * around it. print() and wrfisdoc() hand their errors to button(), which shows them and decides
 * whether the dialog closes. The result of lisfv() tells whether something was printed, not
 * whether every step succeeded.
 */
#include "invoicing/lisfv.h"

#include <fmt/format.h>

#include <algorithm>

#include "lib/values/text_helpers.h"
#include "output/report_layout.h"
#include "printing/delegates/deletype.h"
#include "printing/reports/lisav.h"
#include "printing/reports/print_copies.h"
#include "printing/reports/print_vars.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "shell/settings/option_memory.h"
#include "shell/settings/print_settings.h"
#include "transactions/form/print_config.h"

namespace invoicing {
namespace {

using lib::trimmed;
using rt::Value;

// A format's size order: A5 before A4 before the variable one.
int size_order(int f) {
  // The enum values cannot be compared directly: kVariabil is 1, the lowest number, yet it has to
  // rank above both fixed pages.
  switch (f) {
    case kA5:
      return 1;
    case kA4:
      return 2;
    default:
      return 3;
  }
}

// showformat: the format the positions fit.
int fitting(int efnrpo, int a5poz, int a4poz) {
  // Both limits are inclusive. With capacities 12 and 30, 12 positions give A5, 13 give A4 and 31
  // the variable format. With both capacities 0, as when no layout was loaded, one position is
  // already variable.
  if (efnrpo >= 0 && efnrpo <= a5poz) return kA5;
  if (efnrpo <= a4poz) return kA4;
  return kVariabil;
}

// Names match without regard to case and arrays are passed over. The pointer leads into vars, so
// it holds only until that vector changes.
const rt::mem::Variable* find_var(const std::vector<rt::mem::Variable>& vars,
                                  std::string_view name) {
  for (const auto& v : vars)
    if (rt::ascii_iequal(v.name, name) && !v.is_array()) return &v;
  return nullptr;
}

// Puts the session's own resolver back when the print's names are done with.
class OuterResolver {
 public:
  // was_ takes the current resolver before the body replaces it; the destructor then restores it
  // on every way out of the scope, early error returns included.
  OuterResolver(rt::Session& session, rt::Resolver* r) : session_(session), was_(session.outer()) {
    session_.set_outer(r);
  }
  ~OuterResolver() { session_.set_outer(was_); }
  // A copy would put the old resolver back a second time, at the end of its own life.
  OuterResolver(const OuterResolver&) = delete;
  OuterResolver& operator=(const OuterResolver&) = delete;

 private:
  rt::Session& session_;
  rt::Resolver* was_;
};

}  // namespace

Lisfv::Lisfv(LisfvContext context, LisfvWindow& window)
    : context_(std::move(context)), window_(window) {}

void Lisfv::shown_error(const rt::Error& e) const {
  if (context_.messages != nullptr) context_.messages->warn(e.message);
}

rt::Result<bool> Lisfv::lisfv(trans::State& state, printing::InvoicePrintValues& values) {
  state_ = &state;
  values_ = &values;
  // The driver object can run more than once, so what the last dialog left behind is reset here.
  printed_ = false;
  lcs_ = 0;
  topdf = false;
  rt::Session& session = *context_.session;

  // The options of the driver, with their defaults where the file has none.
  lfv_.clear();
  read_lfv();

  // The payment document: none unless the header has one.
  trans::Document& d = state.doc;
  // Capitals and trimming serve only the comparison; a code other than NA stays in the document as
  // it was written.
  const std::string flpl = rt::ascii_upper(trimmed(d.flpl));
  if (flpl.empty() || flpl == "NA") {
    d.flpl = "NA";
    d.srpl = std::string(5, ' ');
    d.nrpl = rt::Decimal(0);
    d.dtpl = rt::Date();
    d.supl = rt::Decimal(0);
  } else if (flpl == "BO" || flpl == "CR") {
    // These two kinds count as paid in full: 29.97 net and 5.69 VAT give 35.66. For other codes
    // the amount in the header stays.
    d.supl = (d.vtftva + d.vttva).round(2);
  }

  // When the preparation fails the window is never shown, but the clean-up below still runs,
  // because the cursor may have been made before the step that failed.
  rt::Status opened = readwh();
  if (opened) {
    window_.show(*this);
  } else {
    shown_error(opened.error());
  }
  if (session.used(kClisfv)) (void)session.close(kClisfv);
  // Writes back the same vector read_lfv() filled, so it must hold the newest options by now;
  // lfvcfg() reads them again for this reason.
  if (auto st = shell::rwmem(lfv_, "lfv", 1, context_.ppath, context_.windowed); !st)
    shown_error(st.error());
  state_ = nullptr;
  values_ = nullptr;
  return printed_;
}

void Lisfv::read_lfv() {
  if (auto st = shell::rwmem(lfv_, "lfv", 0, context_.ppath, context_.windowed); !st)
    shown_error(st.error());
  // An option that is absent, an array or not logical counts as off, so a failed read leaves both
  // switches off instead of stopping the dialog.
  const auto flag = [this](const char* name) {
    const rt::mem::Variable* v = find_var(lfv_, name);
    return v != nullptr && v->value().type() == rt::Type::Logical && v->value().logical();
  };
  lfv_pdelegat_ = flag("lfv_pdelegat");
  lfv_icli_ = flag("lfv_icli");
}

void Lisfv::lfvcfg() {
  if (!context_.lfvcfg) return;
  context_.lfvcfg();
  // The configuration wrote the options: the dialog goes on with them, and saves them so.
  read_lfv();
}

rt::Status Lisfv::readwh() {
  rt::Session& session = *context_.session;
  trans::Document& d = state_->doc;
  values_->dft = 0;
  values_->prof = 0;
  values_->txt = 1;
  trans::PrintConfig config(session, context_.confdrs_alias, context_.windowed);
  auto form = config.SETREPOF(d.fldo, d.tipd);
  if (!form) return form.status();
  repof_ = form->repof;
  config_format_ = form->format;

  if (context_.server_document) {
    if (auto st = context_.server_document(d); !st) return st;
  }
  auto efnrpo = clisfv_make(session, d, repof_, context_.cursor);
  if (!efnrpo) return efnrpo.status();
  values_->efnrpo = *efnrpo;

  // A report without a name or a layout that does not load is no error here: the capacities stay 0
  // and any positive count gets the variable format.
  a5poz_ = a4poz_ = 0;
  if (!trimmed(repof_).empty()) {
    if (auto layout = output::ReportLayout::load(context_.rpath + trimmed(repof_) + ".rlx")) {
      a5poz_ = layout->detail_rows_fit(output::kA5Height);
      a4poz_ = layout->detail_rows_fit(output::kA4Height);
    }
  }
  int f = fitting(values_->efnrpo, a5poz_, a4poz_);
  // The configuration can only enlarge the page: a configured A4 replaces a fitting A5, but a
  // configured A5 does not replace A4. The range test is needed because size_order() ranks an
  // unknown number like the variable format, which would then win.
  if (config_format_ >= kVariabil && config_format_ <= kA4 &&
      size_order(config_format_) > size_order(f))
    f = config_format_;
  // The capacity of A4 goes before that of A5 here, the reverse of fitting(). The cursor gets its
  // filler rows for both, so a later change of format only needs another filter and no rebuild.
  if (session.used(kClisfv))
    if (auto st = printing::clisfv_format(session, kClisfv, values_->efnrpo, a4poz_, a5poz_); !st)
      return st;
  // Set only once the cursor and its filler rows are ready; an earlier return leaves it at 0.
  values_->dft = 1;
  format_ = f;
  if (session.used(kClisfv))
    if (auto st = session.area(kClisfv)->set_filter(printing::format_filter(format_)); !st)
      return st;
  return rt::Status::ok();
}

bool Lisfv::format_enabled(int f) const {
  if (f == kVariabil) return true;
  // A page larger than the fitting one may be chosen, a smaller one not: if A5 fits, all three are
  // open; if A4 fits, A4 and variable; otherwise only variable.
  const int fit = fitting(values_ ? values_->efnrpo : 0, a5poz_, a4poz_);
  if (fit == kVariabil) return false;
  return f == kA4 || fit == kA5;
}

void Lisfv::set_format(int f) {
  if (values_ && ((f == kA5 && values_->efnrpo > a5poz_) || (f == kA4 && values_->efnrpo > a4poz_)))
    context_.messages->ww(1, kFormatTooSmall);
  format_ = f;
  if (context_.session->used(kClisfv))
    if (auto st = context_.session->area(kClisfv)->set_filter(printing::format_filter(f)); !st)
      shown_error(st.error());
  trans::PrintConfig config(*context_.session, context_.confdrs_alias, context_.windowed);
  repof_ = config.REPOF1(repof_, state_->doc.fldo, f);
}

int Lisfv::mxpoz() const {
  // Read from the configuration at each call. A failed read and a missing row both give 0, which
  // excess() takes as no limit.
  auto row = printing::read_confdrs(*context_.session, state_->doc.fldo, state_->doc.tipd,
                                    context_.confdrs_alias);
  return row && *row ? (*row)->mxpoz : 0;
}

std::string Lisfv::positions() const {
  // One position of 30 gives "1/30", padded to " 1/30"; a longer text such as "12/120" is not cut.
  return fmt::format("{:>5}", fmt::format("{}/{}", values_->efnrpo, mxpoz()));
}

std::string Lisfv::excess() const {
  const int m = mxpoz();
  // With 33 positions on a form of 30 the text is "-3".
  return m > 0 && values_->efnrpo > m ? std::to_string(m - values_->efnrpo) : std::string();
}

bool Lisfv::schimba_enabled() const {
  // Case matters here: "fa" is the document in preparation, while "FA" is already final and gets
  // no change.
  return context_.sch_doc && state_ != nullptr && trimmed(state_->doc.fldo) == "fa";
}

bool Lisfv::button(int pb) {
  lcs_ = pb;
  switch (pb) {
    case 1: {
      auto done = print();
      if (!done) shown_error(done.error());
      return false;
    }
    case 2: {
      // The dialog closes only after the header was written; on an error it stays open with the
      // values still in it.
      if (auto st = wrfisdoc(); !st) {
        shown_error(st.error());
        return false;
      }
      return true;
    }
    case 3: {
      if (!context_.sterge) return false;
      auto done = context_.sterge();
      if (!done) shown_error(done.error());
      return true;
    }
    case 4: {
      if (!schimba_enabled()) return false;
      auto done = context_.sch_doc();
      if (!done) {
        shown_error(done.error());
        return false;
      }
      // An answer of false is no error: the document did not become final and the dialog stays
      // open.
      return *done;
    }
    default:
      return false;
  }
}

rt::Status Lisfv::wrfisdoc() {
  trans::Document& d = state_->doc;
  // Must come before the list below, which takes the delegate kind from d.
  d.tdel = printing::DELETYPE(d.fetr, d.td, lfv_pdelegat_);
  auto written = context_.marks->write(d.fetr, d.fldo, d.nrdo,
                                       {{"flpl", Value::character(d.flpl)},
                                        {"srpl", Value::character(d.srpl)},
                                        {"nrpl", Value::numeric(d.nrpl)},
                                        {"dtpl", Value::date(d.dtpl)},
                                        {"supl", Value::numeric(d.supl)},
                                        {"dplp", Value::date(d.dplp)},
                                        {"acod", Value::numeric(d.acod)},
                                        {"tipi", Value::character(d.tipi)},
                                        {"nota", Value::character(d.nota)},
                                        {"ndel", Value::character(d.ndel)},
                                        {"tdel", Value::character(d.tdel)},
                                        {"disc", Value::numeric(d.disc)}});
  if (!written) return written.status();
  // The write itself worked but found no such header. It is turned into an error so that button()
  // shows it and does not take the save as done.
  if (!*written)
    return rt::Error(rt::err::kEndOfFile,
                     fmt::format("Documentul {} {} {} nu mai exista", trimmed(d.fetr),
                                 trimmed(d.fldo), d.nrdo.to_string()));
  return rt::Status::ok();
}

rt::Result<bool> Lisfv::print() {
  rt::Session& session = *context_.session;
  trans::Document& d = state_->doc;
  const bool proforma = values_->prof != 0;
  const std::string form = proforma ? rt::ascii_upper(d.fldo) : d.fldo;
  trans::PrintConfig config(session, context_.confdrs_alias, context_.windowed);
  // Asked again rather than taken from readwh(), because the proforma can be ticked while the
  // dialog is open and changes the form.
  auto report = config.SETREPOF(form, d.tipd);
  if (!report) return report.error();
  const std::string repof = trimmed(report->repof);
  const int lla = values_->lla == 1 ? 1 : 2;
  const std::string pdest = lla == 1 ? "prev" : "noco noej to print ";

  // The order of these steps matters: a refused client check must not ask for a final number, and
  // a refusal of either must come before wrfisdoc() so that the header stays untouched. A preview
  // skips both.
  if (lla == 2 && lfv_icli_ && context_.chicli && !context_.chicli()) return false;
  if (lla == 2 && context_.chnrs_nr) {
    auto go_on = context_.chnrs_nr(repof, proforma);
    if (!go_on) return go_on.error();
    if (!*go_on) return false;
  }
  if (auto st = wrfisdoc(); !st) return st.error();

  rt::KeepSelected keep(session);
  if (clisfv_host(repof) && session.used(kClisfv)) {
    if (auto st = clisfv_select(session); !st) return st.error();
    auto layout = output::ReportLayout::load(context_.rpath + repof + ".rlx");
    const bool two_copies = layout && printing::groups_copies(*layout);
    // The flag passed is the opposite of two_copies, and the expected answer follows the layout:
    // "ok" for one grouped by copy, "0" for any other. A layout that does not load counts as not
    // grouped.
    auto copies = printing::cto52(session, kClisfv, !two_copies);
    if (!copies) return copies.error();
    if (*copies != (two_copies ? "ok" : "0")) {
      context_.messages->ww(-1, kCto52Failed);
      return false;
    }
    if (auto st = clisfv_select(session); !st) return st.error();
  }

  output::ListRequest list;
  list.rpath = context_.rpath;
  list.repof = repof;
  list.pdest = pdest;
  list.topdf = topdf;
  // A copy, so the session and the partner functions of this print do not stay in the context for
  // the next one.
  output::ReportContext rc = context_.report;
  rc.session = &session;
  rc.messages = context_.messages;
  auto partner = printing::lisav_partner(session, "c", d.dest);
  if (!partner) return partner.error();
  rc.functions = printing::lisav_functions(*partner);
  shell::PrintWindow window;
  printing::DorepoCall call;
  call.request = output::report_request(list, rc, window);
  call.form = form;
  call.proforma = proforma;
  call.facuav = values_->facuav;

  printing::PrintVars vars({.disc = d.disc,
                            .tvam = context_.vat_included && context_.vat_included(),
                            .standard_rate = context_.standard_rate},
                           session.outer());
  // vars was given the session's former resolver above, before this line replaces it, so names it
  // does not know can still reach the firm's. It is also declared first and so destroyed last; the
  // session never points to a resolver that is gone.
  OuterResolver names(session, &vars);
  auto done = context_.dorepo->dorepo(*state_, call);
  if (!done) return done.error();
  // Only ever raised: a print that is refused later in the same dialog does not undo an earlier
  // one.
  if (done->printed) printed_ = true;
  return done->printed;
}

}  // namespace invoicing
