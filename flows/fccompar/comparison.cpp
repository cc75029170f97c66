#include "flows/fccompar/comparison.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "data/documents/keys.h"
#include "data/network/network_mark.h"
#include "flows/doc_records.h"
#include "flows/fccompar/distribution.h"
#include "flows/keep_place.h"
#include "flows/written_records.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "transactions/document_writer/numbering.h"

namespace flows::fccompar {
namespace {

constexpr std::string_view kBegin = "cgrid.begin";
constexpr std::string_view kEnd = "cgrid.end";

const rt::Value* field(const rt::NameValues& rec, std::string_view name) {
  for (const auto& [n, v] : rec)
    if (rt::ascii_iequal(n, name)) return &v;
  return nullptr;
}
std::string text_of(const rt::NameValues& rec, std::string_view name) {
  const rt::Value* v = field(rec, name);
  return v && v->is_text() ? lib::trimmed(v->text()) : std::string();
}
rt::Decimal number_of(const rt::NameValues& rec, std::string_view name) {
  const rt::Value* v = field(rec, name);
  return v && v->is_number() && !v->is_null() ? v->number() : rt::Decimal(0);
}
int64_t int_of(const rt::NameValues& rec, std::string_view name) {
  long long n = 0;
  (void)number_of(rec, name).try_int64(n);
  return n;
}
bool has_field(rt::WorkArea& w, std::string_view name) {
  for (const rt::FieldInfo& f : w.afields())
    if (rt::ascii_iequal(f.name, name)) return true;
  return false;
}

// The record of a key in a tag; nullopt when there is none. The table's place is put back.
rt::Result<std::optional<rt::NameValues>> seek_record(rt::Session& session,
                                                      const std::string& alias,
                                                      const std::string& tag,
                                                      const rt::Value& key) {
  rt::WorkArea* w = session.area(alias);
  if (w == nullptr) return std::optional<rt::NameValues>();
  KeepPlace place(*w);
  if (auto st = w->set_order(tag); !st.is_ok()) return st.error();
  auto hit = w->seek(key);
  if (!hit) return hit.error();
  if (!*hit) return std::optional<rt::NameValues>();
  auto rec = w->scatter({}, false);
  if (!rec) return rec.error();
  return std::optional<rt::NameValues>(std::move(*rec));
}

// Runs `body` on every live record of a document in a table (its tag key begins with the
// document key); the table's place is put back.
rt::Status each_record(rt::Session& session, const std::string& alias, const std::string& tag,
                       const Link& doc, int kind_width,
                       const std::function<rt::Status(rt::WorkArea&)>& body) {
  auto key = data::doc_key(doc.ft, doc.fd, rt::Decimal(doc.nd), kind_width);
  if (!key) return key.error();
  auto found = session.find(alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  KeepPlace place(w);
  rt::Status st = w.set_order(tag);
  if (st.is_ok()) st = w.set_key(rt::Value::character(*key));
  if (st.is_ok()) st = w.go_top();
  for (; st.is_ok() && !w.eof(); st = w.skip()) {
    if (w.deleted()) continue;
    st = body(w);
    if (!st.is_ok()) return st;
  }
  return st;
}

std::string seconds_since(std::chrono::steady_clock::time_point t0) {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
  return rt::Decimal(ms.count()).divide(rt::Decimal(1000), 3).to_string(3);
}

// A record marked deleted as the system does: its kind in capitals, then the deletion mark.
rt::Status remove_record(rt::WorkArea& w) {
  auto ft = w.value("fetr");
  if (!ft) return ft.error();
  if (ft->is_text()) {
    if (auto st = w.replace({{"fetr", rt::Value::character(rt::ascii_upper(ft->text()))}});
        !st.is_ok()) {
      return st;
    }
  }
  return w.delete_records();
}

}  // namespace

std::string Supplier::column(char letter) const { return fccompar::column(prefix, letter); }

std::map<int64_t, std::set<std::string>> read_marks(std::string_view note) {
  std::map<int64_t, std::set<std::string>> out;
  const size_t b = note.find(kBegin);
  if (b == std::string_view::npos) return out;
  const size_t e = note.find(kEnd, b);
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
    for (size_t at = line.find(",~", close); at != std::string::npos; at = line.find(",~", at)) {
      const size_t end = line.find('~', at + 2);
      if (end == std::string::npos) break;
      out[art].insert(line.substr(at + 2, end - at - 2));
      at = end;
    }
  }
  return out;
}

std::string write_marks(std::string_view note,
                        const std::map<int64_t, std::set<std::string>>& marks) {
  std::string block;
  for (const auto& [art, cols] : marks) {
    if (cols.empty()) continue;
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
  if (note.substr(e, 2) == "\r\n") e += 2;
  return std::string(note.substr(0, b)) + block + std::string(note.substr(e));
}

Comparison::Comparison(rt::Session& session, lib::Messages& messages, data::NetworkStatus* status,
                       std::string dpath, ComparisonTables tables)
    : session_(session),
      messages_(messages),
      status_(status),
      dpath_(std::move(dpath)),
      tables_(std::move(tables)) {}

int Comparison::kind_width() {
  if (rt::WorkArea* w = session_.area(tables_.lines)) {
    for (const rt::FieldInfo& f : w->afields())
      if (rt::ascii_iequal(f.name, "fetr")) return f.width;
  }
  return 3;
}

std::optional<rt::Decimal> Comparison::rate(const std::string& currency) {
  const std::string code = rt::ascii_upper(lib::trimmed(currency));
  if (code.empty()) return std::nullopt;
  auto rec = seek_record(session_, tables_.currencies, "valuta", rt::Value::character(code));
  if (!rec || !*rec) return std::nullopt;
  return number_of(**rec, "curs");
}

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
  auto supplier_name = [this](int64_t surs) -> std::string {
    auto rec = seek_record(session_, tables_.suppliers, "codi", rt::Value::numeric(surs));
    if (!rec || !*rec) return std::to_string(surs);
    return text_of(**rec, "denu");
  };
  for (const ChainDoc& d : docs) {
    if (d.fetr != entered.ft || (d.fldo != "OF" && d.fldo != "CD")) continue;
    auto heads = records_of(session_, tables_.headers, tables_.tag, d.doc(), 2);
    if (!heads) return heads.error();
    if (heads->empty()) continue;
    const int64_t surs = int_of(heads->front(), "surs");
    if (d.fldo == "CD") {
      orders.emplace_back(d.doc(), surs);
      continue;
    }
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
  auto prefixes = column_prefixes(names);
  if (!prefixes) return prefixes.error();
  for (size_t i = 0; i < suppliers_.size(); ++i) suppliers_[i].prefix = (*prefixes)[i];
  // The marks of the chain's key document.
  note_.clear();
  if (!key_doc_.blank()) {
    auto heads = records_of(session_, tables_.headers, tables_.tag, key_doc_, 2);
    if (!heads) return heads.error();
    if (!heads->empty()) {
      const rt::Value* v = field(heads->front(), "notai");
      if (v && v->is_text()) note_ = v->text();
    }
  }
  marks_ = read_marks(note_);
  return read_rows();
}

rt::Status Comparison::reload(int decimals) {
  rt::KeepSelected keep(session_);
  decimals_ = decimals;
  return read_rows();
}

rt::Status Comparison::read_rows() {
  rows_.clear();
  const int width = kind_width();
  rt::WorkArea* lw = session_.area(tables_.lines);
  if (lw == nullptr) return rt::Error(rt::err::kFunctionArgument, "Liniile nu sunt deschise");
  const bool line_currency = has_field(*lw, "valuta");
  struct OfferCell {
    rt::Decimal pret;
    std::string valuta;
  };
  std::vector<std::map<int64_t, OfferCell>> offered(suppliers_.size());
  std::vector<std::map<int64_t, rt::Decimal>> ordered(suppliers_.size());
  for (size_t i = 0; i < suppliers_.size(); ++i) {
    const Supplier& s = suppliers_[i];
    std::string dvta;
    if (!line_currency) {
      auto heads = records_of(session_, tables_.headers, tables_.tag, s.offer, 2);
      if (!heads) return heads.error();
      if (!heads->empty()) dvta = text_of(heads->front(), "dvta");
    }
    auto lines = records_of(session_, tables_.lines, tables_.tag, s.offer, width);
    if (!lines) return lines.error();
    for (const rt::NameValues& l : *lines) {
      const int64_t art = int_of(l, "artnr");
      if (offered[i].contains(art)) continue;
      offered[i][art] = {number_of(l, "pret"), line_currency ? text_of(l, "valuta") : dvta};
    }
    if (!s.order) continue;
    auto olines = records_of(session_, tables_.lines, tables_.tag, *s.order, width);
    if (!olines) return olines.error();
    for (const rt::NameValues& l : *olines) {
      ordered[i].try_emplace(int_of(l, "artnr"), whole_quantity(number_of(l, "cant")));
    }
  }
  auto lines = records_of(session_, tables_.lines, tables_.tag, entered_, width);
  if (!lines) return lines.error();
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

void Comparison::distribute(Row& row) {
  std::vector<SupplierCell> cells;
  for (size_t i = 0; i < row.cells.size(); ++i) {
    const Cell& c = row.cells[i];
    cells.push_back({suppliers_[i].column('p'), c.lei, c.quantity, c.marked});
  }
  row.tcant = fccompar::distribute(row.cant, cells);
  for (size_t i = 0; i < row.cells.size(); ++i) row.cells[i].quantity = cells[i].quantity;
}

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

void Comparison::set_quantity(size_t row, size_t s, const rt::Decimal& quantity) {
  rows_.at(row).cells.at(s).quantity = whole_quantity(quantity);
  distribute(rows_[row]);
}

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

rt::Result<std::vector<SupplierDocs>> Comparison::documents() {
  const int width = kind_width();
  rt::WorkArea* lw = session_.area(tables_.lines);
  const bool line_currency = lw != nullptr && has_field(*lw, "valuta");
  std::vector<SupplierDocs> out;
  for (const Supplier& s : suppliers_) {
    SupplierDocs d;
    d.offer = s.offer;
    std::string dvta;
    if (!line_currency) {
      auto heads = records_of(session_, tables_.headers, tables_.tag, s.offer, 2);
      if (!heads) return heads.error();
      if (!heads->empty()) dvta = text_of(heads->front(), "dvta");
    }
    auto lines = records_of(session_, tables_.lines, tables_.tag, s.offer, width);
    if (!lines) return lines.error();
    for (const rt::NameValues& l : *lines)
      d.offer_lines.push_back(
          {int_of(l, "artnr"), number_of(l, "pret"), line_currency ? text_of(l, "valuta") : dvta});
    d.order = s.order;
    if (s.order) {
      auto olines = records_of(session_, tables_.lines, tables_.tag, *s.order, width);
      if (!olines) return olines.error();
      for (const rt::NameValues& l : *olines)
        d.order_lines.push_back({int_of(l, "artnr"), number_of(l, "cant"), number_of(l, "pret")});
    }
    out.push_back(std::move(d));
  }
  return out;
}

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
    if (!(*docs)[i].order) continue;
    if (auto st = add_to_order(suppliers_[i], plan[i].add); !st.is_ok()) return st;
    if (auto st = update_order(suppliers_[i], plan[i]); !st.is_ok()) return st;
  }
  return rt::Status::ok();
}

rt::Status Comparison::update_offer(const Supplier& s, const std::vector<PriceChange>& changes) {
  if (changes.empty()) return rt::Status::ok();
  const auto t0 = std::chrono::steady_clock::now();
  rt::WorkArea* lw = session_.area(tables_.lines);
  const bool line_currency = lw != nullptr && has_field(*lw, "valuta");
  int n = 0;
  std::string dvta;
  rt::Status st = each_record(session_, tables_.lines, tables_.tag, s.offer, kind_width(),
                              [&](rt::WorkArea& w) -> rt::Status {
                                auto a = w.value("artnr");
                                if (!a) return a.error();
                                long long art = 0;
                                if (!a->is_number() || !a->number().try_int64(art))
                                  return rt::Status::ok();
                                for (const PriceChange& c : changes) {
                                  if (c.artnr != art) continue;
                                  rt::NameValues values{{"pret", rt::Value::numeric(c.pret)}};
                                  if (line_currency)
                                    values.emplace_back("valuta", rt::Value::character(c.valuta));
                                  if (dvta.empty()) dvta = c.valuta;
                                  ++n;
                                  return w.replace(values);
                                }
                                return rt::Status::ok();
                              });
  if (!st.is_ok()) return st;
  // Without a currency on the lines the offer's one currency is its header's.
  if (!line_currency && !dvta.empty()) {
    st = each_record(session_, tables_.headers, tables_.tag, s.offer, 2, [&](rt::WorkArea& w) {
      return has_field(w, "dvta") ? w.replace({{"dvta", rt::Value::character(dvta)}})
                                  : rt::Status::ok();
    });
    if (!st.is_ok()) return st;
  }
  if (n > 0) {
    messages_.ww(0.8, fmt::format("{} pozitii actualizate in {} in {} secunde ", n, s.offer.key(),
                                  seconds_since(t0)));
  }
  return rt::Status::ok();
}

rt::Status Comparison::create_order(Supplier& s, const std::vector<QuantityChange>& lines) {
  const int width = kind_width();
  data::NetworkMark mark(status_, dpath_);
  auto refuse = [this] {
    messages_.ww(0.5, kNothing);
    return rt::Status::ok();
  };
  if (!mark.take(kMark)) return refuse();
  auto offer_lines = records_of(session_, tables_.lines, tables_.tag, s.offer, width);
  if (!offer_lines) return offer_lines.error();
  auto heads = records_of(session_, tables_.headers, tables_.tag, s.offer, 2);
  if (!heads) return heads.error();
  if (heads->empty()) return refuse();
  // The next number of the form CD of the kind, computed without being shown.
  trans::State state;
  state.doc.fetr = s.offer.ft;
  state.doc.fldo = "CD";
  trans::NumberingTables nt;
  nt.kinds_alias = tables_.kinds;
  nt.header_alias = tables_.headers;
  nt.header_tag = tables_.tag;
  trans::Numbering numbering(session_, messages_, state, nt);
  if (auto st = numbering.inrmx(); !st.is_ok()) return refuse();
  auto proposed = numbering.inrdo("calconly");
  if (!proposed || !*proposed) return refuse();
  long long number = 0;
  if (!state.doc.nrdo.try_int64(number) || number <= 0) return refuse();

  WrittenRecords written(session_);
  auto step = [&](std::string_view what) { return fault ? fault(what) : rt::Status::ok(); };
  rt::NameValues header = heads->front();
  set_field(header, "fldo", rt::Value::character("CD"));
  set_field(header, "nrdo", rt::Value::numeric(number));
  rt::Status st = written.insert(tables_.headers, header);
  if (st.is_ok()) st = step("header");
  std::set<int64_t> done;
  for (rt::NameValues& line : *offer_lines) {
    if (!st.is_ok()) break;
    const int64_t art = int_of(line, "artnr");
    auto it = std::find_if(lines.begin(), lines.end(),
                           [art](const QuantityChange& c) { return c.artnr == art; });
    if (it == lines.end() || it->cant.is_zero() || done.contains(art)) continue;
    done.insert(art);
    set_field(line, "fldo", rt::Value::character("CD"));
    set_field(line, "nrdo", rt::Value::numeric(number));
    set_field(line, "cant", rt::Value::numeric(it->cant));
    st = written.insert(tables_.lines, line);
    if (st.is_ok()) st = step("line");
  }
  if (!st.is_ok() || done.empty()) return refuse();
  if (st = numbering.actnrmx(); !st.is_ok()) return refuse();
  written.keep();
  s.order = Link{s.offer.ft, "CD", number};
  messages_.ww(0.5, "S-a creat CD " + std::to_string(number));
  return rt::Status::ok();
}

rt::Status Comparison::add_to_order(const Supplier& s, const std::vector<QuantityChange>& lines) {
  if (lines.empty() || !s.order) return rt::Status::ok();
  auto offer_lines = records_of(session_, tables_.lines, tables_.tag, s.offer, kind_width());
  if (!offer_lines) return offer_lines.error();
  int n = 0;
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
    if (auto st = session_.insert_into(tables_.lines, line); !st.is_ok()) return st;
    ++n;
  }
  if (n > 0) messages_.ww(0.8, fmt::format("{} pozitii adaugate la CD {}", n, s.order->nd));
  return rt::Status::ok();
}

