/*
 * Describes the columns of detail grids from named setups and a table's fields. Each setup
 * function fills a DetailConfig, mostly comma lists of field names, and the DetailFamily
 * constructor turns it with the field list into columns and their widest masks. activate then cuts
 * the masks to the decimals the data uses, and widen lengthens one again when a value needs more.
 * setdfc writes colours and fonts as expression text, so its conditions are evaluated later, for
 * the row being shown.
 */
#include "flows/generation/detail_family.h"

#include <fmt/format.h>

#include <algorithm>

#include "lib/collections/list_procs.h"
#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace flows {
namespace {

// Other type letters get no digits, no spinner and no mask in the constructor.
bool numeric(char type) { return type == 'N' || type == 'F' || type == 'Y' || type == 'B'; }

// A count below zero gives an empty string; cast to size_t unchecked, it would become a huge
// length.
std::string nines(int n) { return std::string(static_cast<size_t>(n > 0 ? n : 0), '9'); }

// A negative exponent becomes one unit at that scale: -2 gives 0.01, while 2 gives 100.
rt::Decimal power10(int e) {
  if (e >= 0) {
    rt::Decimal v(1);
    for (int i = 0; i < e; ++i) v = v * rt::Decimal(10);
    return v;
  }
  return rt::Decimal::from_units(1, -e);
}

// With masks off the constructor collects no masks, and activate returns without scanning the
// table.
DetailConfig own_lists(std::string name, std::string help) {
  DetailConfig c;
  c.name = std::move(name);
  c.help = std::move(help);
  c.masks = false;
  return c;
}

// The list without the name, with commas at both ends.
std::string without(std::string_view list, std::string_view name) {
  // Taking cant out of ",cant,padaos,pctva," leaves ",padaos,pctva,". Names are compared whole and
  // without regard to case, empty items are dropped, and an empty list gives a single comma.
  std::string out = ",";
  size_t at = 0;
  while (at <= list.size()) {
    size_t comma = list.find(',', at);
    if (comma == std::string_view::npos) comma = list.size();
    const std::string_view item = list.substr(at, comma - at);
    if (!item.empty() && rt::ascii_lower(item) != rt::ascii_lower(name))
      out += std::string(item) + ",";
    at = comma + 1;
  }
  return out;
}

}  // namespace

bool in_list(std::string_view name, std::string_view list) { return lib::isin(name, list); }

// Only zeros after the point are dropped: 12.500 has 12500 units at scale 3 and gives 1. A whole
// 100 at scale 0 keeps its units, and zero at any scale gives 0.
int decimals_used(const rt::Decimal& v) {
  auto units = v.units();
  int scale = v.scale();
  while (scale > 0 && units % 10 == 0) {
    units /= 10;
    --scale;
  }
  return scale;
}

DetailConfig cdet() {
  DetailConfig c;
  c.name = "cdet_";
  return c;
}

DetailConfig cdetrx() {
  DetailConfig c = cdet();
  c.name = "cdetrx";
  c.help = "Rec externa automata";
  c.hclick_list = "denumire,codart,onrdo";
  c.loop_list = ",tva,prva,cantit,rn";
  c.valid_list = ",cant,pret,";
  c.hlght_list = "onrdo";
  return c;
}

// Up to level 3 cant can be edited; above that only new and ecb can. As cant is in dim1_list, its
// column starts without a mask and gets one only through z_set_all.
DetailConfig cdetre(int level) {
  DetailConfig c = cdet();
  c.name = "cdetre";
  c.help = "Rec automata din rec.ext";
  c.hclick_list = "denumire,codart,onrdo,ncrt,maguser";
  c.loop_list = ",tva,pftva,cantit,rn,nr";
  c.valid_list = std::string(level <= 3 ? ",cant" : "") + ",new,ecb,";
  c.hlght_list = "onrdo,cant,prun,lopa,";
  c.dim1_list = "cant";
  c.requery = true;
  c.refresh_button = true;
  c.save_button = true;
  c.highlight_row = true;
  c.delete_mark = false;
  c.buttons_right = true;
  return c;
}

