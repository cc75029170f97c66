#include "ui/transactions/entry_window/comtranz_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "data/table_opening/folder_roles.h"
#include "flows/autoissue/of2.h"
#include "flows/dflowpg6.h"
#include "flows/drafts/drafts_page.h"
#include "flows/duplicate.h"
#include "flows/fc2rx/fc2rx.h"
#include "flows/flow_frame.h"
#include "flows/flow_lookup_rows.h"
#include "flows/local_chain.h"
#include "flows/of2f/of2f.h"
#include "flows/pgtrd.h"
#include "flows/rp2/rp2.h"
#include "flows/server_chain.h"
#include "flows/traut_programs/margin_lines.h"
#include "invoicing/lisfv.h"
#include "lib/values/text_helpers.h"
#include "output/report_output.h"
#include "printing/dialogs/print_hub.h"
#include "printing/document_changes/chnrs.h"
#include "printing/document_changes/sterge.h"
#include "printing/document_changes/todrafts.h"
#include "printing/reports/dorepo.h"
#include "printing/reports/dorepo_run.h"
#include "runtime/os/environment.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "shell/session/app.h"
#include "shell/settings/feature_flags.h"
#include "transactions/auto_docs/auto_details.h"
#include "transactions/document_writer/server_document_open.h"
#include "transactions/form/entry_program.h"
#include "transactions/form/fc_tables.h"
#include "transactions/form/flow_fill.h"
#include "transactions/lines/lines_grid_edit.h"
#include "transactions/lines/lines_grid_marks.h"
#include "transactions/lookups/flow_lookups.h"
#include "transactions/tracked_fields/header_marks.h"
#include "transactions/transaction_objects/tr_context.h"
#include "transactions/transaction_objects/tr_registry.h"
#include "ui/flows/autoissue/of2_windows.h"
#include "ui/flows/detail_window.h"
#include "ui/flows/drafts/drafts_screen.h"
#include "ui/flows/of2f/cdet1_window.h"
#include "ui/flows/rp2/cdetrp_window.h"
#include "ui/flows/traut_programs/traut_windows.h"
#include "ui/grid/lookups/article_lookup.h"
#include "ui/grid/lookups/lookup_box.h"
#include "ui/invoicing/lisfv_window.h"
#include "ui/output/pdf_cfg_window.h"
#include "ui/printing/final_number_window.h"
#include "ui/printing/print_dialog_windows.h"
#include "ui/transactions/data_contexts/header_state_context.h"
#include "ui/transactions/data_contexts/pgtrd_context.h"
#include "ui/transactions/entry_window/comtranz_header.h"
#include "ui/transactions/entry_window/dout_wiring.h"
#include "ui/transactions/entry_window/form_set.h"
#include "ui/transactions/entry_window/invoice_client_data.h"
#include "ui/transactions/entry_window/pgtrd_calls.h"
#include "ui/transactions/entry_window/receipt_import.h"
#include "ui/transactions/entry_window/server_cursors.h"
#include "ui/transactions/entry_window/text_kind_selection.h"
#include "ui/transactions/flow_frame/pgdflow.h"
#include "ui/transactions/header_frame/currency_header_page.h"
#include "ui/transactions/header_frame/import_button.h"
#include "ui/transactions/lines/br_ach.h"
#include "ui/transactions/lines/grid_screen_config_window.h"
#include "ui/transactions/lines/line_dialogs.h"
#include "ui/transactions/lines/lines_grid.h"
#include "ui/transactions/lines/lines_grid_form.h"
#include "ui/transactions/lines/traut_browse.h"
#include "ui/transactions/lines/traut_page.h"
#include "ui/transactions/lookups/comtranz_host.h"
#include "ui/transactions/lookups/flow_lookup_forms.h"
#include "ui/transactions/lookups/picker_screen.h"

namespace ui_tr {
namespace {

// The automatic lines page records, and shows its details, through the built-in program its
// kind names.
class TrautHost : public ui::TrautPageHost {
 public:
  // `own`: the programs the window makes over itself, found after those of `programs` and
  // only when the window was given programs.
  TrautHost(trans::EntryForm& form, trans::AutoDocRunner& runner,
            const trans::AutoDocRegistry* programs, const trans::AutoDocRegistry* own,
            lib::Messages& messages, trans::TrautList& list)
      : form_(form),
        runner_(runner),
        programs_(programs),
        own_(own),
        messages_(messages),
        list_(list) {}
  trans::AutoResult record() override {
    auto program = make();
    if (!program) return {false, program.error().message, false};
    const trans::AutoResult r = runner_.uaction(**program);
    // A confirmation of the detail window serves one recording.
    form_.detaliiadd = false;
    return r;
  }
  bool details() override {
    auto program = make();
    if (!program) return false;
    trans::AutoDocContext ctx(form_.session(), messages_, form_.state(), form_.engine().lines());
    const bool rows =
        trans::trapbv2(form_.session(), messages_, **program,
                       trans::program_name(name()).value_or(std::string()), ctx, &list_);
    // Kept only while traut has live rows; recorded at once when the window confirmed them.
    form_.detaliiadd = form_.detaliiadd && rows;
    return form_.detaliiadd;
  }
  std::string flow_note() override { return note ? note() : std::string(); }
  void to_default_page() override {
    if (default_page) return default_page();
    form_.set_trand(form_.trandd());
  }
  // The window's own change of page, which also shows it.
  std::function<void()> default_page;
  // nota(xlevel) of the flow frame's active page.
  std::function<std::string()> note;
  // The program of the kind's row (fetr.qry).
  std::function<std::string()> kind_program;

 private:
  // The lines page frame's program, else the one the kind's row names.
  std::string name() const {
    if (!form_.fetrqry().empty() || !kind_program) return form_.fetrqry();
    return kind_program();
  }
  rt::Result<std::unique_ptr<trans::AutoDocProgram>> make() {
    static const trans::AutoDocRegistry none;
    auto program = (programs_ ? *programs_ : none).make(name());
    if (!program && programs_ && own_) {
      if (auto mine = own_->make(name())) program = std::move(mine);
    }
    if (!program) messages_.warn(program.error().message);
    return program;
  }
  trans::EntryForm& form_;
  trans::AutoDocRunner& runner_;
  const trans::AutoDocRegistry* programs_;
  const trans::AutoDocRegistry* own_;
  lib::Messages& messages_;
  trans::TrautList& list_;
};

// The headers on the server through the link's connection as it stands at each read (a lost
// connection is made again, never kept across one).
class LinkChain : public flows::ChainSource {
 public:
  explicit LinkChain(trans::ServerLink& link) : link_(link) {}
  bool server() const override { return true; }
  rt::Result<std::optional<flows::Link>> link_of(const flows::Link& doc) override {
    return with([&](flows::ServerChain& c) { return c.link_of(doc); });
  }
  rt::Result<std::vector<flows::ChainDoc>> chain(const flows::Link& link) override {
    return with([&](flows::ServerChain& c) { return c.chain(link); });
  }
  rt::Result<std::vector<rt::Decimal>> discounts(const flows::Link& doc) override {
    return with([&](flows::ServerChain& c) { return c.discounts(doc); });
  }
  rt::Result<std::vector<int64_t>> suppliers(const std::vector<flows::Link>& docs) override {
    return with([&](flows::ServerChain& c) { return c.suppliers(docs); });
  }
  rt::Status set_link(const flows::Link& doc, const flows::Link& link) override {
    return with([&](flows::ServerChain& c) { return c.set_link(doc, link); });
  }
  rt::Status set_note(const flows::Link& doc, const std::string& note) override {
    return with([&](flows::ServerChain& c) { return c.set_note(doc, note); });
  }
  // The connection now; null when the server does not answer.
  rt::odbc::Connection* connection() {
    rt::odbc::Connection* cn = link_.sqs.connection();
    if (!cn && link_.sqs.doconnect()) cn = link_.sqs.connection();
    return cn;
  }

