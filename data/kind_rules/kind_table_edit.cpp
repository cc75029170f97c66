/*
 * Carries the edit of one kinds row from the firm copy to the shared copy fetr_, and sets vldat
 * across the unlocked rows there. Both writers take the same path: open_shared opens the table,
 * server_update changes the server's rows if there is a server, replace changes the shared copy,
 * and commit sends what is buffered. The server goes first, so a refusal returns before the shared
 * copy is touched. The password step only sets fl_edit and frees Enter; the writers do not test
 * that flag.
 */
#include "data/kind_rules/kind_table_edit.h"

#include <cctype>
#include <utility>
#include <vector>

#include "lib/values/local_names.h"
#include "runtime/value/ascii.h"

namespace data {
namespace {

constexpr std::string_view kShared = "fetr_";

// Being a destructor, the restore also runs on the early error returns of ftfldv and wrvldat. Its
// own result is dropped, as a destructor has nowhere to return it.
struct SelectBack {
  rt::Session& s;
  int n;
  explicit SelectBack(rt::Session& session) : s(session), n(session.selected()) {}
  ~SelectBack() { (void)s.select(n); }
};

rt::Result<rt::WorkArea*> open_shared(KindTableEdit& k) {
  auto opened = k.openers.dcu(kShared, kShared, "cc", "/supd");
  if (!opened) return opened.error();
  rt::WorkArea* a = k.session.area(kShared);
  if (!a) return rt::Error{rt::err::kNoTableInUse, "fetr_ is not open"};
  return a;
}

// A buffered shared copy (a view of the server) sends its change now.
rt::Status commit(rt::WorkArea& a) {
  if (a.buffering() == rt::Buffering::None || !a.has_changes()) return rt::Status::ok();
  auto done = a.tableupdate(1, true);
  if (!done) return done.error();
  if (!*done) {
    // A refused change is taken out of the buffer, so it does not stay pending for the next
    // commit.
    a.tablerevert(true);
    return rt::Error{rt::err::kOdbc, "fetr_: the server refused the change"};
  }
  return rt::Status::ok();
}

// The change on the server: `assign` is code's own text, the values are bound.
rt::Status server_update(KindTableEdit& k, const std::string& assign, const std::string& where,
                         const std::vector<std::pair<std::string, rt::Value>>& values) {
  // Without a server this is a success, so callers need no test of their own.
  if (!k.server) return rt::Status::ok();
  lib::LocalNames names(k.session.outer());
  for (const auto& [n, v] : values) names.set(n, v);
  rt::Resolver* outer = k.session.outer();
  // The session now points at a local object. The old resolver must be back before this function
  // returns, or the session would keep a dangling pointer.
  k.session.set_outer(&names);
  sql::SqcmdResult res =
      sql::sqcmd(*k.server, "update fetr_ set " + assign + " where " + where, "/noerrors");
  k.session.set_outer(outer);
  if (!res.command || !res.command->ok()) {
    std::string detail;
    if (res.command && res.command->server) detail = res.command->server->aerr(0, true);
    return rt::Error{rt::err::kOdbc, "fetr_: the server refused the change", detail};
  }
  return rt::Status::ok();
}

}  // namespace

bool eekeres(KindTableEdit& k, OperationPasswords& pw, std::string_view host, KeyBindings& keys) {
  if (!passw_a(pw, host)) return false;
  keys.erase("ENTER");
  k.fl_edit = true;
  return true;
}

rt::Status ftfldv(KindTableEdit& k, std::string_view column) {
  const std::string col = rt::ascii_lower(column);
  SelectBack back(k.session);
  rt::WorkArea* firm = k.session.area(k.firm_alias);
  if (!firm) return rt::Error{rt::err::kNoTableInUse, k.firm_alias + " is not open"};
  std::string key;
  // The parts are joined in the order of tag cc; any other order would miss the twin row.
  for (const char* f : {"cdetr", "cdotr", "tipd"}) {
    auto v = firm->value(std::string_view(f));
    if (!v) return v.error();
    key += v->text();
  }
  auto value = firm->value(std::string_view(col));
  if (!value) return value.error();
  auto shared = open_shared(k);
  if (!shared) return shared.error();
  rt::WorkArea& fs = **shared;
  auto found = fs.seek(rt::Value::character(key));
  if (!found) return found.error();
  if (!*found) {
    k.messages.ww(-1, "Nu se pot actualiza schimbarile pe server..");
    return rt::Status::ok();
  }
  // The column name becomes part of the SQL text, so only these four fixed names get through. For
  // initial the procedure ends with ok and writes nothing.
  if (col == "tampon" || col == "vldat" || col == "vlbloc" || col == "astazi") {
    std::vector<std::pair<std::string, rt::Value>> bound = {{"ftval", *value}};
    for (const char* f : {"cdetr", "cdotr", "tipd"}) {
      auto v = firm->value(std::string_view(f));
      if (!v) return v.error();
      bound.emplace_back(std::string("ft") + f, *v);
    }
    if (auto st = server_update(k, col + " = ?ftval",
                                "cdetr = ?ftcdetr and cdotr = ?ftcdotr and tipd = ?fttipd", bound);
        !st)
      return st;
    if (auto st = fs.replace({{col, *value}}); !st) return st;
    return commit(fs);
  }
  return rt::Status::ok();
}

rt::Status wrvldat(KindTableEdit& k, bool valdoc) {
  SelectBack back(k.session);
  auto shared = open_shared(k);
  if (!shared) return shared.error();
  rt::WorkArea& fs = **shared;
  rt::Status st =
      server_update(k, "vldat = ?ftval", "vlbloc = 0", {{"ftval", rt::Value::logical(valdoc)}});
  // Each step runs only if the one before succeeded, while the close below runs either way.
  if (st)
    st = fs.replace({{"vldat", rt::Value::logical(valdoc)}}, rt::Scope::all().for_("!vlbloc"));
  if (st) st = commit(fs);
  (void)k.session.close(kShared);
  return st;
}

}  // namespace data