// The form is compared exactly, so only OC in capitals adds the price fields to the gathered and
// editable lists. The spinner starts at 0.1, one unit at scale 1, and every column except palet
// can order the rows.
DetailConfig cdet1(std::string_view form) {
  DetailConfig c = own_lists("cdet1", "Oferta furnizor");
  const bool oc = form == "OC";
  c.loop_list = ",denumire,grupa,";
  c.gfld_list = std::string(",denumire,pftva,cantit,pretlei,cpalet,") +
                (oc ? "valuta,pretlei,prva,adaos,ada_grup,nmprva," : "");
  c.valid_list = std::string(",pftva,cantit,cpalet,") + (oc ? "valuta,pretlei,prva,adaos," : "");
  c.hlght_list = ",xpalet,cpalet,";
  c.spn_list = ",pftva,pretlei,prva,adaos,cantit,cpalet,";
  c.spin_start = rt::Decimal::from_units(1, 1);
  c.hclick_every = true;
  c.hclick_except = "palet";
  return c;
}

DetailConfig cdetfc() { return own_lists("cdetfc", "Comanda furnizor"); }
DetailConfig cdetcc() { return own_lists("cdetcc", "Comanda client"); }
DetailConfig cdettia() { return own_lists("cdettia", "Rec.interna automata"); }

// Any level but 1 takes cant out of the editable fields that DetailConfig starts with.
DetailConfig frmgrp2(int level) {
  DetailConfig c = own_lists("frmgrp2", "Receptie - inscriere preturi");
  if (level != 1) c.valid_list = without(c.valid_list, "cant");
  return c;
}

DetailConfig cdetrp(int level) {
  DetailConfig c = frmgrp2(level);
  c.name = "cdetrp";
  c.loop_list = ",redu,cantit,prva,tl,lp,artnr,lot,";
  c.valid_list = ",cant,padaos,pctva,";
  // The list was just replaced, which undid the removal made in frmgrp2, so cant has to be taken
  // out again.
  if (level != 1) c.valid_list = without(c.valid_list, "cant");
  c.hlght_list = ",pretin,pctva,padaos,cant,";
  c.spn_list = ",padaos,pctva,";
  return c;
}

DetailConfig prvcheck() {
  // The level passed here has no effect, because it touches only valid_list, which is replaced
  // below.
  DetailConfig c = frmgrp2(1);
  c.name = "prvcheck";
  c.valid_list = ",padaos,pctva,";
  c.requery = true;
  return c;
}

DetailConfig reimp() {
  DetailConfig c = own_lists("reimp", "Import receptie");
  c.loop_list = ",denumire,prva,cantit";
  c.valid_list = "cant,lp,lopa,pftva,pvftva,tva";
  c.hlght_list = "pftva,pvftva";
  c.spn_list = "cant,pftva,pvftva";
  return c;
}

// Kind re, form FA and number 12 give reFA12_ followed by the year in four digits and the month
// and day in two each.
std::string detail_listname(std::string_view fetr, std::string_view fldo, int64_t nrdo,
                            const rt::Date& day) {
  return fmt::format("{}{}{}_{:04}{:02}{:02}", fetr, fldo, nrdo, day.year(), day.month(),
                     day.day());
}

// Only these three classes are known by name, in any case and with or without the last underscore.
// The other setups are reached through their own functions, and nullopt tells the caller that the
// name is none of the three.
std::optional<DetailConfig> detail_config(std::string_view form_class, int level) {
  const std::string c = rt::ascii_lower(form_class);
  if (c == "cdet_" || c == "cdet") return cdet();
  if (c == "cdetrx" || c == "cdetrx_") return cdetrx();
  if (c == "cdetre" || c == "cdetre_") return cdetre(level);
  return std::nullopt;
}

