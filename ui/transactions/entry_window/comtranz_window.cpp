#include "ui/transactions/entry_window/comtranz_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QTimer>

#include "flows/pgtrd.h"
#include "invoicing/lisfv.h"
#include "lib/values/text_helpers.h"
#include "output/report_output.h"
#include "printing/dialogs/print_hub.h"
#include "printing/document_changes/chnrs.h"
#include "printing/reports/dorepo.h"
#include "printing/reports/dorepo_run.h"
#include "runtime/os/environment.h"
#include "shell/session/app.h"
#include "transactions/auto_docs/auto_details.h"
#include "transactions/form/entry_program.h"
#include "transactions/form/fc_tables.h"
#include "transactions/lines/lines_grid_edit.h"
#include "transactions/lines/lines_grid_marks.h"
#include "transactions/tracked_fields/header_marks.h"
#include "transactions/transaction_objects/tr_context.h"
#include "transactions/transaction_objects/tr_registry.h"
#include "ui/grid/lookups/article_lookup.h"
#include "ui/grid/lookups/lookup_box.h"
#include "ui/invoicing/lisfv_window.h"
#include "ui/output/pdf_cfg_window.h"
#include "ui/printing/final_number_window.h"
#include "ui/printing/print_dialog_windows.h"
#include "ui/transactions/data_contexts/header_state_context.h"
#include "ui/transactions/data_contexts/pgtrd_context.h"
#include "ui/transactions/entry_window/comtranz_header.h"
#include "ui/transactions/entry_window/form_set.h"
#include "ui/transactions/entry_window/invoice_client_data.h"
#include "ui/transactions/entry_window/pgtrd_calls.h"
#include "ui/transactions/entry_window/server_cursors.h"
#include "ui/transactions/header_frame/currency_header_page.h"
#include "ui/transactions/lines/br_ach.h"
#include "ui/transactions/lines/grid_screen_config_window.h"
#include "ui/transactions/lines/line_dialogs.h"
#include "ui/transactions/lines/lines_grid.h"
#include "ui/transactions/lines/lines_grid_form.h"
#include "ui/transactions/lines/traut_browse.h"
#include "ui/transactions/lines/traut_page.h"
#include "ui/transactions/lookups/comtranz_host.h"
#include "ui/transactions/lookups/picker_screen.h"

namespace ui_tr {
namespace {

// The automatic lines page records, and shows its details, through the built-in program its
// kind names.
class TrautHost : public ui::TrautPageHost {
 public:
  TrautHost(trans::EntryForm& form, trans::AutoDocRunner& runner,
            const trans::AutoDocRegistry* programs, lib::Messages& messages, trans::TrautList& list)
      : form_(form), runner_(runner), programs_(programs), messages_(messages), list_(list) {}
  trans::AutoResult record() override {
    auto program = make();
    if (!program) return {false, program.error().message, false};
    return runner_.uaction(**program);
  }
  bool details() override {
    auto program = make();
    if (!program) return false;
    trans::AutoDocContext ctx(form_.session(), messages_, form_.state(), form_.engine().lines());
    return trans::trapbv2(form_.session(), messages_, **program,
                          trans::program_name(form_.fetrqry()).value_or(std::string()), ctx,
                          &list_);
  }
  std::string flow_note() override { return {}; }
  void to_default_page() override { form_.set_trand(form_.trandd()); }

 private:
  rt::Result<std::unique_ptr<trans::AutoDocProgram>> make() {
    static const trans::AutoDocRegistry none;
    auto program = (programs_ ? *programs_ : none).make(form_.fetrqry());
    if (!program) messages_.warn(program.error().message);
    return program;
  }
  trans::EntryForm& form_;
  trans::AutoDocRunner& runner_;
  const trans::AutoDocRegistry* programs_;
  lib::Messages& messages_;
  trans::TrautList& list_;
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
        screen(env(), session, hosts) {
    engine.set_server(a.server);
    marks.set_server(a.server);
    engine.removal().set_print_hub(&hub);
    grid_edit.messages = &messages;
    dialog_context.session = &session;
    dialog_context.messages = &messages;
    dialog_context.rpath = a.rpath;
    dialog_context.server = a.server != nullptr;
    dialog_context.use_cstoc = a.form.use_cstoc;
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
    cp.setenabled = [this] {
      if (frames) frames->setenabled();
    };
    set = std::make_unique<Comtranz>(env(), *form, std::move(cp));
    lisfv_windows.set_parent(&set->form1());
    grid_host.window = &set->form1();
    add_article_lookup();
    trans::HeaderFrameSettings header_settings;
    header_settings.issqs = a.server != nullptr;
    header_settings.use_cstoc = a.form.use_cstoc;
    header = std::make_unique<ComtranzHeader>(
        ComtranzHeaderArgs{*set, state, engine, session, messages, hosts, env(), screen, frames,
                           header_settings, a.user_level, a.program_root, a.pvar, a.articles});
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
    traut_host = std::make_unique<TrautHost>(*form, runner, a.auto_programs, messages, *traut_list);
    traut =
        new ui::TrautPage(session, &messages, state, *traut_host, "traut", lines.pgfgtaut_place());
    if (QLayout* l = lines.pgfgtaut_place()->layout()) {
      l->addWidget(traut);
    } else {
      auto* box = new QVBoxLayout(lines.pgfgtaut_place());
      box->setContentsMargins(0, 0, 0, 0);
      box->addWidget(traut);
    }
  }

  ~Assembly() {
    if (pick) engine.settlement().set_pick(nullptr);
    if (currency_lines) (void)currency_lines->close();
    if (pgtrd_calls) pgtrd_calls->set_header_page(nullptr);
    // The grid and the pages go with the form set, before the rules they bind.
    set.reset();
    form.reset();
    registry.release();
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

  // Locally the lines of a kind in currency (fc: ftran, rx: tran_rx) stand under the line
  // alias while the kind is entered, so that its lines and their extra fields go to its own
  // table; any other kind puts the ordinary lines back.
  rt::Status currency_lines_for(const std::string& kind) {
    const std::string k = lib::trimmed(kind);
    if (currency_lines) {
      rt::Status st = currency_lines->close();
      currency_lines.reset();
      if (!st) return st;
    }
    if (args.server || (k != "fc" && k != "rx")) return rt::Status::ok();
    trans::FcTablesSettings s;
    s.ftran_path = args.dpath + (k == "fc" ? "ftran.dbf" : "tran_rx.dbf");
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
    m.settings.line_alias = object->lines_table().empty() ? "tran" : object->lines_table();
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
                                 data::OperationPasswords o;
                                 o.ulevel = args.app ? args.app->ulevel() : 0;
                                 o.plcy_pw = args.plcy_pw;
                                 return data::passw_a(o, operation);
                               }};
  printing::PrintDialogContext dialog_context;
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
  std::unique_ptr<ui::TrautBrowseList> traut_list;
  std::unique_ptr<TrautHost> traut_host;
  ui::TrautPage* traut = nullptr;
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
