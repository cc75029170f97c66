// shell::Policy (`plcy`): the rights of the logged-in user for one session, made right after
// the login and released at logout. It answers: may this user run this operation now
// (operation levels from the table `policy` of the program root, and operation passwords of a
// root user or an administrator, with overrides remembered per document); which document
// kinds and forms the user may use (from `usersft`); above which level protected fields are
// masked (`hfieldslevel`, from `policym`); and who this session is (Windows station and
// account, session code, the client's IP address, the machine's ODBC data sources).
//
// Everything is read at construction: changes to the tables count from the next login. No
// password is kept in the clear: the roots' and administrators' rows give only their stored
// forms, checked with upwcheck(). An empty password never counts as a root's or an
// administrator's, so a user without password grants no override. Wrong operation passwords
// in a row are slowed down like wrong login passwords.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/passwords/operation_passwords.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/odbc/connection.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"
#include "shell/rights/override_log.h"
#include "shell/rights/protected_data.h"
#include "shell/users/accounts_db.h"
#include "shell/users/failure_delay.h"

namespace shell {

// What the operation check hands to the password window `passw` while it is open.
struct PasswRequest {
  std::string title;   // m1
  std::string detail;  // appended to the title once the password is accepted
  int level = 0;       // 1 or 2: who may answer
  bool remember = false;
};

// The operation-password window: the typed text, empty unless Ok was pressed.
class PasswWindow {
 public:
  virtual ~PasswWindow() = default;
  // `accepts` tells whether a text is a password the rights object accepts (pwok), for the
  // title's detail; the window holds no other knowledge of passwords.
  virtual std::string passw(const PasswRequest& request,
                            const std::function<bool(std::string_view)>& accepts) = 0;
};

// The line of `passw` under its title: who may answer an operation of `level`.
std::string passw_who(int level);

// The title of `passw` once a password the rights object accepts was typed: the detail in
// parentheses after a blank, when the check gave one.
std::string passw_title(std::string_view title, std::string_view detail);

// What the start-up knows when it makes the rights object.
struct PolicyStart {
  std::string upath;  // users folder
  std::string ypath;  // program root (policy, policym)
  std::string uname;
  int ulevel = 0;
  bool chk_accountpass = false;
  bool protected_mode = false;   // started in protected-data mode
  bool station_account = false;  // started with a Windows account and a station
  std::string account;           // option2
  std::string station;           // option3
  std::string prg_var, prg_descr;
  int slot = 0;  // the session slot (ecran)
};

// A root row as the rights object keeps it: its stored password form, name and share.
struct RootUser {
  std::string credential;
  std::string name;
  std::string protpath;
};

// The remembered-override types of pw().
inline constexpr std::string_view kPoz = "poz";
inline constexpr std::string_view kPozd = "pozd";
inline constexpr std::string_view kPozv = "pozv";
inline constexpr std::string_view kInf = "inf";

// One operation check (the arguments of pw()), as passw_a of the data layer hands it on.
using PwCall = data::PwCall;

// Where pw() finds the document it runs for.
struct PwDocument {
  OverrideLog* log = nullptr;          // the document's override log (meminfos)
  bool save_pass = false;              // the firm's feature flag save_pass
  std::function<rt::Decimal()> total;  // the transaction form's document total (vtfac)
};

// The SQL back end's answers about this session.
class SessionServer {
 public:
  virtual ~SessionServer() = default;
  // Rows of the server view myip: the ip column of each.
  virtual rt::Result<std::vector<std::string>> myip() = 0;
  // The number of the sessions row of the triple (added when missing); nullopt when none came.
  virtual rt::Result<std::optional<long long>> chk_session(std::string_view station,
                                                           std::string_view account,
                                                           std::string_view ip) = 0;
  // The ip column of every row of the server view ipk.
  virtual rt::Result<std::vector<std::string>> ipk() = 0;
};

// The server answers over a connection: the view myip, the function chk_session with the three
// values as bound parameters, the view ipk.
class OdbcSessionServer : public SessionServer {
 public:
  explicit OdbcSessionServer(rt::odbc::Connection& c) : c_(c) {}
  rt::Result<std::vector<std::string>> myip() override;
  rt::Result<std::optional<long long>> chk_session(std::string_view station,
                                                   std::string_view account,
                                                   std::string_view ip) override;
  rt::Result<std::vector<std::string>> ipk() override;

