/*
 * Accumulates the totals of a printed document and answers report expressions about them. vars()
 * runs one line through the parts listed in kTotals, adds them to totals_, and adds the line to
 * the sums of its VAT rate in rates_. A report gets there through call(), which first collects the
 * line from the current row with current_line(), and reads the sums back through bind() and
 * value(). The position in kTotals ties this together, being both the index into totals_ and the
 * slot number. Names not known here go to the outer resolver.
 */
#include "printing/reports/print_vars.h"

#include <fmt/format.h>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace printing {
namespace {

const rt::Decimal kPercent = *rt::Decimal::parse("0.01");

// Takes a product that still carries a percentage and scales it down: pct(54 * 21) is 11.34.
rt::Decimal pct(const rt::Decimal& x) { return x * kPercent; }

// Trimmed and lowercased first, so "RE " from a fixed-width field counts too.
bool receipt_line(const LineValues& l) { return rt::ascii_lower(lib::trimmed(l.fetr)) == "re"; }

using F = LineFunctions;

// The order matters: an entry's position is its slot in bind() and its place in totals_. A new
// entry is picked up by vars(), total() and bind() without other changes, and its name then hides
// the same unqualified name of the outer resolver.
const std::vector<TotalDef> kTotals = {
    {"sftve", "valoarea fara TVA",
     [](const LineValues& l, bool t, const rt::Decimal&) { return F::FTVA(l, t); },
     RateFilter::All},
    {"svtve", "TVA", [](const LineValues& l, bool t, const rt::Decimal&) { return F::VTVA(l, t); },
     RateFilter::All},
    {"sctve", "valoarea cu TVA",
     [](const LineValues& l, bool t, const rt::Decimal&) { return F::CTVA(l, t); },
     RateFilter::All},
    {"sdftve", "discountul din valoarea fara TVA",
     [](const LineValues& l, bool t, const rt::Decimal& d) { return pct(F::FTVA(l, t) * d); },
     RateFilter::All},
    {"sdvtve", "discountul din TVA",
     [](const LineValues& l, bool t, const rt::Decimal& d) { return pct(F::VTVA(l, t) * d); },
     RateFilter::All},
    {"sftv1", "valoarea fara TVA dupa discount",
     [](const LineValues& l, bool t, const rt::Decimal& d) {
       // With a value of 54 and a discount of 5 percent this adds 54 - 2.70 = 51.30.
       return F::FTVA(l, t) - pct(F::FTVA(l, t) * d);
     },
     RateFilter::All},
    {"prft", "valoarea de gestiune fara TVA",
     [](const LineValues& l, bool, const rt::Decimal&) { return F::FTVAG(l); }, RateFilter::All},
    {"prct", "valoarea de gestiune cu TVA",
     [](const LineValues& l, bool, const rt::Decimal&) { return F::FTVAG(l) + F::VTVAG(l); },
     RateFilter::All},
    {"ftv", "adaosul fara TVA",
     [](const LineValues& l, bool t, const rt::Decimal&) { return F::FTVA(l, t) - F::FTVAG(l); },
     RateFilter::All},
    {"vtv", "adaosul din TVA",
     [](const LineValues& l, bool t, const rt::Decimal&) { return F::VTVA(l, t) - F::VTVAG(l); },
     RateFilter::All},
    {"ct0", "valoarea cu TVA a liniilor cu cota 0",
     [](const LineValues& l, bool t, const rt::Decimal&) { return F::CTVA(l, t); },
     RateFilter::Zero},
    {"ctk", "valoarea cu TVA a liniilor cu cota standard",
     [](const LineValues& l, bool t, const rt::Decimal&) { return F::CTVA(l, t); },
     RateFilter::Standard},
    {"ctk3", "valoarea cu TVA a liniilor cu celelalte cote",
     [](const LineValues& l, bool t, const rt::Decimal&) { return F::CTVA(l, t); },
     RateFilter::Other},
};

// Added to the outer resolver's slots to keep them apart from the totals' own, which start at 0:
// outer slot 2 is handed out as 1048578 and value() takes the offset off again.
constexpr rt::Slot kOuter = 1 << 20;

// A line field of the current row, through the expression's resolver; blank when the row has
// no such field.
rt::Result<rt::Value> field(rt::Resolver& r, std::string_view name) {
  auto slot = r.bind(rt::NameRef{"", name, false});
  // A failed bind is not passed on as an error, so a report whose rows lack, say, `tvai` still
  // works. A failure to read a field that was bound does go back to the caller.
  if (!slot) return rt::Value::null(rt::Type::Character);
  return r.value(*slot);
}

// Fills the line through tables of field names and member pointers. A field that is missing or
// null leaves its member as constructed.
rt::Result<LineValues> current_line(rt::Resolver& r) {
  LineValues l;
  struct Text {
    const char* name;
    std::string* to;
  } texts[] = {{"fetr", &l.fetr}, {"tl", &l.tl}};
  for (const Text& t : texts) {
    auto v = field(r, t.name);
    if (!v) return v.error();
    // A value that is not text is passed over here, while the numeric fields below report a wrong
    // type.
    if (v->is_text()) *t.to = v->text();
  }
  struct Number {
    const char* name;
    rt::Decimal* to;
  } numbers[] = {{"cant", &l.cant}, {"prun", &l.prun}, {"prva", &l.prva},
                 {"redu", &l.redu}, {"tva", &l.tva},   {"tvai", &l.tvai}};
  for (const Number& n : numbers) {
    auto v = field(r, n.name);
    if (!v) return v.error();
    // Must precede the type check: field() gives a character null for a missing field, which is to
    // be skipped and not reported as non-numeric.
    if (v->is_null()) continue;
    if (!v->is_number())
      return rt::Error(rt::err::kFunctionArgument,
                       fmt::format("Campul {} al liniei nu este numeric", n.name));
    *n.to = v->number();
  }
  return l;
}

}  // namespace