 private:
  template <class F>
  auto with(F f) -> decltype(f(std::declval<flows::ServerChain&>())) {
    rt::odbc::Connection* cn = connection();
    if (!cn)
      return rt::Error(rt::err::kOdbc,
                       "Serverul nu raspunde: lantul documentului nu se poate citi.");
    flows::ServerChain c(*cn);
    return f(c);
  }
  trans::ServerLink& link_;
};

// What the flow frame does to the document window.
class WindowFlowHost : public flows::FlowFormHost {
 public:
  WindowFlowHost(trans::State& state, lib::Messages& messages, trans::ServerLink* server)
      : state_(state), messages_(messages), server_(server) {}
  Comtranz* set = nullptr;
  ui::TrautPage* traut = nullptr;
  std::function<rt::Result<bool>(const rt::Decimal&)> clichange_to, furchange_to;

  void set_fetrqry(const std::string& program) override {
    if (set) set->rules().set_fetrqry(program);
  }
  void to_default_page() override {
    if (set) set->set_trand(set->rules().trandd());
  }
  void show_proposed(const std::string& title) override {
    if (!set || !traut) return;
    set->set_trand(2);
    traut->modified = false;
    traut->statusbloc = false;
    traut->set_title(title);
    traut->activate();
  }
  void set_sql(bool on) override {
    if (set) (void)set->rules().set_sql(on);
  }
  int64_t ccod() const override { return whole(state_.doc.dest); }
  int64_t fucod() const override { return whole(state_.doc.surs); }
  bool clichange(int64_t code) override { return change(clichange_to, code); }
  bool furchange(int64_t code) override { return change(furchange_to, code); }
  void set_acod(int64_t code) override { state_.doc.acod = rt::Decimal(code); }
  void set_partner_document(int64_t nrdp, rt::Date dtdp) override {
    state_.doc.nrdp = rt::Decimal(nrdp);
    state_.doc.dtdp = dtdp;
  }
  void open_document(const std::string& fldo, int64_t nrdo) override {
    if (!set) return;
    if (lib::trimmed(state_.doc.fldo) != fldo) {
      set->fldo_assign(fldo);
      if (!set->dotrv()) return;
    }
    state_.doc.nrdo = rt::Decimal(nrdo);
    (void)set->nrdov();
    set->form1().refresh_controls();
  }
  void rd_txt(const flows::Link& doc, int mode) override {
    if (!server_) return;
    rt::odbc::Connection* cn = server_->sqs.connection();
    if (!cn && server_->sqs.doconnect()) cn = server_->sqs.connection();
    if (!cn) return;
    auto notes = flows::server_notes(*cn, doc);
    if (!notes || !*notes) return;
    flows::apply_notes(mode, **notes, state_.doc.notam, state_.doc.txt2);
  }

