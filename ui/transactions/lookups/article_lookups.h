// The article lookups of the document window (frmgkde, frmgkdca, frmgkdbc, frmgkdda,
// frmgkdct, frmgkdd1) on the grid kit's article lookup, and the line page frame's
// frmgkde_index that orders their query cursor by the letters of the lookup's name
// (article_query_index.h): the lookup's own index step does the work, under "Indexare..".
#pragma once

#include <string>
#include <string_view>

#include "ui/grid/lookups/article_lookup.h"

namespace ui {

// Indexes the lookup's query cursor for the lookup `member` (the form set's name of it);
// false when nothing was indexed (not a query lookup, already indexed, or a failure told).
bool frmgkde_index(grid::FrmgK& form, std::string_view member, bool forced = false);

// Binds the article lookup, as the form set's member `member`, to the index step above.
void bind_frmgkde_index(grid::FrmgKdex& form, std::string member);

}  // namespace ui
