/*
 * Works out where a document stands in its page's chain and keeps the numbers, dates and link key
 * of that chain. fill1 drives the read: getckey turns a document's key into the link its header
 * holds, filla1 loads the headers sharing that link into `a`, then fillnrdt and cxlevel derive nr,
 * dt, lb and xlevel from those rows. A new chain starts from nr instead, through setkey, by way of
 * fill2 or chkfirstkey. mkcursor and found_surs work on the rows in `a`, while nota1 and may_make
 * rely on the levels left by the last fill.
 */
#include "flows/dflow.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "shell/helpers/flow_levels.h"

namespace flows {

bool Link::blank() const { return lib::trimmed(ft).empty(); }

std::string Link::key() const {
  if (blank()) return {};
  return shell::flow_key(ft, fd, nd);
}

// Cuts the text at fixed positions: "ccOF     12" gives cc, OF and 12. The form may be blank, the
// kind and the number may not, and the number must be digits to its end, so "12x" gives nullopt.
std::optional<Link> parse_key(std::string_view key) {
  if (key.size() != 11) return std::nullopt;
  Link l;
  l.ft = lib::trimmed(key.substr(0, 2));
  l.fd = lib::trimmed(key.substr(2, 2));
  const std::string n = lib::trimmed(key.substr(4));
  if (l.ft.empty() || n.empty()) return std::nullopt;
  const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), l.nd);
  if (ec != std::errc() || end != n.data() + n.size()) return std::nullopt;
  return l;
}

// The source is held by reference and must outlive this object.
Dflow::Dflow(int page, ChainSource& source, bool avdflow)
    : fdalias(source.server() ? "fisdoc2" : "fisdoc"),
      a{},
      page_(page),
      source_(source),
      avdflow_(avdflow) {}

int Dflow::level(std::string_view ft, std::string_view fd, const Entering& entering) const {
  if (page_ != 1) {
    return shell::FlowLevels(page_).level(ft, fd, entering.fetr, entering.fldo);
  }
  auto is = [&](std::string_view k, std::string_view f) { return ft == k && fd == f; };
  if (is("cc", "OF")) return 1;
  if (is("cc", "CD")) return 2;
  if (is("va", "fa")) return 3;
  if (is("to", "av")) return avdflow_ ? 3 : 0;
  if (is("va", "FA")) return 4;
  if (is("to", "AV")) return avdflow_ ? 4 : 0;
  return 0;
}

Link Dflow::key_of(int l) const {
  if (l < 1 || l > 4) return {};
  if (page_ == 1) {
    static constexpr std::string_view kinds[] = {"cc", "cc", "va", "va"};
    static constexpr std::string_view forms[] = {"OF", "CD", "fa", "FA"};
    return {std::string(kinds[l - 1]), std::string(forms[l - 1]), nr[l]};
  }
  // setkey runs on a temporary FlowLevels filled with copies, so asking for a key leaves this
  // object's kft, kfd and knd alone.
  shell::FlowLevels levels(page_);
  levels.ft01 = ft01;
  levels.fd01 = fd01;
  for (int i = 1; i <= 4; ++i) levels.nr[i] = nr[i];
  levels.setkey(l);
  return {levels.kft, levels.kfd, levels.knd};
}

std::string Dflow::xkey(int l) const { return key_of(l).key(); }

void Dflow::setkey(int l) {
  const Link k = key_of(l);
  kft = k.blank() ? std::string() : k.ft;
  kfd = k.blank() ? std::string() : k.fd;
  knd = k.blank() ? 0 : k.nd;
  key = k.key();
}

// The rows in `a` stay too. Clearing kft, kfd and knd lets chkfirstkey set a first key afterwards,
// although key still holds its old text.
void Dflow::del() {
  nr.fill(0);
  dt.fill(rt::Date());
  xlevel = klevel = 0;
  knd = 0;
  kft.clear();
  kfd.clear();
}

