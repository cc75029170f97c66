/*
 * Registers the launcher entry that opens the stock card. Each opening collects the switches,
 * folders, settings and report runner afresh from the application, moves them into the window and
 * waits until it closes.
 */
#include "ui/stockreports/card_window/fisamag_form.h"

#include <filesystem>

#include "output/report_join.h"
#include "stockreports/card_listing/card_listing_rows.h"
#include "stockreports/card_window/fisamag_settings.h"
#include "ui/output/qt_page_device.h"
#include "ui/stockreports/card_window/fisamag_window.h"

namespace stockui {

void add_fisamag_form(shell::FormLauncher& forms, FisamagFormEnv env) {
  // The copy of env holds references, so the application, session, messages and run must outlive
  // the launcher's entry.
  forms.add("fisamag", [env](const std::string&, int) {
    FisamagWindowArgs a;
    a.env.messages = &env.messages;
    a.env.user_level = env.app.ulevel();
    a.session = &env.session;
    a.switches = card_switches(env.app);
    a.server = env.run.server;
    const rt::Value ecodart = env.app.get("ecodart");
    // The type is tested first, so a value that is not logical counts as off.
    a.codart = ecodart.type() == rt::Type::Logical && ecodart.logical();
    a.query_folder = std::filesystem::temp_directory_path();
    const rt::Value userdir = env.app.get("userdir");
    if (userdir.is_text()) a.userdir = userdir.text();
    while (!a.userdir.empty() && a.userdir.back() == ' ') a.userdir.pop_back();
    a.settings = stock::read_fisamag_settings(a.userdir);
    if (env.run.driver != nullptr) a.grup = env.run.driver->state().grup;
    // Without a driver and its environment the function stays empty, which the window tests before
    // calling it.
    if (stock::CardDriver* d = env.run.driver; d != nullptr && d->environment() != nullptr) {
      a.requery_movements = [d](int artnr, bool ntlp, const std::string& lopa) {
        return stock::requery_card_lines(*d, artnr, ntlp, lopa);
      };
    }
    // The listing's layouts in the firm's report folder, written where missing.
    const data::FolderRoles& folders = env.app.folders();
    a.print.ppath = folders.get(data::FolderRole::ppath);
    a.print.rpath = folders.get(data::FolderRole::rpath);
    if (rt::Status st = stock::install_card_listing_layouts(*a.print.rpath); !st)
      env.messages.warn(st.error().message);
    // Declared before the window, the device is destroyed after it, so it exists for the whole
    // modal run.
    ui::QtPageDevice device(env.parent, env.session.settings().code_page);
    a.report = output::report_run(
        output::command_report_context(env.app, env.session, env.messages, device));
    FisamagWindow w(std::move(a), env.parent);
    w.set_kind(ui::Frm::Kind::Modal);
    w.exec();
  });
}

}  // namespace stockui
