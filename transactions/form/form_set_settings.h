// ust1: the user settings of the transaction form set. "load" adds the lines grid's settings
// (`frmgt_dat1` today as text, `frmgt_reindtran` true, `frmgt_hide` false) to the others when
// they are not there yet; the search modes of the header lookups are kept per user:
// `fur_mode` (the supplier box of pages 1, 6, 8, 9, 10, 11), `codf_mode` (the fiscal-code box
// of pages 1, 2, 10), `cli_mode` (the client box of pages 2, 3, 4, 5). "use" gives each page's
// box its mode; "save" reads them back, the supplier from page 10 then page 1, the fiscal code
// from pages 10, 1, 2, the client from pages 2, 3, the last page read winning.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/value/date.h"
#include "runtime/value/value.h"

namespace trans {

using FormSetValues = std::vector<std::pair<std::string, rt::Value>>;

// "load": the grid's settings added where missing; `today_text` is today as the window shows it.
void ust1_load(FormSetValues& values, std::string_view today_text);

struct SearchModes {
  int fur_mode = 0, codf_mode = 0, cli_mode = 0;
};

// The boxes of the modes: "fur", "codf", "cli".
using ApplyMode = std::function<void(int page, std::string_view box, int mode)>;
using ReadMode = std::function<std::optional<int>(int page, std::string_view box)>;

void ust1_use(const SearchModes& modes, const ApplyMode& apply);
// The modes read from the pages; a page that gives none leaves the value read before.
SearchModes ust1_save(SearchModes modes, const ReadMode& read);

}  // namespace trans
