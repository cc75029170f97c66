/*
 * Drives the program as a chain of passes, each a login, a session and a clean-up. While a session
 * runs, control is inside the host's event loop; iesi() and shutdown() only set flags and ask that
 * loop to quit, and run() reads the flags when pass() returns. The steps hand values on through
 * the variables and folders of App, such as u_path, userdir and nsoc, so their order matters. Each
 * way out of pass() goes through cleanup(), which releases the session's objects before the next
 * login.
 */
#include "shell/startup/login_loop.h"

#include <fmt/format.h>

#include <utility>

#include "data/table_opening/folder_roles.h"
#include "data/table_opening/table_openers.h"
#include "lib/values/text_helpers.h"
#include "runtime/os/environment.h"
#include "runtime/value/ascii.h"
#include "shell/rights/protected_data.h"
#include "shell/session/session_slot.h"
#include "shell/startup/program_version.h"
#include "shell/users/users_table.h"

namespace shell {
namespace {

using rt::Value;

Value text(std::string_view s) { return Value::character(std::string(s)); }

// A variable that does not hold text reads as an empty string.
std::string text_var(const App& app, std::string_view name) {
  const Value v = app.get(name);
  return v.is_text() ? v.text() : std::string();
}

}  // namespace

// Members are built in the order of their declaration: options_ must stay ahead of place_, which
// reads machine_id from it, and commands_ ahead of runner_, which is given it.
Program::Program(App& app, rt::Session& session, lib::Messages& messages,
                 LoginWindows& login_windows, HookRunner& hooks, SessionHost& host,
                 ProgramOptions options)
    : app_(app),
      session_(session),
      messages_(messages),
      login_windows_(login_windows),
      hooks_(hooks),
      host_(host),
      options_(std::move(options)),
      runner_(messages, commands_),
      forms_(messages),
      place_(options_.machine_id.empty() ? rt::os::machine_and_user() : options_.machine_id) {
  runner_.set_forms(&forms_);
  register_commands();
}

Program::~Program() = default;

void Program::register_commands() {
  commands_.add("do iesi", [this] { iesi(); });
  commands_.add("do IESI WITH 'CHNGUSER'", [this] {
    // nsoc is where choose_firm() leaves the firm for the next pass; emptied, it does not carry
    // the old user's choice over.
    app_.set("nsoc", text(""));
    iesi("CHNGUSER");
  });
}

void Program::start_up() {
  const std::string root = data::with_trailing_separator(options_.vzroot);
  // The root is kept twice: the folder role may point elsewhere during a session, while vzroot_
  // keeps the start value that pass() compares with and puts back.
  app_.folders().set(data::FolderRole::vzroot, root);
  app_.set("vzroot_", text(root));
  app_.set("scpath", text(rt::ascii_upper(root) + "VISUAL/"));
  app_.set("dateprot", Value::logical(options_.args.dateprot));
  app_.set("sscr", text(options_.args.sscr));
  app_.set("tscr", Value::logical(options_.args.tscr));
  app_.set("dateprot1", Value::logical(options_.args.dateprot1));
  app_.set("uaccount", text(options_.args.uaccount));
  app_.set("ustation", text(options_.args.ustation));
  app_.declare("usno", Value::numeric(rt::Decimal(0)));
  for (const char* n : {"ugrup", "u_path", "u_last", "ppdir", "protpath", "scxf"}) {
    app_.declare(n, text(""));
  }
  app_.set("tamponvz", Value::logical(false));
  app_.set("ishutdown", Value::logical(false));
  appdir_.clear();
  auto firms = read_firms(session_, root);
  if (firms) {
    for (Firm& f : *firms) {
      if (f.spdir.rfind("_", 0) != 0) continue;
      bool seen = false;
      // Only an equal name together with an equal folder is a duplicate: of (A, _a), (A, _a), (B,
      // _a) and (C, c), the first and third are kept.
      for (const Firm& g : appdir_) seen = seen || (g.firma == f.firma && g.spdir == f.spdir);
      if (!seen) appdir_.push_back(std::move(f));
    }
  }
  session_.close_all();
}

int Program::run() {
  rt::os::FolderRestore back;
  start_up();
  work_ = true;
  while (work_ && !ishutdown_) pass();
  return 0;
}

void Program::pass() {
  ++passes_;
  reason_.clear();
  logged_on_ = false;
  // Every pass starts in the root, where u.mem and the users table are looked for.
  (void)rt::os::change_folder(app_.folder(data::FolderRole::vzroot));

  LoginOptions lo;
  lo.current_folder = text_var(app_, "vzroot_");
  lo.first_installation = options_.first_installation;
  lo.touch = options_.args.tscr;
  lo.station_account = options_.args.dateprot1;
  lo.account = options_.args.uaccount;
  lo.station = options_.args.ustation;
  Login login(app_, session_, messages_, login_windows_, lo, options_.sleep);
  // The only failure in pass() that clears work_; the later ones leave it set, so the loop goes on
  // to a new login.
  if (!login.run()) {
    messages_.ww(-1, kLoginFailed);
    work_ = false;
    cleanup();
    return;
  }
  const std::string uname = app_.uname();
  const std::string u_path = data::with_trailing_separator(text_var(app_, "u_path"));
  // A name that would lead the user folder (and its hook) out of the users folder is refused
  // like a folder that cannot be made.
  if (!is_folder_name(udir(uname)) || !mkudir(udir(uname), u_path)) {
    messages_.ww(-1, kNoUserFolder);
    cleanup();
    return;
  }
  // Both hook calls read this variable. With u_path "/srv/vz/" and the folder ".ion" it becomes
  // "/srv/vz/.ion/".
  app_.set("userdir", text(u_path + udir(uname) + "/"));

  PolicyStart ps;
  ps.upath = u_path;
  ps.ypath = text_var(app_, "vzroot_");
  ps.uname = uname;
  ps.ulevel = app_.ulevel();
  ps.chk_accountpass = app_.get("chk_accountpass").logical();
  ps.protected_mode = options_.args.dateprot;
  ps.station_account = options_.args.dateprot1;
  ps.account = options_.args.uaccount;
  ps.station = options_.args.ustation;
  ps.slot = app_.usno();
  // Has to come before Policy::make, which takes the program's version from ps.
  getversion(ps);
  auto policy = Policy::make(session_, messages_, ps);
  if (policy) plcy_ = std::move(*policy);
  // When the policy could not be made the session goes on without one, so users of plcy() must
  // expect null.
  if (plcy_) plcy_->set_passw_window(options_.passw);
  session_.close_all();
  (void)user_hook(hooks_, text_var(app_, "userdir"), uname, text_var(app_, "ugrup"), "logon");
  // From here cleanup() runs the logout hook, even if the work place fails next.
  logged_on_ = true;

  const std::string vzroot = app_.folder(data::FolderRole::vzroot);
  const std::string start_root = text_var(app_, "vzroot_");
  // With the start root "/srv/vz/", a vzroot folder "/srv/G/vz/" gives true and "/srv/h/vz/" gives
  // false.
  app_.set("tamponvz", Value::logical(vzroot != start_root &&
                                      rt::ascii_lower(vzroot).find("/g/") != std::string::npos));
  app_.set("issqs", Value::logical(false));
  if (!place_.ghome(app_, session_, messages_, 1)) {
    messages_.ww(-1, kNoWorkPlace);
    cleanup();
    return;
  }
  host_.set_caption(fmt::format("{} {} {} {}", place_.caption(), lib::trimmed(uname), app_.ulevel(),
                                lib::trimmed(text_var(app_, "ugrup"))));
  runner_.set_user_level(app_.ulevel());
  in_session_ = true;
  // agst_ini calls tw through the callback, so it returns after the event loop has ended, or
  // without tw when the initialisation stops early. Both cases lead to the same clean-up.
  InitOptions io;
  io.machine_id = options_.machine_id;
  io.codfref = options_.codfref;
  io.sscr = options_.args.sscr;
  (void)agst_ini(app_, session_, messages_, services_, io, [this] { host_.tw(*this); });
  in_session_ = false;
  // Done before cleanup(), which changes into whatever folder the role names.
  if (app_.get("tamponvz").logical()) app_.folders().set(data::FolderRole::vzroot, start_root);
  cleanup();
}

void Program::cleanup() {
  session_.close_all();
  if (plcy_ && options_.args.dateprot && options_.share) {
    data::TableOpeners openers(session_, app_.folders(), messages_, app_.uname());
    // Needs the protected data of plcy_, so it must run before the reset below.
    ncld(plcy_->protected_data(), openers, *options_.share, messages_);
  }
  (void)rt::os::change_folder(app_.folder(data::FolderRole::vzroot));
  services_ = SessionServices{};
  plcy_.reset();
  app_.set_vzini(nullptr);
  if (logged_on_) {
    (void)user_hook(hooks_, text_var(app_, "userdir"), app_.uname(), text_var(app_, "ugrup"),
                    "logout");
    logged_on_ = false;
  }
}

void Program::iesi(std::string_view reason) {
  reason_ = std::string(reason);
  work_ = !reason.empty();
  host_.quit_event_loop();
  (void)rt::os::change_folder(app_.folder(data::FolderRole::vzroot));
}

void Program::shutdown() {
  // Never cleared again, unlike work_: an iesi with a reason that comes later cannot start another
  // pass.
  ishutdown_ = true;
  app_.set("ishutdown", Value::logical(true));
  work_ = false;
  host_.quit_event_loop();
  session_.close_all();
}

rt::Result<MainMenu> Program::main_menu() {
  const std::string path = menu_table_path(app_.folder(data::FolderRole::vzroot));
  auto menu = fomenu(session_, path, text_var(app_, "firma"), text_var(app_, "pvar"));
  if (!menu) {
    return rt::Error(menu.error().number, fmt::format("{}: {}", path, menu.error().message));
  }
  auto buffers = hastampon(session_, app_.folder(data::FolderRole::dpath), text_var(app_, "pvar"));
  // Buffers that cannot be read count as none.
  app_.set("hastampon", Value::logical(buffers && !buffers->empty()));
  // The variable may be of another type or null; only a logical true adds the bar.
  const Value disc_calc = app_.get("disc_calc");
  if (disc_calc.type() == rt::Type::Logical && !disc_calc.is_null() && disc_calc.logical())
    add_disc_cal_bar(*menu);
  return menu;
}

std::vector<ToolbarControl> Program::toolbar() {
  auto rows = read_menu_rows(session_, menu_table_path(text_var(app_, "vzroot_")));
  return toolbar_controls(rows ? *rows : std::vector<MenuRow>{});
}

void Program::press_start_button() {
  // Levels 1 and 2 see the toolbar with nothing pressed; level 3 is the first to get the button.
  if (app_.ulevel() <= 2) return;
  const auto controls = toolbar();
  if (const ToolbarControl* go = toolbar_button(controls, "go")) {
    runner_.doif(go->level(), go->command);
  }
}

bool Program::run_start_screen() {
  if (options_.args.sscr.empty()) return false;
  forms_.dospr(options_.args.sscr, {}, 2);
  iesi();
  return true;
}

bool Program::choose_firm(int ulevel, std::string_view spdir) {
  if (!firm_chooser_allowed(ulevel, messages_)) return false;
  // The firm already in use is a success that leaves the session running.
  if (lib::trimmed(spdir) == app_.ppdir()) return true;
  app_.set("nsoc", text(lib::trimmed(spdir)));
  iesi("cbppdir");
  return true;
}

}  // namespace shell
