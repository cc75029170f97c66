/*
 * Decides whether a client's data is complete enough for its invoice to print, and helps to
 * complete it. IclOptions says which fields are demanded; missing_fields holds them against a
 * client row and lists the empty ones. print_check finds the row, counts, lets the `ask` callback
 * fill the gaps under a record lock, passes the values to `store` and counts again.
 * read_client_row and store_client_fields exchange the row with the server through bound values,
 * and ask_layout computes the geometry of the asking window from the same list of missing fields.
 */
#include "nomenclatures/partners/mandatory_fields.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "lib/values/text_helpers.h"
#include "nomenclatures/partners/bound_values.h"
#include "runtime/value/ascii.h"
#include "shell/settings/option_memory.h"

namespace nom {

namespace {

// The order matters: missing_fields treats the last kContractFields entries as the contract
// fields, so a new ordinary field goes before them. The field names must be in lower case, because
// store_client_fields compares them with lower-cased names to decide which columns it may write.
constexpr MandatoryField kFields[] = {
    {"icl_denu", "Denumire", "denu", "Denumire", true},
    {"icl_codf", "Cod fiscal", "codf", "Cod fiscal", true},
    {"icl_loca", "Localitate", "loca", "Localitate", false},
    {"icl_adre", "Adresa", "adre", "Adresa", false},
    {"icl_jude", "Judet", "jude", "Judet", false},
    {"icl_tele", "Telefon", "tele", "Telefon", false},
    {"icl_banc", "Banca", "banc", "Banca", false},
    {"icl_ctba", "Cont banca", "ctba", "Cont banca", false},
    {"icl_reco", "Reg.comert", "reco", "Reg.comert", false},
    {"icl_acod", "Cod agent", "acod", "Cod agent", false},
    {"icl_tplata", "Termen de plata", "tplata", "Termen plata", false},
    {"icl_trase", "Traseu", "trase", "Traseu", false},
    {"icl_perc", "Pers.contact", "perc", "Pers.contact", false},
    {"icl_codp", "Cod postal", "codp", "Cod postal", false},
    {"icl_nrctr", "Nr.contract", "nrctr", "Nr.contract", false},
    {"icl_dtctr", "Data contract", "dtctr", "Data contract", false},
};
constexpr size_t kContractFields = 2;

// A value of a type not tested here, such as a logical, counts as filled in.
bool empty_value(const rt::Value& v) {
  if (v.is_null()) return true;
  if (v.is_text()) return lib::trimmed(v.text()).empty();
  if (v.is_number()) return v.number() == rt::Decimal(0);
  if (v.type() == rt::Type::Date) return v.date().is_empty();
  return false;
}

int px(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

std::span<const MandatoryField> mandatory_fields() { return kFields; }

// Each option gets an entry, also those that are off, because take() sets only names that are
// already in the map.
IclOptions IclOptions::defaults() {
  IclOptions o;
  for (const auto& f : kFields) o.on[std::string(f.option)] = f.on_by_default;
  return o;
}

bool IclOptions::is_on(std::string_view option) const {
  auto it = on.find(option);
  return it != on.end() && it->second;
}

std::vector<rt::mem::Variable> IclOptions::variables() const {
  std::vector<rt::mem::Variable> vars;
  for (const auto& f : kFields)
    vars.push_back({std::string(f.option), rt::Value::logical(is_on(f.option))});
  vars.push_back({"icl_wo", rt::Value::logical(wo)});
  vars.push_back({"icl_ctr", rt::Value::character(ctr)});
  return vars;
}

// Lays saved variables over the present options. Arrays, unknown names and values of the wrong
// type are skipped, so what they would have set stays as it was. A saved `icl_ctr` of blanks
// becomes empty, which makes missing_fields demand the contract fields without a condition.
void IclOptions::take(const std::vector<rt::mem::Variable>& vars) {
  for (const auto& v : vars) {
    if (v.is_array()) continue;
    const std::string name = rt::ascii_lower(v.name);
    const rt::Value& value = v.value();
    if (name == "icl_ctr") {
      if (value.is_text()) ctr = lib::trimmed(value.text());
    } else if (value.type() == rt::Type::Logical) {
      if (name == "icl_wo") {
        wo = value.logical();
      } else if (on.count(name)) {
        on[name] = value.logical();
      }
    }
  }
}

// An option that the file does not hold keeps its default. When the reading fails, the caller gets
// the error and no options.
rt::Result<IclOptions> read_icl(const std::string& dpath) {
  IclOptions o = IclOptions::defaults();
  std::vector<rt::mem::Variable> vars;
  if (auto st = shell::rwmem(vars, "icl", 2, dpath); !st.is_ok()) return st.error();
  o.take(vars);
  return o;
}

rt::Status write_icl(const IclOptions& options, const std::string& dpath) {
  std::vector<rt::mem::Variable> vars = options.variables();
  return shell::rwmem(vars, "icl", 1, dpath);
}

Missing missing_fields(const IclOptions& options, const data::FieldLookup& client,
                       const std::map<std::string, char>& types) {
  Missing out;
  auto add = [&](const MandatoryField& f) {
    if (!options.is_on(f.option)) return;
    // A field that the lookup cannot supply counts as missing, just like an empty one.
    std::optional<rt::Value> v = client ? client(f.field) : std::nullopt;
    if (!v || empty_value(*v)) out.fields.push_back({std::string(f.field), std::string(f.caption)});
  };
  // With sixteen entries and two contract fields this is 14, the index of the first contract
  // field.
  const size_t plain = std::size(kFields) - kContractFields;
  for (size_t i = 0; i < plain; ++i) add(kFields[i]);
  // Starts as true so that only a condition that was read, tested and found false drops the
  // contract fields. With "cli.massm<8", a row whose massm is 10 is not asked for them; one with 5
  // is.
  bool contract = true;
  if (!lib::trimmed(options.ctr).empty()) {
    data::ConditionNames names;
    names.fields = types;
    names.aliases = {"cli"};
    auto cond = data::Condition::parse(options.ctr, names);
    if (!cond) {
      out.status = "Conditia pt contract obligatoriu nu se poate citi; contractul este cerut. " +
                   cond.error().message;
    } else if (auto holds = cond->test(client); !holds) {
      out.status =
          "Conditia pt contract obligatoriu nu se poate verifica; contractul este "
          "cerut. " +
          holds.error().message;
    } else {
      contract = *holds;
    }
  }
  if (contract)
    for (size_t i = plain; i < std::size(kFields); ++i) add(kFields[i]);
  return out;
}

bool mandatory_passes(const IclOptions& options, const Missing& after) {
  return after.fields.empty() || options.wo;
}

namespace {

// The client's fields as the check reads them, and their types.
Missing count_missing(PrintCheckEnv& env, rt::WorkArea& area) {
  std::map<std::string, char> types;
  for (const rt::FieldInfo& f : area.afields()) types[rt::ascii_lower(f.name)] = f.type;
  // Reads from the row on which the area stands at the time of the call, so the caller must have
  // placed it on the client. A read error becomes "no value", and the field then counts as
  // missing.
  const data::FieldLookup lookup = [&area](std::string_view name) -> std::optional<rt::Value> {
    auto v = area.value(name);
    if (!v) return std::nullopt;
    return *v;
  };
  Missing m = missing_fields(env.options, lookup, types);
  if (!m.status.empty() && env.status) env.status(m.status);
  return m;
}

// Stands on client `codi`; false when there is none.
bool find_client(rt::WorkArea& area, int codi) {
  // Goes through the rows one by one and leaves the area on the match. An error in moving ends the
  // search the same way as the end of the rows does.
  for (auto st = area.go_top(); st && !area.eof(); st = area.skip(1)) {
    auto v = area.value("codi");
    if (v && v->is_number() && v->number() == rt::Decimal(codi)) return true;
  }
  return false;
}

}  // namespace

bool print_check(PrintCheckEnv& env, int codi) {
  rt::WorkArea* area = env.session.area(env.alias);
  if (!area) {
    env.messages.warn(std::string(kClientNegasit));
    return false;
  }
  // At the end of the rows there is no record to return to; 0 tells Back to leave the area where
  // it is.
  const int32_t was = area->eof() ? 0 : area->recno();
  // Its destructor restores the position on each return below, including the one for a client that
  // is not found.
  struct Back {
    rt::WorkArea& a;
    int32_t recno;
    ~Back() {
      if (recno > 0) (void)a.go(recno);
    }
  } back{*area, was};
  if (!find_client(*area, codi)) {
    env.messages.warn(std::string(kClientNegasit));
    return false;
  }
  const Missing before = count_missing(env, *area);
  if (before.fields.empty()) return true;
  auto locked = area->rlock();
  // Without the lock nothing is asked or stored; the recount then finds the same row, and `wo`
  // decides if fields are still missing.
  if (locked && *locked) {
    // `ask` must leave the area on this client's row: the unlocking, the values for `store` and
    // the recount all use the current record.
    if (env.ask) env.ask(*area, before.fields);
    area->unlock_record(area->recno());
    if (env.store) {
      rt::NameValues typed;
      // Sends the fields that were missing before the window, whether or not they have been filled
      // in since.
      for (const MissingField& f : before.fields)
        if (auto v = area->value(f.field)) typed.emplace_back(f.field, *v);
      // A failed store only warns. The recount reads the area, not the server, so the failure does
      // not by itself stop the invoice.
      if (auto st = env.store(codi, typed); !st) env.messages.warn(st.error().message);
    }
  }
  const Missing after = count_missing(env, *area);
  if (mandatory_passes(env.options, after)) return true;
  env.messages.warn(std::string(kLipsaInformatii));
  return false;
}

rt::Status read_client_row(sql::SqcmdEnv& env, int codi, std::string_view alias) {
  // Must stay alive until sqcmd returns, since it answers for `?m.icl_codi` in the statement.
  BoundValues params(env.session, {{"icl_codi", rt::Value::numeric(rt::Decimal(codi))}});
  auto r =
      sql::sqcmd(env, "select * from cli where codi=?m.icl_codi", "[" + std::string(alias) + "]");
  if (!r.command->ok())
    return rt::Error(rt::err::kOdbc, "Datele clientului nu se pot citi de pe server");
  return rt::Status::ok();
}

rt::Status store_client_fields(sql::SqcmdEnv& env, int codi, const rt::NameValues& values) {
  std::vector<std::pair<std::string, rt::Value>> bound = {
      {"icl_codi", rt::Value::numeric(rt::Decimal(codi))}};
  std::string sets;
  for (const auto& [field, value] : values) {
    const std::string name = rt::ascii_lower(field);
    // Column names become part of the statement's text and cannot be bound like values, so only
    // names from kFields are let through. One unknown name refuses the whole update before
    // anything is sent.
    const bool known = std::any_of(std::begin(kFields), std::end(kFields),
                                   [&](const MandatoryField& f) { return f.field == name; });
    if (!known) return rt::Error(rt::err::kFieldNotFound, "Camp necunoscut: " + name);
    // The code already takes the first place in `bound`, so numbering starts at 1: denu and loca
    // give "denu=?m.icl_v1, loca=?m.icl_v2".
    const std::string param = "icl_v" + std::to_string(bound.size());
    sets += (sets.empty() ? "" : ", ") + name + "=?m." + param;
    bound.emplace_back(param, value);
  }
  if (sets.empty()) return rt::Status::ok();
  BoundValues params(env.session, std::move(bound));
  auto r = sql::sqcmd(env, "update cli set " + sets + " where codi=?m.icl_codi");
  if (!r.command->ok())
    return rt::Error(rt::err::kOdbc, "Datele clientului nu s-au salvat pe server");
  return rt::Status::ok();
}

// With the default metrics, the client name "ABC" and one missing field "Cod fiscal" of unknown
// width, the label is 112 wide and the box 140. The caption needs 256 and the row 283, so the
// window is 283 wide and 73 high, with the label at 15, the box at 128 and the button at 111, 44.
AskLayout ask_layout(const std::vector<MissingField>& missing, std::string_view client_name,
                     const std::map<std::string, int>& widths, const AskMetrics& m) {
  AskLayout out;
  out.caption = rt::ascii_upper(lib::trimmed(client_name)) + std::string(kAskSuffix);
  const double step = 1.2 * m.font_height + 5;
  size_t longest = 0;
  for (const auto& f : missing) longest = std::max(longest, f.caption.size());
  const int label_width = px(static_cast<double>(longest) * 1.6 * m.avg_char_width);
  int widest = 0;
  for (const auto& f : missing) {
    auto w = widths.find(f.field);
    AskRow row;
    row.field = f.field;
    row.label = f.caption + ":";
    // Rounds the full offset instead of adding up rounded steps, so errors do not build up: a step
    // of 24.2 puts the rows at 10, 34, 58 and 83.
    row.top = px(10 + step * static_cast<double>(out.rows.size()));
    row.label_width = label_width;
    // A field without an entry in `widths` is taken as 10 characters wide.
    row.box_width = px((w == widths.end() ? 10 : w->second) * 2 * m.avg_char_width);
    widest = std::max(widest, row.box_width);
    out.rows.push_back(row);
  }
  out.width = std::max(px(static_cast<double>(out.caption.size()) * 1.6 * m.avg_char_width + 10),
                       label_width + widest + 31);
  out.height = px(static_cast<double>(missing.size()) * step + 20) + m.button_height + 4;
  // Needs a second pass because the window's width depends on the widest box. Each row is centred
  // on its own, so a row with a narrower box starts further right.
  for (auto& row : out.rows) {
    const int block = row.label_width + 1 + row.box_width;
    row.label_left = (out.width - block) / 2;
    row.box_left = row.label_left + row.label_width + 1;
  }
  out.button_left = (out.width - m.button_width) / 2;
  out.button_top = out.height - m.button_height - 4;
  return out;
}

}  // namespace nom
