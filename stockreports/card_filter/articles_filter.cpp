/*
 * Adds the window's stock conditions to the base filter of the articles list. run() goes through
 * the base's do_, and wrcmx() lets the base queue its commands in cmx before it adds its own for
 * the articles and for stnoskip. filt1() turns the switches into the two condition texts, reading
 * them at each run.
 */
#include "stockreports/card_filter/articles_filter.h"

namespace stock {

namespace {

// An empty condition keeps its key in the list but adds no text, so a list of empty conditions
// gives an empty filter.
std::string joined(const ArticlesFilter::Conditions& list) {
  std::string out;
  for (const auto& [key, cond] : list) {
    if (cond.empty()) continue;
    if (!out.empty()) out += " and ";
    out += cond;
  }
  return out;
}

// The parentheses keep an "or" inside one condition from reaching into the other.
std::string both(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return "(" + a + ") and (" + b + ")";
}

}  // namespace

ArticlesFilter::ArticlesFilter(rt::Session& session, std::string dkey,
                               std::function<ArticlesFilterSwitches()> switches,
                               lib::Messages* messages)
    : IFILT(session, "fmdc", "dc", std::move(dkey), "fmdc_flt", messages),
      switches_(std::move(switches)) {
  mode = 1;
}

// Clears the two texts but appends to flx1 and flx2, so the caller empties those lists first or
// the old conditions stay in force.
void ArticlesFilter::filt1() {
  filt11.clear();
  filt12.clear();
  const ArticlesFilterSwitches sw = switches_ ? switches_() : ArticlesFilterSwitches{};
  if (sw.nstz) {
    flx1.push_back({"nstz", "stoc.stoc<>0"});
    flx2.push_back({"nstz", "stoc<>0"});
  } else {
    flx2.push_back({"nstz0", ""});
    if (sw.fullnm)
      flx1.push_back({"nstz0", ""});
    else
      flx1.push_back({"nfullnm", "!eof(\"stoc\")"});
  }
  filt11 = joined(flx1);
  filt12 = joined(flx2);
}

rt::Status ArticlesFilter::wrcmx(int m) {
  if (rt::Status s = IFILT::wrcmx(m); !s) return s;
  const ArticlesFilterSwitches sw = switches_ ? switches_() : ArticlesFilterSwitches{};
  if (sw.pg1mode != 0) return rt::Status::ok();
  flx1.clear();
  flx2.clear();
  filt1();
  rt::Session& s = session();
  const std::string articles = m == 0 ? both(filt, filt11) : filt11;
  // In mode 0 the joined text already holds the selection, so the base's own filter commands are
  // dropped and one filter is set on the articles.
  if (m == 0)
    std::erase_if(cmx, [](const lib::IFILT_OP& op) { return op.role.starts_with("sfilt"); });
  // The texts are captured by value because the command runs after this method has returned.
  cmx.push_back({"sfiltx", "set filter to " + articles + " in " + db, [&s, articles, a = db] {
                   auto area = s.find(a);
                   if (!area) return rt::Status(area.error());
                   return (*area)->set_filter(articles);
                 }});
  cmx.push_back({"sfiltx", "set filter to " + filt12 + " in stnoskip", [&s, f = filt12] {
                   rt::WorkArea* area = s.area("stnoskip");
                   // A missing stnoskip area is accepted, while a missing articles area above is
                   // an error.
                   return area ? area->set_filter(f) : rt::Status::ok();
                 }});
  return rt::Status::ok();
}

rt::Status ArticlesFilter::run(std::optional<int> m) {
  if (rt::Status s = do_(m); !s) return s;
  bool place_on = false;
  for (const lib::IFILT_TAG& t : tags) {
    if (t.name == "lp" && t.nt) place_on = true;
  }
  extended = place_on || !filt11.empty();
  return rt::Status::ok();
}

void ArticlesFilter::xtag_changed(const std::string& /*previous*/) {
  if (on_xtag) on_xtag(xtag);
}

}  // namespace stock