// dim_list_ is copied from config_, because the parameter has been moved from by then; config_
// must therefore be declared before dim_list_ in the class.
DetailFamily::DetailFamily(DetailConfig config, const std::vector<rt::FieldInfo>& fields)
    : config_(std::move(config)), dim_list_(config_.dim_list) {
  for (const rt::FieldInfo& f : fields) {
    const std::string caption = rt::ascii_lower(f.name);
    // A field in loop_list gets neither a column nor a mask, so later lookups by its name return
    // null.
    if (in_list(caption, config_.loop_list)) continue;
    DetailColumn col;
    col.field = f.name;
    col.caption = caption;
    col.type = f.type;
    col.decimals = numeric(f.type) ? f.decimals : 0;
    // The width includes the decimal point: width 10 with 2 decimals leaves 7 whole digits, and
    // without decimals no place is taken off.
    col.integer_digits = numeric(f.type) ? f.width - col.decimals - (col.decimals > 0 ? 1 : 0) : 0;
    col.editable = in_list(caption, config_.valid_list);
    // AC
    col.gathered = in_list(caption, config_.gfld_list);
    col.highlighted = in_list(caption, config_.hlght_list);
    // With hclick_every the list works the other way round and names the columns that do not
    // order.
    col.orders = config_.hclick_every ? !in_list(caption, config_.hclick_except)
                                      : in_list(caption, config_.hclick_list);
    if (in_list(caption, config_.spn_list) && numeric(f.type)) {
      // With 7 whole digits and 2 decimals the last two values are 1000000 and 0.01.
      col.spinner =
          Spinner{config_.spin_start, power10(col.integer_digits - 1), power10(-col.decimals)};
    }
    col.currency_combo = caption == "valuta";
    // IDIM
    if (config_.masks && col.decimals > 0) {
      std::string mask = nines(col.integer_digits) + "." + nines(col.decimals);
      // Every field with decimals has its mask kept here, 9999999.99 for 7 and 2 digits, but a
      // column shows it at once only if it is editable, allowed by dim_list and not in dim1_list.
      dim_.emplace_back(caption, mask);
      if ((config_.dim_list.empty() || in_list(caption, config_.dim_list)) &&
          !in_list(caption, config_.dim1_list) && col.editable) {
        col.mask = mask;
      }
    }
    columns_.push_back(std::move(col));
  }
}

// The match is exact, so the caption must be given in small letters. The pointer goes into
// columns_ and holds only while that vector does not change.
DetailColumn* DetailFamily::column(std::string_view caption) {
  for (DetailColumn& c : columns_) {
    if (c.caption == caption) return &c;
  }
  return nullptr;
}

std::string* DetailFamily::dim_of(std::string_view caption) {
  for (auto& [key, mask] : dim_) {
    if (key == caption) return &mask;
  }
  return nullptr;
}

rt::Status DetailFamily::activate(rt::WorkArea& w) {
  if (!config_.masks) return rt::Status::ok();
  // An empty list means all masked fields, and it must be filled before z_calc, which skips names
  // not in it. z_set_all comes last, as it copies the masks z_calc has cut.
  if (dim_list_.empty()) {
    for (const auto& [key, mask] : dim_) dim_list_ += key + ",";
  }
  if (auto st = z_calc(w); !st.is_ok()) return st;
  z_set_all();
  return rt::Status::ok();
}

rt::Status DetailFamily::z_calc(rt::WorkArea& w) {
  struct Field {
    std::string* mask;
    size_t index;
    int used = 0;
  };
  std::vector<Field> fields;
  for (auto& [key, mask] : dim_) {
    if (!in_list(key, dim_list_)) continue;
    if (auto i = w.field_index(key)) fields.push_back({&mask, *i});
  }
  if (fields.empty()) return rt::Status::ok();
  // Record 0 marks that there was no current record, in which case the return at the end is left
  // out.
  const int32_t here = w.eof() ? 0 : w.recno();
  const auto count = static_cast<int32_t>(w.reccount());
  for (int32_t r = 1; r <= count; ++r) {
    if (auto st = w.go(r); !st.is_ok()) return st;
    for (Field& f : fields) {
      auto v = w.value(f.index);
      if (!v) return v.error();
      if (v->is_null()) continue;
      f.used = std::max(f.used, decimals_used(v->number()));
    }
  }
  // The whole digits stay and only the decimals are rebuilt from the widest value. If 1.50 and
  // 2.25 occur, two nines follow the point; if all values are whole, the point goes too.
  for (Field& f : fields) {
    const std::string whole = f.mask->substr(0, f.mask->find('.'));
    *f.mask = f.used > 0 ? whole + "." + nines(f.used) : whole;
  }
  if (here > 0) return w.go(here);
  return rt::Status::ok();
}

