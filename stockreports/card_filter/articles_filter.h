// stock::ArticlesFilter (IFILT1): the filter of the stock card's articles list. The base
// filter applies the window's selection (group, storage place, name) to fmdc in the window's
// filter mode; this one adds the stock conditions of the window:
//   - zero stock left out (nstz): the article's related stock row not 0, and stnoskip not 0;
//   - otherwise, unless the whole nomenclature is asked (fullnm), only articles with a stock
//     row.
// In the detailed articles mode (pg1mode 0) the stock conditions are a plain filter on the
// articles (joined with the selection in mode 0) and on stnoskip, so every mode shows the
// same rows.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "lib/browse/index_filter.h"

namespace stock {

// The window's switches the filter reads when it runs.
struct ArticlesFilterSwitches {
  bool nstz = false;
  bool fullnm = false;
  int pg1mode = 0;  // 0 the detailed articles
};

class ArticlesFilter final : public lib::IFILT {
 public:
  // Over fmdc in its name order, the tags in the index file named after the alias with "_flt".
  ArticlesFilter(rt::Session& session, std::string dkey,
                 std::function<ArticlesFilterSwitches()> switches,
                 lib::Messages* messages = nullptr);

  using Conditions = std::vector<std::pair<std::string, std::string>>;  // key, condition
  Conditions flx1, flx2;
  std::string filt11, filt12;
  // Of the names and codes lookups after each run: wider when a place condition is on or
  // the stock conditions are not empty.
  bool extended = false;
  // Told when the tag in use changes (the articles page's position keeper looks it up).
  std::function<void(const std::string& tag)> on_xtag;

  void filt1();
  rt::Status wrcmx(int mode) override;
  rt::Status run(std::optional<int> mode = std::nullopt);

 protected:
  void xtag_changed(const std::string& previous) override;

 private:
  std::function<ArticlesFilterSwitches()> switches_;
};

}  // namespace stock
