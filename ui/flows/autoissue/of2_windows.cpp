/*
 * Runs the modal path of of2_ and shows its stock list. Of2Windows::run assembles the stock
 * source, the allocator, the lots and the CoutDet life cycle on the stack, then hands control to
 * life.module with the mode asked for. The life cycle calls back into ModalView to load, activate,
 * check and release the window, and the window's buttons call the life cycle through the view's
 * `life` pointer. stock_list is separate: it fills a temporary cursor, shows it in a grid and
 * restores the work area.
 */
#include "ui/flows/autoissue/of2_windows.h"

#include "flows/autoissue/cout_build.h"
#include "flows/autoissue/cout_det_life.h"
#include "flows/autoissue/cout_det_lookup.h"
#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "ui/flows/autoissue/conf_cout.h"
#include "ui/flows/autoissue/cout_det_calls.h"
#include "ui/flows/autoissue/of2_confirm.h"
#include "ui/grid/windows/help_pane_window.h"
#include "ui/grid/windows/pick_window.h"

namespace ui {
namespace {

// The modal detail window of of2_: made over the window's aliases once its environment is
// open, shown modally, closed by its "\<Adauga" once the checks passed.
class ModalView : public CoutDetCalls {
 public:
  ModalView(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
            Of2WindowsServices& s, flows::AllocationSettings& phases, const flows::Link& source,
            std::function<void(QWidget&)> on_window)
      : env_(std::move(env)),
        session_(session),
        hosts_(hosts),
        s_(s),
        phases_(phases),
        source_(source),
        on_window_(std::move(on_window)) {}
  // The window goes before the rows and look-ups it reads.
  ~ModalView() override { window_.reset(); }

  // Not owned. It is set by run() once the CoutDet exists, since the CoutDet itself needs the view
  // first; the callbacks below test it for null for that reason.
  flows::CoutDet* life = nullptr;

  // Creates the rows and look-ups before the window, because the setup carries raw pointers to
  // them. A second call does nothing, so an existing window and its rows are kept.
  void load() override {
    if (window_) return;
    rows_ = std::make_unique<flows::CoutDetTableRows>(session_, "traut1", "cout1");
    flows::CoutDetAliases aliases;
    aliases.layout = s_.layout;
    lookup_ = std::make_unique<flows::CoutDetAliasLookup>(session_, aliases);
    CoutDetWindowSetup setup;
    setup.rows = rows_.get();
    setup.lookup = lookup_.get();
    setup.settings.path = flows::IssuePath::procedure;
    setup.settings.lppalet = s_.lppalet;
    setup.settings.redutran = s_.redutran;
    setup.settings.islot = s_.layout.islot;
    setup.settings.prvfix = s_.prvfix;
    setup.settings.user_level = s_.user_level;
    // Only a source of kind "re" counts as a receipt; run() applies the same test to the lots
    // through receipt_source.
    setup.settings.receipt = source_.ft == "re";
    setup.settings.has_pvofer = true;
    setup.status = s_.status;
    setup.dpath = s_.dpath;
    setup.export_folder = s_.folder;
    const trans::Document& d = s_.state.doc;
    setup.fldo = lib::trimmed(d.fldo);
    setup.nrdo = d.nrdo.to_string();
    setup.bene = lib::trimmed(d.bene);
    // The title names the automatic lines page's.
    setup.page_title = s_.page ? s_.page->title() : std::string();
    setup.phases = &phases_;
    setup.adauga = [this] { return adauga(); };
    // The dialog works on the life cycle directly, and its result goes to after_settings so the
    // changed settings can take effect.
    setup.config = [this] {
      if (life == nullptr) return;
      ConfCoutDialog dialog(*life, session_messages(), s_.user, window_.get());
      life->after_settings(dialog.run());
    };
    setup.dorefresh = [this] {
      if (life) life->dorefresh();
      return true;
    };
    window_ =
        std::make_unique<ui::CoutDetWindow>(env_, session_, hosts_, std::move(setup), s_.parent);
    // Called before the window is shown, as exec() in activate() does not return until the modal
    // window is finished. It is the caller's chance to reach the window.
    if (on_window_) on_window_(*window_);
  }
  void activate() override {
    if (!window_) return;
    window_->set_kind(Frm::Kind::Modal);
    window_->exec();
  }
  // Ends the window's use but keeps the object in window_, so its model is still there for code
  // that runs after the modal loop.
  void release() override {
    if (window_) window_->release();
  }
  // Uses the totals as the model holds them now, without recomputing; adauga() recomputes them
  // first through c_tot. With no window there is nothing to confirm and the answer is false.
  bool detok() override {
    if (!window_) return false;
    data::OperationPasswords o = s_.passwords ? s_.passwords() : data::OperationPasswords{};
    const flows::CoutDetTotals& t = window_->model().totals();
    return of2_detok(session_, session_messages(), o, *lookup_, input(), {t.v_admediu, t.v_total});
  }

