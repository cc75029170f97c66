/*
 * Brings one client's balance figures up to date and colours a page's boxes by them. update()
 * refreshes the row, copies it, has rdntrs1() work out and store the untransferred value, reads
 * the limit and only then calls setcolors(), which uses just the members.
 */
#include "output/clsd.h"

#include <sstream>

#include "runtime/value/ascii.h"

namespace output {

namespace {

bool is(std::string_view a, std::string_view b) { return rt::ascii_iequal(a, b); }

}  // namespace

Clsd::Clsd(ClsdRefr& refr, lib::Messages& messages, int vfclsd_level)
    : vfclsd(vfclsd_level), refr_(refr), messages_(messages) {}

std::vector<std::string> Clsd::box_names() {
  std::vector<std::string> out;
  std::istringstream in(vfclsd_lst);
  for (std::string n; in >> n;) out.push_back(n);
  return out;
}

void Clsd::setcolors(BalancePage& page) const {
  if (vfclsd <= 1) return;
  const std::vector<std::string> names = box_names();
  if (page.is_header_page() && !page.document_is_new()) {
    for (const std::string& n : names)
      if (page.has_box(n)) page.set_box_color(n, kGrey);
    return;
  }
  for (const std::string& n : names) {
    if (!page.has_box(n)) continue;
    if (const std::optional<bool> empty = page.box_empty(n))
      page.set_box_color(n, *empty ? kGrey : kBlack);
  }
  // Strictly more than 3 days: on 10 March a due date of 7 March is still in order, 6 March is
  // overdue.
  const bool overdue = !uscadent.is_empty() && uscadent < today().plus_days(-3);
  const bool over_limit = t_sold + ntrsfrt > soldl;
  // A second pass, so that red replaces the grey or black just set.
  for (const std::string& n : names) {
    if (!page.has_box(n)) continue;
    if ((is(n, "tbssold") && (overdue || over_limit)) || (is(n, "tbssoldl") && over_limit) ||
        (is(n, "tbsuscad") && overdue))
      page.set_box_color(n, kRed);
  }
}

void Clsd::update(int64_t cc, BalancePage& page) {
  if (vfclsd <= 1) return;
  if (!refr_.ct1(cc)) return;
  // Read after ct1(), which refreshes it; a client without a row counts as all zeros and no due
  // date.
  const ClsdRow r = refr_.row(cc).value_or(ClsdRow{});
  t_doc = r.t_doc;
  t_inca = r.t_inca;
  t_sold = r.t_sold;
  uscadent = r.uscadent;
  rdntrs1(cc);
  soldl = refr_.soldl(cc);
  setcolors(page);
}

void Clsd::rdntrs1(int64_t cc) {
  ntrsfrt = refr_.nt1(cc).round(2);
  // Cleared first, so it holds only this call's failure.
  gatherr = 0;
  if (ntrsfrt.is_zero() && !refr_.row(cc)) return;
  if (rt::Status st = refr_.write_ntrsfrt(cc, ntrsfrt); !st) ongatherr(cc, st.error());
}

void Clsd::ongatherr(int64_t cc, const rt::Error& error) {
  messages_.msgbox(refr_.client_name(cc) + std::string(kClsdInUse),
                   {"Campurile de sold ale clientului nu s-au actualizat,",
                    "deoarece un alt utilizator din retea", "lucreaza acum cu datele clientului."});
  gatherr = error.number;
}

}  // namespace output
