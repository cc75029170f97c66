/*
 * Drives a detail window over candidate lots from opening to write-back, for two hosts told apart
 * by object(). Both do_ and module build the lots before opening the environment over them. do_
 * returns with the window open, so refreshes and setting changes arrive as later calls; module
 * stays inside activate until the window closes, then runs destroy and closes the environment.
 * modified_ ties the stages together: deletions on opening raise it, and destroy reads it to
 * decide whether quantities go back into the requested lines. That write-back needs traut and cout
 * still open.
 */
#include "flows/autoissue/cout_det_life.h"

#include <fmt/format.h>

#include <map>
#include <set>
#include <vector>

#include "data/records/field_reads.h"
#include "flows/autoissue/cout_build.h"
#include "flows/autoissue/dout.h"
#include "flows/autoissue/work_area_values.h"
#include "lib/values/text_helpers.h"
#include "transactions/auto_docs/traut_lines.h"

namespace flows {
namespace {

// Returns a reference so that reaction can assign straight into the host's settings. An option
// outside 0 to 2 lands on tpalet_hnivel.
bool& setting_of(AllocationSettings& s, int option) {
  switch (option) {
    case 0:
      return s.stnofaza0;
    case 1:
      return s.stnofaza1;
    case 2:
      return s.faza2_lnivel;
    default:
      return s.tpalet_hnivel;
  }
}

// A number as a document number shows it, padded on the left with "_" to 7 positions.
std::string padded_number(const rt::Decimal& n) {
  std::string t = n.round(0).to_string();
  // 123 becomes "____123", and a text of 7 or more characters stays whole. Without the size test
  // the unsigned subtraction would wrap to a huge count.
  if (t.size() < 7) t.insert(0, 7 - t.size(), '_');
  return t;
}

// An alias's filter and order taken off for a while and put back.
class FilterOrderAside {
 public:
  // An alias that is not open makes both constructor and destructor do nothing. An open one must
  // stay open for this object's life.
  FilterOrderAside(rt::Session& s, const std::string& alias) : w_(s.area(alias)) {
    if (w_ == nullptr) return;
    filter_ = w_->filter();
    order_ = w_->order();
    (void)w_->set_filter("");
    (void)w_->set_order("");
  }
  ~FilterOrderAside() {
    if (w_ == nullptr) return;
    (void)w_->set_order(order_);
    (void)w_->set_filter(filter_);
  }
  FilterOrderAside(const FilterOrderAside&) = delete;
  FilterOrderAside& operator=(const FilterOrderAside&) = delete;

