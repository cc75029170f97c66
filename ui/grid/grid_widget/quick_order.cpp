/*
 * Orders a work area by clicks on a column header, moving between ascending, descending and record
 * order. A click looks up where the column's tag lies, then either selects that tag or builds it
 * in the quick-order file. The path of that file is shared by set-up, lookup and build. The start
 * call has to come before the clicks, since it closes and deletes the file that holds their tags.
 */
#include "ui/grid/grid_widget/quick_order.h"

#include <algorithm>
#include <system_error>

#include "runtime/value/ascii.h"

namespace grid {

namespace fs = std::filesystem;

namespace {

// Matches the quick-order file of any window, since only the end of the name is compared.
bool is_qord_file(const std::string& path) {
  return rt::ascii_lower(fs::path(path).filename().string()).ends_with("_qord.cdx");
}

bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // A path that does not exist gives false or an error here, and both count as a different file.
  const bool same = fs::equivalent(a, b, ec);
  return !ec && same;
}

}  // namespace

// Tag names hold ten characters: the ascending tag keeps the first ten, the descending one
// eight and "_D".
QuickOrderKey quick_order_key(const ColumnRow& declared) {
  if (is_calculated(declared.alias))
    return {rt::ascii_upper(declared.caption).substr(0, 10), declared.source};
  // A qualified source loses its alias: art.cant gives the tag CANT on the expression cant.
  const std::string field = field_part(declared.source);
  return {rt::ascii_upper(field).substr(0, 10), field};
}

fs::path QuickOrder::file_for(const fs::path& folder, std::string_view window) {
  return folder / (std::string(window) + "_qord.cdx");
}

void QuickOrder::tell(double seconds, std::string_view text) const {
  if (messages_) messages_->ww(seconds, text);
}

std::string QuickOrder::start(rt::WorkArea& area) {
  const std::vector<std::string> files = area.index_files();
  const bool quick_first =
      (!files.empty() && is_qord_file(files[0])) || (files.size() > 1 && is_qord_file(files[1]));
  // The order has to be read before the index files close, because closing can change it. A
  // leftover quick order is given up for record order.
  std::string od = quick_first ? std::string() : area.order();
  (void)area.close_index_files();
  std::error_code ec;
  fs::remove(file_, ec);
  if (!rt::ascii_iequal(area.order(), od)) (void)area.set_order(od);
  return od;
}

QuickOrder::Found QuickOrder::find(rt::WorkArea& area, std::string_view tag) const {
  Found f;
  auto tags = area.tag_descriptions();
  if (!tags) return f;
  for (const rt::cdx::TagDescription& d : *tags) {
    if (!rt::ascii_iequal(d.name, tag)) continue;
    if (d.structural) {
      f.own = true;
    } else if (same_file(d.file, file_)) {
      // A tag in some other open index file sets neither flag, so the click builds its own.
      f.qord = true;
    }
  }
  return f;
}

bool QuickOrder::indeon(rt::WorkArea& area, const std::string& expression, const std::string& tag,
                        bool desc) {
  const rt::Buffering kept = area.buffering();
  const bool table_buffered = static_cast<int>(kept) > 3;
  if (table_buffered) {
    if (area.has_changes()) {
      tell(0.8, kNoIndexWithChanges);
      return false;
    }
    if (rt::Status s = area.set_buffering(rt::Buffering::OptimisticRow); !s) {
      tell(-1, s.error().message);
      return false;
    }
  }
  // A quick-order file this table has not opened was built for another opening (a query
  // cursor made again): its tags do not describe these rows.
  const std::vector<std::string> files = area.index_files();
  // From the second tag on the file is open, so DENU_D joins DENU there instead of wiping it.
  if (std::none_of(files.begin(), files.end(),
                   [&](const std::string& f) { return same_file(f, file_); })) {
    std::error_code ec;
    fs::remove(file_, ec);
  }
  rt::cdx::TagSpec spec;
  spec.expression = expression;
  spec.tag = tag;
  spec.of_file = file_.string();
  spec.descending = desc;
  tell(1, kIndexing);
  const rt::Status built = area.index_on(spec);
  tell(0, {});
  // Runs before the result is checked, so a refused build gets its table buffering back too.
  if (table_buffered) (void)area.set_buffering(kept);
  if (!built) {
    tell(-1, built.error().message);
    return false;
  }
  return true;
}

QuickOrderResult QuickOrder::click(rt::WorkArea& area, const QuickOrderKey& key) {
  const int32_t at = area.eof() ? 0 : area.recno();
  const std::string descending = key.tag.substr(0, 8) + "_D";
  const Found found = find(area, key.tag);
  const std::string current = area.order();
  QuickOrderResult r;
  auto use = [&](const std::string& tag) {
    const rt::Status s = area.set_order(tag);
    if (!s) tell(-1, s.error().message);
    return static_cast<bool>(s);
  };
  if (!rt::ascii_iequal(current, key.tag)) {
    if (rt::ascii_iequal(current, descending)) {
      (void)area.set_order("");
      r = {true, HeaderArrow::None};
    } else if (found.own || found.qord ? use(key.tag)
                                       : indeon(area, key.expression, key.tag, false)) {
      r = {true, HeaderArrow::Up};
    }
  } else if (!found.own) {
    // A descending tag is reused only from the quick-order file; one of that name in the source's
    // own index is passed over.
    const bool ok = find(area, descending).qord ? use(descending)
                                                : indeon(area, key.expression, descending, true);
    if (ok) r = {true, HeaderArrow::Down};
  } else {
    // Returning here leaves changed false, so the header keeps its picture.
    return r;  // the source's own tag: ascending stays
  }
  if (at > 0) (void)area.go(at);
  return r;
}

bool QuickOrder::tagex(rt::WorkArea& area, std::string_view tag) {
  const std::vector<std::string> tags = area.tags();
  for (size_t i = 0; i < tags.size() && i < 50; ++i)
    if (rt::ascii_iequal(tags[i], tag)) return true;
  return false;
}

}  // namespace grid
