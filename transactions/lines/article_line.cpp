/*
 * Loads the line from the article table's current row and, for a line taken from stock, from the
 * stock table's current row too; its prices are worked out by a second call. The caller has to
 * position both rows first, as nothing here searches for one. With host "setmemv", p2s starts from
 * the `prva` that setmemv stored, so it comes after it.
 */
#include "transactions/lines/article_line.h"

#include <optional>

#include "lib/values/text_helpers.h"

namespace trans {

namespace {

// A field that can't be read and a null both count as 0, so setmemv doesn't fail on them.
rt::Decimal number_of(const rt::WorkArea& w, std::string_view name) {
  auto v = w.value(name);
  return v && !v->is_null() ? v->number() : rt::Decimal(0);
}

std::string text_of(const rt::WorkArea& w, std::string_view name) {
  auto v = w.value(name);
  return v && !v->is_null() ? v->text() : std::string();
}

}  // namespace

rt::Status setmemv(rt::Session& session, State& state, const ArticleLineSettings& settings) {
  rt::WorkArea* a = session.area(settings.article_alias);
  if (!a) return rt::Error(rt::err::kAliasNotFound, settings.article_alias + ": not open");
  if (a->eof()) {
    return rt::Error(rt::err::kAliasNotFound, settings.article_alias + ": no current article row");
  }
  Line l = state.line;
  l.artnr = number_of(*a, "artnr");
  l.dema = text_of(*a, "dema");
  l.unma = text_of(*a, "unma");
  l.codbar = text_of(*a, "codbar");
  l.tva = number_of(*a, "tva");
  l.prva = number_of(*a, "prva");
  if (settings.discounts) {
    auto d = pred(*settings.discounts, settings.client, number_of(*a, "grup"));
    if (!d) return d.error();
    l.redu = *d;
  } else {
    l.redu = 0;
  }
  if (l.fst) {
    rt::WorkArea* s = session.area(settings.stock_alias);
    if (!s) return rt::Error(rt::err::kAliasNotFound, settings.stock_alias + ": not open");
    if (s->eof() || number_of(*s, "artnr") != l.artnr) {
      return rt::Error(rt::err::kAliasNotFound,
                       settings.stock_alias + ": no stock row of article " + l.artnr.to_string(0));
    }
    l.tl = text_of(*s, "tl");
    // An unread or null place type arrives empty and becomes two blanks here.
    if (l.tl.size() < 2) l.tl.resize(2, ' ');
    l.lp = number_of(*s, "lp");
    l.prun = number_of(*s, "prun");
    l.lot = text_of(*s, "lot");
    l.prvp = number_of(*s, "prvp");
  } else {
    // The place type stays the document's (a dealer supplier's "f"); the rest is blank.
    l.lp = 0;
    l.prun = 0;
    l.lot.clear();
    l.prvp = 0;
    const bool incoming = state.flags.fere || state.flags.ferer || state.flags.feti;
    if (incoming && lib::trimmed(l.tl).empty()) l.lp = number_of(*a, "fmlp");
  }
  // Unlike number_of, a failed read is passed on as no value rather than as 0.
  state.tran_esimplu = esimplu([&](std::string_view name) -> std::optional<rt::Value> {
    auto v = a->value(name);
    if (!v) return std::nullopt;
    return *v;
  });
  // The values were gathered in a copy, and no error return follows, so a failure above leaves
  // State::line untouched.
  state.line = std::move(l);
  return rt::Status::ok();
}

void p2s(Line& line, std::string_view host, lib::Messages* messages) {
  if (host == "setmemv") line.pftva = line.prva;
  pctva(line);
  adaos(line, messages);
}

}  // namespace trans
