// stock::CardCatalogue (VZTRU1, its items G_A): what the stock card opens, one item per alias
// in opening order: the table, the order, the name opened (the server view or the table), the
// side of the window it belongs to, whether it is a second alias of a table the list also
// holds under its own name, and whether it opens without rows.
//
// The re-query lists of the two sides name the items of each side that are not second
// aliases: a second alias is never re-queried by itself, it follows the first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace stock {

struct CardItem {  // G_A
  std::string alias;
  std::string table;
  std::string vname;  // the server view, or the upper-case table name
  std::string od;     // order tag; empty for none
  bool dupli = false;
  int pg = 0;  // 1 articles, 2 movements, 0 neither
  bool nd = false;

  // The item opens a server view rather than its table.
  bool is_view() const;
};

struct CardCatalogueOptions {
  bool issqs = false;                            // SQL back end
  std::string nk = "alp";                        // the stock-key tag
  std::string tnk = "ffn";                       // the document-key tag
  std::vector<std::string> scanner_tables = {};  // appended to the list, given no item
};

class CardCatalogue {
 public:
  // Init: fills one item per alias of the list unless `nofill`, then the re-query lists.
  explicit CardCatalogue(CardCatalogueOptions options, bool nofill = false);

  // f_list: the aliases, in opening order, each followed by a comma.
  const std::string& f_list() const { return f_list_; }
  static constexpr std::string_view nd_list() { return ",fmdc,kstoc,stoc,"; }
  const std::string& r1_list() const { return r1_list_; }
  const std::string& r2_list() const { return r2_list_; }
  const std::vector<CardItem>& items() const { return items_; }
  const CardItem* get(std::string_view alias) const;
  // The items of the re-query list of a side (1 or 2), in list order.
  std::vector<const CardItem*> side(int pg) const;

  // fill: adds the item of one alias; an alias of the scanner list or not in the card's
  // table adds nothing.
  void fill(std::string_view alias);

 private:
  CardCatalogueOptions options_;
  std::string f_list_;
  std::string r1_list_ = ",", r2_list_ = ",";
  std::vector<CardItem> items_;
};

// The timing log of the local opening (cww): one line per alias, the seconds since the start
// as three integer and two decimal digits, "s", the alias right-aligned in eight positions and
// a carriage return.
class TimingLog {
 public:
  void start(double now_seconds);
  // Appends the line of `alias` at `now_seconds`; the whole log.
  const std::string& cww(std::string_view alias, double now_seconds);
  void clear() { text_.clear(); }
  const std::string& text() const { return text_; }

 private:
  double start_ = 0;
  std::string text_;
};

}  // namespace stock