 private:
  static int64_t whole(const rt::Decimal& d) {
    long long n = 0;
    return d.try_int64(n) ? n : 0;
  }
  bool change(const std::function<rt::Result<bool>(const rt::Decimal&)>& to, int64_t code) {
    if (!to) return false;
    auto ok = to(rt::Decimal(code));
    if (!ok) {
      messages_.warn(ok.error().message);
      return false;
    }
    return *ok;
  }
  trans::State& state_;
  lib::Messages& messages_;
  trans::ServerLink* server_;
};

std::string field_of(std::string_view source) {
  const size_t dot = source.rfind('.');
  return std::string(dot == std::string_view::npos ? source : source.substr(dot + 1));
}

// Everything the window needs once the entry session has started, made in dependency order
// and released in reverse.
struct Assembly {
  Assembly(ComtranzWindowArgs& a, trans::State& entry_state, trans::EntryProgram& program)
      : args(a),
        state(entry_state),
        session(*a.session),
        messages(*a.messages),
        hosts(*a.hosts),
        engine(session, messages, state, a.status, engine_settings(a)),
        marks(session),
        grid_marks(messages, marks),
        grid_edit(session, state, engine.lines(), a.server != nullptr),
        dorepo(session, messages, marks, dorepo_settings(a)),
        doc_env{session, messages, state, a.server, a.dpath},
        chnrs(doc_env, engine.numbering(), chnrs_settings()),
        lisfv_windows(session.settings()),
        driver(lisfv_context(), lisfv_windows),
        dialogs(dialog_context, {}, a.parent),
        hub(messages, driver, dialogs, {a.ppath, a.pvar, true}),
        runner(
            session, messages, state, engine.lines(), engine.headers(), engine.numbering(),
            &engine.totals(), a.status,
            {a.dpath, a.engine.removal.line_alias, a.engine.removal.line_tag, a.server != nullptr}),
        screen(ui::FormEnv{}, session, hosts) {
    // The window's environment is read at each browse: the contexts it names are made later.
    screen.env_now = [this] { return env(); };
    engine.set_server(a.server);
    marks.set_server(a.server);
    engine.removal().set_print_hub(&hub);
    grid_edit.messages = &messages;
    // A quantity changed in the lines grid changes the line as the server holds it now.
    if (a.server) {
      grid_edit.server_line = [this](const rt::Decimal& no) -> std::optional<trans::Line> {
        auto line = trans::server_document_line(*args.server, state, no);
        if (!line) messages.warn(line.error().message);
        return line ? *line : std::nullopt;
      };
    }
    // The header's totals show what the changed line made of them.
    grid_edit.changed = [this](const trans::LineResult&) {
      if (!set) return;
      set->form1().refresh_controls();
      set->refresh_display();
    };
    dialog_context.session = &session;
    dialog_context.messages = &messages;
    dialog_context.rpath = a.rpath;
    dialog_context.server = a.server != nullptr;
    dialog_context.use_cstoc = a.form.use_cstoc;
    // "Ciorna" of the receipt and invoice dialogs saves the header into the server's drafts.
    if (a.server) {
      server_drafts = std::make_unique<printing::ServerDrafts>(
          printing::DocEnv{session, messages, state, a.server, a.dpath});
      dialog_context.drafts = server_drafts.get();
    }
    dialog_context.run = [this](const output::ListRequest& list) {
      output::ReportContext context;
      context.session = &session;
      context.messages = &messages;
      context.device = args.device;
      return printing::dorepo_run(dorepo, state, context)(list);
    };
    frames = program.pgtrd();
    // The currency line pages price and save through the flow pages' object.
    if (auto* pgtrd = dynamic_cast<flows::PGTRD*>(frames)) {
      pgtrd_calls = std::make_unique<PgtrdCalls>(*pgtrd, state, a.form.article.article_alias);
      pgtrd_context = std::make_unique<PgtrdContext>(*pgtrd, outer);
      pgtrd_context->active_page = [this] { return pgtrd_calls->active_line_page(); };
      engine.lines().page_value = [pgtrd](std::string_view column) {
        return pgtrd->line_value(column);
      };
    }
    header_context = std::make_unique<ui::HeaderStateContext>(
        state, [this](int page) { return header ? header->frame().codf(page) : nullptr; },
        pgtrd_context ? static_cast<ui::DataContext*>(pgtrd_context.get()) : &outer);

    trans::EntryFormParts parts;
    parts.pgtrd = pgtrd_calls.get();
    parts.mktrobject = [this](const std::string& kind) -> rt::Result<bool> {
      if (registry.mktrobject(kind, trans::tr_context(*args.app, args.plcy, session), args.views) ==
          nullptr)
        return false;
      if (rt::Status st = currency_lines_for(kind); !st) {
        messages.warn(st.error().message);
        return false;
      }
      return true;
    };
    parts.frames = frames;
    parts.dout_build = [this] { return dout != nullptr; };
    if (a.server) {
      memo = std::make_unique<trans::ServerHeaderMemo>(*a.server);
    } else {
      memo = std::make_unique<trans::LocalHeaderMemo>(session);
    }
    parts.memo = memo.get();
    parts.set_page_codf = [this](std::string_view codf) {
      if (header) header->frame().set_active_codf(codf);
    };
    form = std::make_unique<trans::EntryForm>(session, messages, state, engine, a.form,
                                              std::move(parts));

    host_context = std::make_unique<ui::ComtranzHostContext>(
        ui::ComtranzHostContext{session, state, screen, &engine, nullptr, &messages});
    ui::register_comtranz_host(hosts, *host_context);

    ComtranzParts cp;
    cp.program_root = a.program_root;
    cp.ainkeys = &ainkeys;
    cp.frames = frames;
    cp.makefrmgtr = [this](const std::string&) {
      make_grid();
      if (header) header->kind_changed(registry);
      flow_kind_changed();
    };
    cp.header_activate = [this] {
      if (header) header->frame().refresh();
    };
    cp.set_nrbonuri = [this](bool on) {
      if (header) header->frame().frame_state().nrbonuri_assign(on);
    };
    cp.read_show = [this] {
      if (header) header->read_show();
    };
    cp.form_taken = [this] { text_kind_start(); };
    cp.setenabled = [this] {
      if (frames) frames->setenabled();
      flow_setenabled();
    };
    set = std::make_unique<Comtranz>(env(), *form, std::move(cp));
    lisfv_windows.set_parent(&set->form1());
    grid_host.window = &set->form1();
    add_article_lookup();
    trans::HeaderFrameSettings header_settings;
    header_settings.issqs = a.server != nullptr;
    header_settings.use_cstoc = a.form.use_cstoc;
    make_receipt_import();
    header = std::make_unique<ComtranzHeader>(ComtranzHeaderArgs{
        *set, state, engine, session, messages, hosts, env(), screen, frames, header_settings,
        a.user_level, a.program_root, a.pvar, a.articles, [this](ui::HeaderFrameLinks& links) {
          receipt_import->link(links, programs, runner.context(),
                               [this](const ui::ImportHandover& h) { show_import(h); });
        }});
    // The flow pages' object refreshes the header's currency page it changed the rate under.
    if (pgtrd_calls) {
      currency_header = std::make_unique<CurrencyHeaderPage>(header->frame());
      pgtrd_calls->set_header_page(currency_header.get());
    }
    // A supplier order's line offers the open client orders it settles over the window.
    if (!a.engine.pick) {
      pick = std::make_unique<ui::BrAchPick>(env(), session, hosts);
      pick->parent = &set->form1();
      engine.settlement().set_pick(pick.get());
    }

    Pgtrand& lines = set->form1().pgtrand1();
    if (pgtrd_calls) {
      for (int n : {3, 5}) lines.currency_page(n).user = [this] { return args.user; };
      pgtrd_calls->attach(lines, *form);
    }
    line_dialogs = std::make_unique<LineDialogEnv>(
        LineDialogEnv{messages, a.cspeci, false, rt::os::current_folder(), nullptr, &set->form1()});
    lines.open_line_dialog = [this](std::string_view source, int, ui::Tb&) {
      return open_line_dialog(field_of(source), state, args.pvar, lib::trimmed(state.doc.fetr),
                              *line_dialogs);
    };
    lines.on_listare = [this] { focus_after_listare(engine.removal().trpb1v(2).focus); };
    // The lines grid shows a recorded line at once.
    lines.on_recorded = [this, after = lines.on_recorded](const trans::LineResult& r) {
      if (r.written && pgtrd_calls) (void)pgtrd_calls->line_saved();
      if (after) after(r);
      if (!grid || !r.written) return;
      const trans::Document& d = state.doc;
      if (r.added) {
        (void)grid->line_recorded({d.fetr, d.fldo, d.nrdo, rt::Decimal(r.no)});
      } else {
        (void)grid->refresh();
      }
    };

    traut_list = std::make_unique<ui::TrautBrowseList>(env(), session, hosts);
    runner.set_doccurent([this] { return grid && grid->doccurent(); });
    programs.add("of2_", [this] { return std::make_unique<flows::Of2>(of2_services()); });
    programs.add("of2f_", [this] { return std::make_unique<flows::of2f::Of2f>(of2f_services()); });
    programs.add("rp2_", [this] { return std::make_unique<flows::rp2::Rp2>(rp2_services()); });
    receipt_import->add_programs(programs);
    traut_host = std::make_unique<TrautHost>(*form, runner, a.auto_programs, &programs, messages,
                                             *traut_list);
    traut =
        new ui::TrautPage(session, &messages, state, *traut_host, "traut", lines.pgfgtaut_place());
    if (QLayout* l = lines.pgfgtaut_place()->layout()) {
      l->addWidget(traut);
    } else {
      auto* box = new QVBoxLayout(lines.pgfgtaut_place());
      box->setContentsMargins(0, 0, 0, 0);
      box->addWidget(traut);
    }
    make_flow_frame();
    make_dout();
    make_text_kinds();
  }

  ~Assembly() {
    // The docked issue window goes before the form set it stands under.
    dout.reset();
    if (pick) engine.settlement().set_pick(nullptr);
    if (currency_lines) (void)currency_lines->close();
    if (pgtrd_calls) pgtrd_calls->set_header_page(nullptr);
    // The grid and the pages go with the form set, before the rules they bind.
    set.reset();
    form.reset();
    registry.release();
  }

  // The header's "IMPORT" buttons and the receipt import's program.
  void make_receipt_import() {
    ReceiptImportArgs ra{session, messages};
    ra.bv = args.bv;
    ra.user = args.user;
    ra.user_level = args.user_level;
    ra.server = args.server != nullptr;
    ra.prices.pvar = args.pvar;
    ra.prices.server = args.server;
    if (args.app) {
      const rt::Value prvre = args.app->get("prvre");
      ra.prices.prvre = prvre.type() == rt::Type::Logical && !prvre.is_null() && prvre.logical();
      ra.atva = args.app->vat_rates().atva;
    }
    receipt_import = std::make_unique<ReceiptImport>(
        std::move(ra), [this] { return env(); }, hosts);
  }

  // The text-style programs of the kinds' rows and their selection step, when a new document
  // of such a kind starts.
  void make_text_kinds() {
    trautwin =
        std::make_unique<ui::TrautProgramWindows>(ui::TrautWindowsDeps{env(), &session, &hosts});
    auto program = [this] { return kind_program(session, state.doc.fetr, state.doc.fldo); };
    traut_host->kind_program = program;
    flows::add_text_programs(programs, {chain.get(), trautwin.get(), trautwin.get(), program});
    if (args.bv) {
      text_kinds = std::make_unique<TextKindSelection>(
          TextKindArgs{session, messages, *args.bv, args.user, args.program_root, &set->form1()});
    }
  }