// Without all, only the columns named in dim_list_ take their mask; a column with no entry in dim_
// keeps what it has.
void DetailFamily::z_set_all(bool all) {
  for (DetailColumn& c : columns_) {
    if (!all && !in_list(c.caption, dim_list_)) continue;
    if (const std::string* mask = dim_of(c.caption)) c.mask = *mask;
  }
}

bool DetailFamily::widen(std::string_view caption, const rt::Decimal& v) {
  std::string* mask = dim_of(caption);
  DetailColumn* col = column(caption);
  if (mask == nullptr || col == nullptr || col->mask.empty()) return false;
  const size_t point = mask->find('.');
  const int shown = point == std::string::npos ? 0 : static_cast<int>(mask->size() - point - 1);
  // Capped at the field's own decimals. With one decimal shown and two in the field, 1.25 widens
  // the mask to two, and 1.234 also stops at two. A mask is never narrowed here.
  const int used = std::min(decimals_used(v), col->decimals);
  if (used <= shown) return false;
  *mask = mask->substr(0, point) + "." + nines(used);
  col->mask = *mask;
  return true;
}

Rgb DetailFamily::row_colour(bool deleted) { return deleted ? kDeletedRow : Rgb{}; }

namespace {

std::string rgb(const Rgb& c) { return fmt::format("RGB({},{},{})", c.r, c.g, c.b); }

// The colour `c` where `cond` holds, else what the column had.
void paint(DetailColumn& col, const std::string& cond, const Rgb& c) {
  // The old expression becomes the else part, so the colour painted last wins where conditions
  // overlap. An empty condition would make a broken IIF, so it paints nothing.
  if (cond.empty()) return;
  col.forecolor = fmt::format("IIF({}, {}, {})", cond, rgb(c), col.forecolor);
}

}  // namespace

void DetailFamily::h_tooltips() {
  if (DetailColumn* c = column("cant")) c->tooltip = std::string(kSpinnerTip);
}

void DetailFamily::setdfc(const RuleRows& rule_rows) {
  // Without a rule source every condition is empty, and the colours that depend on rules are left
  // out.
  auto rows = [&](std::string_view key) { return rule_rows ? rule_rows(key) : std::string(); };
  // Starting each expression afresh keeps a second call from nesting the old ones deeper.
  for (DetailColumn& c : columns_) {
    c.forecolor = fmt::format("IIF(DELETED(), {}, {})", rgb(kDeletedRow), rgb(Rgb{}));
  }
  if (config_.name == "cdetrx") {
    // The condition names both fields, so it is used only when both have columns.
    if (column("cant") && column("tcant_")) paint(*column("tcant_"), "cant <> tcant_", kOrange);
    if (column("pret") && column("pftva")) paint(*column("pftva"), "pret <> pftva", kOrange);
  }
  if (config_.name == "cdetre") {
    const std::string ecb = rows("ecb");
    for (DetailColumn& c : columns_) {
      c.bold = "nr = 1";
      c.italic = ecb.empty() ? std::string() : ecb;
      if (c.caption == "mcutie") {
        paint(c, rows("ecut"), kOrange);
      } else if (c.caption != "cutie" && c.caption != "artnr" && c.caption != "manr") {
        paint(c, rows("new"), kBlue);
      }
    }
    // Painted after the new rule, so on mcodbar the orange of ecb wins over the blue. manr was
    // left out of that rule above and takes its blue from eanr alone.
    if (DetailColumn* c = column("mcodbar")) paint(*c, ecb, kOrange);
    if (DetailColumn* c = column("manr")) paint(*c, rows("eanr"), kBlue);
    if (DetailColumn* c = column("tmcant")) paint(*c, rows("ecant"), kOrange);
  }
}

}  // namespace flows
