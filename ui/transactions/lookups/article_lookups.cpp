/*
 * Turns a lookup's name into an index key and tag and hands both to the form's own index step.
 */
#include "ui/transactions/lookups/article_lookups.h"

#include "transactions/lookups/article_query_index.h"

namespace ui {

bool frmgkde_index(grid::FrmgK& form, std::string_view member, bool forced) {
  const trans::ArticleIndexKey key = trans::frmgkde_index_key(member);
  rt::cdx::TagSpec tag;
  tag.expression = key.expr;
  tag.tag = key.tag;
  return form.index(tag, forced);
}

void bind_frmgkde_index(grid::FrmgKdex& form, std::string member) {
  // The callback owns its copy of the name, so the caller's string need not live on.
  form.frmgkde_index = [member = std::move(member)](grid::FrmgKdex& f) {
    (void)frmgkde_index(f, member);
  };
}

}  // namespace ui
