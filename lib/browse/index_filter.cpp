/*
 * Turns named facets into filter, index and key texts, then into table commands that it runs.
 * IFILT::do_ drives it: dotags has each IFILT_TAG evaluate its switch and join the texts of its
 * IFILT_COND comparisons, wrcmx turns the joined texts into a list of closures for the mode, and
 * docmx runs them. The order matters, since wrcmx reads what dotags left in filt, ie, skto and
 * itnm. do2s and built_over_ outlive a single application and decide whether a mode 2 tag can be
 * used again.
 */
#include "lib/browse/index_filter.h"

#include <fmt/format.h>

#include <chrono>
#include <limits>

#include "runtime/expr/expression.h"
#include "runtime/value/ascii.h"

namespace lib {
namespace {

// Every occurrence of `what` in `text` replaced by `with`, the case of `what` ignored.
std::string replace_all(std::string text, std::string_view what, std::string_view with) {
  // An empty needle is found at every position, so the loop below would never end.
  if (what.empty()) return text;
  const std::string needle = rt::ascii_lower(what);
  // The lower-cased copy gets the same replacements as `text`, which keeps positions found in one
  // valid in the other.
  std::string lower = rt::ascii_lower(text);
  for (size_t p = lower.find(needle); p != std::string::npos;
       p = lower.find(needle, p + with.size())) {
    text.replace(p, what.size(), with);
    lower.replace(p, what.size(), with);
  }
  return text;
}

void join(std::string& to, const std::string& part, std::string_view glue, bool glued) {
  if (glued && !to.empty()) to += glue;
  to += part;
}

bool article_table(std::string_view alias) {
  return alias == "fismat" || alias == "fmdc" || alias == "fma";
}

}  // namespace

IFILT_COND::IFILT_COND(rt::Session& session, std::string db_, std::string fld_, std::string val_,
                       bool trs_, std::string op_, bool zj_, std::string_view home)
    : db(std::move(db_)),
      fld(std::move(fld_)),
      val(std::move(val_)),
      op(std::move(op_)),
      trs(trs_),
      zj(zj_) {
  // The field is looked up once, here. If the alias isn't open yet, or fld is an expression and
  // not a plain field name, `of` stays empty and ie() gives nothing for the life of the condition.
  if (!trs) return;
  rt::WorkArea* a = !db.empty()     ? session.area(db)
                    : !home.empty() ? session.area(home)
                                    : session.current();
  if (a == nullptr) return;
  for (const rt::FieldInfo& f : a->afields())
    if (rt::ascii_iequal(f.name, fld)) of = f;
}

std::string IFILT_COND::filt() const {
  std::string out = qualified() + op + val;
  return zj ? "(" + out + ")" : out;
}

// Both parts pass through the same function, so field and value become text of the same form. For
// a numeric field grup of width 5 without decimals and the value v, they are str(grup,5) and
// str(v,5).
std::optional<std::string> IFILT_COND::ie(bool key) const {
  const std::string q = qualified();
  if (!trs) return key ? val : q;
  if (!of) return std::nullopt;
  // The key part is the index part read over the value instead of the field.
  const std::string& x = key ? val : q;
  switch (of->type) {
    case 'N':
    case 'F':
      return of->decimals > 0 ? fmt::format("str({},{},{})", x, of->width, of->decimals)
                              : fmt::format("str({},{})", x, of->width);
    case 'D':
      return "dtos(" + x + ")";
    case 'L':
      return "tran(" + x + ")";
    default:
      return std::nullopt;
  }
}

IFILT_TAG::IFILT_TAG(rt::Session& session, std::string name_, std::string cnt_, std::string db_,
                     std::string cv1_, std::string cv2_)
    : name(std::move(name_)),
      cnt(std::move(cnt_)),
      db(rt::ascii_lower(db_)),
      cv1(std::move(cv1_)),
      cv2(std::move(cv2_)),
      session_(session) {
  if (!article_table(db)) return;
  if (name == "gr") {
    conditions.emplace_back(session, "", "grup", cv1, true, "=", false, db);
  } else if (name == "lp") {
    conditions.emplace_back(session, "stoc", "tl", cv1, false, "=", false, db);
    conditions.emplace_back(session, "stoc", "lp", cv2, true, "=", false, db);
  } else if (name == "dc") {
    // upper() stands on both sides, so the comparison ignores case. With trs false these texts go
    // into the index as they are, without a field lookup.
    conditions.emplace_back(session, "", "upper(dema)", "upper(" + cv1 + ")", false, "=", false,
                            db);
    conditions.emplace_back(session, "", "upper(cath)", "upper(" + cv2 + ")", false, "=", false,
                            db);
  }
}

// Results are cleared first, so a facet that is switched off or whose switch fails to evaluate
// contributes nothing from an earlier run. An empty cnt, or one that gives no logical value,
// counts as off.
rt::Status IFILT_TAG::do_() {
  filt.clear();
  ie.clear();
  skto.clear();
  nt = false;
  if (!cnt.empty()) {
    auto on = rt::evaluate(cnt, session_, session_.settings());
    if (!on) return on.error();
    nt = on->type() == rt::Type::Logical && on->logical();
  }
  if (!nt) return rt::Status::ok();
  int built = 0;
  for (const IFILT_COND& c : conditions) {
    const std::string f = c.filt();
    const std::optional<std::string> index = c.ie(false);
    const std::optional<std::string> key = c.ie(true);
    // A condition lacking an index or key text is left out of the filter as well, which keeps
    // filt, ie and skto about the same comparisons.
    if (!index || !key) continue;
    ++built;
    if (!f.empty()) join(filt, f, " and ", true);
    join(ie, *index, "+", true);
    join(skto, *key, "+", true);
  }
  // With cv1 x and cv2 y, `dc` gives the filter (upper(dema)=upper(x) and upper(cath)=upper(y)),
  // the index upper(dema)+upper(cath) and the key upper(x)+upper(y).
  if (built > 1) filt = "(" + filt + ")";
  return rt::Status::ok();
}

std::vector<std::string> IFILT_TAG::related() const {
  std::vector<std::string> out;
  if (!nt) return out;
  for (const IFILT_COND& c : conditions) {
    if (c.db.empty() || rt::ascii_iequal(c.db, db) || !c.ie(false)) continue;
    bool seen = false;
    for (const std::string& r : out) seen = seen || rt::ascii_iequal(r, c.db);
    if (!seen) out.push_back(c.db);
  }
  return out;
}

IFILT::IFILT(rt::Session& session, std::string db_, std::string dtag_, std::string dkey_,
             std::string ifnm_, lib::Messages* messages)
    : db(std::move(db_)),
      dtag(std::move(dtag_)),
      dkey(std::move(dkey_)),
      ifnm(std::move(ifnm_)),
      xtag(dtag),
      session_(session),
      messages_(messages) {}

void IFILT::tadd(std::string_view name, std::string_view cnt, std::string_view cv1,
                 std::string_view cv2) {
  for (const IFILT_TAG& t : tags)
    if (t.name == name) return;
  // The replacement happens while the facet is added, so formset must be set before tadd; a later
  // change doesn't reach facets already stored.
  auto local = [&](std::string_view e) {
    return formset.empty() ? std::string(e) : replace_all(std::string(e), "thisformset", formset);
  };
  tags.emplace_back(session_, std::string(name), local(cnt), db, local(cv1), local(cv2));
}

rt::Status IFILT::dotags() {
  filt.clear();
  ie.clear();
  itnm.clear();
  skto.clear();
  ftgs = 0;
  itgs = 0;
  dkey = rt::ascii_lower(dkey);
  for (IFILT_TAG& t : tags) {
    if (rt::Status s = t.do_(); !s) return s;
    const std::string part = dkey.empty() ? t.ie : replace_all(t.ie, dkey, "");
    if (!part.empty()) ++itgs;
    if (!t.filt.empty()) {
      ++ftgs;
      join(filt, t.filt, " and ", ftgs > 1);
      join(skto, t.skto, "+", ftgs > 1);
    }
    if (!part.empty()) {
      join(ie, part, "+", itgs > 1);
      join(itnm, t.name, "_", true);
    }
  }
  // dkey was cut out of the facet parts above and goes in once, at the end, so rows with equal
  // facet values follow one another by dkey. skto gets no dkey: the key covers only the leading
  // facet parts.
  if (!ie.empty() && !dkey.empty()) ie += "+" + dkey;
  return rt::Status::ok();
}

std::vector<std::string> IFILT::related() const {
  std::vector<std::string> out;
  for (const IFILT_TAG& t : tags)
    for (const std::string& r : t.related()) {
      bool seen = false;
      for (const std::string& o : out) seen = seen || rt::ascii_iequal(o, r);
      if (!seen) out.push_back(r);
    }
  return out;
}

std::vector<IFILT::Generation> IFILT::generations() const {
  std::vector<Generation> out;
  for (const std::string& r : related()) {
    // An alias that isn't open keeps the maximum as its write count. An unreadable file time goes
    // to `ec` and doesn't throw.
    Generation g{r, std::numeric_limits<uint64_t>::max(), {}};
    if (rt::WorkArea* a = session_.area(r)) {
      g.writes = a->write_generation();
      std::error_code ec;
      g.written = std::filesystem::last_write_time(a->dbf(), ec);
    }
    out.push_back(std::move(g));
  }
  return out;
}

rt::Result<std::string> IFILT::for_engine(const std::string& text) const {
  if (text.empty()) return text;
  auto home = session_.find(db);
  if (!home) return home.error();
  // Each pass wraps the text once more. With relation expression cod into stoc, X becomes
  // iif(seek(cod,'stoc'),X,X); a second alias wraps that again, so X then stands four times and
  // the alias handled last is sought first.
  std::string out = text;
  for (const std::string& r : related()) {
    const rt::Relation* rel = nullptr;
    for (const rt::Relation& candidate : (*home)->relations())
      if (rt::ascii_iequal(candidate.target, r)) rel = &candidate;
    rt::WorkArea* target = session_.area(r);
    if (rel == nullptr || target == nullptr || target->current_order() == nullptr)
      return rt::Error(rt::err::kFunctionArgument,
                       fmt::format("The index filter of '{}' reads '{}', which it reaches "
                                   "through no relation on an index order",
                                   db, r));
    // iif evaluates its condition first: the seek puts the related alias on this row's
    // child before either branch reads it, found or not (at end of file its fields are blank).
    out = fmt::format("iif(seek({},'{}'),{},{})", rel->expression, rt::ascii_lower(r), out, out);
  }
  return out;
}

rt::Status IFILT::build(const std::string& tag, const std::string& condition) {
  auto a = session_.find(db);
  if (!a) return a.error();
  auto key = for_engine(ie);
  if (!key) return key.error();
  auto cond = for_engine(condition);
  if (!cond) return cond.error();
  rt::cdx::TagSpec spec;
  spec.expression = *key;
  spec.tag = tag;
  spec.of_file = ifnm;
  spec.condition = *cond;
  return (*a)->index_on(spec);
}

bool IFILT::has_op(std::string_view role) const {
  for (const IFILT_OP& op : cmx)
    if (op.role == role) return true;
  return false;
}

rt::Status IFILT::wrcmx(int m) {
  cmx.clear();
  auto found = session_.find(db);
  if (!found) return found.error();
  rt::WorkArea* a = *found;
  // The mode ends the tag name, as in gr_lp1 and gr_lp2, so a mode 1 tag holding only matching
  // rows can't be taken for a mode 2 tag over all rows.
  const std::string name = itnm + std::to_string(m);
  std::optional<rt::Value> key;
  if (!skto.empty()) {
    auto v = rt::evaluate(skto, session_, session_.settings());
    if (!v) return v.error();
    key = std::move(*v);
  }
  // Captures by value, because the closure stays in cmx after this call returns. The work area is
  // held as a plain pointer, so the table must stay open until docmx has run.
  auto set_key = [a, key]() -> rt::Status {
    if (!key) {
      a->clear_key();
      return rt::Status::ok();
    }
    return a->set_key(*key);
  };
  const std::string key_text = key ? key->display(session_.settings()) : std::string();

  if (m == 0) {
    // An empty filter still needs its command, or the one set by an earlier application would stay
    // in force.
    if (filt.empty())
      cmx.push_back({"sfilt0", "set filter to", [a] { return a->set_filter(""); }});
    else
      cmx.push_back(
          {"sfiltx", "set filter to " + filt, [a, f = filt] { return a->set_filter(f); }});
    return rt::Status::ok();
  }
  if (m == 1) {
    if (!ie.empty()) {
      cmx.push_back({"ifilt", fmt::format("index on {} tag {} of {} for {}", ie, name, ifnm, filt),
                     [this, name] { return build(name, filt); }});
    } else {
      cmx.push_back({"sord", "set order to " + dtag, [a, t = dtag] { return a->set_order(t); }});
      cmx.push_back({key ? "skeyx" : "skey0", "set key to " + key_text, set_key});
    }
    return rt::Status::ok();
  }
  const auto built = built_over_.find(name);
  // A tag is used again only if do2s lists it and the related tables look as they did when it was
  // built. One without a snapshot in built_over_ passes on the listing alone.
  const bool current =
      do2s->getkey(name) > 0 && (built == built_over_.end() || built->second == generations());
  if (!ie.empty() && !current) {
    cmx.push_back({"itag", fmt::format("index on {} tag {} of {}", ie, name, ifnm),
                   [this, name]() -> rt::Status {
                     if (rt::Status s = build(name, ""); !s) return s;
                     built_over_[name] = generations();
                     return rt::Status::ok();
                   }});
  } else {
    const std::string order = ie.empty() ? dtag : name;
    cmx.push_back({"sord", "set order to " + order, [a, order] { return a->set_order(order); }});
  }
  // The key comes after the index or order command because it applies to the order in force. The
  // tag enters do2s only once the key is set, so if that fails the next application builds it
  // again.
  cmx.push_back({"skey", "set key to " + key_text, [this, set_key, name]() -> rt::Status {
                   if (rt::Status s = set_key(); !s) return s;
                   if (!ie.empty()) do2s->addif(rt::Value::character(name), name);
                   return rt::Status::ok();
                 }});
  return rt::Status::ok();
}

rt::Result<double> IFILT::docmx() {
  const auto started = std::chrono::steady_clock::now();
  // Stops at the first failure; operations that already ran are not undone.
  for (IFILT_OP& op : cmx)
    if (rt::Status s = op.run(); !s) return s.error();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

rt::Status IFILT::do_(std::optional<int> mode_arg) {
  const int m = mode_arg.value_or(mode);
  if (rt::Status s = dotags(); !s) return s;
  if (rt::Status s = wrcmx(m); !s) return s;
  auto a = session_.find(db);
  if (!a) return a.error();
  const int previous = session_.selected();
  if (rt::Status s = session_.select((*a)->number()); !s) return s;
  const bool indexing = has_op("indeon");
  if (indexing && messages_) messages_->ww(1, "INDEXARE..");
  auto seconds = docmx();
  if (indexing && messages_) messages_->ww(0);
  if (!seconds) {
    (void)session_.select(previous);
    return seconds.error();
  }
  itime = *seconds;
  // Only a mode 1 index has its matching rows counted. With no key or no filter the whole table
  // counts, and in the remaining cases 0 means that no count was taken.
  if (has_op("ifilt")) {
    auto rows = (*a)->visible_records();
    if (!rows) {
      (void)session_.select(previous);
      return rows.error();
    }
    rcc = static_cast<long long>(rows->size());
  } else if (has_op("skey0") || has_op("sfilt0")) {
    rcc = (*a)->reccount();
  } else {
    rcc = 0;
  }
  const std::string before = xtag;
  xtag = (*a)->order();
  // The hook runs while db is still selected; the caller's selection comes back only at the end.
  if (!rt::ascii_iequal(before, xtag)) xtag_changed(before);
  if ((m == 1 || m == 2) && messages_) messages_->ww(0);
  return session_.select(previous);
}

}  // namespace lib