  void text_kind_start() {
    if (!text_kinds || !traut || !state.doc.first || !state.flags.fetraut ||
        !form->fetrqry().empty())
      return;
    const std::string program = kind_program(session, state.doc.fetr, state.doc.fldo);
    if (program.empty()) return;
    traut->trautclose();
    const int rows = text_kinds->run(program, programs, runner.context(), false);
    if (rows < 0) return;
    set->set_trand(2);
    traut->modified = false;
    traut->statusbloc = false;
    traut->set_title(std::to_string(rows) + " pozitii");
    traut->activate();
  }

  // An import's result on the automatic lines page, which the lines page frame shows.
  void show_import(const ui::ImportHandover& h) {
    if (!set || !traut) return;
    set->set_trand(2);
    ui::show_import_on(*traut, h);
  }

  // The flow frame in its place on the form, over the headers of the firm's back end.
  void make_flow_frame() {
    flows::FlowFrameSettings fs;
    if (args.app) {
      if (const shell::Vzini* v = args.app->vzini()) {
        auto flag = [v](const char* name, bool otherwise) {
          return v->props().has(name) ? v->flag(name) : otherwise;
        };
        fs.avdflow = flag("avdflow", false);
        fs.pgdflow_cliall = flag("pgdflow_cliall", false);
        fs.pgdflow_furall = flag("pgdflow_furall", true);
        fs.cdof2faav = flag("cdof2faav", false);
        fs.bravon = flag("bravon", false);
      }
    }
    fs.mobilscan = args.form.mobilscan;
    fs.has_rx = args.form.has_rx;
    fs.server = args.server != nullptr;
    fs.pvar = rt::ascii_lower(lib::trimmed(args.pvar));
    LinkChain* on_server = nullptr;
    if (args.server) {
      auto c = std::make_unique<LinkChain>(*args.server);
      on_server = c.get();
      chain = std::move(c);
    } else {
      chain = std::make_unique<flows::LocalChain>(session);
    }
    flow_model = std::make_unique<flows::FlowFrame>(*chain, fs, messages);
    flow_host = std::make_unique<WindowFlowHost>(state, messages, args.server);
    flow_host->set = set.get();
    flow_host->traut = traut;
    flow_host->clichange_to = [this](const rt::Decimal& c) -> rt::Result<bool> {
      if (!header) return false;
      return header->frame().clichange(c);
    };
    flow_host->furchange_to = [this](const rt::Decimal& c) -> rt::Result<bool> {
      if (!header) return false;
      return header->frame().furchange(c);
    };
    // Back from the proposed lines, the header shows the note the source added to it.
    traut_host->default_page = [this] {
      set->set_trand(set->rules().trandd());
      set->form1().refresh_controls();
    };
    traut_host->note = [this] {
      flows::NoteInput in;
      in.ft01 = form->ft01;
      in.fd01 = form->fd01;
      in.nd01 = form->nd01;
      in.doccurent = grid && grid->doccurent();
      return flow_model->nota(flow_model->key(flow_model->activepage).xlevel, session.settings(),
                              in);
    };
    PgdflowContext pc{*flow_model, *flow_host, state, session, messages, {}, {}};
    pc.rows = [this, on_server](
                  int page, const flows::FlowFilter& f) -> rt::Result<std::vector<flows::PickRow>> {
      if (!on_server) return flows::local_flow_rows(session, page, f);
      rt::odbc::Connection* cn = on_server->connection();
      if (!cn) return rt::Error(rt::err::kOdbc, "Serverul nu raspunde: lista nu se poate citi.");
      long long ccod = 0;
      (void)state.doc.dest.try_int64(ccod);
      return flows::server_flow_rows(*cn, page, f, ccod);
    };
    pc.lookup = [this](const std::string& name) -> grid::FrmgK* {
      auto f = std::make_unique<ui::FlowLookupForm>(env(), session, hosts, name);
      if (const trans::FlowNumberLookup* l = trans::flow_number_lookup(name)) {
        for (const flows::FlowColumn& c :
             flows::flow_extra_columns(l->page, flow_model->settings()))
          f->fillarray("", std::string(c.field), std::string(c.caption), 70);
      }
      return &set->add(std::move(f));
    };
    pc.command = [this](int page, std::string_view button) { flow_command(page, button); };
    pc.reopen = [this] { add_to_document_shown(); };
    if (on_server) make_drafts_page(*on_server);
    pc.drafts = drafts_page.get();
    make_page6();
    pc.page6 = page6.get();
    pc.connection = [on_server]() { return on_server ? on_server->connection() : nullptr; };
    QFrame& place = set->form1().pgdflow1();
    auto* box = new QVBoxLayout(&place);
    box->setContentsMargins(0, 0, 0, 0);
    pgdflow = new Pgdflow(std::move(pc), &place);
    of2_pick = std::make_unique<flows::Of2Pick>([this] { return of2_services(); }, state);
    flow_model->set_handler(1, of2_pick.get());
    rp2_pick = std::make_unique<flows::rp2::Rp2Pick>([this] { return rp2_services(); });
    flow_model->set_handler(3, rp2_pick.get());
    // A new document of the supplier chain written while page 2 shows joins the chain: the
    // header update asks the flow pages' object.
    if (auto* pgtrd = dynamic_cast<flows::PGTRD*>(frames)) {
      engine.headers().set_frames(pgtrd);
      pgtrd->page2_shown = [this] {
        return pgdflow && set->form1().pgdflow1().isVisible() && pgdflow->activepage() == 2;
      };
      pgtrd->run_of2f = [this](std::string_view action) {
        flows::of2f::Of2f program(of2f_services());
        trans::AutoDocContext ctx(session, messages, state, engine.lines());
        return program.action(action, ctx).ok;
      };
    }
    box->addWidget(pgdflow);
    place.setVisible(false);
  }

  // Page 4, the drafts, over the server of the firm.
  void make_drafts_page(LinkChain& on_server) {
    drafts_env.emplace(sql::SqcmdEnv{session, messages, &args.server->sqs});
    drafts_screen = std::make_unique<ui::DraftsScreen>(messages, set->form1().window());
    flows::drafts::DraftsPageServices s{*drafts_env, args.server->sqs, *flow_model,
                                        *flow_host,  *drafts_screen,   session.settings()};
    s.user_level = args.user_level.value_or(args.app ? args.app->ulevel() : 0);
    s.dbc_path = data::with_trailing_separator(args.dpath) + "vz.dbc";
    s.folder = data::with_trailing_separator(rt::os::current_folder());
    s.connection = [&on_server] { return on_server.connection(); };
    s.doccurent = [this] { return grid && grid->doccurent(); };
    s.set_source = [this](const flows::drafts::Source01& src) {
      if (!set) return;
      set->rules().ft01 = src.ft01;
      set->rules().fd01 = src.fd01;
      set->rules().nd01 = std::to_string(src.nd01);
    };
    drafts_page = std::make_unique<flows::drafts::DraftsPage>(std::move(s));
  }

  // Flow page 6's host over the generators of the supplier chain that pgtrd holds: fc2rx_
  // made on the first pick, its entry among the window's programs, its detail window.
  void make_page6() {
    auto* pgtrd = dynamic_cast<flows::PGTRD*>(frames);
    if (!pgtrd) return;
    generator_vars = std::make_unique<flows::GeneratorVariables>();
    detail_windows = std::make_unique<ui::DetailWindowsQt>(env(), session, hosts);
    flows::add_fc2rx(
        pgtrd->settings(), [this] { return generation_services(); },
        flows::Fc2rxServices{args.server, [pgtrd] { return pgtrd->page5(); }});
    flows::add_fc2rx_entry(programs, *pgtrd);
    flows::Dflowpg6Services s{*flow_model, *flow_host, *pgtrd,
                              session,     messages,   generator_vars.get()};
    s.set_source = [this](const flows::Link& source) {
      form->ft01 = source.ft;
      form->fd01 = source.fd;
      form->nd01 = std::to_string(source.nd);
    };
    page6 = std::make_unique<flows::Dflowpg6>(std::move(s));
  }

