/*
 * Ties sales typed by hand to the automatic issue. manual_line starts the mode when needed, puts
 * the typed line into traut and has dout split it into lots; record writes the document through
 * the record button's rule, and off ends the mode. dout makes its docked window through a
 * callback, and that window's buttons and refreshes lead back to record, off and requery. The
 * wiring therefore has to outlive dout, and the work areas traut and cout are the state they
 * share.
 */
#include "ui/transactions/entry_window/dout_wiring.h"

#include <fmt/format.h>

#include <QLayout>

#include "data/sql/views/firm_views.h"
#include "flows/autoissue/cout_det_edit.h"
#include "flows/autoissue/cout_det_life.h"
#include "flows/autoissue/cout_det_lookup.h"
#include "flows/autoissue/cout_det_rows.h"
#include "lib/values/text_helpers.h"
#include "transactions/auto_docs/traut_lines.h"
#include "ui/flows/autoissue/conf_cout.h"
#include "ui/flows/autoissue/cout_det_calls.h"
#include "ui/flows/autoissue/cout_det_window.h"
#include "ui/flows/autoissue/of2_confirm.h"
#include "ui/transactions/entry_window/dout_confirm.h"

namespace ui_tr {
namespace {

// The server's stock of a firm on the server; a read that fails (the server gone, a table
// missing) is told in the clerk's words, with the server's reason after them.
class DoutServerLots : public flows::CandidateStock {
 public:
  DoutServerLots(trans::ServerLink& link, data::StockKeyLayout layout, bool lifo)
      : stock_(link, layout, lifo) {}
  rt::Result<std::unordered_map<std::string, std::vector<flows::StockLot>>> lots(
      const std::vector<rt::Decimal>& articles, bool keep_zero) override {
    // On failure the error's number and detail pass through unchanged; only the message gets the
    // clerk's words in front.
    auto got = stock_.lots(articles, keep_zero);
    if (!got)
      return rt::Error(got.error().number,
                       fmt::format("{} {}", kDoutServerStockUnread, got.error().message),
                       got.error().detail);
    return got;
  }

 private:
  flows::ServerStock stock_;
};

// The automatic lines page as the detail window's life reads and marks it.
class TrautPageMarks : public flows::CoutDetPage {
 public:
  // The page may be null: the marks then read as unset, the title as empty, and update does
  // nothing.
  TrautPageMarks(ui::TrautPage* page, trans::EntryForm& form) : page_(page), form_(form) {}
  bool modified() const override { return page_ && page_->modified; }
  bool statusbloc() const override { return page_ && page_->statusbloc; }
  std::string title() const override { return page_ ? page_->title() : std::string(); }
  int active_page() const override { return form_.activepage(); }
  void update(bool modified, bool statusbloc, const std::string& title, bool red) override {
    (void)red;
    if (!page_) return;
    page_->modified = modified;
    page_->statusbloc = statusbloc;
    page_->set_title(title);
  }

 private:
  ui::TrautPage* page_;
  trans::EntryForm& form_;
};

// The docked detail window: the grid window over its view model, made once the environment
// is open, and the life's calls on it.
class DockedView : public ui::CoutDetCalls {
 public:
  DockedView(DoutWiring& w, flows::Dout& dout) : w_(w), dout_(dout) {}
  // The window goes before the rows and look-ups it reads.
  ~DockedView() override { window_.reset(); }

  // Null until Docked links it after construction, which is why the callbacks test it before each
  // use.
  flows::CoutDet* life = nullptr;
  const bool* nogridsetfocus = nullptr;  // the grid does not take the focus

