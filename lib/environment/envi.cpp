/*
 * Compares each recorded alias with its live work area and turns a difference into a report line
 * and an entry in that alias's err collection. The entry's key later tells repair what to do, so
 * the item texts built in check, such as "trg+\t[STOC]", and the prefixes tested in repair have to
 * change together. read() has to come before check(), which otherwise has no aliases to compare.
 * check gathers differences, writes the log, asks if talk is on, and only then repairs.
 */
#include "lib/environment/envi.h"

#include <fmt/format.h>

#include <fstream>

#include "runtime/value/ascii.h"
#include "runtime/value/date.h"

namespace lib {
namespace {

// The target alias of a relation item: "trg+\t[STOC]", "trg[STOC]".
std::string target_of(const std::string& item) {
  // Yields "STOC" for both forms; text without a proper bracket pair gives an empty target.
  const size_t open = item.find('[');
  const size_t close = item.rfind(']');
  if (open == std::string::npos || close == std::string::npos || close < open) return {};
  return item.substr(open + 1, close - open - 1);
}

std::string text_of(const Collection& c, const std::string& key) {
  auto v = c.item(key);
  return v && v->is_text() ? v->text() : std::string();
}

}  // namespace

ENVI::ENVI(rt::Session& session, lib::Messages& messages, std::string_view name)
    : folder(std::filesystem::current_path()), session_(session), messages_(messages) {
  std::string rest = rt::ascii_lower(name);
  // The search restarts after each removal, so an "envi" formed by joining the remains goes too:
  // "enenvivi" becomes "envi", then nothing. "oEnvi" leaves "o" and gives envi_o.txt.
  for (size_t p; (p = rest.find("envi")) != std::string::npos;) rest.erase(p, 4);
  logfile = rest.empty() ? "envi.txt" : "envi_" + rest + ".txt";
}

void ENVI::read() {
  alis.clear();
  selected = session_.alias();
  for (const auto& [n, alias] : session_.aused())
    alis.emplace_back(alias, std::make_shared<DB_STATUS>(session_, alias));
  nra = static_cast<int>(alis.size());
}

std::string ENVI::em1(std::string_view item, std::string_view recorded, std::string_view live,
                      Collection* errors) {
  if (recorded == live) return {};
  // The changed-relation item starts with "trg[", matches neither prefix and so keeps its "=>".
  const bool appeared_or_gone = item.rfind("trg+", 0) == 0 || item.rfind("trg-", 0) == 0;
  std::string line =
      fmt::format(" > {}:\t{}\t{}\t{}\r\n", item, recorded, appeared_or_gone ? "" : "=>", live);
  if (errors) (void)errors->add(rt::Value::character(line), item);
  return line;
}

rt::Status ENVI::check() {
  clog.clear();
  const std::string current = session_.alias();
  const bool moved = !rt::ascii_iequal(current, selected);
  // No collection is passed, as the selection belongs to no single alias; `moved` carries this
  // difference to the select below.
  if (moved) clog += em1("selected", selected, current) + "\r\n";
  std::vector<DB_STATUS*> to_repair;
  for (auto& [alias, st] : alis) {
    (void)st->err.remove(-1);
    // err was just emptied, so repair does not act again on differences from an earlier check.
    std::string lines;
    // An alias no longer open compares as empty text, so each setting recorded for it counts as a
    // difference.
    rt::WorkArea* a = session_.area(alias);
    const std::string live_order = a ? a->order() : "";
    const std::string live_filter = a ? a->filter() : "";
    const std::string live_skip = a ? a->skip_list() : "";
    lines += em1("od", st->od, live_order, &st->err);
    lines += em1("flt", st->flt, live_filter, &st->err);
    st->readtargets_();
    // Live but not recorded: the live expression goes in the first column and the second stays
    // empty.
    for (const Collection::Entry& e : st->trgs_.entries())
      if (st->trgs.getkey(e.key) == 0)
        lines += em1("trg+\t[" + e.key + "]", e.item.text(), "", &st->err);
    for (const Collection::Entry& e : st->trgs.entries()) {
      if (st->trgs_.getkey(e.key) == 0)
        lines += em1("trg-\t[" + e.key + "]", e.item.text(), "", &st->err);
      else
        lines += em1("trg[" + e.key + "]", e.item.text(), text_of(st->trgs_, e.key), &st->err);
    }
    lines += em1("sskip", st->sskip, live_skip, &st->err);
    if (!st->err.empty()) {
      to_repair.push_back(st.get());
      clog += alias + "\r\n" + lines;
    }
  }
  if (clog.empty()) {
    if (talk) messages_.ww(-1, "ENVIRONMENT OK.");
    return rt::Status::ok();
  }
  // Written before the question, so the report remains even when the repair is declined.
  if (wrlog) {
    const std::filesystem::path file = folder / logfile;
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f << rt::Value::datetime(rt::DateTime::now()).display(session_.settings()) << "\r\n" << clog;
    // Closing first flushes the buffer, so a write that fails only then is still noticed by the
    // test below.
    f.close();
    if (!f)
      return rt::Error(
          rt::err::kInvalidPath,
          fmt::format("The environment report {} could not be written", file.string()));
  }
  if (talk) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < clog.size();) {
      size_t end = clog.find("\r\n", start);
      if (end == std::string::npos) end = clog.size();
      lines.push_back(clog.substr(start, end - start));
      start = end + 2;
    }
    // Any answer other than 6 leaves the differences in place and still returns ok.
    if (messages_.msgbox(" Environment changes exists.  REPAIR ?", lines) != 6)
      return rt::Status::ok();
  }
  if (moved && !selected.empty()) {
    if (rt::Status s = session_.select(selected); !s) return s;
  }
  for (DB_STATUS* st : to_repair)
    if (rt::Status s = repair(*st); !s) return s;
  return rt::Status::ok();
}

rt::Status ENVI::repair(DB_STATUS& status) {
  auto a = session_.find(status.db);
  if (!a) return a.error();
  rt::WorkArea& area = **a;
  // check adds sskip last, so the one-to-many list is set after the relations it names are back.
  // The first failure ends the loop, with earlier items already restored.
  for (const Collection::Entry& e : status.err.entries()) {
    const std::string& item = e.key;
    rt::Status s;
    if (item == "od") {
      s = area.set_order(status.od);
    } else if (item == "flt") {
      s = area.set_filter(status.flt);
    } else if (item.rfind("trg+", 0) == 0) {
      s = area.clear_relation(target_of(item));
    } else if (item.rfind("trg-", 0) == 0) {
      const std::string target = target_of(item);
      // These two prefixes are tested before the plain "trg", which would match them as well.
      s = area.set_relation(text_of(status.trgs, target), target, true);
    } else if (item.rfind("trg", 0) == 0) {
      const std::string target = target_of(item);
      // Clearing and setting again moves the relation behind the others on the area.
      s = area.clear_relation(target);
      if (s) s = area.set_relation(text_of(status.trgs, target), target, true);
    } else if (item == "sskip") {
      area.set_skip(status.sskip);
    }
    if (!s) return s;
  }
  return rt::Status::ok();
}

}  // namespace lib