  flows::GenerationServices generation_services() {
    flows::GenerationServices s{session, messages, *generator_vars};
    if (args.server) s.sqs = &args.server->sqs;
    s.status = args.status;
    s.dpath = args.dpath;
    s.vzresodir = rt::os::current_folder();
    s.totals = &engine.totals();
    s.dflw = &flow_model->key(6);
    s.windows = detail_windows.get();
    s.refresh_flow_page = [this] {
      if (pgdflow) pgdflow->refresh();
    };
    s.line_alias = args.engine.removal.line_alias;
    return s;
  }

  // The automatic-issue object of the form set and its docked issue window: the lines typed
  // on page 1 with the sql switch on are split over lots and written by it.
  void make_dout() {
    DoutWiringArgs d{.session = session,
                     .messages = messages,
                     .state = state,
                     .form = *form,
                     .engine = engine,
                     .runner = runner,
                     .hosts = hosts,
                     .env = [this] { return env(); }};
    d.status = args.status;
    d.dpath = args.dpath;
    d.folder = data::with_trailing_separator(rt::os::current_folder());
    d.layout = args.engine.stock.layout;
    d.stnegw = args.engine.stock.stnegw;
    d.user = args.user;
    d.user_level = args.user_level.value_or(3);
    if (args.app) {
      const rt::Value userdir = args.app->get("userdir");
      if (userdir.is_text())
        d.userdir = data::with_trailing_separator(lib::trimmed(userdir.text()));
      if (const shell::Vzini* v = args.app->vzini()) {
        auto flag = [v](const char* name) { return v->props().has(name) && v->flag(name); };
        d.surubdb = flag("surubdb");
        d.redutran = flag("redutran");
        d.lppalet = flag("lppalet");
        d.prvfix = flag("prvfix");
      }
    }
    d.frame = flow_model.get();
    d.server = args.server;
    if (args.app) {
      const rt::Value dges = args.app->get("dges");
      d.lifo = dges.is_text() && rt::ascii_iequal(lib::trimmed(dges.text()), "LIFO");
    }
    d.page = traut;
    d.under = &set->form1();
    d.passwords = [this] { return operation_passwords(); };
    d.program = [this]() -> std::unique_ptr<trans::AutoDocProgram> {
      auto p = programs.make("of2_");
      return p ? std::move(*p) : nullptr;
    };
    d.prices_with_vat = [this] { return engine.totals().vat_included(); };
    d.recorded = [this] {
      set->form1().refresh_controls();
      set->refresh_display();
      if (grid) (void)grid->refresh();
      if (QPushButton* listare = set->form1().pgtrand1().cmg31()->button(2)) listare->setFocus();
    };
    d.docked = [this](QWidget* w) { set->cdet = w; };
    dout = std::make_unique<DoutWiring>(std::move(d));
    set->form1().pgtrand1().manual_line = [this] { return dout->manual_line(); };
  }

  // of2_ over the window's tables, flow frame and settings.
  flows::Of2Services of2_services() {
    flows::Of2Services s{session, messages};
    if (args.app) {
      if (const shell::Vzini* v = args.app->vzini()) {
        if (rt::Value t = v->value("traut_pret"); t.is_text())
          s.settings.traut_pret = lib::trimmed(t.text());
        if (rt::Value d = v->value("ujcmd_zile"); d.is_number() && !d.number().is_zero())
          s.settings.ujcmd_zile = static_cast<int>(d.number().to_int64());
        if (v->props().has("cout_redu1")) s.settings.cout_redu1 = v->flag("cout_redu1");
        if (v->props().has("avdflow")) s.settings.avdflow = v->flag("avdflow");
      }
    }
    s.frame = flow_model.get();
    if (!of2_windows) make_of2_windows();
    s.details = of2_windows.get();
    s.detaliiadd = [this] { return form->detaliiadd; };
    s.doccurent = [this] { return grid && grid->doccurent(); };
    s.set_source = [this](const flows::Link& source) {
      form->ft01 = source.ft;
      form->fd01 = source.fd;
      form->nd01 = std::to_string(source.nd);
    };
    s.source = [this] {
      const auto nd = rt::Decimal::parse(lib::trimmed(form->nd01));
      return flows::Link{lib::trimmed(form->ft01), lib::trimmed(form->fd01),
                         nd ? nd->to_int64() : 0};
    };
    s.status = args.status;
    s.server = args.server != nullptr;
    s.dpath = args.dpath;
    s.folder = data::with_trailing_separator(rt::os::current_folder());
    s.fma = "fmdc";
    s.link = args.server;
    s.refresh = [this] {
      if (pgdflow) pgdflow->refresh();
    };
    return s;
  }

  // of2_'s windows: the stock list, and the modal issue detail window over the window's stock,
  // dout's allocation settings and the automatic lines page.
  void make_of2_windows() {
    of2_windows = std::make_unique<ui::Of2Windows>(env(), session, hosts);
    ui::Of2WindowsServices w{state, engine.numbering()};
    w.status = args.status;
    w.dpath = args.dpath;
    w.folder = data::with_trailing_separator(rt::os::current_folder());
    w.layout = args.engine.stock.layout;
    w.stnegw = args.engine.stock.stnegw;
    w.server = args.server;
    if (args.app) {
      const rt::Value dges = args.app->get("dges");
      w.lifo = dges.is_text() && rt::ascii_iequal(lib::trimmed(dges.text()), "LIFO");
    }
    if (dout) {
      const DoutWiringArgs& d = dout->args();
      w.userdir = d.userdir;
      w.user = d.user;
      w.user_level = d.user_level;
      w.surubdb = d.surubdb;
      w.redutran = d.redutran;
      w.lppalet = d.lppalet;
      w.prvfix = d.prvfix;
      w.phases = &dout->dout().settings();
      w.page = &dout->page_marks();
    }
    w.source = [this] {
      int64_t nd = 0;
      try {
        nd = std::stoll(lib::trimmed(form->nd01));
      } catch (...) {
        nd = 0;
      }
      return flows::Link{lib::trimmed(form->ft01), lib::trimmed(form->fd01), nd};
    };
    w.doccurent = [this] { return grid && grid->doccurent(); };
    w.set_detaliiadd = [this](bool on) { form->detaliiadd = on; };
    w.passwords = [this] { return operation_passwords(); };
    w.parent = &set->form1();
    of2_windows->procedure.emplace(std::move(w));
  }