// The one place where the rate is chosen. VTVAG, VTVA, CTVA and the grouping in vars() all go
// through it, so a line's VAT and its rate group agree.
rt::Decimal LineFunctions::GTVA(const LineValues& l) { return receipt_line(l) ? l.tvai : l.tva; }

// Returning 0 for tvam also makes FTVA, VTVA and CTVA 0, as they build on this price. Otherwise 20
// with redu 10 gives 18.
rt::Decimal LineFunctions::PRVAR(const LineValues& l, bool tvam) {
  if (tvam) return rt::Decimal(0);
  return l.prva * (rt::Decimal(1) - pct(l.redu));
}

rt::Decimal LineFunctions::FTVA(const LineValues& l, bool tvam) { return PRVAR(l, tvam) * l.cant; }

rt::Decimal LineFunctions::FTVAG(const LineValues& l) { return l.prun * l.cant; }

rt::Decimal LineFunctions::VTVAG(const LineValues& l) { return pct(FTVAG(l) * GTVA(l)); }

// `tl` is trimmed but not lowercased, so the case of "fc" counts here.
rt::Decimal LineFunctions::CCOR(const LineValues& l, bool tvam) {
  return lib::trimmed(l.tl) == "fc" && !tvam ? VTVAG(l) : rt::Decimal(0);
}

// For a "fc" line sold at 50 and costing 40, rate 21: 10.50 - 8.40 = 2.10.
rt::Decimal LineFunctions::VTVA(const LineValues& l, bool tvam) {
  return pct(FTVA(l, tvam) * GTVA(l)) - CCOR(l, tvam);
}

// Equals FTVA + VTVA written out. A change to the VAT formula has to be made in both, or sctve
// stops being sftve plus svtve.
rt::Decimal LineFunctions::CTVA(const LineValues& l, bool tvam) {
  return FTVA(l, tvam) + pct(FTVA(l, tvam) * GTVA(l)) - CCOR(l, tvam);
}

const std::vector<TotalDef>& totals_table() { return kTotals; }

// `outer` is borrowed and may be null; when given, it has to outlive this object. totals_ gets one
// element per table entry, which the indexing in vars() and value() relies on.
PrintVars::PrintVars(Settings settings, rt::Resolver* outer)
    : settings_(std::move(settings)), outer_(outer), totals_(kTotals.size()) {}

// Needed before the same object serves another run, since vars() only adds. The rate entries are
// removed, not zeroed; the settings stay.
void PrintVars::reset() {
  totals_.assign(kTotals.size(), rt::Decimal(0));
  rates_.clear();
}

void PrintVars::vars(const LineValues& line) {
  const rt::Decimal rate = LineFunctions::GTVA(line);
  for (size_t i = 0; i < kTotals.size(); ++i) {
    const TotalDef& t = kTotals[i];
    bool takes = true;
    // Zero, Standard and Other split the lines without overlap, so ct0 + ctk + ctk3 equals sctve.
    // The test against 0 in Standard keeps this true even if standard_rate is 0.
    switch (t.rates) {
      case RateFilter::All:
        break;
      case RateFilter::Zero:
        takes = rate == rt::Decimal(0);
        break;
      case RateFilter::Standard:
        takes = rate != rt::Decimal(0) && rate == settings_.standard_rate;
        break;
      case RateFilter::Other:
        takes = rate != rt::Decimal(0) && rate != settings_.standard_rate;
        break;
    }
    if (takes) totals_[i] += t.part(line, settings_.tvam, settings_.disc);
  }
  // The first line of a rate creates its entry. The key is the rate from GTVA, so a receipt line
  // at 11 joins ordinary lines at 11.
  RateTotals& r = rates_[rate];
  r.ftva += LineFunctions::FTVA(line, settings_.tvam);
  r.vtva += LineFunctions::VTVA(line, settings_.tvam);
  r.ctva += LineFunctions::CTVA(line, settings_.tvam);
}

