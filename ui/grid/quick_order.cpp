/*
 * Turns a header click into an order change on a work area. click() derives the column's tag
 * names, compares them with the area's current order and with built_, then selects a tag that
 * exists, has indeon() build one, or clears the order. Since built_ and the file must agree,
 * start() empties both and belongs before the first click.
 */
#include "ui/grid/quick_order.h"

#include <algorithm>
#include <system_error>

#include "runtime/session/work_area.h"
#include "runtime/value/ascii.h"

namespace grid {

namespace {

constexpr const char* kPending = "Nu se creaza index cu modificari neoperate.";

bool has_tag(const rt::WorkArea& area, std::string_view tag) {
  for (const std::string& t : area.tags()) {
    if (rt::ascii_upper(t) == tag) return true;
  }
  return false;
}

// Back to the record noted before the click; one that cannot be reached is ignored.
void go_back(rt::WorkArea& area, int32_t recno) {
  // click() passes 0 when the pointer was at the end of the file.
  if (recno > 0) {
    (void)area.go(static_cast<uint32_t>(recno));
  } else {
    (void)area.go_eof();
  }
}

}  // namespace

QuickOrder::QuickOrder(std::filesystem::path folder, std::string window_name)
    : file_(std::move(folder) / (rt::ascii_lower(window_name) + "_qord.cdx")) {}

bool QuickOrder::is_quick_order_file(std::string_view path) {
  const std::string p = rt::ascii_lower(path);
  constexpr std::string_view kEnd = "_qord.cdx";
  // The length test comes first because the subtraction would wrap round for a path shorter than
  // the ending.
  return p.size() >= kEnd.size() && p.compare(p.size() - kEnd.size(), kEnd.size(), kEnd) == 0;
}

std::string QuickOrder::tag_name(const QuickOrderColumn& column) {
  std::string name = rt::ascii_upper(column.computed ? column.caption : column.field);
  // A tag name holds letters, digits and "_" only, ten at most; the descending name keeps
  // eight of them before its "_D".
  name.erase(
      std::remove_if(
          name.begin(), name.end(),
          [](char c) { return !((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'); }),
      name.end());
  if (name.size() > 10) name.resize(10);
  return name;
}

void QuickOrder::start() {
  std::error_code ec;
  // With an error code given, a file that cannot be removed raises no exception.
  std::filesystem::remove(file_, ec);
  built_.clear();
}

rt::Status QuickOrder::indeon(rt::WorkArea& area, const std::string& expression,
                              const std::string& tag, bool descending, ui::Messages* messages) {
  rt::cdx::TagSpec spec;
  spec.expression = expression;
  spec.tag = tag;
  spec.of_file = file_.string();
  spec.descending = descending;
  const rt::Buffering mode = area.buffering();
  const bool table_buffered = static_cast<int>(mode) > 3;
  if (table_buffered) {
    // Pending changes are looked for before the mode is switched, so a refusal leaves the
    // buffering untouched.
    if (area.has_changes()) {
      if (messages) messages->ww(0.8, kPending);
      return rt::Error(rt::err::kPendingChanges, kPending);
    }
    if (auto s = area.set_buffering(rt::Buffering::OptimisticRow); !s) return s;
  }
  if (messages) messages->ww(1, "Indexare..");
  rt::Status built = area.index_on(spec);
  if (messages) messages->ww(0);
  // The old mode comes back whether or not the build succeeded.
  if (table_buffered) (void)area.set_buffering(mode);
  // Only a successful build is recorded, so after a failure the next click tries again.
  if (built) built_.insert(tag);
  return built;
}

rt::Result<QuickOrder::Click> QuickOrder::click(rt::WorkArea& area, const QuickOrderColumn& column,
                                                ui::Messages* messages) {
  const int32_t recno = area.eof() ? 0 : area.recno();
  const std::string tag = tag_name(column);
  // A caption such as "%" leaves no usable character, and the click then does nothing.
  if (tag.empty()) return Click{};
  // CANT gives CANT_D, and the ten letters DENUMIRELU give DENUMIRE_D, still ten long.
  const std::string desc = tag.substr(0, 8) + "_D";
  const std::string expression = column.computed ? column.expression : column.field;
  const bool in_file = built_.count(tag) > 0;
  const bool own = !in_file && has_tag(area, tag);
  const std::string current = rt::ascii_upper(area.order());
  Click out;
  if (current != tag) {
    if (current == desc && built_.count(desc) > 0) {
      if (auto s = area.set_order(""); !s) return s.error();
      out = {QuickOrderArrow::None, true};
    } else {
      rt::Status s =
          own || in_file ? area.set_order(tag) : indeon(area, expression, tag, false, messages);
      if (!s) {
        go_back(area, recno);
        // indeon() has already shown this refusal to the user, so it counts as an unchanged click;
        // other errors go to the caller.
        if (s.error().number == rt::err::kPendingChanges) return Click{};
        return s.error();
      }
      out = {QuickOrderArrow::Up, true};
    }
    go_back(area, recno);
    return out;
  }
  if (!in_file) return Click{QuickOrderArrow::Up, false};  // the source's own tag
  rt::Status s = built_.count(desc) > 0 ? area.set_order(desc)
                                        : indeon(area, expression, desc, true, messages);
  go_back(area, recno);
  if (!s) {
    if (s.error().number == rt::err::kPendingChanges) return Click{QuickOrderArrow::Up, false};
    return s.error();
  }
  return Click{QuickOrderArrow::Down, true};
}

}  // namespace grid