  // of2f_ over the window's flow frame, its currency lines page and the header's supplier.
  flows::of2f::Of2fServices of2f_services() {
    flows::of2f::Of2fServices s{session, messages};
    s.frame = flow_model.get();
    // The currency combo of the currency lines page is bound to the header's currency.
    s.combo = [this]() -> std::optional<std::string> { return state.doc.dvta; };
    auto page_value = [this](const char* object, std::string_view column) {
      std::optional<rt::Value> v;
      auto* pgtrd = dynamic_cast<flows::PGTRD*>(frames);
      flows::LinePage* page = pgtrd ? pgtrd->page3() : nullptr;
      flows::DbFields* f = page ? flows::page_object(*page, object) : nullptr;
      if (f != nullptr) {
        rt::Value got = f->get(column);
        if (!got.is_null()) v = std::move(got);
      }
      return v;
    };
    s.line_page = [page_value](std::string_view column) { return page_value("tran", column); };
    s.fc_header = [page_value] {
      auto text = [&](const char* c) {
        std::optional<rt::Value> v = page_value("fdfc", c);
        return v && v->is_text() ? lib::trimmed(v->text()) : std::string();
      };
      return flows::of2f::FcHeader{text("clivr"), text("cert")};
    };
    s.furn = [this] { return state.doc.furn; };
    if (!cdet1_windows) {
      cdet1_windows = std::make_unique<ui::Cdet1WindowsQt>(env(), session, hosts);
      cdet1_windows->form = [this] { return state.doc.fldo; };
    }
    s.details = cdet1_windows.get();
    s.status = args.status;
    s.link = args.server;
    s.dpath = args.dpath;
    s.folder = data::with_trailing_separator(rt::os::current_folder());
    s.refresh = [this] {
      if (pgdflow) pgdflow->refresh();
    };
    return s;
  }

  // rp2_ over the window's tables, flow frame page 3 and the firm's settings.
  flows::rp2::Rp2Services rp2_services() {
    flows::rp2::Rp2Services s{session, messages};
    s.frame = flow_model.get();
    if (!cdetrp_windows)
      cdetrp_windows = std::make_unique<ui::CdetrpWindowsQt>(env(), session, hosts);
    s.details = cdetrp_windows.get();
    s.status = args.status;
    s.link = args.server;
    s.layout = args.engine.stock.layout;
    s.prices.pvar = args.pvar;
    if (args.app) {
      if (const shell::Vzini* v = args.app->vzini()) {
        if (v->props().has("schpretaut")) s.schpretaut = v->flag("schpretaut");
        if (v->props().has("bravon")) s.bravon = v->flag("bravon");
        if (v->props().has("prvre")) s.prices.prvre = v->flag("prvre");
      }
    }
    // The automatic revaluation of the receipt's lines, on local tables.
    if (s.schpretaut && !args.server) {
      if (!rp2_spa1) {
        rp2_spa1 = std::make_unique<trans::Spa1>(
            session, messages, args.status,
            trans::Spa1Settings{args.engine.stock, args.engine.writer, args.engine.header.docuser});
      }
      s.spa1 = rp2_spa1.get();
    }
    s.user_level = args.user_level.value_or(args.app ? args.app->ulevel() : 1);
    s.set_source = [this](const flows::Link& source) {
      form->ft01 = source.ft;
      form->fd01 = source.fd;
      form->nd01 = std::to_string(source.nd);
    };
    s.refresh = [this] {
      if (pgdflow) pgdflow->refresh();
    };
    s.dpath = args.dpath;
    s.folder = data::with_trailing_separator(rt::os::current_folder());
    return s;
  }

  // After a change of kind: the frame shown for the kinds of the flows, on the kind's page.
  void flow_kind_changed() {
    if (!pgdflow) return;
    set->form1().pgdflow1().setVisible(
        flows::frame_shown(lib::trimmed(state.doc.fetr), flow_model->settings()));
    pgdflow->chtran();
    form->chtran(state.doc.fetr, state.doc.fldo);
    flow_setenabled();
  }

  // The drafts' pick reopened on a saved document: the lines grid adds to the document shown
  // (its current-document mode), so that the next source's lines go into it.
  void add_to_document_shown() {
    const trans::Document& d = state.doc;
    if (!grid || d.first || d.nrdo <= rt::Decimal(0)) return;
    grid->set_doccurent(true, {lib::trimmed(d.fetr), lib::trimmed(d.fldo), d.nrdo});
    doccurent_document = document_key(d);
    (void)grid->refresh();
  }

  static std::string document_key(const trans::Document& d) {
    long long nrdo = 0;
    (void)d.nrdo.try_int64(nrdo);
    return lib::trimmed(d.fetr) + "|" + lib::trimmed(d.fldo) + "|" + std::to_string(nrdo);
  }

  // On every change of document: a document of another key shows its own chain, and the lines
  // grid no longer adds to the one it left.
  void flow_setenabled() {
    if (!pgdflow) return;
    const trans::Document& d = state.doc;
    const std::string now =
        lib::trimmed(d.fetr) + "|" + lib::trimmed(d.fldo) + "|" + d.nrdo.to_string();
    if (grid && grid->doccurent() && document_key(d) != doccurent_document)
      grid->set_doccurent(false);
    if (now != flow_document) {
      flow_document = now;
      flows::Dflow& key = flow_model->key(pgdflow->activepage());
      key.del();
      const std::string link = trans::flow_link_key(d);
      if (!link.empty()) {
        if (auto found = key.fill1(link, pgdflow->entering()); !found)
          messages.warn(found.error().message);
      }
    }
    pgdflow->setenabled(form->trand());
  }

  // Page 2's buttons: "Duplicare" (form OF) copies the offer for a chosen supplier; "Compara"
  // (form OF) and "Verifica" open the supplier windows when the program has them.
  void flow_command(int page, std::string_view button) {
    if (page != 2) return;
    const bool offer = lib::trimmed(state.doc.fldo) == "OF";
    // A saved offer outside any chain is the key of its own chain, as a new offer is.
    if ((button == "CmdComp" || button == "CmdVerif") && offer && args.supplier_windows) {
      long long nrdo = 0;
      if (state.doc.nrdo.try_int64(nrdo) && nrdo > 0) (void)flow_model->key(2).chkfirstkey(nrdo);
    }
    if (button == "CmdComp" && offer && args.supplier_windows) {
      long long nrdo = 0;
      (void)state.doc.nrdo.try_int64(nrdo);
      args.supplier_windows->compara(
          flow_model->key(2), {lib::trimmed(state.doc.fetr), lib::trimmed(state.doc.fldo), nrdo});
      (void)set->nrdov();
      return;
    }
    if (button == "CmdVerif" && args.supplier_windows) {
      args.supplier_windows->verifica(flow_model->key(2));
      return;
    }
    if (button != "CmdNou" || !offer) return;
    const int64_t surs = new_surs();
    flows::Duplicate d(session, messages, state, engine.numbering(), args.status, args.dpath,
                       {"fisdoc", args.engine.removal.line_alias, "ffn", 3});
    if (args.server != nullptr) d.set_store(flows::fccompar::server_comparison_store(*args.server));
    auto copy = d.run(flow_model->key(2), surs, *flow_host);
    if (!copy) messages.warn(copy.error().message);
  }

  // new_surs: "Alegeti furnizorul" over the suppliers by name; 0 when left without a choice.
  int64_t new_surs() {
    const std::string cursor = "_new_surs";
    {
      rt::KeepSelected keep(session);
      if (session.used(cursor)) (void)session.close(cursor);
      if (!session.create_cursor(cursor, "furnizor C(40), cod N(8)")) return 0;
      auto fur = session.find("fur");
      if (!fur) return 0;
      rt::WorkArea& w = **fur;
      std::vector<std::pair<std::string, rt::Decimal>> rows;
      const int32_t recno = w.recno();
      for (rt::Status st = w.go_top(); st.is_ok() && !w.eof(); st = w.skip()) {
        if (w.deleted()) continue;
        auto name = w.value("denu");
        auto code = w.value("codi");
        if (name && code && code->is_number())
          rows.emplace_back(lib::trimmed(name->text()), code->number());
      }
      (void)w.go(recno);
      std::sort(rows.begin(), rows.end());
      for (const auto& [name, code] : rows)
        (void)session.insert_into(
            cursor, {{"furnizor", rt::Value::character(name)}, {"cod", rt::Value::numeric(code)}});
    }
    rt::KeepSelected keep(session);
    if (!session.select(cursor).is_ok()) return 0;
    if (auto w = session.find(cursor)) (void)(*w)->go_top();
    const bool chosen = screen.browse("Alegeti furnizorul", "");
    int64_t code = 0;
    if (chosen) {
      if (auto w = session.find(cursor); w && !(*w)->eof()) {
        long long n = 0;
        if (auto v = (*w)->value("cod"); v && v->number().try_int64(n)) code = n;
      }
    }
    (void)session.close(cursor);
    return code;
  }