// An unknown name gives 0, the same as a total that no line has reached.
rt::Decimal PrintVars::total(std::string_view name) const {
  for (size_t i = 0; i < kTotals.size(); ++i) {
    if (rt::ascii_iequal(kTotals[i].name, name)) return totals_[i];
  }
  return rt::Decimal(0);
}

rt::Result<rt::Slot> PrintVars::bind(const rt::NameRef& ref) {
  // Only unqualified names can be totals; a name with an alias goes straight to the outer
  // resolver.
  if (ref.alias.empty()) {
    for (size_t i = 0; i < kTotals.size(); ++i) {
      if (rt::ascii_iequal(kTotals[i].name, ref.name)) return static_cast<rt::Slot>(i);
    }
  }
  if (!outer_)
    return rt::Error(rt::err::kVariableNotFound,
                     fmt::format("variable '{}' is not found", ref.name));
  auto s = outer_->bind(ref);
  if (!s) return s.error();
  return *s + kOuter;
}

// Reads the sum as it stands at the call, so a detail band sees a running total and a summary band
// the final one.
rt::Result<rt::Value> PrintVars::value(rt::Slot slot) {
  if (slot >= 0 && slot < static_cast<rt::Slot>(totals_.size()))
    return rt::Value::numeric(totals_[static_cast<size_t>(slot)]);
  if (!outer_) return rt::Error(rt::err::kVariableNotFound, "variable slot is not known");
  return outer_->value(slot - kOuter);
}

bool PrintVars::is_array(std::string_view name) { return outer_ && outer_->is_array(name); }

rt::Result<rt::Value> PrintVars::array_element(std::string_view name, int row, int col) {
  if (!outer_) return rt::Error(rt::err::kVariableNotFound, fmt::format("array {}", name));
  return outer_->array_element(name, row, col);
}

rt::Array* PrintVars::array(std::string_view name) {
  return outer_ ? outer_->array(name) : nullptr;
}

rt::Result<rt::Array*> PrintVars::declare_array(std::string_view name) {
  if (!outer_) return rt::Error(rt::err::kVariableNotFound, fmt::format("array {}", name));
  return outer_->declare_array(name);
}

// An empty optional means the function is not known here or further out. Arguments to the
// functions answered here are not read, as their input is the current row.
std::optional<rt::Result<rt::Value>> PrintVars::call(const rt::ExternalCall& c) {
  const std::string name = rt::ascii_lower(c.name);
  using Fn = rt::Decimal (*)(const LineValues&, bool);
  // The lambdas give functions that take no tvam the common signature of the table.
  static const std::map<std::string, Fn> line_functions = {
      {"gtva", [](const LineValues& l, bool) { return F::GTVA(l); }},
      {"prvar", &F::PRVAR},
      {"ftva", &F::FTVA},
      {"ftvag", [](const LineValues& l, bool) { return F::FTVAG(l); }},
      {"vtvag", [](const LineValues& l, bool) { return F::VTVAG(l); }},
      {"ccor", &F::CCOR},
      {"vtva", &F::VTVA},
      {"ctva", &F::CTVA}};
  const auto fn = line_functions.find(name);
  if (name != "vars" && fn == line_functions.end()) return outer_ ? outer_->call(c) : std::nullopt;
  if (c.resolver == nullptr)
    return rt::Result<rt::Value>(
        rt::Error(rt::err::kFunctionArgument, fmt::format("{}() fara linie curenta", name)));
  auto line = current_line(*c.resolver);
  // Leaving before vars() means a line that could not be read adds nothing to the totals.
  if (!line) return rt::Result<rt::Value>(line.error());
  if (name == "vars") {
    vars(*line);
    // An empty string lets a report write vars()+str(...) and print only the second part.
    return rt::Result<rt::Value>(rt::Value::character(""));
  }
  // `fn` is valid here: "vars" is the one name let through without a table entry, and it has
  // returned above.
  return rt::Result<rt::Value>(rt::Value::numeric(fn->second(*line, settings_.tvam)));
}

}  // namespace printing