 private:
  lib::Messages& session_messages() const { return *env_.messages; }
  Of2DetokInput input() const {
    Of2DetokInput in;
    in.prvfix = s_.prvfix;
    in.stnegw = s_.stnegw;
    in.client = lib::trimmed(s_.state.doc.bene);
    in.source_kind = source_.ft;
    return in;
  }
  bool adauga() {
    data::OperationPasswords o = s_.passwords ? s_.passwords() : data::OperationPasswords{};
    // The two references are bound at once and the callbacks are filled in below. redraw stays
    // empty, so on this path the request to redraw the transaction does nothing.
    Of2AddSteps steps{s_.numbering, s_.state};
    // The window recomputes before the totals are read, so the questions are put over the
    // quantities as last edited.
    steps.c_tot = [this] {
      window_->c_tot();
      const flows::CoutDetTotals& t = window_->model().totals();
      return Of2Totals{t.v_admediu, t.v_total};
    };
    steps.doccurent = s_.doccurent;
    steps.set_detaliiadd = s_.set_detaliiadd;
    steps.release = [this] { release(); };
    return of2_adauga(session_, session_messages(), o, *lookup_, input(), steps);
  }

  FormEnv env_;
  rt::Session& session_;
  const grid::HostRegistry& hosts_;
  Of2WindowsServices& s_;
  flows::AllocationSettings& phases_;
  flows::Link source_;
  std::function<void(QWidget&)> on_window_;
  // window_ is inherited, and a base class's members are destroyed after these. Without the reset
  // in the destructor the window would outlive the rows and look-ups it points to.
  std::unique_ptr<flows::CoutDetTableRows> rows_;
  std::unique_ptr<flows::CoutDetAliasLookup> lookup_;
};

}  // namespace

// Same run as check(), with the result dropped.
void Of2Windows::show(flows::Of2& program) { (void)run(program, "show"); }

bool Of2Windows::check(flows::Of2& program) { return run(program, "check"); }

// Returns false at once when the services or the messages are not set. Everything built below
// lives on the stack until module() returns, which is what keeps the many pointers between these
// objects valid.
bool Of2Windows::run(flows::Of2& program, std::string_view mode) {
  if (!procedure || env_.messages == nullptr) return false;
  Of2WindowsServices& s = *procedure;
  lib::Messages& messages = *env_.messages;
  // The caller's phase settings are used when given, otherwise the object's own. Being a
  // reference, it hands the same settings to the allocator, the lots and the view.
  flows::AllocationSettings& phases = s.phases ? *s.phases : phases_;
  const flows::Link source = s.source ? s.source() : flows::Link{};
  // The candidate lots of of2_ over the document window's stock, or the server's.
  std::optional<flows::LocalStock> local;
  // Only one of the two optionals is filled. Both are declared outside the branches so that
  // `stock` still points to a live object after the if.
  std::optional<flows::ServerStock> on_server;
  flows::CandidateStock* stock = nullptr;
  if (s.server) {
    stock = &on_server.emplace(*s.server, s.layout, s.lifo);
  } else {
    stock = &local.emplace(session_, s.stoc, s.lpk, s.stock_fma);
  }
  flows::PhaseAllocator allocator(phases, s.surubdb, &messages);
  flows::CoutServices cs{session_, messages};
  cs.status = s.status;
  cs.dpath = s.dpath;
  cs.folder = s.folder;
  cs.stock = stock;
  // With server stock the local stock alias is emptied, so the lots are not also tied to the
  // document window's stock.
  if (s.server) cs.stoc.clear();
  cs.allocator = &allocator;
  cs.layout = s.layout;
  cs.rules = flows::PlaceRules{s.lppalet, s.surubdb, phases.tpalet_hnivel};
  cs.stnegw = s.stnegw;
  cs.receipt_source = source.ft == "re";
  cs.traut = program.services().traut;
  cs.cout = program.services().cout;
  flows::Cout cout(cs);
  flows::ProcedureLots lots(cout, phases, program.mkcout());

  // Declared before `life`, so it is destroyed after it: the life cycle holds a pointer to the
  // view through cd.window.
  ModalView view(env_, session_, hosts_, s, phases, source, on_window);
  flows::CoutDetEnvServices env{session_, messages};
  env.path = flows::CoutDetPath::procedure;
  env.folder = s.folder;
  env.ft = source.ft;
  env.fd = source.fd;
  env.traut = cs.traut;
  env.cout = cs.cout;
  env.fma = s.fma;
  env.stoc = s.stoc;
  env.lpk = s.lpk;
  flows::CoutDetServices cd{env};
  cd.window = &view;
  cd.lots = &lots;
  cd.page = s.page;
  const trans::Document& d = s.state.doc;
  cd.doc.fldo = lib::trimmed(d.fldo);
  cd.doc.nrdo = d.nrdo;
  cd.doc.bene = lib::trimmed(d.bene);
  cd.doc.ft = source.ft;
  cd.doc.fd = source.fd;
  cd.doc.nd = rt::Decimal(source.nd);
  cd.userdir = s.userdir;
  cd.user = s.user;
  cd.lppalet = s.lppalet;
  cd.prvfix = s.prvfix;
  flows::CoutDet life(std::move(cd));
  // Closes the circle between the two objects. It has to come before module(), during which the
  // window can call back.
  view.life = &life;
  return life.module(mode);
}

// Shows the rows in a grid over a temporary cursor that exists only for this call. An empty list
// still opens the window, with no lines.
void Of2Windows::stock_list(const std::vector<flows::Of2StockRow>& rows) {
  const std::string table(kTable);
  // A table of the same name left open would stand in the way of the new cursor, so it is closed
  // first.
  if (session_.used(table)) (void)session_.close(table);
  // Remembers the current work area, to be selected again at the end once the cursor is closed.
  const int selected = session_.selected();
  auto made = session_.create_cursor(
      table,
      "denumire C(100), cant N(10,3), pftva N(13,4), stoc N(14,3), prun N(14,4), adaos N(10,2)");
  if (!made) {
    if (env_.messages) env_.messages->ww(-1, made.error().message);
    return;
  }
  for (const flows::Of2StockRow& r : rows) {
    // The first failed insert is reported and ends the filling; the rows already inserted are
    // still shown.
    if (auto st = session_.insert_into(table, {{"denumire", rt::Value::character(r.denumire)},
                                               {"cant", rt::Value::numeric(r.cant)},
                                               {"pftva", rt::Value::numeric(r.pftva)},
                                               {"stoc", rt::Value::numeric(r.stoc)},
                                               {"prun", rt::Value::numeric(r.prun)},
                                               {"adaos", rt::Value::numeric(r.adaos)}});
        !st.is_ok()) {
      if (env_.messages) env_.messages->ww(-1, st.error().message);
      break;
    }
  }
  (void)(*made)->go_top();
  {
    // The inner block destroys the grid window before the cursor it reads is closed.
    grid::Frmgw1 win(env_, session_, hosts_, std::string(kLayout));
    win.resize(720, 400);
    win.grsource = table;
    const std::pair<const char*, const char*> columns[] = {
        {"denumire", "Denumire"}, {"cant", "Cantitate"},  {"pftva", "Pret"},
        {"stoc", "Stoc"},         {"prun", "Cost mediu"}, {"adaos", "Adaos"}};
    // The name column is 240 wide and the other five 80 each, 640 in all, which fits the 720 of
    // the window. The comparison goes through string_view because `field` is a char pointer, and
    // == on two pointers would compare addresses, not text.
    for (auto [field, caption] : columns)
      win.fillarray("", field, caption, field == std::string_view("denumire") ? 240 : 80);
    (void)grid::br_fgw(win, kTitle);
  }
  (void)session_.close(table);
  (void)session_.select(selected);
}

}  // namespace ui