  // flows::CoutDetWindow.
  void load() override {
    // A second load keeps the window already made, since release merely hides it.
    if (window_) return;
    DoutWiringArgs& a = w_.args();
    rows_ = std::make_unique<flows::CoutDetTableRows>(a.session, "traut1", "cout1");
    flows::CoutDetAliases aliases;
    aliases.layout = a.layout;
    lookup_ = std::make_unique<flows::CoutDetAliasLookup>(a.session, aliases);
    ui::CoutDetWindowSetup setup;
    setup.rows = rows_.get();
    setup.lookup = lookup_.get();
    setup.settings.path = flows::IssuePath::object;
    setup.settings.lppalet = a.lppalet;
    setup.settings.redutran = a.redutran;
    setup.settings.islot = a.layout.islot;
    setup.settings.prvfix = a.prvfix;
    setup.settings.user_level = a.user_level;
    setup.status = a.status;
    setup.dpath = a.dpath;
    setup.export_folder = a.folder;
    const trans::Document& d = a.state.doc;
    setup.fldo = lib::trimmed(d.fldo);
    setup.nrdo = d.nrdo.to_string();
    setup.bene = lib::trimmed(d.bene);
    setup.page_title = "Iesire automata";
    setup.phases = &dout_.settings();
    setup.adauga = [this] {
      DoutAddSteps steps;
      steps.record = [this] { return w_.record(); };
      steps.hide = [this] { hide(); };
      steps.close_environments = [this] {
        if (life) life->env().close();
      };
      // Closing the work tables goes through off(), so manual_ is cleared as well and the next
      // typed line starts the mode afresh.
      steps.trautclose = [this] { w_.off(); };
      steps.focus_listare = [this] {
        if (w_.args().recorded) w_.args().recorded();
      };
      return dout_adauga(steps);
    };
    setup.config = [this] {
      if (life == nullptr) return;
      DoutWiringArgs& args = w_.args();
      ui::ConfCoutDialog dialog(*life, args.messages, args.user, window_.get());
      life->after_settings(dialog.run());
    };
    setup.dorefresh = [this] {
      if (life) life->dorefresh();
      return true;
    };
    // The cells' editing rules over dout's work tables; a line split again is the full
    // refresh limited to it.
    facts_ = ui::issue_lookup_facts(*lookup_);
    setup.facts = facts_.get();
    if (a.passwords) setup.passwords = a.passwords();
    setup.edit_traut = dout_.services().traut;
    setup.edit_cout = dout_.services().cout;
    setup.resplit = [this](int32_t hrn) {
      // hrn limits the refresh to one requested line, named by its row in traut: for row 3 it is 3
      // during dorefresh and 0 afterwards, so that later refreshes cover all lines again.
      dout_.hrn = hrn;
      if (life) life->dorefresh(true);
      dout_.hrn = 0;
      return rt::Status::ok();
    };
    setup.modified = [this] {
      if (life) life->set_modified(true);
    };
    window_ =
        std::make_unique<ui::CoutDetWindow>(a.env(), a.session, a.hosts, std::move(setup), a.under);
    // Docked: the window stands in the document window under its lines, as the lines grid.
    window_->setWindowFlags(Qt::Widget);
    window_->setMinimumHeight(kDockedHeight);
    // The layout makes the window a child of the document window while window_ still owns it. It
    // must be released before that parent goes, or both would delete it.
    if (a.under && a.under->layout()) a.under->layout()->addWidget(window_.get());
  }
  void activate() override {
    if (!window_) return;
    // Changing the window flags leaves a widget hidden, so it needs this explicit show before the
    // form set is told about it.
    window_->show();
    if (w_.args().docked) w_.args().docked(window_.get());
  }
  void release() override {
    if (window_) window_->hide();
  }
  void place_under_transaction() override {
    if (window_) window_->show();
  }
  bool detok() override {
    // The totals come from the window's model, so without a window there is nothing to confirm and
    // the answer is no.
    if (!window_) return false;
    DoutWiringArgs& a = w_.args();
    DoutDetokInput in;
    in.prvfix = a.prvfix;
    in.stnegw = a.stnegw;
    in.client = lib::trimmed(a.state.doc.bene);
    const flows::CoutDetTotals& t = window_->model().totals();
    in.v_admediu = t.v_admediu;
    in.v_total = t.v_total;
    data::OperationPasswords o = a.passwords ? a.passwords() : data::OperationPasswords{};
    return dout_detok(a.session, a.messages, o, *lookup_, in);
  }
  QWidget* widget() const { return window_.get(); }

 private:
  // Read through the pointer at each call, so a change of the flag in the docked life counts at
  // once; false while no flag is linked.
  bool keep_focus() const override { return nogridsetfocus && *nogridsetfocus; }
  static constexpr int kDockedHeight = 240;

