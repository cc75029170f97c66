#include "stockreports/card_window/fisamag_state.h"

#include <utility>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace stock {

namespace {

using lib::trimmed;

bool logical(const rt::Value& v) { return v.type() == rt::Type::Logical && v.logical(); }
int integer(const rt::Value& v, int fallback) {
  return v.is_number() ? static_cast<int>(v.number().to_int64()) : fallback;
}

}  // namespace

const std::vector<std::string>& fisamag_setting_names() {
  static const std::vector<std::string> names = {"fullnm",    "nstz",     "demamode", "codartmode",
                                                 "grupamode", "lopamode", "pg1mode",  "showpg2",
                                                 "pg2mode",   "flt_mode", "artnr"};
  return names;
}

FisamagState::FisamagState(bool issqs, FisamagHost* host)
    : issqs_(issqs), host_(host ? host : &none_) {}

void FisamagState::cold() {
  fullnm_changed = nstz_changed = false;
  query_stale = true;
  host_->coldrefresh();
}

void FisamagState::rebuild(bool gotop) {
  fullnm_changed = nstz_changed = false;
  query_stale = true;
  if (pg1mode > 0) {
    host_->coldrefresh();
  } else {
    host_->dorefresh(gotop);
  }
}

void FisamagState::set_pg1mode(int mode) {
  if (mode < 0 || mode > 3) mode = 0;
  if (issqs_ && mode > 0 && !booted) mode = 0;
  if (pg1_assigned_ && mode == pg1mode) {
    host_->movement_key();
    if (fullnm_changed || nstz_changed) {
      fullnm_changed = nstz_changed = false;
      query_stale = true;
      host_->dorefresh(false);
    }
    return;
  }
  pg1_assigned_ = true;
  pg1mode = mode;
  pdfdoc();
  if (mode == 0) {
    cc1 = "fmdc";
    ntlp = false;  // the place tick is off (and, on local tables, disabled) in the detail
  } else {
    grlp = mode == 1 || mode == 2;
    grpru = mode == 1;
    cc1 = "_pgfg1";
  }
  host_->mode_shown();
  host_->movement_key();
  host_->save_articles_layout();
  cold();
}

void FisamagState::set_fullnm(bool on) {
  if (on != fullnm) fullnm_changed = true;
  fullnm = on;
  host_->looks_shown();
}

void FisamagState::set_nstz(bool on) {
  if (on != nstz) nstz_changed = true;
  nstz = on;
  host_->looks_shown();
}

void FisamagState::set_ntg(bool on) {
  if (!rdwh || on == ntg) {
    ntg = on;
    return;
  }
  query_stale = true;
  ntg = on;
  const CardRow row = host_->current_row();
  rebuild(!row.valid || row.grup != grup);
}

void FisamagState::set_ntdema(bool on) {
  if (!rdwh || on == ntdema) {
    ntdema = on;
    return;
  }
  query_stale = true;
  ntdema = on;
  const CardRow row = host_->current_row();
  rebuild(!row.valid || rt::ascii_upper(trimmed(row.dema)) != rt::ascii_upper(trimmed(dema)) ||
          rt::ascii_upper(trimmed(row.cath)) != rt::ascii_upper(trimmed(cath)));
  host_->looks_shown();
}

void FisamagState::set_ntlp(bool on) {
  if (!rdwh || on == ntlp) {
    ntlp = on;
    return;
  }
  query_stale = true;
  ntlp = on;
  if (issqs_) host_->requery_articles();
  if (pg1mode > 0) {
    cold();
  } else if (flt_mode == 0 || issqs_) {
    rebuild(true);
  }
}

void FisamagState::set_flt_mode(int mode) {
  flt_mode = mode;
  host_->filter_mode_shown();
}

int FisamagState::search_mode(CardField f) const {
  switch (f) {
    case CardField::kCodart:
      return codartmode;
    case CardField::kDema:
      return demamode;
    case CardField::kGrupa:
      return grupamode;
    case CardField::kLopa:
      return lopamode;
  }
  return 0;
}

void FisamagState::set_search_mode(CardField f, int mode) {
  if (mode < 0 || mode > 3) mode = 0;
  switch (f) {
    case CardField::kCodart:
      codartmode = mode;
      break;
    case CardField::kDema:
      demamode = mode;
      break;
    case CardField::kGrupa:
      grupamode = mode;
      break;
    case CardField::kLopa:
      lopamode = mode;
      break;
  }
}

