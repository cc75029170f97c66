/*
 * Loads the lines of a chain's documents, counts duplicates, currencies and missing articles, and
 * shows the outcome in one message box. fcverif drives the steps in order: refresh the chain, read
 * the lines from the local table or the store, compare, then report. Both readers produce the same
 * VerDoc list, so verify depends neither on a session nor on the source. Read errors go back to
 * the caller before any box is shown, while incompatibilities are only messages and still end in
 * an ok status.
 */
#include "flows/fccompar/fcverif.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "flows/keep_place.h"
#include "lib/browse/default_progress.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"

namespace flows::fccompar {
namespace {

// Counts the surplus lines, not the repeated articles: articles 1, 1, 2, 2, 2 give 5 lines less 2
// distinct numbers, so 3.
size_t duplicated(const VerDoc& d) {
  std::unordered_set<int64_t> seen;
  for (const VerLine& l : d.lines) seen.insert(l.artnr);
  return d.lines.size() - seen.size();
}

size_t currencies(const VerDoc& d) {
  std::unordered_set<std::string> seen;
  for (const VerLine& l : d.lines) seen.insert(l.valuta);
  return seen.size();
}

// Counts lines of the first document, so an article missing from the second counts once for each
// line it stands on.
size_t extra_lines(const VerDoc& first, const VerDoc& second) {
  std::unordered_set<int64_t> has;
  for (const VerLine& l : second.lines) has.insert(l.artnr);
  return static_cast<size_t>(
      std::count_if(first.lines.begin(), first.lines.end(),
                    [&has](const VerLine& l) { return !has.contains(l.artnr); }));
}

}  // namespace

std::string VerDoc::mkey() const { return fmt::format("[{}{}]", fldo, nrdo); }

std::vector<std::string> verify(const std::vector<VerDoc>& docs, const Link& key_doc,
                                const std::function<void(uint32_t, uint32_t)>& step) {
  std::vector<std::string> out;
  if (docs.empty()) {
    out.emplace_back(kNoDocuments);
    return out;
  }
  // The square is an upper bound, as skipped pairs are not counted. Three documents give 9 while
  // perhaps 3 pairs are compared; the closing step(total, total) fills the display.
  const auto total = static_cast<uint32_t>(docs.size() * docs.size());
  uint32_t done = 0;
  for (const VerDoc& d1 : docs) {
    if (const size_t n = duplicated(d1); n > 0) {
      // The literal is split after \xab because a hex escape takes in every hex digit that
      // follows, and the A of ARTNR is one.
      out.push_back(
          fmt::format("{} \xab"
                      "ARTNR\xbb dublat(e) la : {}",
                      n, d1.mkey()));
    }
    if (const size_t n = currencies(d1); n > 1) {
      out.push_back(
          fmt::format("{} \xab"
                      "VALUTA\xbb diferite la : {}",
                      n, d1.mkey()));
    }
    const bool order = d1.fldo == "CD";
    for (const VerDoc& d2 : docs) {
      // A document is recognised as itself by address, which works because both loops refer to
      // elements of the same vector. An order is compared only when d2 is the key document, and d2
      // is never an order, so a key that is an order leaves the orders uncompared.
      if (&d2 == &d1 || d2.fldo == "CD" || (order && d2.doc() != key_doc)) continue;
      if (const size_t n = extra_lines(d1, d2); n > 0) {
        out.push_back(fmt::format("  {} plus(uri) la : {} fata de {}", n, d1.mkey(), d2.mkey()));
      }
      if (step) step(++done, total);
    }
  }
  if (step) step(total, total);
  return out;
}

rt::Result<std::vector<VerDoc>> read_lines(rt::Session& session, const std::vector<ChainDoc>& docs,
                                           const std::string& alias, const std::string& tag) {
  std::vector<VerDoc> out;
  out.reserve(docs.size());
  if (docs.empty()) return out;
  rt::KeepSelected keep(session);
  auto found = session.find(alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  // Must be made before set_order: it has to hold the caller's order and record, which are put
  // back on every return, errors included.
  KeepPlace place(w);
  if (!rt::ascii_iequal(w.order(), tag)) {
    if (auto st = w.set_order(tag); !st.is_ok()) return st.error();
  }
  // The kind is as wide as the table keeps it (three positions on the local lines tables).
  // A lines table without a currency field gives every line the empty currency.
  size_t kind_width = 2;
  bool has_currency = false;
  for (const rt::FieldInfo& f : w.afields()) {
    if (rt::ascii_iequal(f.name, "fetr")) kind_width = static_cast<size_t>(f.width);
    if (rt::ascii_iequal(f.name, "valuta")) has_currency = true;
  }
  for (const ChainDoc& c : docs) {
    VerDoc d{c.fetr, c.fldo, c.nrdo, {}};
    std::string kind = c.fetr;
    if (kind.size() < kind_width) kind.resize(kind_width, ' ');
    // The seek text must match the index byte for byte. With a kind field of three positions "fc"
    // becomes "fc ", followed by the form and number cut from the document key.
    auto hit = w.seek(rt::Value::character(kind + c.doc().key().substr(c.fetr.size())));
    if (!hit) return hit.error();
    while (*hit && !w.eof()) {
      auto ft = w.value("fetr");
      auto fd = w.value("fldo");
      auto nd = w.value("nrdo");
      if (!ft) return ft.error();
      if (!fd) return fd.error();
      if (!nd) return nd.error();
      long long n = 0;
      // The seek finds only the first row; the walk ends at the first row of another document. An
      // unreadable number also ends it.
      if (nd->type() != rt::Type::Numeric || !nd->number().try_int64(n) ||
          lib::trimmed(ft->text()) != c.fetr || lib::trimmed(fd->text()) != c.fldo || n != c.nrdo) {
        break;
      }
      // A deleted row is passed over without ending the walk, as live lines may follow it.
      if (!w.deleted()) {
        auto a = w.value("artnr");
        if (!a) return a.error();
        std::string currency;
        if (has_currency) {
          auto v = w.value("valuta");
          if (!v) return v.error();
          if (v->type() == rt::Type::Character) currency = lib::trimmed(v->text());
        }
        long long art = 0;
        // A null or non-numeric article stays 0, so two such lines count as duplicates of each
        // other.
        if (a->type() == rt::Type::Numeric && !a->is_null()) (void)a->number().try_int64(art);
        d.lines.push_back({art, std::move(currency)});
      }
      if (auto st = w.skip(); !st.is_ok()) return st.error();
    }
    // A document without lines is kept too, so the result matches docs in number and order.
    out.push_back(std::move(d));
  }
  return out;
}

rt::Result<std::vector<VerDoc>> read_lines(ComparisonStore& store,
                                           const std::vector<ChainDoc>& docs) {
  std::vector<VerDoc> out;
  out.reserve(docs.size());
  for (const ChainDoc& c : docs) {
    VerDoc d{c.fetr, c.fldo, c.nrdo, {}};
    auto lines = store.lines(c.doc());
    if (!lines) return lines.error();
    for (const rt::NameValues& l : *lines)
      d.lines.push_back({record_int(l, "artnr"), record_text(l, "valuta")});
    out.push_back(std::move(d));
  }
  return out;
}

rt::Status fcverif(Dflow& key, rt::Session& session, lib::Messages& messages,
                   const Entering& entering, ComparisonStore* store) {
  std::vector<ChainDoc> docs;
  if (!key.key.empty()) {
    // A copy, so the original key is still at hand after fill1 has worked on the object; the
    // branch for a lone document puts it back.
    const std::string k = key.key;
    auto filled = key.fill1(k, entering);
    if (!filled) return filled.error();
    if (*filled) {
      docs = key.a;
    } else if (auto alone = parse_key(k)) {
      // A document outside any chain is the key of its own: it is checked alone.
      key.key = k;
      docs.push_back({alone->ft, alone->fd, alone->nd, {}});
    }
  }
  auto read = store ? read_lines(*store, docs) : read_lines(session, docs);
  if (!read) return read.error();
  // Parsed after the fill, so orders are compared with the key as the refresh left it.
  const Link key_doc = parse_key(key.key).value_or(Link{});
  std::unique_ptr<lib::ProgressDisplay> thermo;
  if (!read->empty()) {
    thermo =
        lib::default_progress(kVerifyTitle, static_cast<uint32_t>(read->size() * read->size()));
  }
  std::vector<std::string> msgs = verify(*read, key_doc, [&thermo](uint32_t done, uint32_t total) {
    if (thermo) thermo->step(done, total);
  });
  // Takes the progress display down before the message box opens.
  thermo.reset();
  if (msgs.empty()) {
    messages.msgbox(kOkTitle, {std::string(kComparable)});
  } else {
    // The box skips empty lines: "\\l" keeps the blank line before the warning.
    msgs.emplace_back("\\l");
    msgs.emplace_back(kMayFail);
    messages.msgbox(kIncompatible, msgs);
  }
  return rt::Status::ok();
}

}  // namespace flows::fccompar
