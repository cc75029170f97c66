/*
 * Narrows the saved rows to one form, lets a sequence of passes stamp position and width on copies
 * of the declared columns, then sorts the copies by position. The passes share one working list,
 * so a later pass may overwrite what an earlier one placed, and their order is part of the result.
 */
#include "ui/grid/layout/grid_layout.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace grid {

namespace {

std::string trim(std::string_view s) { return std::string(rt::trim_blanks(s)); }

bool starts(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

struct Work {
  ColumnRow row;
  // Empty until a pass places the row; a saved position of 0 still counts as placed.
  std::optional<int> order;
};

}  // namespace

std::vector<ColumnRow> apply_layout(const std::vector<ColumnRow>& a,
                                    const std::vector<SavedColumn>& saved,
                                    const LayoutContext& ctx) {
  const std::string name = rt::ascii_lower(ctx.form);
  std::vector<const SavedColumn*> mine;
  for (const SavedColumn& s : saved) {
    // The saved form name is compared as stored, so it must already be in lower case, as
    // save_layout writes it.
    if (trim(s.scxf) + trim(s.form) == ctx.scxf + name) mine.push_back(&s);
  }
  std::vector<Work> work;
  for (const ColumnRow& r : a) work.push_back({r, std::nullopt});

  // One pass; the number of rows whose position or width changed.
  auto pass = [&](const std::function<bool(const Work&)>& meets,
                  const std::function<std::string(const ColumnRow&)>& expected) {
    int updated = 0;
    for (Work& w : work) {
      if (!meets(w)) continue;
      const std::string want = rt::ascii_lower(expected(w.row));
      for (const SavedColumn* s : mine) {
        if (rt::ascii_lower(trim(s->field)) != want) continue;
        // Counts changes, not matches: a row already holding the same position and width adds
        // nothing. An empty order differs from any saved position, so a first placement counts.
        if (w.order != s->corder || w.row.width != s->width) ++updated;
        w.order = s->corder;
        w.row.width = s->width;
        // With duplicate saved rows for one field, the first in saved order wins.
        break;
      }
    }
    return updated;
  };
  auto aliased = [&](const ColumnRow& r) {
    return ctx.configmode == 1 ? r.source : r.alias + "." + r.source;
  };
  auto bound = [](const Work& w) { return !w.row.alias.empty() && !starts(w.row.alias, "<"); };

  if (ctx.query_mode) {
    const std::string q = "_" + ctx.form + ".";
    pass(
        [&](const Work& w) {
          return w.row.alias != "<>" &&
                 (!ctx.lower_sources ||
                  (!w.row.source.empty() && w.row.source[0] >= 'a' && w.row.source[0] <= 'z'));
        },
        [&](const ColumnRow& r) { return q + r.source; });
    pass([](const Work& w) { return w.row.alias == "<>" || starts(w.row.alias, "<["); },
         [&](const ColumnRow& r) { return q + r.caption; });
    if (ctx.cursor_adapter) {
      // The test for an empty order keeps this pass from overwriting placements made by the cursor
      // name.
      pass([&](const Work& w) { return bound(w) && !w.order; }, aliased);
    }
  } else {
    auto calculated = [](const Work& w) { return starts(w.row.alias, "<"); };
    if (ctx.server) {
      pass([](const Work& w) { return w.row.alias.empty(); },
           [](const ColumnRow& r) { return r.source; });
      // The count decides the fallback: one calculated column changed by its caption is enough to
      // skip both passes below for all of them.
      if (pass(calculated, [](const ColumnRow& r) { return r.caption; }) == 0) {
        pass(calculated, [](const ColumnRow& r) { return r.source; });
        pass(
            [](const Work& w) {
              return starts(w.row.alias, "<") && w.row.alias.find('.') != std::string::npos;
            },
            [](const ColumnRow& r) {
              const size_t close = r.alias.find('>');
              // For "<st.stoc>" the bracket closes at 8, so seven characters from 1 give
              // "st.stoc", and the text after its point is "stoc". Without a closing bracket the
              // rest of the alias is taken.
              const std::string inner =
                  r.alias.substr(1, close == std::string::npos ? std::string::npos : close - 1);
              const size_t dot = inner.find('.');
              return dot == std::string::npos ? std::string() : inner.substr(dot + 1);
            });
      }
    } else {
      pass([&](const Work& w) { return w.row.alias.empty() || calculated(w); },
           [](const ColumnRow& r) { return r.source; });
    }
    pass(bound, aliased);
  }

  int highest = 0;
  for (const Work& w : work) highest = std::max(highest, w.order.value_or(0));
  for (size_t i = 0; i < work.size(); ++i) {
    // With positions up to 3 saved, an unplaced fourth column (i = 3) gets 3 + 3 + 1 = 7, so it
    // sorts after the placed ones and unplaced rows keep their declared order.
    if (!work[i].order) work[i].order = highest + static_cast<int>(i) + 1;
  }
  if (!ctx.fixorder) {
    std::stable_sort(work.begin(), work.end(),
                     [](const Work& x, const Work& y) { return *x.order < *y.order; });
  }
  std::vector<ColumnRow> out;
  for (Work& w : work) out.push_back(std::move(w.row));
  return out;
}

}  // namespace grid