  DoutWiring& w_;
  flows::Dout& dout_;
  std::unique_ptr<flows::CoutDetTableRows> rows_;
  std::unique_ptr<flows::CoutDetAliasLookup> lookup_;
  std::unique_ptr<flows::CoutDetFacts> facts_;
};

// What the docked window holds besides its life, made before it and released after it.
struct DockedParts {
  DockedParts(DoutWiring& w, flows::Dout& dout)
      : view(std::make_unique<DockedView>(w, dout)),
        page(std::make_unique<TrautPageMarks>(w.args().page, w.args().form)) {}
  std::unique_ptr<DockedView> view;
  std::unique_ptr<TrautPageMarks> page;
};

// The order of the bases matters: DockedParts is built first, so services() can hand out a view
// and page that already exist, and they are still there while CoutDetDocked is destroyed.
class Docked : private DockedParts, public flows::CoutDetDocked {
 public:
  Docked(DoutWiring& w, flows::Dout& dout)
      : DockedParts(w, dout), flows::CoutDetDocked(dout, services(w, *view, *page)) {
    // The life and its focus flag belong to the CoutDetDocked base, so they can be linked to the
    // view only once that base is built.
    view->life = &life();
    view->nogridsetfocus = &nogridsetfocus;
  }
  QWidget* widget() const { return view->widget(); }