 private:
  rt::odbc::Connection& c_;
};

// sessioncod: the station code in four digits followed by the slot in three; 0 when either
// does not fit (or is negative), since the code could not be read back.
long long session_code(long long station_code, int slot);

// The ODBC data sources of odbc.ini files: each section's named values, keyed by its name;
// the files read in order, a later one adding sources the earlier ones lack. Unreadable or
// missing files count as empty.
using OdbcSources = std::map<std::string, std::vector<std::pair<std::string, std::string>>>;
OdbcSources read_odbc_ini(const std::vector<std::string>& files);
// The files unixODBC reads: the user's ($ODBCINI, else ~/.odbc.ini), then the system's
// ($ODBCSYSINI/odbc.ini, else /etc/odbc.ini).
std::vector<std::string> odbc_ini_files();

// The comparison of a remembered override (pwopok); `message` gets the refusal text.
bool pwopok(std::string_view cls, std::string_view value, std::string_view remembered,
            std::string_view op1, std::string_view remembered_total,
            const std::optional<rt::Decimal>& document_total, std::string* message);

class Policy {
 public:
  // Init: reads users, policy, policym (created when missing), angajati (created when missing)
  // and usersft; in station-account mode checks the station and account (accounts_db.h). With
  // `key`, the first root's share password is read (share_password.h) and the Windows
  // passwords are decrypted.
  // An error only when the users table cannot be read.
  static rt::Result<std::unique_ptr<Policy>> make(rt::Session& session, lib::Messages& messages,
                                                  const PolicyStart& start,
                                                  AccountPasswordBox* account_box = nullptr,
                                                  const lib::SettingsKey* key = nullptr);

  void set_passw_window(PasswWindow* w) { passw_ = w; }
  void set_document(PwDocument d) { document_ = std::move(d); }
  void set_sleep(FailureDelay::Sleep sleep) { delay_ = FailureDelay(std::move(sleep)); }

  // pw: may a user of level `ulevel` perform the operation now.
  bool pw(const PwCall& call);
  // The operation's level from `policy`, 0 when it is not listed (case-insensitive).
  int proglevel(std::string_view prog) const;
  bool isroot(std::string_view password) const;
  bool isadmin(std::string_view password) const;
  // pwok: the password of a root user for an operation of level 1, of a root user or an
  // administrator for level 2; false outside pw().
  bool pwok(std::string_view password) const;

  // Remembered overrides.
  void pwsave(const PwCall& call);
  bool pwsaved(const PwCall& call);

  // setdocuser: the user's name into docuser of the current row of `fisdoc`; mode 0 only
  // when it is empty. The selected area is kept.
  rt::Status setdocuser(rt::Session& session, int mode = 0) const;

  // Session identity on the SQL back end.
  long long get_sessioncod(SessionServer* server);
  void getmyip(SessionServer* server);
  long long chk_sessions(SessionServer* server, std::string_view station, std::string_view account,
                         std::string_view ip);
  void fillipk(SessionServer* server);

  // iqrys: the user's allowed queries of usersqry in the query folder `sipath`.
  void iqrys(rt::Session& session, const std::string& sipath);

  // odbck_fill: once per session, from the odbc.ini files.
  void odbck_fill(const std::vector<std::string>& files = odbc_ini_files());

  // The SERVER value of the data source that a connection string's DSN= names (odbc_host);
  // empty when the string names none or the source is unknown.
  std::string odbc_server(std::string_view connect_string) const;

