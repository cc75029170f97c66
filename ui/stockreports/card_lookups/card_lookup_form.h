// stockui::CardLookupForm (FRMG3 with its four kinds FRMGKGP, FRMGKLP, FRMGKDC, FRMGKCA): the
// stock card's lookup windows over a query (card_lookup_queries.h): a search window in the
// user's font, a grid without record marks, optimised, without the quick-filter browse. The
// statement is the lookup's own, followed by the grid's quick-filter conditions (the names
// lookup's name conditions read the name and the characteristics together). The refresh runs
// the query again with the wait state shown; the groups lookup's refresh first turns the
// plain list into the counted one and back.
#pragma once

#include <functional>
#include <string>

#include "ui/grid/lookups/lookup_form.h"
#include "ui/stockreports/card_lookups/card_lookup_queries.h"

namespace stockui {

class CardLookupForm : public grid::FrmgK {
 public:
  // `context` gives what the window and its articles filter say at each run.
  CardLookupForm(ui::FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                 CardLookup lookup, std::function<CardLookupContext()> context,
                 QWidget* parent = nullptr);

  CardLookup lookup() const { return lookup_; }
  // The wider query of the lookup (the groups' counted list; the names and codes joined with
  // the stock rows, set by the articles filter after each run).
  bool extended = false;

  void mksqls() override;
  bool dorefresh() override;
  // A lookup that reads the server's tables filters in the server's terms.
  grid::FilterTarget filter_target() const override;
  // frmgk_index: indexes the query cursor on the type-ahead tag when `forced` or while the
  // cursor has none; the expression recorded.
  bool frmgk_index(bool forced);
  const std::string& index_expression() const { return index_expression_; }

 private:
  CardLookup lookup_;
  std::function<CardLookupContext()> context_;
  std::string index_expression_;
};

// The window's name by its kind ("frmgkgp", "frmgklp", "frmgkdc", "frmgkca").
std::string card_lookup_name(CardLookup lookup);

}  // namespace stockui
