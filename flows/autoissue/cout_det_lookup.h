// flows::CoutDetAliasLookup: the issue detail window's look-ups over the aliases its
// environment opened: the articles (fma1, by artnr), their groups (grdic1, by cod), the stock
// rows (stoc1, by the stock key cout.stkey holds) and the total stock (tstoc1, by artnr).
//
// refresh() reads, for the lines and lots held, each article, group, stock row and total
// once, as the window's relations would find them: through a seek in the alias's current
// order when it has one, else by walking the alias (a view without an index). A stock row
// whose stock is 0 is not found unless zero-stock rows stay visible. Every alias keeps its
// order, filter and record; an alias that is not open finds nothing.
//
// tstoc_all() makes the work table tstoc (one row per article of the requested lines, artnr
// and the article's stock summed over its stock rows, each row once) and its tag artnr; with
// mode 1 it rewrites the sums of the rows it has.
#pragma once

#include <map>
#include <set>
#include <string>

#include "data/documents/keys.h"
#include "flows/autoissue/cout_det_rows.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"

namespace flows {

struct CoutDetAliases {
  std::string fma = "fma1";
  std::string grdic = "grdic1";
  std::string stoc = "stoc1";
  std::string tstoc = "tstoc1";
  data::StockKeyLayout layout = {};  // for a stock alias walked without an order
  bool keep_zero = false;            // zero-stock rows stay visible
};

class CoutDetAliasLookup : public CoutDetLookup {
 public:
  CoutDetAliasLookup(rt::Session& session, CoutDetAliases aliases)
      : s_(session), a_(std::move(aliases)) {}
  rt::Status refresh(const CoutDetRows& rows) override;
  const CoutDetArticle* article(const rt::Decimal& artnr) const override;
  const CoutDetStock* stock(std::string_view stkey) const override;
  std::optional<rt::Decimal> total_stock(const rt::Decimal& artnr) const override;

 private:
  rt::Status read_articles(const std::set<std::string>& artnr);
  rt::Status read_stock(const std::set<std::string>& stkeys);
  rt::Status read_totals(const std::set<std::string>& artnr);

  rt::Session& s_;
  CoutDetAliases a_;
  std::map<std::string, CoutDetArticle> articles_;
  std::map<std::string, CoutDetStock, std::less<>> stocks_;
  std::map<std::string, rt::Decimal> totals_;
};

// tstoc_all(mode): the table tstoc in `folder`, open as `alias`; "Totalizare stoc" (or
// `wait_text`) on the status line meanwhile.
rt::Status tstoc_all(rt::Session& session, lib::Messages& messages, const CoutDetRows& rows,
                     const CoutDetLookup& lookup, const std::string& folder, int mode = 0,
                     const std::string& alias = "tstoc", std::string_view wait_text = {});

}  // namespace flows
