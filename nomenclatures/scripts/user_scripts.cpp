#include "nomenclatures/scripts/user_scripts.h"

#include <utility>

#include "data/network/exclusive_pack.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace nom {

namespace {

#define NOM_TRY_STATUS(expr)                    \
  do {                                          \
    if (rt::Status s_ = (expr); !s_) return s_; \
  } while (0)

bool ascii_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether the table holds rows marked deleted, as they stand on disk.
rt::Result<bool> has_deleted_rows(rt::WorkArea& a) {
  rt::dbf::Table& t = a.table();
  auto count = t.refresh_count();
  if (!count) return count.error();
  rt::dbf::Record rec;
  for (uint32_t r = 1; r <= *count; ++r) {
    if (rt::Status s = t.read(r, rec); !s) return s.error();
    if (rec.deleted()) return true;
  }
  return false;
}

}  // namespace

// --- ScriptRegistry ------------------------------------------------------------------------

void ScriptRegistry::add(std::string_view name, ScriptProgram program) {
  programs_[rt::ascii_lower(name)] = std::move(program);
}

const ScriptProgram* ScriptRegistry::find(std::string_view name) const {
  const auto it = programs_.find(rt::ascii_lower(name));
  return it == programs_.end() ? nullptr : &it->second;
}

bool is_program_name(std::string_view prg) {
  if (prg.empty()) return false;
  for (char c : prg) {
    if (!ascii_word_char(c)) return false;
  }
  return true;
}

// --- reuse ---------------------------------------------------------------------------------

rt::Status reuse(rt::Session& session, std::string_view alias,
                 std::optional<rt::dbf::OpenMode> mode) {
  auto found = session.find(alias);
  if (!found) return found.error();
  rt::WorkArea& a = **found;
  const int32_t recno = a.recno();
  const std::string filter = a.filter();
  const std::string order = a.order();
  const std::string file = a.dbf();
  const std::string name = rt::ascii_lower(a.alias());
  const int number = a.number();
  const int selected = session.selected();
  session.close(number);
  rt::UseOptions o;
  o.alias = name;
  o.mode = mode;
  o.in = number;
  auto again = session.use(file, o);
  if (!again) {
    (void)session.select(selected);
    return again.error();
  }
  rt::WorkArea& b = **again;
  rt::Status st = b.set_order(order);
  if (st) st = b.set_filter(filter);
  if (st) {
    const uint32_t count = b.reccount();
    if (count == 0) {
      st = b.go_top();
    } else {
      st = b.go(recno >= 1 && static_cast<uint32_t>(recno) <= count ? recno
                                                                    : static_cast<int32_t>(count));
    }
  }
  (void)session.select(selected);
  return st;
}

// --- UserScripts ---------------------------------------------------------------------------

UserScripts::UserScripts(rt::Session& session, data::TableOpeners& openers, lib::Messages& messages,
                         const ScriptRegistry& registry, std::string cf, bool nwork)
    : session_(session),
      openers_(openers),
      messages_(messages),
      registry_(registry),
      cf_(rt::ascii_lower(cf)),
      nwork_(nwork) {}

UserScripts::~UserScripts() { close(); }

rt::Status UserScripts::open() {
  before_ = session_.selected();
  auto opened = openers_.rootpcu(kRetusuriTable, "ord", "noupdate");
  if (!opened) {
    (void)session_.select(before_);
    return opened.error();
  }
  opened_ = true;
  rt::WorkArea* a = area();
  if (!a) return rt::Error(rt::err::kAliasNotFound, std::string(kRetusuriTable));
  NOM_TRY_STATUS(a->set_filter("ALLTRIM(scx) == \"" + std::string(kRetusuriScx) + "\""));
  NOM_TRY_STATUS(a->go_top());
  enter();
  return {};
}

void UserScripts::close() {
  if (!opened_) return;
  opened_ = false;
  (void)session_.close(kRetusuriTable);
  (void)session_.select(before_);
}

rt::WorkArea* UserScripts::area() const { return session_.area(kRetusuriTable); }

std::string UserScripts::field(std::string_view name) const {
  rt::WorkArea* a = area();
  if (!a || a->eof()) return {};
  auto v = a->value(name);
  if (!v || !v->is_text()) return {};
  return std::string(rt::trim_blanks(v->text()));
}

rt::Result<std::vector<ScriptRow>> UserScripts::rows() {
  rt::WorkArea* a = area();
  if (!a) return rt::Error(rt::err::kAliasNotFound, std::string(kRetusuriTable));
  auto recnos = a->visible_records();
  if (!recnos) return recnos.error();
  const int32_t at = a->eof() ? 0 : a->recno();
  std::vector<ScriptRow> out;
  for (int32_t r : *recnos) {
    if (rt::Status s = a->go(r); !s) return s.error();
    out.push_back({r, field("name")});
  }
  if (at > 0) {
    if (rt::Status s = a->go(at); !s) return s.error();
  } else if (rt::Status s = a->go_top(); !s) {
    return s.error();
  }
  return out;
}

