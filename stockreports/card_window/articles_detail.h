// The detail of the stock card's articles list on local tables (level 0), read from the tables
// themselves instead of a query: the articles filter narrows fmdc to the selection in the
// window's filter mode (0 a plain filter, 1 a tag holding only the selected articles, 2 a tag
// over every article with a key range, built once while the window is open), and a walk then
// follows each article, in that order, to every one of its stock rows (a key range of the
// article on the stock table's key order), one row of the detail cursor per stock row with the
// row's initial stock and place name.
//
// The stock conditions are the walk's, per stock row: with nstz only the stock rows not 0;
// without fullnm only the articles that have a stock row; with fullnm (and without nstz) an
// article without stock rows once, its stock columns null. A condition on the articles table
// through its relation would read the article's first stock row only.
//
// The selection compares as the grouped levels' statement does: the group code, and the
// upper-case name padded to its width followed by the characteristics, as far as the selection
// text reaches (a name without characteristics as far as the name reaches). The place tick is
// off in the detail on local tables.
//
// The cursor has the columns of the articles statement at level 0, in its order, the article's
// rows after its first marked `rep` 1. fmdc is given back in its name order without filter or
// key range; stoc, kstoc and lpk are put back on their rows.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "lib/values/local_names.h"
#include "runtime/session/session.h"
#include "stockreports/card_filter/articles_filter.h"
#include "stockreports/card_window/articles_query.h"

namespace stock {

class ArticlesDetail {
 public:
  // `k1`: the article key of the stock rows (key macro k1); `k`: the stock key (key macro k);
  // the filter's tags go into an index file of its own under `index_folder`.
  ArticlesDetail(rt::Session& session, std::string k1, std::string k,
                 const std::filesystem::path& index_folder, lib::Messages* messages = nullptr);
  ~ArticlesDetail();
  ArticlesDetail(const ArticlesDetail&) = delete;
  ArticlesDetail& operator=(const ArticlesDetail&) = delete;

  // Applies the selection in `flt_mode` and fills `cursor` (made again).
  rt::Status run(const ArticlesQueryOptions& o, const ArticlesSelection& sel, int flt_mode,
                 std::string_view cursor);
  const ArticlesFilter& filter() const { return filter_; }

 private:
  rt::Status walk(const ArticlesQueryOptions& o, std::string_view cursor);

  rt::Session& s_;
  std::string k1_, k_;
  lib::LocalNames names_;
  ArticlesFilter filter_;
  std::filesystem::path index_file_;
};

}  // namespace stock