  // ftkok / ftfdkok: whether the user may use the kind, the kind and form. Without usersft
  // every kind is allowed, as before the table existed; with it, only the user's allowed rows
  // count (none: no kind).
  bool ftkok(std::string_view cdetr) const;
  bool ftfdkok(std::string_view cdetr, std::string_view cdotr) const;

  // Properties.
  const std::string& upath() const { return upath_; }
  const std::string& ypath() const { return ypath_; }
  int hfieldslevel() const { return hfieldslevel_; }
  const std::string& aname() const { return aname_; }
  const std::string& acnp() const { return acnp_; }
  const std::string& aci() const { return aci_; }
  const std::string& protpath() const { return protpath_; }
  const std::string& protuser() const { return protuser_; }
  // The share password, decrypted (share_password.h): handed to the share connector only.
  const std::string& protpw() const { return protpw_; }
  bool dateprot() const { return dateprot_; }
  // What the protected-data mode connects with.
  ProtectedData protected_data() const { return {dateprot_, protpath_, protuser_, protpw_}; }
  bool dateprot1() const { return dateprot1_; }
  const std::string& prg_var() const { return prg_var_; }
  const std::string& prg_descr() const { return prg_descr_; }
  const std::string& u_account() const { return u_account_; }
  const std::string& u_station() const { return u_station_; }
  const std::string& u_pw() const { return u_pw_; }  // handed to Windows only
  bool chk_accountpass() const { return chk_accountpass_; }
  long long sessioncod() const { return sessioncod_; }
  long long stcod() const { return stcod_; }
  int ecran() const { return ecran_; }
  const std::string& myip() const { return myip_; }
  const std::optional<std::map<std::string, std::string>>& ipk() const { return ipk_; }
  const OdbcSources& odbck() const { return odbck_; }
  const std::vector<RootUser>& proot() const { return proot_; }
  const std::vector<std::string>& unames() const { return unames_; }
  const std::vector<std::pair<std::string, int>>& progs() const { return progs_; }
  // ftk / ftfdk: absent without usersft or without any allowed row.
  const std::optional<std::vector<std::string>>& ftk() const { return ftk_; }
  const std::optional<std::vector<std::string>>& ftfdk() const { return ftfdk_; }
  const std::optional<std::vector<std::string>>& qrys() const { return qrys_; }
  // The delimited text of a list: ",a,b,".
  static std::string delimited(const std::vector<std::string>& keys);

 private:
  Policy(lib::Messages& messages) : messages_(messages) {}
  rt::Status init(rt::Session& session, const PolicyStart& start, AccountPasswordBox* box,
                  const lib::SettingsKey* key);

  lib::Messages& messages_;
  PasswWindow* passw_ = nullptr;
  PwDocument document_;
  FailureDelay delay_;
  int checking_level_ = 0;  // the level of the operation pw() is checking

  std::string upath_, ypath_, uname_;
  int hfieldslevel_ = 3;
  std::string aname_, acnp_, aci_;
  std::string protpath_, protuser_, protpw_;
  bool dateprot_ = false;
  std::string prg_var_, prg_descr_;
  bool dateprot1_ = false;
  std::string u_account_, u_station_, u_pw_;
  bool chk_accountpass_ = false;
  long long sessioncod_ = 0;
  std::optional<std::map<std::string, std::string>> ipk_;
  std::string myip_;
  OdbcSources odbck_;
  bool odbck_filled_ = false;
  long long stcod_ = 0;
  int ecran_ = 0;
  std::vector<RootUser> proot_;
  std::vector<std::string> padmin_;
  std::vector<std::string> unames_;
  std::vector<std::pair<std::string, int>> progs_;
  std::optional<std::vector<std::string>> ftk_, ftfdk_, qrys_;
  bool usersft_read_ = false;
};

}  // namespace shell
