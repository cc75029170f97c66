/*
 * Swaps a table from shared to exclusive use and back around a pack, and carries its order, filter
 * and relations across the two closes. npack drives it: echange fills a PackState and reopens the
 * table, waiting in nwait if another user holds it, and shuse rebuilds everything from that state.
 * The saved relations are plain alias names and expressions, because closing the area ends the
 * objects they came from. The rest builds message texts and reads the config table through a
 * filter that chucfg sets.
 */
#include "data/network/exclusive_pack.h"

#include <filesystem>

#include "data/records/actfilt.h"
#include "lib/values/text_helpers.h"
#include "runtime/os/environment.h"
#include "runtime/value/ascii.h"

namespace data {
namespace {

rt::Error no_table() {
  return rt::Error(rt::err::kNoTableInUse, "No table is open in the current work area");
}

rt::Status open_table(rt::Session& session, const std::string& file, const std::string& alias,
                      rt::dbf::OpenMode mode, bool no_index) {
  rt::UseOptions o;
  o.alias = alias;
  o.mode = mode;
  o.in = 0;
  o.no_index = no_index;
  auto a = session.use(file, o);
  if (!a) return a.error();
  return rt::Status::ok();
}

// The order and filter go on first, so that go_top lands on the first record that passes the
// filter in that order.
rt::Status restore_order_filter(rt::Session& session, const PackState& st, std::string_view alias) {
  rt::WorkArea* a = session.area(alias);
  if (!a) return no_table();
  if (rt::Status s = a->set_order(st.order); !s) return s;
  if (rt::Status s = a->set_filter(st.filter); !s) return s;
  return a->go_top();
}

}  // namespace

std::vector<SavedRelation> rspush(rt::Session& session) {
  std::vector<SavedRelation> out;
  if (rt::WorkArea* a = session.current()) {
    for (const rt::Relation& r : a->relations()) out.emplace_back(r.expression, r.target);
  }
  return out;
}

static std::vector<SavedRelation> relations_into(rt::Session& session, std::string_view name,
                                                 std::string_view alias) {
  std::vector<SavedRelation> out;
  // With areas 1, 2 and 4 in use, the lowest free one is 3 and the loop visits 2, then 1.
  for (int n = session.lowest_free() - 1; n >= 1; --n) {
    rt::WorkArea* a = session.area(n);
    if (!a) continue;
    for (const rt::Relation& r : a->relations()) {
      // A relation names its target by alias, which may differ from the file name, so either match
      // counts. rtpush passes no alias and matches the file name alone.
      if (rt::ascii_iequal(r.target, name) ||
          (!alias.empty() && rt::ascii_iequal(r.target, alias))) {
        out.emplace_back(r.expression, rt::ascii_lower(a->alias()));
        break;
      }
    }
  }
  return out;
}

std::vector<SavedRelation> rtpush(rt::Session& session, std::string_view name) {
  return relations_into(session, name, {});
}

rt::Status rtpop(rt::Session& session, const std::vector<SavedRelation>& s,
                 std::string_view alias) {
  const int keep = session.selected();
  rt::Status result;
  for (const auto& [expr, parent] : s) {
    rt::WorkArea* p = session.area(parent);
    if (!p) continue;
    // The true adds the relation to those the parent still has. The first failure is kept as the
    // result, and the remaining parents are still tried.
    if (rt::Status st = p->set_relation(expr, alias, true); !st && result) result = st;
  }
  (void)session.select(keep);
  return result;
}

rt::Status rspop(rt::Session& session, const std::vector<SavedRelation>& r) {
  rt::WorkArea* a = session.current();
  if (!a) return no_table();
  rt::Status result;
  bool first = true;
  for (const auto& [expr, target] : r) {
    // A target that is no longer open is skipped without clearing first, so the first relation
    // really set is the one that replaces the old ones.
    if (!session.used(target)) continue;
    if (rt::Status st = a->set_relation(expr, target, !first); !st && result) result = st;
    first = false;
  }
  return result;
}

int nwait(NetWait& w, const std::function<rt::Status(bool no_index)>& open, int e,
          std::string_view msg) {
  if (e == rt::err::kStructuralCdxMissing) {
    rt::Status s = open(true);
    return s ? 0 : s.error().number;
  }
  w.messages.ww(1, "Se va trimite mesaj in retea. Apasati o tasta...");
  w.messages.inkey(0);
  (void)sendmsg(msg, "*");
  int last = e;
  bool shown = false;
  for (;;) {
    if (!shown) {
      w.messages.ww(1, "Asteptati deblocarea retelei...");
      shown = true;
    }
    // The attempt comes before the key poll, so a round in which the open succeeds returns 0 even
    // if End was pressed in it. If End ends the wait, last holds that round's error number.
    rt::Status s = open(false);
    const bool done = s.is_ok();
    last = done ? 0 : s.error().number;
    const int key = w.messages.inkey(0.001);
    if (done) break;
    if (key == lib::kKeyEnd) break;
    if ((key == 's' || key == 'S') && w.message_window) {
      w.message_window();
      // The window may have covered the waiting text, so the next round shows it again.
      shown = false;
    }
  }
  w.messages.ww(0);
  return last;
}

rt::Result<bool> echange(rt::Session& session, NetWait& w, PackState& st) {
  rt::WorkArea* a = session.current();
  // A cursor is refused because the steps below close the table and open it again from its file.
  if (!a || a->is_cursor()) return no_table();
  st.alias = rt::ascii_lower(a->alias());
  st.file = a->dbf();
  st.name = rt::ascii_lower(std::filesystem::path(st.file).stem().string());
  st.order = a->order();
  st.filter = a->filter();
  // Both relation lists must be read before the close below, after which a may no longer be used.
  st.s = relations_into(session, st.name, st.alias);
  st.rt = !st.s.empty();
  st.r = rspush(session);
  st.rs = !st.r.empty();
  session.close(a->number());
  const auto exclusive = [&](bool no_index) {
    // The exclusive open uses the file name as alias, not the old alias: art.dbf open as "x" comes
    // back as "art" until shuse renames it.
    return open_table(session, st.file, st.name, rt::dbf::OpenMode::Exclusive, no_index);
  };
  bool ok = false;
  rt::Status first = exclusive(false);
  if (first) {
    ok = true;
  } else {
    ok = nwait(w, exclusive, first.error().number,
               "Un alt utilizator tarvel solicita sa iesiti in meniul principal") == 0;
  }
  // The user gave up or the wait failed, so the table is opened shared again, without its index if
  // that is what is missing.
  if (!ok) {
    rt::Status shared = open_table(session, st.file, st.name, rt::dbf::OpenMode::Shared, false);
    if (!shared && shared.error().number == rt::err::kStructuralCdxMissing)
      shared = open_table(session, st.file, st.name, rt::dbf::OpenMode::Shared, true);
    if (!shared) return shared.error();
  }
  if (rt::Status s = restore_order_filter(session, st, st.name); !s) return s.error();
  return ok;
}

rt::Status shuse(rt::Session& session, const PackState& st, std::string_view alias) {
  if (session.used(st.name)) (void)session.close(st.name);
  rt::Status s = open_table(session, st.file, std::string(alias), rt::dbf::OpenMode::Shared, false);
  if (!s && s.error().number == rt::err::kStructuralCdxMissing)
    s = open_table(session, st.file, std::string(alias), rt::dbf::OpenMode::Shared, true);
  if (!s) return s;
  if (s = restore_order_filter(session, st, alias); !s) return s;
  if (s = rtpop(session, st.s, alias); !s) return s;
  // rspop works on the selected area, so the table must be selected before its own relations are
  // set.
  if (s = session.select(alias); !s) return s;
  if (s = rspop(session, st.r); !s) return s;
  // Moving to the top once more, now that the relations are in place, lets the related tables
  // follow to the first record.
  return session.current()->go_top();
}

rt::Result<bool> npack(rt::Session& session, NetWait& w, bool nwork) {
  rt::WorkArea* a = session.current();
  if (!a) return no_table();
  if (!nwork) {
    if (rt::Status s = a->pack(); !s) return s.error();
    return true;
  }
  PackState st;
  auto got = echange(session, w, st);
  if (!got) return got.error();
  bool packed = false;
  if (*got) {
    w.messages.ww(1, "Stergere fizica...");
    rt::WorkArea* ex = session.area(st.name);
    rt::Status s = ex ? ex->pack() : rt::Status(no_table());
    // The shared reopening runs even when the pack failed, so the caller gets the table back; the
    // pack's own error is then reported ahead of one from the reopening.
    rt::Status back = shuse(session, st, st.alias);
    w.messages.ww(0);
    if (!s) return s.error();
    if (!back) return back.error();
    packed = true;
  } else {
    w.messages.ww(-1, "Operatia nu s-a efectuat. Incercati mai tarziu...");
  }
  w.messages.ww(0);
  return packed;
}

std::string nwini() { return rt::os::machine_and_user(); }

std::string sendmsg(std::string_view m, std::string_view d) {
  return "net send " + std::string(d) + " \"" + lib::trimmed(m) + "\"";
}

rt::Status chucfg(rt::Session& session, TableOpeners& openers, int a, std::string_view mname) {
  auto opened = openers.pcug("config", "config");
  if (!opened) return opened.error();
  rt::WorkArea* cfg = session.area("config");
  if (!cfg) return no_table();
  // tranx makes the name into a literal for the filter expression, so quotes inside it stay part
  // of the text.
  const std::string me = lib::tranx(rt::Value::character(std::string(mname)));
  // Any value of a other than 1 and -1 selects the common row.
  const std::string flt = a == 1    ? "trim(usern) == " + me
                          : a == -1 ? "!(trim(usern) == " + me + ")"
                                    : "trim(usern) == \"common\"";
  if (rt::Status s = cfg->set_filter(flt); !s) return s;
  return actfilt(session, "config");
}

rt::Result<std::vector<std::string>> nw_recipients(rt::Session& session, TableOpeners& openers,
                                                   std::string_view mname) {
  std::vector<std::string> out = {"*"};
  const int keep = session.selected();
  if (rt::Status s = chucfg(session, openers, -1, mname); !s) {
    (void)session.select(keep);
    return s.error();
  }
  rt::WorkArea* cfg = session.area("config");
  // An error from the callback ends up in s, which is looked at only after the earlier area is
  // selected again.
  rt::Status s = cfg->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    auto v = cfg->value("usern");
    if (!v) return v.error();
    out.push_back(lib::trimmed(v->text()));
    return true;
  });
  (void)session.select(keep);
  if (!s) return s.error();
  return out;
}

}  // namespace data