rt::Result<std::string> Dflow::getckey(std::string_view text, const Entering& entering) {
  const std::optional<Link> doc = parse_key(text);
  if (!doc) return std::string();
  // The link whose headers the server's chain view holds.
  Link candidate = entering.header;
  std::optional<rt::Result<std::optional<Link>>> read;
  // On the server the link found must equal candidate. A header link of level 1 or 0 is the
  // candidate itself; a blank one or a higher level gives way to the document's own link. On page
  // 1, entering with cc/CD 15 (level 2) and asking for va/fa 21 (level 3), linked to cc/OF 12,
  // makes cc/OF 12 the candidate.
  if (source_.server() &&
      (entering.header.blank() || level(entering.header.ft, entering.header.fd, entering) > 1)) {
    candidate = *doc;
    if (level(doc->ft, doc->fd, entering) > 1) {
      read = source_.link_of(*doc);
      // A failed read counts as a missing header: the document's own key stays.
      if (*read && **read && !(**read)->blank()) candidate = ***read;
    }
  }
  // A successful first read is reused; a failed one is tried again, and only this second error is
  // returned, before any member changes.
  if (!read || !*read) read = source_.link_of(*doc);
  if (!*read) return read->error();
  const std::optional<Link>& link = **read;
  if (!link || link->blank()) return std::string();
  if (source_.server() && *link != candidate) return std::string();
  // With multiflow off the key is still returned, but kft, kfd, knd and klevel keep their earlier
  // values.
  if (multiflow) {
    kft = link->ft;
    kfd = link->fd;
    knd = link->nd;
    klevel = level(link->ft, link->fd, entering);
  }
  return link->key();
}

// Emptying `a` first means no rows of an earlier chain survive a failed look-up. True tells only
// that a key was found: `a` may still be empty when every row was skipped.
rt::Result<bool> Dflow::filla1(std::string_view text, const Entering& entering) {
  a.clear();
  auto k = getckey(text, entering);
  if (!k) return k.error();
  key = *k;
  if (key.empty()) return false;
  auto rows = source_.chain(*parse_key(key));
  if (!rows) return rows.error();
  for (ChainDoc& d : *rows) {
    if (d.fetr.empty() || d.fetr[0] < 'a' || d.fetr[0] > 'z') continue;
    a.push_back(std::move(d));
  }
  return true;
}

int Dflow::row_level(const ChainDoc& d, const Entering& e) const {
  return level(d.fetr, d.fldo, e);
}

// The stable sort keeps the look-up order within a level, so levels 3, 1, 3 become 1, 3, 3 and the
// earlier of the two level 3 rows supplies nr[3]. A level without a row keeps its old values, so
// call del() first when they must not linger.
void Dflow::fillnrdt(const Entering& entering) {
  std::vector<std::pair<int, const ChainDoc*>> rows;
  for (const ChainDoc& d : a) rows.emplace_back(row_level(d, entering), &d);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  for (int i = 1; i <= 4; ++i) {
    auto it = std::find_if(rows.begin(), rows.end(), [i](const auto& r) { return r.first == i; });
    if (it == rows.end()) continue;
    nr[i] = it->second->nrdo;
    dt[i] = it->second->data;
    lb[i] = lbx(it->second->fldo);
  }
}

void Dflow::cxlevel(const Entering& entering) {
  xlevel = 0;
  for (const ChainDoc& d : a) xlevel = std::max(xlevel, row_level(d, entering));
}

rt::Result<bool> Dflow::fill1(std::string_view text, const Entering& entering) {
  if (lib::trimmed(text).empty()) return false;
  auto found = filla1(text, entering);
  if (!found || !*found) return found;
  fillnrdt(entering);
  cxlevel(entering);
  return true;
}

// nr[l] must be set beforehand, as setkey builds the key from it.
void Dflow::fill2(int l) {
  setkey(l);
  klevel = xlevel = l;
}

