#include "stockreports/card_movements/card_walk.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

#include "runtime/expr/expression.h"
#include "runtime/value/ascii.h"
#include "stockreports/card_listing/partner_text.h"
#include "stockreports/kind_signs/kind_signs.h"

namespace stock {

namespace {

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t b = 0;
  while (b < s.size() && s[b] == ' ') ++b;
  return s.substr(b);
}

// The columns are found by name once per card; a column the table lacks reads blank.
using Column = std::optional<size_t>;

std::string text_of(rt::WorkArea& a, Column field) {
  if (!field) return std::string();
  auto v = a.value(*field);
  return v && v->is_text() && !v->is_null() ? trimmed(v->text()) : std::string();
}

rt::Decimal number_of(rt::WorkArea& a, Column field) {
  if (!field) return rt::Decimal();
  auto v = a.value(*field);
  return v && v->is_number() && !v->is_null() ? v->number() : rt::Decimal();
}

// A logical field, or a number standing for one (not 0); false when null or missing.
bool flag_of(rt::WorkArea& a, Column field) {
  if (!field) return false;
  auto v = a.value(*field);
  if (!v || v->is_null()) return false;
  if (v->type() == rt::Type::Logical) return v->logical();
  return v->is_number() && v->number().sign() != 0;
}

// The headers' relations followed for each line's document, each one only when its key is
// not the one it was last followed with in this walk: nothing else moves the partner and
// place areas meanwhile, so they still stand where that seek left them. The documents of one
// article meet the same few partners and places again and again. Usable only when every
// relation goes by an order into an open area; else the headers follow their own relations.
class HeaderRelations {
 public:
  HeaderRelations(rt::Session& session, rt::WorkArea& headers)
      : session_(session), headers_(headers) {
    for (const rt::Relation& r : headers.relations()) {
      rt::WorkArea* target = session.area(r.target);
      auto key = rt::Expression::compile(r.expression, session.settings());
      if (target == nullptr || target->current_order() == nullptr || !key) {
        links_.clear();
        usable_ = false;
        return;
      }
      links_.push_back({target, std::move(key).value(), std::nullopt});
    }
  }
  bool usable() const { return usable_; }

  rt::Status follow() {
    for (Link& l : links_) {
      rt::Result<rt::Value> key = rt::Value();
      {
        rt::Session::BindScope scope(session_, headers_.number());
        key = l.key.eval(session_, session_.settings());
      }
      if (!key) return key.status();
      if (l.last && l.last->identical(*key)) continue;
      auto hit = l.target->seek(*key);
      if (!hit) return hit.status();
      l.last = std::move(key).value();
    }
    return rt::Status::ok();
  }

 private:
  struct Link {
    rt::WorkArea* target;
    rt::Expression key;
    std::optional<rt::Value> last;
  };
  rt::Session& session_;
  rt::WorkArea& headers_;
  std::vector<Link> links_;
  bool usable_ = true;
};

}  // namespace

rt::Result<std::vector<CardMovement>> read_key_range(rt::Session& session, std::string_view alias,
                                                     std::string_view tag, const rt::Value& key) {
  rt::WorkArea* lines = session.area(alias);
  if (lines == nullptr)
    return rt::Error(rt::err::kAliasNotFound, "Alias " + std::string(alias) + " is not found");
  std::vector<CardMovement> out;
  if (key.is_null()) return out;
  if (!rt::ascii_iequal(lines->order(), tag)) {
    if (rt::Status s = lines->set_order(tag); !s) return s.error();
  }
  rt::WorkArea* headers = session.area("fisdoc");
  // The lines and their headers are read under one read lock of each table's indexes for the
  // whole stretch: the seeks and steps need not lock and ask again whether others changed
  // them, and the rows are those of one moment. Writers wait for this one read only; the next
  // card sees what they wrote meanwhile.
  std::unique_ptr<rt::Order::WalkHold> held_lines, held_headers;
  if (rt::Order* o = lines->current_order()) held_lines = o->hold_for_walk();
  if (headers != nullptr)
    if (rt::Order* o = headers->current_order()) held_headers = o->hold_for_walk();
  if (rt::Status s = lines->set_key(key); !s) return s.error();
  if (rt::Status s = lines->go_top(); !s) return s.error();
  const Column fetr = lines->field_index("fetr"), fldo = lines->field_index("fldo"),
               nrdo = lines->field_index("nrdo"), cant = lines->field_index("cant"),
               prun = lines->field_index("prun"), prva = lines->field_index("prva"),
               prvp = lines->field_index("prvp"), lot = lines->field_index("lot"),
               lopa = lines->field_index("lopa"), artnr = lines->field_index("artnr"),
               tl = lines->field_index("tl"), lp = lines->field_index("lp");
  Column data, nota, dest, docuser, vali, listat;
  if (headers != nullptr) {
    data = headers->field_index("data");
    nota = headers->field_index("nota");
    dest = headers->field_index("dest");
    docuser = headers->field_index("docuser");
    vali = headers->field_index("vali");
    listat = headers->field_index("listat");
  }
  // Each line's document is sought below, which follows the headers' own relations; the
  // lines' relations (to the same headers) are followed once, after the walk, for the record
  // the walk ends on.
  std::optional<rt::WorkArea::RelationsHeld> held, held_relations;
  held.emplace(*lines);
  std::optional<HeaderRelations> related;
  if (headers != nullptr) {
    related.emplace(session, *headers);
    if (related->usable()) {
      held_relations.emplace(*headers);
    } else {
      related.reset();
    }
  }
  while (!lines->eof()) {
    CardMovement m;
    m.fetr = text_of(*lines, fetr);
    m.fldo = text_of(*lines, fldo);
    m.nrdo = number_of(*lines, nrdo).to_int64();
    m.cant = number_of(*lines, cant);
    m.prun = number_of(*lines, prun);
    m.prva = number_of(*lines, prva);
    m.prvp = number_of(*lines, prvp);  // 0 on lines without it
    m.lot = text_of(*lines, lot);
    m.lopa = text_of(*lines, lopa);
    m.artnr = number_of(*lines, artnr).to_int64();
    m.tl = text_of(*lines, tl);
    m.lp = number_of(*lines, lp).to_int64();
    m.recno = lines->recno();
    // The document by its key: the kind's first two letters, the form, the number.
    if (headers != nullptr) {
      std::string kind = m.fetr.substr(0, 2), form = m.fldo;
      kind.resize(2, ' ');
      form.resize(2, ' ');
      const std::string key = kind + form + fmt::format("{:>7}", m.nrdo);
      auto found = headers->seek(rt::Value::character(key));
      bool have = found && *found;
      // A relation that fails leaves the line without its document, as a seek that fails.
      if (have && related) have = static_cast<bool>(session.note(related->follow()));
      if (have) {
        if (data) {
          auto d = headers->value(*data);
          if (d && !d->is_null() && d->type() == rt::Type::Date) m.data = d->date();
        }
        m.nota = text_of(*headers, nota);
        m.dest = number_of(*headers, dest).to_int64();
        // Without the partner tables open the text stays blank.
        if (auto partner = delala(session, m.fetr)) m.dela_la = trimmed(partner->substr(0, 40));
        m.docuser = text_of(*headers, docuser);
        m.vali = flag_of(*headers, vali);
        m.listat = flag_of(*headers, listat);
      }
    }
    out.push_back(std::move(m));
    if (rt::Status s = lines->skip(1); !s) return s.error();
  }
  held_relations.reset();
  held.reset();
  if (rt::Status s = lines->follow_relations(); !s) return s.error();
  std::stable_sort(out.begin(), out.end(),
                   [](const CardMovement& a, const CardMovement& b) { return a.data < b.data; });
  return out;
}