void FisamagState::step_search_mode(CardField f, bool double_click) {
  const int m = search_mode(f);
  if (!double_click && m == 0) return;
  set_search_mode(f, (m + 1) % 4);
}

std::string FisamagState::mode_mark(CardField f) const {
  return search_mode(f) == 0 ? "\xbb" : "%";
}

void FisamagState::set_dema(std::string v) {
  dema = std::move(v);
  pdfdoc();
}

void FisamagState::set_cath(std::string v) {
  cath = std::move(v);
  pdfdoc();
}

void FisamagState::set_artnr(int v) {
  if (v == artnr) return;
  artnr = v;
  if (issqs_ && booted) host_->requery_movements();
}

void FisamagState::set_booted(bool v) { booted = v; }

void FisamagState::set_pg2mode(int mode) {
  pg2mode = mode;
  pdfdoc();
}

void FisamagState::set_showpg2(bool on) {
  showpg2 = on;
  if (on) showpg2_booted = true;
}

void FisamagState::apply_settings(const std::vector<std::pair<std::string, rt::Value>>& saved) {
  auto find = [&saved](const std::string& n) -> std::optional<rt::Value> {
    for (const auto& [name, value] : saved)
      if (rt::ascii_lower(name) == n) return value;
    return std::nullopt;
  };
  for (const std::string& n : fisamag_setting_names()) {
    const std::optional<rt::Value> v = find(n);
    if (n == "fullnm") set_fullnm(v ? logical(*v) : fullnm);
    if (n == "nstz") set_nstz(v ? logical(*v) : nstz);
    if (n == "demamode") set_search_mode(CardField::kDema, v ? integer(*v, demamode) : demamode);
    if (n == "codartmode")
      set_search_mode(CardField::kCodart, v ? integer(*v, codartmode) : codartmode);
    if (n == "grupamode")
      set_search_mode(CardField::kGrupa, v ? integer(*v, grupamode) : grupamode);
    if (n == "lopamode") set_search_mode(CardField::kLopa, v ? integer(*v, lopamode) : lopamode);
    if (n == "pg1mode") set_pg1mode(v ? integer(*v, pg1mode) : pg1mode);
    if (n == "showpg2") set_showpg2(v ? logical(*v) : showpg2);
    if (n == "pg2mode") set_pg2mode(v ? integer(*v, pg2mode) : pg2mode);
    if (n == "flt_mode") set_flt_mode(v ? integer(*v, flt_mode) : flt_mode);
    if (n == "artnr") artnr = v ? integer(*v, artnr) : artnr;
  }
}

std::vector<std::pair<std::string, rt::Value>> FisamagState::settings() const {
  return {
      {"fullnm", rt::Value::logical(fullnm)},       {"nstz", rt::Value::logical(nstz)},
      {"demamode", rt::Value::numeric(demamode)},   {"codartmode", rt::Value::numeric(codartmode)},
      {"grupamode", rt::Value::numeric(grupamode)}, {"lopamode", rt::Value::numeric(lopamode)},
      {"pg1mode", rt::Value::numeric(pg1mode)},     {"showpg2", rt::Value::logical(showpg2)},
      {"pg2mode", rt::Value::numeric(pg2mode)},     {"flt_mode", rt::Value::numeric(flt_mode)},
      {"artnr", rt::Value::numeric(artnr)}};
}

void FisamagState::toggle_nstz() {
  set_nstz(!nstz);
  rebuild(false);
}

void FisamagState::next_level() {
  status = "pg1mode";
  set_pg1mode((pg1mode + 1) % 4);
  status.clear();
}

bool FisamagState::tick_right_click() {
  if (ntdema || ntg || ntlp) return false;
  set_flt_mode(flt_mode == 2 ? 1 : 2);
  return true;
}