rt::Result<int> Dflow::mkcursor(rt::Session& session, const Entering& entering) {
  rt::KeepSelected keep(session);
  auto c = session.create_cursor("dflow_a", "fetr C(2), fldo C(2), nrdo N(7), data D, level N(1)");
  if (!c) return c.error();
  int rows = 0;
  rt::Status st = rt::Status::ok();
  for (const ChainDoc& d : a) {
    st = session.insert_into("dflow_a", {{"fetr", rt::Value::character(d.fetr)},
                                         {"fldo", rt::Value::character(d.fldo)},
                                         {"nrdo", rt::Value::numeric(d.nrdo)},
                                         {"data", rt::Value::date(d.data)},
                                         {"level", rt::Value::numeric(row_level(d, entering))}});
    // A failed insert ends the loop, yet the cursor is still closed before the error is returned.
    if (!st.is_ok()) break;
    ++rows;
  }
  (void)session.close("dflow_a");
  if (!st.is_ok()) return st.error();
  return rows;
}

std::string Dflow::nota1(int l, const rt::Settings& settings) const {
  std::string out;
  // The bounds keep i inside nr and dt. With klevel 1, xlevel 3, l 3 and numbers 12 and 15, the
  // text is OF12/date CD15/date and a final blank.
  for (int i = std::max(klevel, 1); i <= std::min(xlevel, 4); ++i) {
    if (i == l || nr[i] == 0) continue;
    out += xk("fd", i).text();
    out += std::to_string(nr[i]);
    out += "/";
    out += dt[i].dtoc(settings);
    out += " ";
  }
  return out;
}

std::string Dflow::lbx(std::string_view fldo) {
  if (fldo == "OF") return "OFERTA";
  if (fldo == "CD") return "COMANDA";
  if (fldo == "fa") return "L.PREGATIRE";
  if (fldo == "FA") return "FACTURA";
  if (fldo == "AV") return "AVIZ";
  return std::string(fldo);
}

rt::Value Dflow::xk(std::string_view mode, int l) const {
  static constexpr std::string_view kinds[] = {"cc", "cc", "va", "va"};
  static constexpr std::string_view forms[] = {"OF", "CD", "fa", "FA"};
  const bool in = l >= 1 && l <= 4;
  if (mode == "ft") return rt::Value::character(std::string(in ? kinds[l - 1] : ""));
  if (mode == "fd") return rt::Value::character(std::string(in ? forms[l - 1] : ""));
  if (mode == "nd") return rt::Value::numeric(in ? nr[l] : 0);
  if (mode == "dt") return rt::Value::date(in ? dt[l] : rt::Date());
  return rt::Value::character("");
}

rt::Result<rt::Decimal> Dflow::disc1() {
  const std::optional<Link> doc = parse_key(key);
  if (!doc) return rt::Decimal(0);
  auto d = source_.discounts(*doc);
  if (!d) return d.error();
  // Several headers with the same key leave the discount ambiguous, so they count as 0, just like
  // none.
  return d->size() == 1 ? d->front() : rt::Decimal(0);
}

bool Dflow::chkfirstkey(int64_t number) {
  if (page_ == 1) return false;
  // Looks at kft, kfd and knd, not at key; if one of them is set, nr[1] is left untouched.
  if (!kft.empty() || !kfd.empty() || knd != 0) return false;
  nr[1] = number;
  setkey(1);
  return true;
}

rt::Result<bool> Dflow::found_surs(int64_t surs, bool nowarning, lib::Messages& messages) {
  if (page_ != 2 || a.empty()) return false;
  std::vector<Link> docs;
  for (const ChainDoc& d : a) docs.push_back(d.doc());
  auto found = source_.suppliers(docs);
  if (!found) return found.error();
  const bool hit = std::find(found->begin(), found->end(), surs) != found->end();
  if (hit && !nowarning) messages.ww(1.5, "Furnizor deja exista");
  return hit;
}

// With xlevel 2 a level 3 document may be made, a level 2 one may not. A kind outside the page has
// level 0 and is refused.
bool Dflow::may_make(std::string_view fetr, std::string_view fldo, const Entering& entering) const {
  return xlevel < level(fetr, fldo, entering);
}

}  // namespace flows