rt::Status UserScripts::go(int32_t recno) {
  rt::WorkArea* a = area();
  if (!a) return rt::Error(rt::err::kAliasNotFound, std::string(kRetusuriTable));
  NOM_TRY_STATUS(a->go(recno));
  enter();
  return {};
}

int32_t UserScripts::recno() const {
  rt::WorkArea* a = area();
  return a && !a->eof() ? a->recno() : 0;
}

std::string UserScripts::name() const { return field("name"); }
std::string UserScripts::descr() const { return field("descr"); }
std::string UserScripts::cfgtxt() const { return field("cfgtxt"); }
bool UserScripts::has_log() const { return !field("logcode").empty(); }
bool UserScripts::has_config() const { return !field("cfgdbf").empty(); }

void UserScripts::enter() { rtname_ = name(); }

void UserScripts::tell(const rt::Error& e) { messages_.warn(e.message); }

bool UserScripts::start() {
  rt::WorkArea* a = area();
  if (!a || a->eof()) return false;
  if (!field("code").empty()) {
    messages_.warn(kScriptHasCode);
    return false;
  }
  const std::string prg = field("prg");
  if (!prg.empty() && !is_program_name(prg)) {
    messages_.warn(std::string(kScriptPrgNotAName) + prg);
    return false;
  }
  const ScriptProgram* program = prg.empty() ? nullptr : registry_.find(prg);
  if (!program) {
    messages_.warn(std::string(kScriptPrgUnknown) + prg);
    return false;
  }
  const int before = session_.selected();
  rt::Status st;
  if (session_.used(cf_)) {
    st = session_.select(cf_);
  } else if (auto opened = openers_.dcu(cf_, cf_); !opened) {
    st = opened.error();
  }
  if (st) {
    ScriptContext context{session_, openers_, messages_, *a, cf_, rtname_};
    st = (*program)(context);
  }
  if (rt::WorkArea* cur = session_.current()) (void)cur->go_top();
  (void)session_.select(before);
  if (!st) tell(st.error());
  return true;
}

bool UserScripts::config(const ConfigBrowse& browse) {
  if (!has_config()) return false;
  const std::string cfg = field("cfgdbf");
  if (!is_program_name(cfg)) {
    messages_.warn(std::string(kScriptCfgNotAName) + cfg);
    return false;
  }
  const int before = session_.selected();
  bool shown = false;
  const rt::Status st = run_config(browse, rt::ascii_lower(cfg), shown);
  const rt::Status back = reuse(session_, kRetusuriTable, rt::dbf::OpenMode::ReadOnly);
  (void)session_.select(before);
  if (!st) tell(st.error());
  if (!back) tell(back.error());
  return shown;
}

rt::Status UserScripts::run_config(const ConfigBrowse& browse, const std::string& cfg,
                                   bool& shown) {
  NOM_TRY_STATUS(reuse(session_, kRetusuriTable, rt::dbf::OpenMode::Shared));
  const std::string title = field("prg") + std::string(kConfigTitleSuffix);
  const bool was_open = session_.used(cfg);
  auto opened = openers_.rootpcu(cfg, {}, "shared");
  if (!opened) return opened.error();
  rt::WorkArea* c = session_.area(cfg);
  if (!c) return rt::Error(rt::err::kAliasNotFound, cfg);
  rt::Status st = c->set_buffering(rt::Buffering::OptimisticTable);
  if (st) {
    const bool ok = browse && browse(cfg, title);
    shown = true;
    c = session_.area(cfg);
    if (!c) return rt::Error(rt::err::kAliasNotFound, cfg);
    if (ok) {
      // The user's edit is kept over what others changed meanwhile.
      auto saved = c->tableupdate(1, true);
      if (!saved) st = saved.error();
    } else {
      c->tablerevert(true);
    }
  }
  if (st) st = c->set_buffering(rt::Buffering::None);
  if (st) {
    auto deleted = has_deleted_rows(*c);
    if (!deleted) {
      st = deleted.error();
    } else if (*deleted) {
      st = session_.select(cfg);
      if (st) {
        data::NetWait wait{messages_};
        auto packed = data::npack(session_, wait, nwork_);
        if (!packed) st = packed.error();
      }
    }
  }
  if (!was_open) (void)session_.close(cfg);
  return st;
}

bool UserScripts::log() {
  if (!has_log()) return false;
  messages_.warn(kScriptLogIsCode);
  return false;
}

}  // namespace nom