void FisamagState::pick_code(std::string code, int picked_artnr, std::string name,
                             std::string characteristics) {
  code = rt::ascii_upper(trimmed(code));
  if (ntdema && code != rt::ascii_upper(trimmed(codart))) torefresh = true;
  set_dema(std::move(name));
  set_cath(std::move(characteristics));
  artnr = picked_artnr;
  codart = code;
  host_->order_grouped(CardField::kCodart);
  if (!picked_) {
    picked_ = true;
    host_->find_code(codart);
    host_->frefresh(true);
  }
  tofrefresh = host_->find_code(codart);
  const CardRow row = host_->current_row();
  code_grey = name_grey = !row.valid || rt::ascii_upper(trimmed(row.codart)) != codart;
  host_->looks_shown();
  if (!showpg2_booted) host_->show_movements();
}

void FisamagState::pick_name(std::string name, std::string characteristics, int picked_artnr,
                             std::string code) {
  const bool changed = rt::ascii_upper(trimmed(name)) != rt::ascii_upper(trimmed(dema)) ||
                       rt::ascii_upper(trimmed(characteristics)) != rt::ascii_upper(trimmed(cath));
  if (ntdema && changed) torefresh = true;
  set_dema(std::move(name));
  set_cath(std::move(characteristics));
  artnr = picked_artnr;
  if (iscodart) codart = std::move(code);
  host_->order_grouped(CardField::kDema);
  if (!picked_) {
    picked_ = true;
    host_->find_name(dema, cath);
    host_->frefresh(true);
  }
  tofrefresh = host_->find_name(dema, cath);
  const CardRow row = host_->current_row();
  name_grey = !row.valid || rt::ascii_upper(trimmed(row.dema)) != rt::ascii_upper(trimmed(dema)) ||
              rt::ascii_upper(trimmed(row.cath)) != rt::ascii_upper(trimmed(cath));
  code_grey = name_grey;
  host_->looks_shown();
  if (!showpg2_booted) host_->show_movements();
}

void FisamagState::pick_group(int cod, std::string den) {
  if (ntg && cod != grup) torefresh = true;
  grup = cod;
  grupa = std::move(den);
  const CardRow row = host_->current_row();
  group_grey = !row.valid || row.grup != grup;
  host_->looks_shown();
}

void FisamagState::pick_place(std::string type, int number, std::string name) {
  if (ntlp && (type != tl || number != lp)) torefresh = true;
  tl = std::move(type);
  lp = number;
  lopa = std::move(name);
  const CardRow row = host_->current_row();
  place_grey = !row.valid || row.tl != tl || row.lp != lp;
  host_->looks_shown();
}

bool FisamagState::tick_of(CardField f, bool* has) const {
  *has = f != CardField::kCodart;
  switch (f) {
    case CardField::kDema:
      return ntdema;
    case CardField::kGrupa:
      return ntg;
    case CardField::kLopa:
      return ntlp;
    case CardField::kCodart:
      break;
  }
  return false;
}

void FisamagState::lookup_closed(CardField f) {
  if (torefresh) {
    bool has = false;
    const bool on = tick_of(f, &has);
    torefresh = false;
    rebuild(!has || on);
  } else if (tofrefresh) {
    tofrefresh = false;
    host_->frefresh(false);
  }
}

void FisamagState::typed_on_server(CardField f, std::string text) {
  text = rt::ascii_upper(text);
  bool* tick = nullptr;
  switch (f) {
    case CardField::kDema:
      set_dema(std::move(text));
      set_cath("");
      tick = &ntdema;
      break;
    case CardField::kGrupa:
      grupa = std::move(text);
      grup = 0;
      tick = &ntg;
      break;
    case CardField::kLopa:
      lopa = std::move(text);
      tick = &ntlp;
      break;
    case CardField::kCodart:
      return;
  }
  if (!*tick) {
    if (f == CardField::kDema) set_ntdema(true);
    if (f == CardField::kGrupa) set_ntg(true);
    if (f == CardField::kLopa) set_ntlp(true);
  } else {
    if (issqs_) host_->requery_articles();
    rebuild(true);
  }
}

std::string FisamagState::pdfdoc() {
  pdf_name =
      trimmed(dema) + " " + trimmed(cath) + "-" + std::to_string(pg1mode) + std::to_string(pg2mode);
  return pdf_name;
}

std::optional<int> splitter_drop(int articles_top, int movements_bottom, int y) {
  if (y < articles_top + 60 || y > movements_bottom - 40) return std::nullopt;
  return y;
}

const std::vector<int>& splitter_shares() {
  static const std::vector<int> shares = {15, 25, 50, 75, 85};
  return shares;
}

}  // namespace stock