rt::Status Comparison::update_order(Supplier& s, const SupplierSave& plan) {
  if (!s.order) return rt::Status::ok();
  const Link order = *s.order;
  const int width = kind_width();
  auto article = [](rt::WorkArea& w) -> int64_t {
    auto a = w.value("artnr");
    long long art = 0;
    if (a && a->is_number()) (void)a->number().try_int64(art);
    return art;
  };
  if (!plan.update.empty()) {
    const auto t0 = std::chrono::steady_clock::now();
    int n = 0;
    rt::Status st =
        each_record(session_, tables_.lines, tables_.tag, order, width, [&](rt::WorkArea& w) {
          const int64_t art = article(w);
          for (const QuantityChange& c : plan.update) {
            if (c.artnr != art) continue;
            ++n;
            return w.replace(
                {{"cant", rt::Value::numeric(c.cant)}, {"pret", rt::Value::numeric(c.pret)}});
          }
          return rt::Status::ok();
        });
    if (!st.is_ok()) return st;
    if (n > 0) {
      messages_.ww(0.8, fmt::format("{} pozitii actualizate in {} in {} secunde ", n, order.key(),
                                    seconds_since(t0)));
    }
  }
  if (plan.remove.empty()) return rt::Status::ok();
  const auto t0 = std::chrono::steady_clock::now();
  int n = 0;
  // The records to remove are found first: a removed record leaves the tag's key range.
  std::vector<int32_t> recnos;
  rt::Status st =
      each_record(session_, tables_.lines, tables_.tag, order, width, [&](rt::WorkArea& w) {
        if (std::find(plan.remove.begin(), plan.remove.end(), article(w)) != plan.remove.end())
          recnos.push_back(w.recno());
        return rt::Status::ok();
      });
  if (!st.is_ok()) return st;
  if (rt::WorkArea* w = session_.area(tables_.lines)) {
    KeepPlace place(*w);
    for (int32_t r : recnos) {
      if (st = w->go(r); st.is_ok()) st = remove_record(*w);
      if (!st.is_ok()) return st;
      ++n;
    }
  }
  if (n > 0) {
    messages_.ww(0.8, fmt::format("{} pozitii sterse in {} in {} secunde ", n, order.key(),
                                  seconds_since(t0)));
  }
  if (!plan.remove_header) return rt::Status::ok();
  std::vector<int32_t> heads;
  st = each_record(session_, tables_.headers, tables_.tag, order, 2, [&](rt::WorkArea& w) {
    heads.push_back(w.recno());
    return rt::Status::ok();
  });
  if (!st.is_ok()) return st;
  if (rt::WorkArea* w = session_.area(tables_.headers)) {
    KeepPlace place(*w);
    for (int32_t r : heads) {
      if (st = w->go(r); st.is_ok()) st = remove_record(*w);
      if (!st.is_ok()) return st;
    }
  }
  messages_.ww(0.8, order.key() + " sters din fisdoc");
  s.order.reset();
  return rt::Status::ok();
}

rt::Status Comparison::store_marks() {
  if (key_doc_.blank()) return rt::Status::ok();
  rt::KeepSelected keep(session_);
  const std::string note = write_marks(note_, marks_);
  if (note == note_) return rt::Status::ok();
  rt::Status st =
      each_record(session_, tables_.headers, tables_.tag, key_doc_, 2, [&](rt::WorkArea& w) {
        return w.replace({{"notai", rt::Value::memo(note)}});
      });
  if (st.is_ok()) note_ = note;
  return st;
}

}  // namespace flows::fccompar
