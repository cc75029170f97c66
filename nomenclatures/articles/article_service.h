// nom::ArticleService: the quick article definition from inside a document (qmatnou): new
// articles defined one after another, the current article corrected, and the stock row that
// a line issuing an article without stock needs ("IESIRE FARA INTRARE").
//
// The service works on the caller's article variables (ArticleRecord) and the document line
// (trans::Line): on return the record holds the article saved, its number in `artnr`, and the
// article cursor `fmdc` stands on it. The windows (ArticleForms) call back rdwh, qmfmstp,
// qmfmpbv, closeqms, qmststp, qmstpbv and the lookup hooks; closing() tells a window that the
// service ended it.
//
// What it promises:
// - A new article is numbered and inserted only under the data folder's mark "DEFINIRE
//   ARTICOL", released on every path; its number is the greatest number plus one (1 on an
//   empty table), read from the number tag locally and from the server's key, never by a
//   scan. A mark not obtained, or an insert that failed, saves nothing, shows "Nu s-au
//   inregistrat date." and keeps the form open.
// - The duplicate check (same name and characteristics) is bound on the server and a seek of
//   the name key (dnk tag, dmk expression) locally; "Nu" to the question saves nothing.
// - A change rewrites every field read at set-up, and is refused (the run time's update
//   conflict shown, the form open with the typed values) when the article's row changed since
//   it was read, on both back ends; locally an article no longer there gives "Eroare la
//   inregistrare! " and writes nothing.
// - The stock row is made only for an article with the line's name and characteristics whose
//   number is the line's own article; otherwise "Material inexistent in nomenclator." and
//   nothing is created.
// - On the server with the bar-code table on, each form's first activation (rdwh) creates the
//   bar-code triggers the server does not have yet (bar_code_triggers.h).
// The object must not outlive its session, messages, record or line.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/network/network_status.h"
#include "data/sql/catalogue/vztru.h"
#include "data/sql/commands/ocmd.h"
#include "data/sql/connection/sqs.h"
#include "lib/messages/messages.h"
#include "nomenclatures/articles/article_record.h"
#include "runtime/session/session.h"
#include "transactions/document/document_state.h"

namespace nom {

inline constexpr std::string_view kDefinireArticol = "DEFINIRE ARTICOL";
inline constexpr std::string_view kNuSauInregistrat = "Nu s-au inregistrat date.";
inline constexpr std::string_view kEroareInregistrare = "Eroare la inregistrare! ";
inline constexpr std::string_view kMaterialInexistent = "Material inexistent in nomenclator.";

// Who calls: a document, a handheld-scanner screen (a scanned code without article) or the
// receipt generator of external receipts.
enum class ArticleCaller { Document, Scanner, ReceiptGenerator };

// The mode of a lookup hook: before the lookup opens, on a chosen row, afterwards.
enum class LookupMode { Before, Chosen, After };

struct ArticleSettings {
  std::string pvar;                           // program variant
  bool faserv = false;                        // service invoicing
  bool codbarsdb = false;                     // the bar-code table is on
  bool ecodart = false;                       // article codes in use
  bool islot = false;                         // stock kept per lot
  std::string dnk = "dc";                     // tag of the article key of name and characteristics
  std::string dmk = "uppe(dema)+uppe(cath)";  // its key expression
  std::string dpath;                          // the data folder, for the network mark
  // The aliases the service reads and writes.
  std::string fmdc = "fmdc", fma = "fma", lopa = "lopa", grdic = "grdic", stoc = "stoc",
              unma = "unma";
};

// The server side: the commands' environment, the server object and the catalogue.
struct ArticleServer {
  sql::CommandEnv env;
  sql::SQS& sqs;
  const sql::Vztru& catalogue;
};

class ArticleService;

// The windows of the quick definition. Each opens modally, calls the service back and gives
// the last key pressed (27 for Esc).
class ArticleForms {
 public:
  virtual ~ArticleForms() = default;
  // qmatfm1 when `codes` (article codes in use), else qmatfm.
  virtual int article_form(ArticleService& service, bool codes) = 0;
  // qmatst.
  virtual int stock_form(ArticleService& service) = 0;
  // The open form's controls show the variables again (showgets).
  virtual void refresh() {}
};

// What the caller does around the form.
struct ArticleCallerHooks {
  // After the form outside update mode (bronw, setmemv, p2s "setmemv"); `saved`: an article
  // was saved.
  std::function<void(bool saved)> reload_line = {};
  // Re-query of the article cursor after a save (on the server it then holds the new row).
  std::function<void()> requery = {};
  // Opens the unit table (alias unma, order by unit) when it is not open.
  std::function<bool()> open_unma = {};
};

struct ArticleEnv {
  rt::Session& session;
  lib::Messages& messages;
  ArticleForms& forms;
  data::NetworkStatus* status = nullptr;  // none: a single station, no mark written
  ArticleServer* server = nullptr;        // none: local tables
  ArticleSettings settings = {};
  ArticleCallerHooks hooks = {};
};

class ArticleService {
 public:
  ArticleService(ArticleEnv env, ArticleRecord& article, trans::Line& line, std::string fetr,
                 ArticleCaller caller = ArticleCaller::Document);

