/*
 * Connects the print of an invoice to the client's data in two ways: a configuration window whose
 * client-information command opens a second window, and a check of one client's fields that can
 * ask for the missing ones. Both take their options through icl_options, so an unreadable file
 * costs a warning, not the operation. With env.sqs set, the check works on a row read from the
 * server; otherwise it works on the open rows of "cli".
 */
#include "ui/transactions/entry_window/invoice_client_data.h"

#include <QWidget>
#include <map>

#include "lib/values/text_helpers.h"
#include "nomenclatures/partners/mandatory_fields.h"
#include "printing/config/lfvcfg.h"
#include "runtime/value/ascii.h"
#include "ui/nomenclatures/partners/mandatory_fields_windows.h"
#include "ui/printing/lfvcfg_window.h"

namespace ui_tr {

namespace {

nom::IclOptions icl_options(InvoiceClientEnv& env) {
  auto read = nom::read_icl(env.dpath);
  if (read) return *read;
  env.messages.warn(read.error().message);
  return nom::IclOptions::defaults();
}

// "Informatii obligatorii" as the configuration's "informatii client" runs it.
class InfocliConfig : public printing::ClientInfoConfig {
 public:
  InfocliConfig(InvoiceClientEnv& env, QWidget* parent) : env_(env), parent_(parent) {}
  std::function<void(bool on)> set_icli;
  void infocli() override {
    nom::IclOptions options = icl_options(env_);
    ui::InfocliDeps deps;
    deps.dpath = env_.dpath;
    deps.set_icli = set_icli;
    deps.messages = &env_.messages;
    ui::infocli(options, std::move(deps), parent_);
  }

 private:
  InvoiceClientEnv& env_;
  QWidget* parent_;
};

}  // namespace

void invoice_lfvcfg(InvoiceClientEnv& env, std::string_view form, std::string_view tipd,
                    QWidget* parent) {
  InfocliConfig icl(env, parent);
  printing::LfvcfgServices s;
  s.session = &env.session;
  s.messages = &env.messages;
  s.folders.ppath = env.ppath;
  s.folders.dpath = env.dpath;
  // An empty passw_a refuses: the first test gives false before the call, which would throw on an
  // empty std::function.
  s.passw_a = [&env](std::string_view host) { return env.passw_a && env.passw_a(host); };
  s.infocli = &icl;
  printing::Lfvcfg cfg(std::move(s));
  // cfg takes the address of icl when it is built, so this callback can only be filled in
  // afterwards. It must be set before the window runs, because infocli() copies set_icli at the
  // moment it is invoked.
  icl.set_icli = [&cfg](bool on) { cfg.set_lfv_icli(on); };
  ui::lfvcfg(cfg, form, tipd, env.messages, parent);
}

bool invoice_chicli(InvoiceClientEnv& env, int client_code, QWidget* parent) {
  nom::PrintCheckEnv check{env.session, env.messages, icl_options(env), "cli", {}, {}, {}};
  check.ask = [&env, parent](rt::WorkArea& area, const std::vector<nom::MissingField>& missing) {
    std::map<std::string, int> widths;
    // Keys are lower-cased, so a field named "DENU" is found as "denu".
    for (const rt::FieldInfo& f : area.afields()) widths[rt::ascii_lower(f.name)] = f.width;
    const auto denu = area.value("denu");
    const std::string name = denu && denu->is_text() ? std::string(denu->text()) : std::string();
    QWidget probe(parent);
    const nom::AskLayout layout = nom::ask_layout(missing, name, widths, ui::ask_metrics(probe));
    ui::ClientRow row;
    row.get = [&area](std::string_view field) {
      auto v = area.value(field);
      return v ? *v : rt::Value();
    };
    row.set = [&area, &env](std::string_view field, rt::Value value) {
      if (auto st = area.replace({{std::string(field), std::move(value)}}); !st)
        env.messages.warn(st.error().message);
    };
    ui::FchicliWindow w(layout, std::move(row), env.messages, parent);
    w.exec();
  };
  sql::SqcmdEnv sql{env.session, env.messages, env.sqs};
  if (env.sqs) {
    // The client's row as the server holds it now.
    check.alias = "cli_icl";
    // A failed read ends the check with false, and print_check is not run.
    if (auto st = nom::read_client_row(sql, client_code, check.alias); !st) {
      env.messages.warn(st.error().message);
      return false;
    }
    check.store = [&sql, &env](int codi, const rt::NameValues& values) {
      if (auto st = nom::store_client_fields(sql, codi, values); !st) return st;
      // The invoice prints the client from the entry window's rows: they show what was stored.
      rt::WorkArea* rows = env.session.area("cli");
      if (!rows) return rt::Status::ok();
      // 0 marks rows standing at the end, where there is no record to go back to; otherwise the
      // walk below ends by returning to this record.
      const int32_t was = rows->eof() ? 0 : rows->recno();
      rt::Status st = rt::Status::ok();
      for (auto moved = rows->go_top(); moved && !rows->eof(); moved = rows->skip(1)) {
        auto v = rows->value("codi");
        // Only the first row with this code is rewritten. When none matches, st stays ok, since
        // the server already holds the values.
        if (v && v->is_number() && v->number() == rt::Decimal(codi)) {
          st = rows->replace(values);
          break;
        }
      }
      if (was > 0) (void)rows->go(was);
      return st;
    };
  }
  check.status = [&env](std::string_view text) { (void)env.messages.ww(1, text); };
  const bool passes = nom::print_check(check, client_code);
  // Only the alias opened for the server row is closed; on local tables "cli" stays open.
  if (env.sqs && env.session.used(check.alias)) (void)env.session.close(check.alias);
  return passes;
}

}  // namespace ui_tr