 private:
  static flows::CoutDetServices services(DoutWiring& w, DockedView& view, TrautPageMarks& page) {
    DoutWiringArgs& a = w.args();
    flows::CoutDetEnvServices env{a.session, a.messages};
    env.path = flows::CoutDetPath::object;
    env.folder = a.folder;
    env.fma = "fma";
    flows::CoutDetServices s{env};
    s.window = &view;
    s.page = &page;
    const trans::Document& d = a.state.doc;
    s.doc.fldo = lib::trimmed(d.fldo);
    s.doc.nrdo = d.nrdo;
    s.doc.bene = lib::trimmed(d.bene);
    s.userdir = a.userdir;
    s.user = a.user;
    s.lppalet = a.lppalet;
    s.prvfix = a.prvfix;
    s.cout_add_off = [&w] { w.off(); };
    // Set only for a firm on the server; local tables have nothing to read again.
    if (a.server) s.rqry = [&w](const std::string& alias) { w.requery(alias); };
    // Asked at call time, so the life sees the flag that the destructor raises just before it
    // releases dout.
    s.leaving = [&w] { return w.leaving; };
    return s;
  }
};

}  // namespace

// The stock source is made first because dout gets it as a raw pointer. All settings are gathered
// before they are moved into dout.
DoutWiring::DoutWiring(DoutWiringArgs args) : a_(std::move(args)) {
  if (a_.server) {
    stock_ = std::make_unique<DoutServerLots>(*a_.server, a_.layout, a_.lifo);
  } else {
    stock_ = std::make_unique<flows::LocalStock>(a_.session, "stoc", "lpk", "fmdc");
  }
  flows::DoutServices s{a_.session, a_.messages};
  s.server = a_.server != nullptr;
  s.status = a_.status;
  s.dpath = a_.dpath;
  s.folder = a_.folder;
  s.stock = stock_.get();
  s.layout = a_.layout;
  s.surubdb = a_.surubdb;
  s.redutran = a_.redutran;
  s.frame = a_.frame;
  // Runs after construction: dout_ is still empty while this is being set, and the window needs
  // it. It also captures this, so the wiring must not move; copying is disabled in the class.
  s.make_window = [this]() -> std::unique_ptr<flows::DoutWindow> {
    return std::make_unique<Docked>(*this, *dout_);
  };
  s.prices_with_vat = a_.prices_with_vat;
  s.position_tran = a_.position_tran;
  dout_ = std::make_unique<flows::Dout>(std::move(s));
  marks_ = std::make_unique<TrautPageMarks>(a_.page, a_.form);
}

DoutWiring::~DoutWiring() {
  // The flag goes up before dout is released, so calls made while the window closes already see
  // that the form set is leaving. Releasing dout by hand also keeps marks_ alive until then, which
  // the member order alone would not.
  leaving = true;
  dout_.reset();
}

// Returns true only when the typed line is in traut and split. On every false return the line
// boxes are left as typed, because RESMAFTU is reached on success alone.
bool DoutWiring::manual_line() {
  if (!manual_) {
    // The window shows the stock as the server holds it now, as the lots are read.
    for (const char* alias : {"stoc", "lpk"}) requery(alias);
    // Lines an earlier entry left unrecorded: the clerk goes on with them, or starts anew.
    bool traut_continue = false;
    // Zero rows or a failed read asks no question, and the mode then starts without lines carried
    // over.
    if (auto left = dout_->open_prepared(flows::kDoutTrautStructure); left && *left > 0)
      traut_continue =
          a_.messages.nuda(fmt::format(flows::kDoutPreparedQuestion, *left)) == lib::kNuda_Da;
    const trans::AutoResult r =
        trans::cout_add(a_.session, *dout_, true, flows::kDoutTrautStructure,
                        dout_->services().traut, traut_continue);
    if (!r.ok) {
      if (!r.message.empty()) a_.messages.ww(-1, r.message);
      // The mode did not start: the switch goes off and the lines go to the document again.
      trans::trautclose(a_.session, dout_.get());
      (void)a_.form.set_sql(false);
      return false;
    }
    manual_ = true;
  }
  // An article typed again adds to its line: that line alone is split again, over the new
  // request less its forced lots.
  auto line = line_of(a_.state.line.artnr);
  if (!line) {
    a_.messages.warn(line.error().message);
    return false;
  }
  if (*line > 0) {
    // This runs before traut_add, while the row still holds the old quantity. With 5 in the row
    // and 3 typed the lots share 8; after the addition the 3 would count twice and give 11.
    if (auto st = share_again(*line, a_.state.line.cant); !st.is_ok()) {
      a_.messages.warn(st.error().message);
      return false;
    }
    dout_->hrn = *line;
  }
  const rt::Status added = trans::traut_add(a_.session, a_.state, *dout_);
  // Cleared before the result is looked at, so no return path leaves later refreshes limited to
  // this line. For a new article it was 0 throughout.
  dout_->hrn = 0;
  if (!added.is_ok()) {
    a_.messages.warn(added.error().message);
    return false;
  }
  if (!dout_->shown()) {
    // The line could not be split (its stock not read; the reason was shown): it leaves the
    // work lines again and stays typed, and the switch goes off. The lines typed before stay
    // in traut, offered when the switch is ticked again.
    if (auto st = take_back(*line, a_.state.line.cant); !st.is_ok())
      a_.messages.warn(st.error().message);
    // This clears manual_, so the next attempt goes through the start again, with its question
    // about lines left in traut.
    off();
    (void)a_.form.set_sql(false);
    return false;
  }
  a_.state.RESMAFTU();
  return true;
}

// Undoes what traut_add did, given the row number found before the addition: 0 means a row was
// appended, any other value that an existing row grew by cant. Without an open traut there is
// nothing to undo.
rt::Status DoutWiring::take_back(int32_t line, const rt::Decimal& cant) {
  rt::WorkArea* t = a_.session.area(dout_->services().traut);
  if (t == nullptr) return rt::Status::ok();
  if (line == 0) {
    // The article's row was appended last.
    if (auto st = t->go(static_cast<int32_t>(t->reccount())); !st.is_ok()) return st;
    return t->delete_records();
  }
  // The lots go back before the row does. With 5 in the row and 3 added it now holds 8, so the
  // lots share 8 - 3 = 5. Had the row been lowered first, they would get 2.
  if (auto st = share_again(line, -cant); !st.is_ok()) return st;
  if (auto st = t->go(line); !st.is_ok()) return st;
  auto now = t->value("cant");
  if (!now) return now.error();
  const rt::Decimal was = now->number() - cant;
  // cantit is the text form of the same quantity, so both are written together.
  return t->replace({{"cant", rt::Value::numeric(was)},
                     {"cantit", rt::Value::character(trans::cantit_text(was))}});
}

// Scans traut by row number and stops at the first live row with the article; deleted rows do not
// count. Zero stands both for no such row and for traut not being open.
rt::Result<int32_t> DoutWiring::line_of(const rt::Decimal& artnr) {
  rt::WorkArea* t = a_.session.area(dout_->services().traut);
  if (t == nullptr) return 0;
  const int32_t at = t->recno();
  int32_t hit = 0;
  for (int32_t r = 1; r <= static_cast<int32_t>(t->reccount()) && hit == 0; ++r) {
    if (auto st = t->go(r); !st.is_ok()) return st.error();
    if (t->deleted()) continue;
    auto a = t->value("artnr");
    if (!a) return a.error();
    if (a->is_number() && a->number() == artnr) hit = r;
  }
  // The area returns to where it stood, unless that was past the last row, which cannot be gone
  // to.
  if (at > 0 && at <= static_cast<int32_t>(t->reccount())) (void)t->go(at);
  return hit;
}

// Rewrites tcant in every live lot of the line as the row's quantity plus more, less the forced
// lots: with 5 in the row, 3 more and a forced lot of 2, each gets 6. It leaves the row's own
// quantity alone but leaves traut standing on that row.
rt::Status DoutWiring::share_again(int32_t line, const rt::Decimal& more) {
  rt::WorkArea* t = a_.session.area(dout_->services().traut);
  rt::WorkArea* c = a_.session.area(dout_->services().cout);
  if (t == nullptr || c == nullptr) return rt::Status::ok();
  if (auto st = t->go(line); !st.is_ok()) return st;
  auto cant = t->value("cant");
  if (!cant) return cant.error();
  const rt::Decimal request = cant->number() + more;
  const int32_t at = c->recno();
  std::vector<int32_t> lots;
  rt::Decimal forced;
  for (int32_t r = 1; r <= static_cast<int32_t>(c->reccount()); ++r) {
    if (auto st = c->go(r); !st.is_ok()) return st;
    if (c->deleted()) continue;
    auto host = c->value("hostrn");
    if (!host) return host.error();
    // hostrn holds the traut row a lot belongs to, so lots of other lines are passed over.
    if (!host->is_number() || host->number() != rt::Decimal(line)) continue;
    lots.push_back(r);
    auto f = c->value("forced");
    auto q = c->value("cant");
    if (f && q && f->type() == rt::Type::Logical && f->logical()) forced += q->number();
  }
  // A second pass is needed because the forced total is known only after all lots have been seen.
  for (int32_t r : lots) {
    if (auto st = c->go(r); !st.is_ok()) return st;
    if (auto st = c->replace({{"tcant", rt::Value::numeric(request - forced)}}); !st.is_ok())
      return st;
  }
  if (at > 0 && at <= static_cast<int32_t>(c->reccount())) (void)c->go(at);
  return rt::Status::ok();
}

bool DoutWiring::record() {
  auto program = a_.program ? a_.program() : nullptr;
  // Tested before any state changes, so a missing program leaves nothing to restore.
  if (!program) return false;
  trans::DocumentRemoval& removal = a_.engine.removal();
  trans::State& state = a_.state;
  const bool fetraut = state.flags.fetraut;
  // Raised for the duration of the button's rule and put back to its earlier value below, whether
  // or not the document was recorded.
  state.flags.fetraut = true;
  a_.runner.set_dout(dout_.get(), {a_.form.sql, a_.form.activepage()});
  // The callback refers to the local program, so it must be taken off the removal object before
  // this method returns.
  removal.set_record_automatic(
      [this, &program](trans::State&) { return a_.runner.uaction(*program).ok; });
  const trans::ButtonResult b = removal.trpb1v(1);
  removal.set_record_automatic({});
  // Later program runs must not go to dout, so the link made above ends here.
  a_.runner.set_dout(nullptr, {});
  state.flags.fetraut = fetraut;
  return b.done;
}

// Ends the mode whatever cout_add answers; with manual_ cleared, the next typed line has to start
// it again.
void DoutWiring::off() {
  (void)trans::cout_add(a_.session, *dout_, false, {});
  manual_ = false;
}

void DoutWiring::requery(const std::string& alias) {
  if (a_.server == nullptr) return;
  rt::WorkArea* area = a_.session.area(alias);
  // A local table has no remote cursor, so it is left as it is, like an alias that is not open.
  rt::remote::RemoteCursor* cursor = area ? sql::remote_cursor(*area) : nullptr;
  if (cursor == nullptr) return;
  // At the end of the table 0 is kept, which means there is no row to return to.
  const int32_t recno = area->eof() ? 0 : area->recno();
  // The position is restored by row number, not by key. From row 12 the area returns to 12 if at
  // least 12 rows came back; with 10 it stays where the requery left it.
  if (cursor->requery() == 1 && recno > 0 && static_cast<uint32_t>(recno) <= area->reccount())
    (void)area->go(recno);
}

QWidget* DoutWiring::window() const {
  // The cast gives null when dout has no window, and widget() gives null until the view is loaded,
  // so callers must expect null in both cases.
  auto* d = dynamic_cast<Docked*>(dout_->cdet());
  return d ? d->widget() : nullptr;
}

}  // namespace ui_tr