rt::Status clear_null_keys(rt::WorkArea& row) {
  rt::NameValues blanks;
  for (const char* f : {"artnr", "lp", "prun", "prvp", "tl", "lot"}) {
    const auto i = row.field_index(f);
    if (!i) continue;
    auto v = row.value(*i);
    if (!v || !v->is_null()) continue;
    const bool text = std::string_view(f) == "tl" || std::string_view(f) == "lot";
    blanks.emplace_back(f, text ? rt::Value::character("") : rt::Value::numeric(0));
  }
  if (blanks.empty()) return rt::Status::ok();
  return row.replace(blanks);
}

std::vector<CardMovement> group_movements(std::span<const CardMovement> rows, int mode) {
  using Key = std::tuple<int32_t, std::string, std::string>;
  std::map<Key, CardMovement> groups;
  std::map<Key, std::set<long long>> destinations;
  for (const CardMovement& m : rows) {
    Key k{mode == 2 ? m.data.julian() : 0, m.fetr, mode <= 3 ? m.fldo : std::string()};
    auto [it, fresh] = groups.try_emplace(k);
    CardMovement& g = it->second;
    if (fresh) {
      g.data = mode == 2 ? m.data : rt::Date();
      g.fetr = m.fetr;
      g.fldo = std::get<2>(k);
      g.lines = 0;
    }
    g.cant += m.cant;
    g.prun += m.prun * m.cant;
    g.prva += m.prva * m.cant;
    g.prvp += m.prvp * m.cant;
    ++g.lines;
    auto& seen = destinations[k];
    seen.insert(m.dest);
    g.partners = static_cast<int>(seen.size());
  }
  std::vector<CardMovement> out;
  out.reserve(groups.size());
  for (auto& [k, g] : groups) {
    g.prun = g.prun.round(2);
    g.prva = g.prva.round(2);
    g.prvp = g.prvp.round(2);
    out.push_back(std::move(g));
  }
  return out;
}

CardTotals walk_card(std::vector<CardMovement>& rows, rt::Decimal initial) {
  const KindSigns& signs = card_kinds();
  CardTotals t;
  t.stocini = initial;
  rt::Decimal balance = initial;
  for (CardMovement& m : rows) {
    if (signs.enters(m.fetr)) {
      balance += m.cant;
      t.tintrat += m.cant;
    } else if (signs.issues(m.fetr)) {
      balance -= m.cant;
      t.tiesit += m.cant;
    }
    m.sold = balance;
  }
  t.stocfinal = balance;
  return t;
}

std::string card_number(const rt::Decimal& d) {
  std::string s = d.to_string();
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

std::string card_net(const CardTotals& t) {
  const rt::Decimal net = t.tintrat - t.tiesit;
  return "( " + std::string(net.sign() > 0 ? "+" : "") + card_number(net) + " )";
}

std::string card_header(const CardTitle& title, const CardTotals& t) {
  std::string head = !trimmed(title.codart).empty()
                         ? trimmed(title.codart)
                         : trimmed(title.dema) + " " + trimmed(title.cath);
  return head + " / " + rt::ascii_lower(trimmed(title.place)) + "  " + card_net(t);
}

}  // namespace stock