  // "CAUTARE ARTICOL" over the articles with their stock rows, opened by the line pages'
  // article name box; the article it closes on goes into the line with its prices.
  void add_article_lookup() {
    auto f = std::make_unique<grid::FrmgKdex>(env(), session, hosts);
    f->query().set_folder(rt::os::current_folder());
    f->lines_on_server = [this] { return args.server != nullptr; };
    grid::ArticleLookupSettings s;
    s.pvar = args.pvar;
    f->declare_columns(s, args.user_level.value_or(6));
    set->add(std::move(f));
    screen.repaint = [this](std::string_view routine) {
      if (routine == "ksoabl") {
        set->form1().pgtrand1().article_chosen();
      } else if (header) {
        header->read_show();
      }
    };
  }

  ui::FormEnv env() {
    ui::FormEnv e;
    e.messages = &messages;
    if (header_context) {
      e.context = header_context.get();
    } else {
      e.context = pgtrd_context ? static_cast<ui::DataContext*>(pgtrd_context.get()) : &outer;
    }
    e.user_level = args.user_level;
    return e;
  }

  // Locally the lines of the kinds with a lines table of their own (the client and supplier
  // orders cc, cf: ctran; in currency fc: ftran, rx: tran_rx) stand under the line alias while
  // the kind is entered, so that its lines and their extra fields go to its own table; any
  // other kind puts the ordinary lines back.
  rt::Status currency_lines_for(const std::string& kind) {
    const std::string k = lib::trimmed(kind);
    if (currency_lines) {
      rt::Status st = currency_lines->close();
      currency_lines.reset();
      if (!st) return st;
    }
    const bool order = k == "cc" || k == "cf";
    if (args.server || (k != "fc" && k != "rx" && !order)) return rt::Status::ok();
    trans::FcTablesSettings s;
    s.ftran_path = args.dpath + (order ? "ctran.dbf" : k == "fc" ? "ftran.dbf" : "tran_rx.dbf");
    currency_lines = std::make_unique<trans::FcTables>(session, s);
    rt::Status st = currency_lines->open();
    if (!st) currency_lines.reset();
    return st;
  }

  // The engine settles orders by the window's order-stock setting.
  static trans::EngineSettings engine_settings(const ComtranzWindowArgs& a) {
    trans::EngineSettings s = a.engine;
    if (a.form.use_cstoc) s.settlement.use_cstoc = true;
    return s;
  }

  static printing::Dorepo::Settings dorepo_settings(const ComtranzWindowArgs& a) {
    printing::Dorepo::Settings s;
    s.user = a.user;
    return s;
  }

  // The final number before a printer print: the form's line limit from its configuration.
  printing::ChnrsSettings chnrs_settings() {
    printing::ChnrsSettings s;
    s.mxp = [this](std::string_view form) -> rt::Result<int> {
      auto row = printing::read_confdrs(session, form, state.doc.tipd);
      if (!row) return row.error();
      return *row ? (*row)->mxpoz : 0;
    };
    return s;
  }

  // The invoice print driver over the window's session, engine and print settings.
  invoicing::LisfvContext lisfv_context() {
    invoicing::LisfvContext c;
    c.session = &session;
    c.messages = &messages;
    c.dorepo = &dorepo;
    c.marks = &marks;
    c.report.device = args.device;
    c.report.pdf = args.pdf;
    c.rpath = args.rpath;
    c.ppath = args.ppath;
    c.cursor.rpath = args.rpath;
    if (args.app) {
      const rt::Value islot = args.app->get("islot"), lotwi = args.app->get("lotwi");
      c.cursor.islot = islot.type() == rt::Type::Logical && islot.logical();
      if (lotwi.is_number() && lotwi.number() > rt::Decimal(0))
        c.cursor.lotwi = static_cast<int>(lotwi.number().to_int64());
      const rt::Value ktva = args.app->get("ktva");
      if (ktva.is_number()) c.standard_rate = ktva.number();
    }
    c.vat_included = [this] { return engine.totals().vat_included(); };
    c.sterge = [this] { return sterge_document(); };
    // The final-number window and the PDF settings open over the invoice dialog.
    c.chnrs_nr = [this](const std::string& repof, bool proforma) -> rt::Result<bool> {
      ui::FinalNumberWindow window(QApplication::activeModalWidget());
      chnrs.set_dialog(&window);
      chnrs.settings().repof = repof;
      chnrs.settings().proforma = proforma;
      auto go_on = chnrs.nr();
      chnrs.set_dialog(nullptr);
      return go_on;
    };
    if (args.pdf)
      c.pdf_cfg = [this] { ui::pdf_cfg(*args.pdf, messages, QApplication::activeModalWidget()); };
    // The client's mandatory data: its configuration from the dialog, its check before a print.
    c.lfvcfg = [this] {
      invoice_lfvcfg(client_data, state.doc.fldo, state.doc.tipd,
                     QApplication::activeModalWidget());
    };
    c.chicli = [this] {
      return invoice_chicli(client_data, static_cast<int>(state.doc.dest.to_int64()),
                            QApplication::activeModalWidget());
    };
    // On the server the invoice reads the document's header and lines as the server holds them.
    if (args.server) {
      c.server_document = [this](const trans::Document& d) -> rt::Status {
        rt::odbc::Connection* cn = args.server->sqs.connection();
        if (!cn && args.server->sqs.doconnect()) cn = args.server->sqs.connection();
        if (!cn)
          return rt::Error(rt::err::kOdbc, "Serverul nu raspunde: documentul nu se poate lista.");
        const std::vector<rt::Value> key = {
            rt::Value::character(d.fetr), rt::Value::character(d.fldo), rt::Value::numeric(d.nrdo)};
        if (rt::Status st =
                open_server_cursor(session, *cn, args.server->catalogue, "fisdoc", "fisdoc",
                                   "fetr = left(?p0, 2) and fldo = ?p1 and nrdo = ?p2", key);
            !st)
          return st;
        return open_server_cursor(session, *cn, args.server->catalogue, "tran", "tran",
                                  "fetr = ?p0 and fldo = ?p1 and nrdo = ?p2", key);
      };
    }
    return c;
  }

  // The operation passwords of the logged-in user.
  data::OperationPasswords operation_passwords() const {
    data::OperationPasswords o;
    o.ulevel = args.app ? args.app->ulevel() : 0;
    o.plcy_pw = args.plcy_pw;
    return o;
  }

  // "Stergere" of the invoice dialog: the document deleted (or cancelled) through the engine's
  // removal; a deleted document's number is free again and the window shows it so.
  rt::Result<bool> sterge_document() {
    data::OperationPasswords o = operation_passwords();
    auto done = printing::sterge(doc_env, engine.removal(), o);
    if (!done) return done.error();
    if (*done == printing::StergeResult::Kept) return false;
    // The removal read the document's lines into the line: the line boxes start empty again.
    state.RESMAFTU();
    if (*done == printing::StergeResult::Deleted) (void)set->nrdov();
    set->form1().refresh_controls();
    set->refresh_display();
    if (grid) (void)grid->refresh();
    return true;
  }

