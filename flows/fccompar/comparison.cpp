/*
 * Compares suppliers' offers for the articles of an offer being entered, shares the wanted
 * quantities among them and writes the outcome back. load() turns the chain's documents into
 * suppliers_ and marks_, then read_rows() builds rows_, whose cells stand in the order of
 * suppliers_. The edits change one cell in memory and redistribute its row. save() reads the
 * stored documents again, has plan_save() weigh them against the grid and carries the plan out
 * through store_; store_marks() writes the marks separately. load() must come first, since the
 * other steps work on the suppliers, rows and marks it leaves.
 */
#include "flows/fccompar/comparison.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "data/network/network_mark.h"
#include "flows/doc_records.h"
#include "flows/fccompar/distribution.h"
#include "flows/keep_place.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "transactions/document_writer/numbering.h"

namespace flows::fccompar {
namespace {

constexpr std::string_view kBegin = "cgrid.begin";
constexpr std::string_view kEnd = "cgrid.end";

using Record = rt::NameValues;
const rt::Value* field(const Record& rec, std::string_view name) { return record_field(rec, name); }
std::string text_of(const Record& rec, std::string_view name) { return record_text(rec, name); }
rt::Decimal number_of(const Record& rec, std::string_view name) { return record_number(rec, name); }
int64_t int_of(const Record& rec, std::string_view name) { return record_int(rec, name); }

// The record of a key in a tag; nullopt when there is none. The table's place is put back.
rt::Result<std::optional<rt::NameValues>> seek_record(rt::Session& session,
                                                      const std::string& alias,
                                                      const std::string& tag,
                                                      const rt::Value& key) {
  rt::WorkArea* w = session.area(alias);
  // An alias with no open work area counts as a missing record, so callers take their fallback
  // instead of failing.
  if (w == nullptr) return std::optional<rt::NameValues>();
  // Must stand before set_order() and seek(), which move the table.
  KeepPlace place(*w);
  if (auto st = w->set_order(tag); !st.is_ok()) return st.error();
  auto hit = w->seek(key);
  if (!hit) return hit.error();
  if (!*hit) return std::optional<rt::NameValues>();
  auto rec = w->scatter({}, false);
  if (!rec) return rec.error();
  return std::optional<rt::NameValues>(std::move(*rec));
}

std::string seconds_since(std::chrono::steady_clock::time_point t0) {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
  return rt::Decimal(ms.count()).divide(rt::Decimal(1000), 3).to_string(3);
}

}  // namespace

// column('c') is also the name kept in marks_ and in the note, so a stored mark is found again
// only while its supplier has the same prefix.
std::string Supplier::column(char letter) const { return fccompar::column(prefix, letter); }

// A line ~123~,~AB_c~,~CD_c~ gives 123 -> {AB_c, CD_c}. Lines of another shape are skipped,
// repeated lines of an article merge, and an article without columns gets no entry.
std::map<int64_t, std::set<std::string>> read_marks(std::string_view note) {
  std::map<int64_t, std::set<std::string>> out;
  const size_t b = note.find(kBegin);
  if (b == std::string_view::npos) return out;
  const size_t e = note.find(kEnd, b);
  // A block without its end marker runs to the end of the note; write_marks() uses the same
  // bounds.
  std::string_view block = note.substr(
      b + kBegin.size(), e == std::string_view::npos ? note.npos : e - b - kBegin.size());
  size_t pos = 0;
  while (pos < block.size()) {
    size_t nl = block.find('\n', pos);
    if (nl == std::string_view::npos) nl = block.size();
    std::string line = lib::trimmed(std::string(block.substr(pos, nl - pos)));
    pos = nl + 1;
    if (line.size() < 3 || line[0] != '~') continue;
    const size_t close = line.find('~', 1);
    if (close == std::string::npos) continue;
    long long art = 0;
    const auto n = rt::Decimal::parse(lib::trimmed(line.substr(1, close - 1)));
    if (!n || !n->try_int64(art)) continue;
    // In ~123~,~AB_c~ the search starts at the tilde at 4, finds ",~" at 5, takes the text from 7
    // up to the tilde at 11 and goes on from there. A name without its closing tilde is dropped.
    for (size_t at = line.find(",~", close); at != std::string::npos; at = line.find(",~", at)) {
      const size_t end = line.find('~', at + 2);
      if (end == std::string::npos) break;
      out[art].insert(line.substr(at + 2, end - at - 2));
      at = end;
    }
  }
  return out;
}

// Articles and columns come out in the sorted order of map and set, so equal marks give equal text
// and store_marks() can tell by comparison whether anything changed.
std::string write_marks(std::string_view note,
                        const std::map<int64_t, std::set<std::string>>& marks) {
  std::string block;
  for (const auto& [art, cols] : marks) {
    if (cols.empty()) continue;
    // The begin marker waits for the first article that has columns; with none, the block stays
    // empty and the old one is just cut out.
    if (block.empty()) block = std::string(kBegin) + "\r\n";
    block += "~" + std::to_string(art) + "~";
    for (const std::string& c : cols) block += ",~" + c + "~";
    block += "\r\n";
  }
  if (!block.empty()) block += std::string(kEnd) + "\r\n";
  const size_t b = note.find(kBegin);
  if (b == std::string_view::npos) return std::string(note) + block;
  size_t e = note.find(kEnd, b);
  e = e == std::string_view::npos ? note.size() : e + kEnd.size();
  // The new block brings its own line end, so the old CRLF goes too; otherwise a rewrite would
  // leave an extra one behind.
  if (note.substr(e, 2) == "\r\n") e += 2;
  return std::string(note.substr(0, b)) + block + std::string(note.substr(e));
}

// session, messages and status are not owned and must outlive this object. store_ is built from
// the members session_ and tables_, which are declared before it and so already set; the parameter
// tables has been moved from by then.
Comparison::Comparison(rt::Session& session, lib::Messages& messages, data::NetworkStatus* status,
                       std::string dpath, ComparisonTables tables)
    : session_(session),
      messages_(messages),
      status_(status),
      dpath_(std::move(dpath)),
      tables_(std::move(tables)),
      store_(local_comparison_store(session_, tables_)) {}

void Comparison::set_store(std::unique_ptr<ComparisonStore> store) {
  store_ = store ? std::move(store) : local_comparison_store(session_, tables_);
}

rt::Result<std::optional<rt::NameValues>> Comparison::header_of(const Link& doc) {
  return store_->header(doc);
}

// Searches the code trimmed and in upper case, so " eur" finds EUR. A failed lookup is answered
// like an unknown currency.
std::optional<rt::Decimal> Comparison::rate(const std::string& currency) {
  const std::string code = rt::ascii_upper(lib::trimmed(currency));
  if (code.empty()) return std::nullopt;
  auto rec = seek_record(session_, tables_.currencies, "valuta", rt::Value::character(code));
  if (!rec || !*rec) return std::nullopt;
  return number_of(**rec, "curs");
}

// Orders are set aside in the first pass and attached in the second, because an order may have a
// lower number than its supplier's offer. An order whose supplier has no offer here is left out.
// Prefixes come before rows, since a cell's mark is found by its column name.
rt::Status Comparison::load(const std::vector<ChainDoc>& chain, const Link& entered,
                            const Link& key_doc) {
  rt::KeepSelected keep(session_);
  entered_ = entered;
  key_doc_ = key_doc;
  suppliers_.clear();
  std::vector<ChainDoc> docs = chain;
  std::sort(docs.begin(), docs.end(),
            [](const ChainDoc& a, const ChainDoc& b) { return a.nrdo < b.nrdo; });
  std::vector<std::pair<Link, int64_t>> orders;
  std::vector<std::string> names;
  // A supplier that is not found gets its number as name, so messages and prefixes still have a
  // text.
  auto supplier_name = [this](int64_t surs) -> std::string {
    auto rec = seek_record(session_, tables_.suppliers, "codi", rt::Value::numeric(surs));
    if (!rec || !*rec) return std::to_string(surs);
    return text_of(**rec, "denu");
  };
  for (const ChainDoc& d : docs) {
    if (d.fetr != entered.ft || (d.fldo != "OF" && d.fldo != "CD")) continue;
    auto head = header_of(d.doc());
    if (!head) return head.error();
    if (!*head) continue;
    const int64_t surs = int_of(**head, "surs");
    if (d.fldo == "CD") {
      orders.emplace_back(d.doc(), surs);
      continue;
    }
    // Orders are matched by supplier number alone, so with two offers of one supplier it would be
    // open where an order belongs.
    for (const Supplier& s : suppliers_) {
      if (s.surs == surs) {
        return rt::Error(rt::err::kFunctionArgument,
                         std::string(" Exista incompatibilitati! ") + s.name + ": doua oferte");
      }
    }
    Supplier s;
    s.surs = surs;
    s.name = supplier_name(surs);
    s.offer = d.doc();
    names.push_back(s.name);
    suppliers_.push_back(std::move(s));
  }
  for (const auto& [order, surs] : orders) {
    for (Supplier& s : suppliers_) {
      if (s.surs != surs) continue;
      if (s.order) {
        return rt::Error(rt::err::kFunctionArgument,
                         std::string(" Exista incompatibilitati! ") + s.name + ": doua comenzi");
      }
      s.order = order;
    }
  }
  // Takes the whole list of names, hence after the loop; names was filled in step with suppliers_,
  // so index i means the same supplier in both.
  auto prefixes = column_prefixes(names);
  if (!prefixes) return prefixes.error();
  for (size_t i = 0; i < suppliers_.size(); ++i) suppliers_[i].prefix = (*prefixes)[i];
  // The marks of the chain's key document.
  note_.clear();
  if (!key_doc_.blank()) {
    auto head = header_of(key_doc_);
    if (!head) return head.error();
    if (*head) {
      const rt::Value* v = field(**head, "notai");
      if (v && v->is_text()) note_ = v->text();
    }
  }
  marks_ = read_marks(note_);
  return read_rows();
}

// Edited prices, currencies and quantities are lost, since the rows are built anew from the store;
// marks toggled but not yet stored survive in marks_.
rt::Status Comparison::reload(int decimals) {
  rt::KeepSelected keep(session_);
  decimals_ = decimals;
  return read_rows();
}

// Gathers the suppliers' lines into maps by article, then walks the entered offer once and fills
// the cells from them. Index i stands for the same supplier in offered, ordered, suppliers_ and a
// row's cells. After an error rows_ is empty or incomplete.
rt::Status Comparison::read_rows() {
  rows_.clear();
  const bool line_currency = store_->line_currency();
  struct OfferCell {
    rt::Decimal pret;
    std::string valuta;
  };
  std::vector<std::map<int64_t, OfferCell>> offered(suppliers_.size());
  std::vector<std::map<int64_t, rt::Decimal>> ordered(suppliers_.size());
  for (size_t i = 0; i < suppliers_.size(); ++i) {
    const Supplier& s = suppliers_[i];
    auto dvta = offer_currency(s.offer, line_currency);
    if (!dvta) return dvta.error();
    auto lines = store_->lines(s.offer);
    if (!lines) return lines.error();
    for (const rt::NameValues& l : *lines) {
      const int64_t art = int_of(l, "artnr");
      // The first line of an article counts; later ones are ignored, as try_emplace() does for the
      // orders below.
      if (offered[i].contains(art)) continue;
      offered[i][art] = {number_of(l, "pret"), line_currency ? text_of(l, "valuta") : *dvta};
    }
    if (!s.order) continue;
    auto olines = store_->lines(*s.order);
    if (!olines) return olines.error();
    for (const rt::NameValues& l : *olines) {
      ordered[i].try_emplace(int_of(l, "artnr"), whole_quantity(number_of(l, "cant")));
    }
  }
  auto lines = store_->lines(entered_);
  if (!lines) return lines.error();
  // Holds unknown currencies too, so a currency repeated across the grid costs one lookup.
  std::map<std::string, std::optional<rt::Decimal>> rates;
  for (const rt::NameValues& l : *lines) {
    Row r;
    r.artnr = int_of(l, "artnr");
    r.no = int_of(l, "no");
    r.cant = whole_quantity(number_of(l, "cant"));
    auto art = seek_record(session_, tables_.articles, "artnr", rt::Value::numeric(r.artnr));
    if (!art) return art.error();
    if (*art) {
      r.dema = text_of(**art, "dema");
      r.cath = text_of(**art, "cath");
      r.unma = text_of(**art, "unma");
      r.cutie = number_of(**art, "cutie");
    }
    for (size_t i = 0; i < suppliers_.size(); ++i) {
      Cell c;
      if (auto it = offered[i].find(r.artnr); it != offered[i].end()) {
        // The price in lei starts from this rounded price: with 2 decimals 1.237 becomes 1.24, and
        // a rate of 5 gives 6.20.
        c.price = it->second.pret.round(decimals_);
        c.currency = it->second.valuta;
      } else {
        c.price = rt::Decimal(0);
      }
      if (auto it = ordered[i].find(r.artnr); it != ordered[i].end()) c.quantity = it->second;
      if (!rates.contains(c.currency)) rates[c.currency] = rate(c.currency);
      c.lei = price_in_lei(c.price, rates[c.currency], decimals_);
      if (auto m = marks_.find(r.artnr); m != marks_.end())
        c.marked = m->second.contains(suppliers_[i].column('c'));
      r.cells.push_back(std::move(c));
    }
    distribute(r);
    rows_.push_back(std::move(r));
  }
  return rt::Status::ok();
}

// Gives the free distribute() a copy of the cells and takes back just the quantities, which it
// changes in place. The namespace prefix is needed because this member's name hides that function.
void Comparison::distribute(Row& row) {
  std::vector<SupplierCell> cells;
  for (size_t i = 0; i < row.cells.size(); ++i) {
    const Cell& c = row.cells[i];
    cells.push_back({suppliers_[i].column('p'), c.lei, c.quantity, c.marked});
  }
  row.tcant = fccompar::distribute(row.cant, cells);
  for (size_t i = 0; i < row.cells.size(); ++i) row.cells[i].quantity = cells[i].quantity;
}

// at() throws for a row or supplier out of range before anything is changed, which also covers the
// unchecked rows_[row] below.
void Comparison::set_price(size_t row, size_t s, const rt::Decimal& price) {
  Cell& c = rows_.at(row).cells.at(s);
  c.price = price.round(decimals_);
  c.lei = price_in_lei(c.price, rate(c.currency), decimals_);
  distribute(rows_[row]);
}

void Comparison::set_currency(size_t row, size_t s, const std::string& currency) {
  Cell& c = rows_.at(row).cells.at(s);
  c.currency = rt::ascii_upper(lib::trimmed(currency));
  c.lei = price_in_lei(c.price, rate(c.currency), decimals_);
  distribute(rows_[row]);
}

// On an unmarked cell the distribution that follows decides the quantity again; to hold a typed
// one, the cell must be marked.
void Comparison::set_quantity(size_t row, size_t s, const rt::Decimal& quantity) {
  rows_.at(row).cells.at(s).quantity = whole_quantity(quantity);
  distribute(rows_[row]);
}

// Changes the flag and marks_ together: the flag steers the distribution, while marks_ is what
// reload() uses and store_marks() writes.
void Comparison::toggle_mark(size_t row, size_t s) {
  Row& r = rows_.at(row);
  Cell& c = r.cells.at(s);
  c.marked = !c.marked;
  const std::string col = suppliers_.at(s).column('c');
  if (c.marked) {
    marks_[r.artnr].insert(col);
  } else if (auto it = marks_.find(r.artnr); it != marks_.end()) {
    it->second.erase(col);
    if (it->second.empty()) marks_.erase(it);
  }
  distribute(r);
}

// Reads the store again, so the plan is made against what is stored now and not what load() saw.
// Repeated lines of an article are passed on, unlike in read_rows().
rt::Result<std::vector<SupplierDocs>> Comparison::documents() {
  const bool line_currency = store_->line_currency();
  std::vector<SupplierDocs> out;
  for (const Supplier& s : suppliers_) {
    SupplierDocs d;
    d.offer = s.offer;
    auto dvta = offer_currency(s.offer, line_currency);
    if (!dvta) return dvta.error();
    auto lines = store_->lines(s.offer);
    if (!lines) return lines.error();
    for (const rt::NameValues& l : *lines)
      d.offer_lines.push_back(
          {int_of(l, "artnr"), number_of(l, "pret"), line_currency ? text_of(l, "valuta") : *dvta});
    d.order = s.order;
    if (s.order) {
      auto olines = store_->lines(*s.order);
      if (!olines) return olines.error();
      for (const rt::NameValues& l : *olines)
        d.order_lines.push_back({int_of(l, "artnr"), number_of(l, "cant"), number_of(l, "pret")});
    }
    out.push_back(std::move(d));
  }
  return out;
}

// Offers go first because create_order() and add_to_order() copy the stored offer lines, which
// must already hold the grid's prices. The first error ends the save, and nothing here undoes the
// steps before it.
rt::Status Comparison::save() {
  rt::KeepSelected keep(session_);
  auto docs = documents();
  if (!docs) return docs.error();
  std::vector<GridRow> grid;
  for (const Row& r : rows_) {
    GridRow g{r.artnr, {}};
    for (const Cell& c : r.cells) g.cells.push_back({c.price, c.currency, c.quantity});
    grid.push_back(std::move(g));
  }
  const std::vector<SupplierSave> plan = plan_save(*docs, grid, decimals_);
  for (size_t i = 0; i < suppliers_.size(); ++i) {
    if (auto st = update_offer(suppliers_[i], plan[i].offer); !st.is_ok()) return st;
  }
  for (size_t i = 0; i < suppliers_.size(); ++i) {
    if (suppliers_[i].order || plan[i].create.empty()) continue;
    if (auto st = create_order(suppliers_[i], plan[i].create); !st.is_ok()) return st;
  }
  for (size_t i = 0; i < suppliers_.size(); ++i) {
    // Tests the snapshot and not suppliers_, where an order created just above is already set;
    // that one needs no further change.
    if (!(*docs)[i].order) continue;
    // Adding comes before removing, so an order that trades its only line for another is not empty
    // in between; on the server, deleting the last line would drop its header.
    if (auto st = add_to_order(suppliers_[i], plan[i].add); !st.is_ok()) return st;
    if (auto st = update_order(suppliers_[i], plan[i]); !st.is_ok()) return st;
  }
  return rt::Status::ok();
}

rt::Result<std::string> Comparison::offer_currency(const Link& offer, bool line_currency) {
  if (line_currency) return std::string();
  auto head = header_of(offer);
  if (!head) return head.error();
  return *head ? text_of(**head, "dvta") : std::string();
}

// The first change of an article wins. dvta takes the first currency that is not empty, so an
// offer with its currency on the header gets one value for the whole document.
rt::Status Comparison::update_offer(const Supplier& s, const std::vector<PriceChange>& changes) {
  if (changes.empty()) return rt::Status::ok();
  const auto t0 = std::chrono::steady_clock::now();
  const bool line_currency = store_->line_currency();
  std::map<int64_t, rt::NameValues> values;
  std::string dvta;
  for (const PriceChange& c : changes) {
    rt::NameValues v{{"pret", rt::Value::numeric(c.pret)}};
    if (line_currency) v.emplace_back("valuta", rt::Value::character(c.valuta));
    if (dvta.empty()) dvta = c.valuta;
    values.try_emplace(c.artnr, std::move(v));
  }
  auto n = store_->update_lines(s.offer, values);
  if (!n) return n.error();
  // Without a currency on the lines the offer's one currency is its header's.
  if (!line_currency && !dvta.empty()) {
    if (auto st = store_->update_header(s.offer, {{"dvta", rt::Value::character(dvta)}}); !st)
      return st;
  }
  if (*n > 0) {
    messages_.ww(0.8, fmt::format("{} pozitii actualizate in {} in {} secunde ", *n, s.offer.key(),
                                  seconds_since(t0)));
  }
  return rt::Status::ok();
}

// A refusal returns ok, which lets save() go on with the next supplier; a failed read of the offer
// returns its error. s.order is set only after the document is written, so a later save() can try
// a refused order again.
rt::Status Comparison::create_order(Supplier& s, const std::vector<QuantityChange>& lines) {
  data::NetworkMark mark(status_, dpath_);
  auto refuse = [this] {
    messages_.ww(0.5, kNothing);
    return rt::Status::ok();
  };
  // Held until return, so the number computed below and the document written with it fall under
  // one mark.
  if (!mark.take(kMark)) return refuse();
  auto offer_lines = store_->lines(s.offer);
  if (!offer_lines) return offer_lines.error();
  auto head = header_of(s.offer);
  if (!head) return head.error();
  if (!*head) return refuse();
  // The next number of the form CD of the kind, computed without being shown.
  trans::State state;
  state.doc.fetr = s.offer.ft;
  state.doc.fldo = "CD";
  trans::NumberingTables nt;
  nt.kinds_alias = tables_.kinds;
  nt.header_alias = tables_.headers;
  nt.header_tag = tables_.tag;
  trans::Numbering numbering(session_, messages_, state, nt);
  numbering.set_server(store_->server());
  if (auto st = numbering.inrmx(); !st.is_ok()) return refuse();
  auto proposed = numbering.inrdo("calconly");
  if (!proposed || !*proposed) return refuse();
  long long number = 0;
  if (!state.doc.nrdo.try_int64(number) || number <= 0) return refuse();

  rt::NameValues header = **head;
  set_field(header, "fldo", rt::Value::character("CD"));
  set_field(header, "nrdo", rt::Value::numeric(number));
  std::vector<rt::NameValues> copied;
  std::set<int64_t> done;
  for (rt::NameValues& line : *offer_lines) {
    const int64_t art = int_of(line, "artnr");
    auto it = std::find_if(lines.begin(), lines.end(),
                           [art](const QuantityChange& c) { return c.artnr == art; });
    if (it == lines.end() || it->cant.is_zero() || done.contains(art)) continue;
    done.insert(art);
    set_field(line, "fldo", rt::Value::character("CD"));
    set_field(line, "nrdo", rt::Value::numeric(number));
    set_field(line, "cant", rt::Value::numeric(it->cant));
    copied.push_back(std::move(line));
  }
  if (copied.empty()) return refuse();
  // actnrmx() runs as the store's last step before it keeps the document, so a failure there
  // discards the document.
  if (!store_->insert_document(header, copied, fault, [&] { return numbering.actnrmx(); }))
    return refuse();
  s.order = Link{s.offer.ft, "CD", number};
  messages_.ww(0.5, "S-a creat CD " + std::to_string(number));
  return rt::Status::ok();
}

// Copies the offer's lines and changes form, number and quantity, so an article without a line in
// the offer is not added. The kind stays, since load() admits offers and orders of one kind.
rt::Status Comparison::add_to_order(const Supplier& s, const std::vector<QuantityChange>& lines) {
  if (lines.empty() || !s.order) return rt::Status::ok();
  auto offer_lines = store_->lines(s.offer);
  if (!offer_lines) return offer_lines.error();
  std::vector<rt::NameValues> added;
  std::set<int64_t> done;
  for (rt::NameValues& line : *offer_lines) {
    const int64_t art = int_of(line, "artnr");
    auto it = std::find_if(lines.begin(), lines.end(),
                           [art](const QuantityChange& c) { return c.artnr == art; });
    if (it == lines.end() || done.contains(art)) continue;
    done.insert(art);
    set_field(line, "fldo", rt::Value::character(s.order->fd));
    set_field(line, "nrdo", rt::Value::numeric(s.order->nd));
    set_field(line, "cant", rt::Value::numeric(it->cant));
    added.push_back(std::move(line));
  }
  auto n = store_->insert_lines(added);
  if (!n) return n.error();
  if (*n > 0) messages_.ww(0.8, fmt::format("{} pozitii adaugate la CD {}", *n, s.order->nd));
  return rt::Status::ok();
}

// The header is considered only after lines were to be removed: with an empty plan.remove,
// plan.remove_header has no effect.
rt::Status Comparison::update_order(Supplier& s, const SupplierSave& plan) {
  if (!s.order) return rt::Status::ok();
  const Link order = *s.order;
  if (!plan.update.empty()) {
    const auto t0 = std::chrono::steady_clock::now();
    std::map<int64_t, rt::NameValues> values;
    for (const QuantityChange& c : plan.update) {
      values.try_emplace(c.artnr, rt::NameValues{{"cant", rt::Value::numeric(c.cant)},
                                                 {"pret", rt::Value::numeric(c.pret)}});
    }
    auto n = store_->update_lines(order, values);
    if (!n) return n.error();
    if (*n > 0) {
      messages_.ww(0.8, fmt::format("{} pozitii actualizate in {} in {} secunde ", *n, order.key(),
                                    seconds_since(t0)));
    }
  }
  if (plan.remove.empty()) return rt::Status::ok();
  const auto t0 = std::chrono::steady_clock::now();
  auto n = store_->remove_lines(order, plan.remove);
  if (!n) return n.error();
  if (*n > 0) {
    messages_.ww(0.8, fmt::format("{} pozitii sterse in {} in {} secunde ", *n, order.key(),
                                  seconds_since(t0)));
  }
  if (!plan.remove_header) return rt::Status::ok();
  if (auto st = store_->remove_header(order); !st) return st;
  messages_.ww(0.8, order.key() + " sters din fisdoc");
  // Otherwise the next save() would treat the dropped order as existing instead of planning a new
  // one.
  s.order.reset();
  return rt::Status::ok();
}

// note_ changes only after a successful write, so after an error the next call finds the
// difference again and retries.
rt::Status Comparison::store_marks() {
  if (key_doc_.blank()) return rt::Status::ok();
  rt::KeepSelected keep(session_);
  const std::string note = write_marks(note_, marks_);
  if (note == note_) return rt::Status::ok();
  rt::Status st = store_->update_header(key_doc_, {{"notai", rt::Value::memo(note)}});
  if (st.is_ok()) note_ = note;
  return st;
}

}  // namespace flows::fccompar