  // qmatnou(a, updatemode, hali): a 1 the article form, 0 the stock row; any other a false.
  bool qmatnou(int a, bool updatemode = false, std::string_view hali = {});

  // What the forms call.
  void rdwh(int mode);
  void qmfmstp();
  void qmfmpbv(int pb);
  void closeqms();
  void qmststp() {}
  void qmstcl() {}
  void qmstpbv(int pb);
  void grksoabl(LookupMode mode);
  void umksoabl(LookupMode mode);
  void lksoabl(LookupMode mode);
  // The "LocPas:" box clicked or toggled with the space bar: on, the first storage place in
  // code order becomes the probable place; off, no place and the place field disabled.
  void lpprobv(bool on);
  // The article code left in qmatfm1 (its value on entry `remembered`): an empty or unchanged
  // code is taken; another one that articles already have is taken only after "Da" to the
  // question, else the code is the remembered one again. The code is compared whole. Whether
  // the typed code stays.
  bool codart_check(std::string_view remembered);
  // brins(c): appends a row to the selected table with `c` the greatest value plus one.
  bool brins(std::string_view column);

  // The state the forms see.
  const ArticleEnv& env() const { return env_; }
  bool qmok() const { return qmok_; }
  bool qmatscx() const { return qmatscx_; }
  bool lpprob() const { return lpprob_; }
  void set_lpprob(bool on) { lpprob_ = on; }
  bool updatemode() const { return updatemode_; }
  const std::string& hali() const { return hali_; }
  // The place field is enabled (lpprob on).
  bool place_enabled() const { return place_enabled_; }
  // The service ended the open form.
  bool closing() const { return closing_; }
  ArticleRecord& article() { return article_; }
  trans::Line& line() { return line_; }
  // The group name `den` the form shows.
  const std::string& den() const { return den_; }
  void set_den(std::string den) { den_ = std::move(den); }

 private:
  bool server() const { return env_.server != nullptr; }
  bool article_form();
  bool stock_row();
  void save_new();
  void save_change();
  bool is_duplicate();
  std::optional<long long> next_number();
  bool insert_article();
  bool make_stock_row();
  bool article_of_line();
  void place_defaults(bool stock_form);
  std::string place_name(const rt::Decimal& lp);
  std::string group_name(const rt::Decimal& cod);
  rt::WorkArea* area(const std::string& alias);

  ArticleEnv env_;
  ArticleRecord& article_;
  trans::Line& line_;
  std::string fetr_;
  ArticleCaller caller_;
  bool qmok_ = false;
  bool qmatscx_ = false;
  bool lpprob_ = false;
  bool updatemode_ = false;
  bool place_enabled_ = false;
  bool closing_ = false;
  std::string hali_;
  std::string den_;
  rt::NameValues read_;  // the article as read at set-up, for the change's conflict check
};

}  // namespace nom