 private:
  rt::WorkArea* w_;
  std::string filter_, order_;
};

}  // namespace

bool DoutLots::built() const { return dout_.mkcout; }
bool DoutLots::build() { return dout_.mk_cout(true); }
rt::Status DoutLots::rfrcout() { return dout_.rfrcout(); }
rt::Status DoutLots::replc() { return dout_.replc(); }
rt::Result<int> DoutLots::safepack(const std::string& alias) { return dout_.safepack(alias); }
AllocationSettings& DoutLots::settings() { return dout_.settings(); }
// hrn carries the record number to both dout calls and is zeroed afterwards even when one fails,
// so a later full refresh does not inherit it.
rt::Status DoutLots::split_line(int32_t recno) {
  dout_.hrn = recno;
  rt::Status st = dout_.rfrcout();
  if (st.is_ok()) st = dout_.replc();
  dout_.hrn = 0;
  return st;
}

bool ProcedureLots::build() {
  if (!cout_.MKCOUT(true)) return false;
  mkcout_ = true;
  return true;
}
rt::Status ProcedureLots::rfrcout() { return cout_.RFRCOUT(0); }
rt::Status ProcedureLots::replc() { return cout_.REALLOC(0); }

std::string with_modified_mark(std::string_view title, bool on) {
  std::string t(title);
  // The loop strips repeated marks, so "A (*) (*)" ends as "A (*)" when on and "A" when off. The
  // length test guards the unsigned subtraction after it.
  while (t.size() >= kModifiedMark.size() &&
         t.compare(t.size() - kModifiedMark.size(), kModifiedMark.size(), kModifiedMark) == 0)
    t.erase(t.size() - kModifiedMark.size());
  if (on) t += kModifiedMark;
  return t;
}

CoutDet::CoutDet(CoutDetServices services)
    : s_(std::move(services)),
      env_(s_.env),
      props_(s_.env.path == CoutDetPath::object ? "cdet" : "cout_det", "cout_det") {
  for (size_t i = 0; i < kPhaseSettings.size(); ++i)
    props_.add(kPhaseSettings[i], rt::Value::logical(kPhaseDefaults[i]));
  // Attached after the defaults were added, so those cannot trigger it. A change arriving this way
  // counts as changed without comparing values; quiet_change_ keeps assign_phase_setting, which
  // calls reaction itself, from reacting twice.
  props_.on_change = [this](const std::string& name) {
    if (quiet_change_) return;
    for (int i = 0; i < 4; ++i)
      if (lib::trimmed(name) == kPhaseSettings[static_cast<size_t>(i)]) reaction(i, true);
  };
  pvokwhc_ = "cout1.adaos<grdic1.ada_grup";
}

CoutDet::~CoutDet() { props_.on_change = nullptr; }

// Works once; the docked window calls it on construction, before do_. The properties are renamed
// before settings_ is created from them, because the settings file takes their name.
void CoutDet::init() {
  if (initialised_) return;
  initialised_ = true;
  // The spreadsheet name of the grid.
  listname_ = object() ? "detalii_" + lib::trimmed(s_.doc.fldo) + padded_number(s_.doc.nrdo)
                       : "detalii_" + lib::trimmed(s_.doc.fd) + padded_number(s_.doc.nd);
  // The per-user phase settings; the procedure path's form is named after its source.
  if (!object()) props_.set_name("cout_det" + lib::trimmed(s_.env.ft) + lib::trimmed(s_.env.fd));
  lib::SettingsPlace place;
  place.userdir = s_.userdir;
  settings_.emplace(props_, place);
  for (const char* n : kPhaseSettings) settings_->keep(n);
  settings_->check();
  for (int i = 0; i < 4; ++i) reaction(i, false);
  if (s_.window) s_.window->phase_controls(s_.lppalet);
  if (s_.page) {
    modified_ = s_.page->modified();
    statusbloc_ = s_.page->statusbloc();
  }
  // The page's flag is taken first and a deletion can only raise it. module has opened the
  // environment by now; do_ has not, so it repeats this test after opening.
  if (nrdeleted() > 0) modified_ = true;
  show_title();
}

void CoutDet::readwh() {
  if (!first_activation_) return;
  first_activation_ = false;
  if (s_.prvfix) pvokwhc_ = "pftva<" + s_.prvr_source;
  if (!settings_loaded())
    for (int i = 0; i < 4; ++i) assign_phase_setting(i, kPhaseDefaults[static_cast<size_t>(i)]);
  CoutDetWindow* w = s_.window;
  if (w == nullptr) return;
  w->expand_all(true);
  w->lots_with_quantity(true);
  w->c_tot();
  w->refresh_enabled(true);
  if (object()) w->place_under_transaction();
  w->focus_grid();
  norefresh = true;
  if (!object() && !modified_) w->collapse_all_queued();
  // Opening on the class path ends with a full refresh, so the split follows the stock of this
  // moment.
  if (object()) dorefresh(false);
}

// Visits the records one by one, so traut's position is lost and ends at the top. Callers take the
// difference of two counts, which leaves out lines deleted earlier.
int CoutDet::deleted_lines() {
  rt::WorkArea* t = s_.env.session.area(s_.env.traut);
  int n = 0;
  if (t == nullptr) return n;
  for (int32_t r = 1; r <= static_cast<int32_t>(t->reccount()); ++r)
    if (t->go(r).is_ok() && t->deleted()) ++n;
  (void)t->go_top();
  return n;
}

bool CoutDet::build_lots() {
  if (s_.lots->built()) return true;
  const int before = deleted_lines();
  if (!s_.lots->build()) return false;
  built_deleted_ += deleted_lines() - before;
  return true;
}

rt::Status CoutDet::split_new_lines() {
  rt::Session& session = s_.env.session;
  rt::WorkArea* t = session.area(s_.env.traut);
  rt::WorkArea* c = session.area(s_.env.cout);
  if (t == nullptr || c == nullptr) return rt::Status::ok();
  std::set<int32_t> with_lots;
  for (int32_t r = 1; r <= static_cast<int32_t>(c->reccount()); ++r) {
    if (auto st = c->go(r); !st.is_ok()) return st;
    if (!c->deleted()) with_lots.insert(static_cast<int32_t>(number_at(*c, "hostrn").to_int64()));
  }
  std::vector<int32_t> fresh;
  for (int32_t r = 1; r <= static_cast<int32_t>(t->reccount()); ++r) {
    if (auto st = t->go(r); !st.is_ok()) return st;
    if (!t->deleted() && !with_lots.contains(r)) fresh.push_back(r);
  }
  (void)t->go_top();
  if (fresh.empty()) return rt::Status::ok();
  const int before = deleted_lines();
  for (int32_t r : fresh)
    if (auto st = s_.lots->split_line(r); !st.is_ok()) return st;
  built_deleted_ += deleted_lines() - before;
  return rt::Status::ok();
}

bool CoutDet::opened(std::string_view mode) {
  (void)mode;
  if (auto st = env_.open(); !st.is_ok()) {
    s_.env.messages.ww(-1, st.error().message);
    return false;
  }
  return true;
}

bool CoutDet::do_(std::string_view mode) {
  if (!s_.lots || !s_.window) return false;
  if (!build_lots()) return false;
  if (!s_.env.session.used(s_.env.cout)) return false;
  if (auto st = split_new_lines(); !st.is_ok()) {
    s_.env.messages.ww(-1, st.error().message);
    return false;
  }
  if (!initialised_) init();
  if (!opened(mode)) return false;
  // The lines deleted on opening mark the window at once.
  if (nrdeleted() > 0) set_modified(true);
  if (lib::trimmed(mode) == "cshow") {
    s_.window->load();
    readwh();
    s_.window->activate();
    shown_ = true;
    return true;
  }
  env_.close();
  return true;
}

bool CoutDet::module(std::string_view mode) {
  if (!s_.lots || !s_.window) return false;
  if (s_.clear_traps) s_.clear_traps();
  // A local object restores the traps, so the early returns below are covered as well as the
  // normal end.
  struct Restore {
    CoutDetServices& s;
    ~Restore() {
      if (s.restore_traps) s.restore_traps();
    }
  } restore{s_};
  if (!build_lots()) return false;
  if (!opened(mode)) return false;
  s_.window->load();
  init();
  bool result = true;
  if (lib::trimmed(mode) == "check") {
    s_.window->c_tot();
    result = s_.window->detok();
  } else {
    // activate comes back only once the window has closed, so first-activation set-up and shown_
    // must precede it.
    readwh();
    shown_ = true;
    s_.window->activate();
  }
  destroy();
  env_.envclose();
  return result;
}

bool CoutDet::phase_setting(int option) const {
  return props_.logical(kPhaseSettings.at(static_cast<size_t>(option)));
}

// The old value is read before the property is set, so assigning true over true updates the
// caption and the allocation setting but starts no refresh.
void CoutDet::assign_phase_setting(int option, bool value) {
  const char* name = kPhaseSettings.at(static_cast<size_t>(option));
  const bool before = props_.logical(name);
  quiet_change_ = true;
  (void)props_.set(name, rt::Value::logical(value));
  quiet_change_ = false;
  reaction(option, before != value);
}

// Caption and allocation setting are updated even when nothing changed. The setting must be stored
// before dorefresh, which allocates by it.
void CoutDet::reaction(int option, bool changed) {
  const bool value = phase_setting(option);
  if (s_.window) s_.window->phase_caption(option, value);
  if (s_.lots) setting_of(s_.lots->settings(), option) = value;
  if (!changed || s_.window == nullptr || !s_.window->visible()) return;
  if (object()) {
    if (!env_.env0_live() || !env_.env1_live()) return;
    if (option < 2) {
      dorefresh(false);
    } else {
      cold_refresh();
    }
  } else if (option == 3) {
    cold_refresh();
  }
}

bool CoutDet::save_phase_settings() {
  if (!settings_) return false;
  return settings_->save(s_.env.messages);
}

void CoutDet::after_settings(int mode) {
  if (object() || s_.window == nullptr) return;
  if (mode == 2) {
    s_.window->release();
  } else if (mode == 1) {
    s_.window->redraw();
  }
}

void CoutDet::set_modified(bool on) {
  modified_ = on;
  show_title();
}

void CoutDet::set_statusbloc(bool on) {
  statusbloc_ = on;
  show_title();
}

std::string CoutDet::title() const {
  const std::string page = s_.page ? s_.page->title() : std::string();
  std::string t = fmt::format("[{}{}] {} ({})", lib::trimmed(s_.doc.fldo),
                              s_.doc.nrdo.round(0).to_string(), lib::trimmed(s_.doc.bene), page);
  return with_modified_mark(t, modified_);
}

void CoutDet::show_title() {
  if (s_.window) s_.window->set_title(title(), statusbloc_);
}

// A failure does not return early: st makes the later data steps stand aside, while the window
// steps still run so that the position comes back and the grid is not left frozen.
void CoutDet::dorefresh(bool nosetfocus) {
  CoutDetWindow* w = s_.window;
  if (w == nullptr || s_.lots == nullptr) return;
  lib::Messages& m = s_.env.messages;
  m.ww(1, kActualizare);
  const bool block = !object();
  w->poz_save(block);
  if (object()) w->freeze(true);
  // Queried before rfrcout reads the stock; the other way round the split would use old rows.
  if (s_.rqry)
    for (const std::string& a : {s_.env.fma, s_.env.stoc, s_.env.lpk}) s_.rqry(a);
  rt::Status st = rt::Status::ok();
  {
    // The requested lines walk their rows while the lots have no order: their relations wait.
    std::vector<std::unique_ptr<rt::WorkArea::RelationsHeld>> held;
    for (const std::string& a : {s_.env.traut, std::string("traut1")})
      if (rt::WorkArea* t = s_.env.session.area(a))
        held.push_back(std::make_unique<rt::WorkArea::RelationsHeld>(*t));
    // These guards and the held relations end with the block, in reverse order, so tstoc_all below
    // works with filters, orders and relations back in place.
    FilterOrderAside lots(s_.env.session, s_.env.cout);
    FilterOrderAside shown(s_.env.session, "cout1");
    st = s_.lots->rfrcout();
    if (st.is_ok()) st = s_.lots->replc();
  }
  if (st.is_ok()) st = env_.tstoc_all(1);
  if (st.is_ok() && object()) {
    auto packed = s_.lots->safepack(s_.env.cout);
    if (!packed) st = packed.error();
  }
  if (rt::WorkArea* c1 = s_.env.session.area("cout1")) (void)c1->set_order("k1operat");
  w->renumber();
  w->c_tot();
  w->poz_go(block);
  w->redraw();
  if (object()) w->freeze(false);
  if (!nosetfocus) w->focus_grid();
  m.ww(0, "");
  if (!st.is_ok()) m.ww(-1, st.error().message);
}

void CoutDet::light_refresh() {
  CoutDetWindow* w = s_.window;
  if (w == nullptr) return;
  w->poz_save(false);
  if (object() && s_.lots) {
    if (auto packed = s_.lots->safepack(s_.env.cout); !packed)
      s_.env.messages.ww(-1, packed.error().message);
  }
  w->renumber();
  w->poz_go(false);
}

// On the procedure path releasing the window lets activate return, and module then goes on to
// destroy.
void CoutDet::cold_refresh() {
  if (object()) {
    if (s_.cout_add_off) s_.cout_add_off();
    return;
  }
  if (s_.window) s_.window->release();
}

void CoutDet::refresh_right_click() {
  if (object()) norefresh = false;
}

// Passes true so that a refresh by timer does not move the focus.
void CoutDet::timer_tick() {
  if (!norefresh) dorefresh(true);
}

// First sums up the lots per key, then gives the lines their shares. With tcant 2 on both lots of
// a line, 4 pieces forced on one and 1 unforced on the other, the line gets 2 + 4 = 6; the
// unforced 1 is left out because tcant already stands for that part.
rt::Status CoutDet::write_back() {
  rt::Session& session = s_.env.session;
  rt::WorkArea* t = session.area(s_.env.traut);
  rt::WorkArea* c = session.area(s_.env.cout);
  if (t == nullptr || c == nullptr) return rt::Status::ok();
  // What each line's lots give: their common tcant and the forced quantities.
  struct Share {
    std::optional<rt::Decimal> tcant;
    rt::Decimal forced;
  };
  std::map<std::string, Share> shares;
  const bool by_article = object();
  const bool by_ncrt =
      !by_article && t->field_index("ncrt") && t->afields()[*t->field_index("ncrt")].type == 'N';
  const int32_t lot_at = c->recno();
  const auto lots = static_cast<int32_t>(c->reccount());
  for (int32_t r = 1; r <= lots; ++r) {
    if (auto st = c->go(r); !st.is_ok()) return st;
    // A hostrn of zero or below belongs to no line, for example the -1 a detached lot carries.
    if (c->deleted() || number_at(*c, "hostrn") <= rt::Decimal(0)) continue;
    const std::string key =
        by_article ? number_at(*c, "artnr").to_string() : number_at(*c, "hostrn").to_string();
    Share& s = shares[key];
    // The first lot seen supplies tcant; an optional rather than a zero test keeps a genuine tcant
    // of 0 from being replaced by a later lot's.
    if (!s.tcant) s.tcant = number_at(*c, "tcant");
    if (logical_at(*c, "forced")) s.forced = s.forced + number_at(*c, "cant");
  }
  if (lot_at > 0 && lot_at <= lots) (void)c->go(lot_at);
  const int32_t at = t->recno();
  const auto lines = static_cast<int32_t>(t->reccount());
  for (int32_t r = 1; r <= lines; ++r) {
    if (auto st = t->go(r); !st.is_ok()) return st;
    if (t->deleted()) continue;
    const std::string key = by_article ? number_at(*t, "artnr").to_string()
                            : by_ncrt  ? number_at(*t, "ncrt").to_string()
                                       : rt::Decimal(r).to_string();
    const auto it = shares.find(key);
    if (it == shares.end()) continue;
    const rt::Decimal q = *it->second.tcant + it->second.forced;
    rt::NameValues v{{"cant", rt::Value::numeric(q)}};
    if (t->field_index("cantit"))
      v.push_back({"cantit", rt::Value::character(trans::cantit_text(q))});
    if (auto st = t->replace(v); !st.is_ok()) return st;
  }
  if (at > 0 && at <= lines) (void)t->go(at);
  return rt::Status::ok();
}

// window_ is initialised from services before the body moves it away. life_ holds a pointer to
// lots_, so lots_ is declared first and outlives it.
CoutDetDocked::CoutDetDocked(Dout& dout, CoutDetServices services)
    : lots_(dout), window_(services.window) {
  services.env.path = CoutDetPath::object;
  services.lots = &lots_;
  life_ = std::make_unique<CoutDet>(std::move(services));
  life_->init();
}

// destroy may write into the requested lines, so it runs before the environment closes.
CoutDetDocked::~CoutDetDocked() {
  life_->destroy();
  life_->env().close();
}

bool CoutDetDocked::cshow(Dout& dout) {
  (void)dout;
  return life_->do_("cshow");
}

void CoutDetDocked::c_tot() {
  if (window_) window_->c_tot();
}

bool CoutDetDocked::detok() { return window_ != nullptr && window_->detok(); }

void CoutDetDocked::save_layout() {
  if (window_) window_->save_layout();
}

void CoutDetDocked::hide() {
  if (window_) window_->hide();
}

// Later calls do nothing. destroyed_ is set before leaving is asked, so a close skipped for that
// reason is not attempted again.
void CoutDet::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (object() && s_.leaving && s_.leaving()) return;
  if (modified_) {
    if (auto st = write_back(); !st.is_ok()) s_.env.messages.ww(-1, st.error().message);
  } else if (rt::WorkArea* t = s_.env.session.area(s_.env.traut)) {
    const int32_t at = t->recno();
    const auto lines = static_cast<int32_t>(t->reccount());
    // The scan stops at the first deleted line; modified_ then carries the change to the page
    // without any quantity being rewritten.
    for (int32_t r = 1; r <= lines && !modified_; ++r)
      if (t->go(r).is_ok() && t->deleted()) modified_ = true;
    if (at > 0 && at <= lines) (void)t->go(at);
  }
  env_.env1_close();
  if (!object() && s_.page && s_.page->active_page() == 2)
    s_.page->update(modified_, statusbloc_, with_modified_mark(s_.page->title(), modified_),
                    statusbloc_);
}

}  // namespace flows