  // After "Listare" the header box the engine names takes the focus: the client's or the
  // supplier's box of the kind's header page, else the document number.
  void focus_after_listare(const std::string& box) {
    QWidget* to = nullptr;
    if (header && (box == "bene" || box == "furn")) {
      ui::HeaderFrame& frame = header->frame();
      const char* name = box == "bene" ? "ctbkCli" : "ctbkFurn";
      if (auto* c = frame.control_as<grid::Ctbk>(frame.activepage(), name)) to = c->tb1;
    }
    if (to == nullptr || !to->isEnabled() || !to->isVisible()) to = &set->form1().nrdo();
    to->setFocus(Qt::OtherFocusReason);
  }

  // The lines grid of the current kind, over its transaction object's columns.
  void make_grid() {
    const std::string kind = lib::trimmed(state.doc.fetr);
    const rt::Date today = rt::Date::today();
    ui::relefrmgtr(grid_host, false, today, session.settings());
    grid = nullptr;
    const trans::tr* object = registry.grid_object(kind);
    if (!object) return;
    ui::MakeFrmgtr m;
    m.columns = &object->a();
    m.settings.kind = kind;
    // The kind's lines stand under the alias tran, the order lines (ctran) too; on the server
    // the grid's statement names the kind's lines table under it.
    if (!object->lines_table().empty()) m.settings.line_table = object->lines_table();
    m.settings.issqs = args.server != nullptr;
    m.settings.use_cstoc = args.form.use_cstoc;
    m.settings.query_folder = args.dpath;
    m.services.edit = &grid_edit;
    m.services.marks = &grid_marks;
    m.services.server = args.grid_server;
    m.services.config = [this, today](ui::Frmgt& g) {
      grid_config(grid_values, today, session.settings(), messages, g.button("CmdConfig"),
                  g.button("CmdRefresh"), &g);
    };
    m.today = today;
    grid_host.booted = set->form1().isVisible();
    grid = ui::makefrmgtr(grid_host, env(), session, hosts, m);
    // The grid stands in the window under the line pages, not in a window of its own.
    if (grid && set->form1().layout()) {
      const bool shown = grid->isVisible();
      grid->setWindowFlags(Qt::Widget);
      set->form1().layout()->addWidget(grid);
      grid->setMinimumHeight(160);
      grid->setVisible(shown);
    }
  }

  ComtranzWindowArgs& args;
  trans::State& state;
  rt::Session& session;
  lib::Messages& messages;
  grid::HostRegistry hosts;
  ui::Variables outer;
  trans::Engine engine;
  trans::HeaderMarks marks;
  trans::LinesGridMarks grid_marks;
  trans::LinesGridEdit grid_edit;
  printing::Dorepo dorepo;
  printing::DocEnv doc_env;
  printing::Chnrs chnrs;
  ui::LisfvWindows lisfv_windows;
  invoicing::Lisfv driver;
  InvoiceClientEnv client_data{session,
                               messages,
                               args.dpath,
                               args.ppath,
                               args.server ? &args.server->sqs : nullptr,
                               [this](std::string_view operation) {
                                 data::OperationPasswords o = operation_passwords();
                                 return data::passw_a(o, operation);
                               }};
  printing::PrintDialogContext dialog_context;
  std::unique_ptr<printing::ServerDrafts> server_drafts;
  ui::PrintDialogWindows dialogs;
  printing::Listd hub;
  trans::AutoDocRunner runner;
  ui::WindowPickerScreen screen;
  trans::FlowFrames* frames = nullptr;
  std::unique_ptr<trans::FcTables> currency_lines;
  std::unique_ptr<PgtrdCalls> pgtrd_calls;
  std::unique_ptr<PgtrdContext> pgtrd_context;
  // The header's boxes: the state's variables and the pages' fiscal codes, then the line
  // pages' price object and the window's variables.
  std::unique_ptr<ui::HeaderStateContext> header_context;
  std::unique_ptr<ComtranzHeader> header;
  std::unique_ptr<CurrencyHeaderPage> currency_header;
  trans::TrRegistry registry;
  std::unique_ptr<trans::HeaderMemo> memo;
  std::unique_ptr<trans::EntryForm> form;
  std::unique_ptr<ui::ComtranzHostContext> host_context;
  std::vector<trans::InkeyRow> ainkeys;
  trans::FormSetValues grid_values;
  std::unique_ptr<Comtranz> set;
  std::unique_ptr<ui::BrAchPick> pick;
  ui::LinesGridHost grid_host;
  ui::Frmgt* grid = nullptr;
  std::unique_ptr<LineDialogEnv> line_dialogs;
  std::unique_ptr<ReceiptImport> receipt_import;
  std::unique_ptr<ui::TrautProgramWindows> trautwin;
  std::unique_ptr<TextKindSelection> text_kinds;
  std::unique_ptr<ui::TrautBrowseList> traut_list;
  std::unique_ptr<TrautHost> traut_host;
  ui::TrautPage* traut = nullptr;
  std::unique_ptr<flows::ChainSource> chain;
  std::unique_ptr<flows::FlowFrame> flow_model;
  trans::AutoDocRegistry programs;  // the programs made over this window: of2_
  std::unique_ptr<flows::Of2Pick> of2_pick;
  std::unique_ptr<flows::rp2::Rp2Pick> rp2_pick;
  std::unique_ptr<ui::CdetrpWindowsQt> cdetrp_windows;
  std::unique_ptr<trans::Spa1> rp2_spa1;
  std::optional<sql::SqcmdEnv> drafts_env;
  std::unique_ptr<ui::DraftsScreen> drafts_screen;
  std::unique_ptr<flows::drafts::DraftsPage> drafts_page;
  // The document the lines grid adds to in its current-document mode (document_key).
  std::string doccurent_document;
  std::unique_ptr<ui::Of2Windows> of2_windows;
  std::unique_ptr<ui::Cdet1WindowsQt> cdet1_windows;
  std::unique_ptr<WindowFlowHost> flow_host;
  std::unique_ptr<flows::GeneratorVariables> generator_vars;
  std::unique_ptr<ui::DetailWindowsQt> detail_windows;
  std::unique_ptr<flows::Dflowpg6> page6;
  Pgdflow* pgdflow = nullptr;
  std::string flow_document;  // the kind, form and number whose chain the frame shows
  std::unique_ptr<DoutWiring> dout;
};

}  // namespace

rt::Status run_comtranz(ComtranzWindowArgs& args) {
  // The entry state outlives the session's flow pages, which work on it. The window opens on
  // today's date: every document started in it is dated, never saved without a date.
  trans::State state;
  state.doc.data = rt::Date::today();
  trans::EntrySettings es;
  es.dpath = args.dpath;
  es.mobilscan = args.form.mobilscan;
  es.make_frames = [&args, &state]() -> std::unique_ptr<trans::FlowFrames> {
    return std::make_unique<flows::PGTRD>(*args.session, state);
  };
  trans::EntryProgram program(*args.messages, std::move(es));
  return program.comtranz([&](trans::EntryProgram& p) {
    Assembly assembly(args, state, p);
    if (args.parent) assembly.set->form1().setParent(args.parent, Qt::Dialog);
    if (args.shown) QTimer::singleShot(0, [&] { args.shown(*assembly.set); });
    assembly.set->exec();
  });
}

}  // namespace ui_tr
