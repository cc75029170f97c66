#include "data/sql/catalogue/vztru.h"

#include <fmt/format.h>

#include "data/sql/catalogue/template_fields.h"
#include "data/sql/data_model/table_fields.h"
#include "data/sql/data_model/table_groups.h"
#include "data/sql/statement_text/catalogue_names.h"
#include "runtime/value/ascii.h"

namespace sql {

namespace {

constexpr std::string_view kBaseTables =
    "FTRAN,LPK,FETR_,BKOD,FUKOD,PRED,PCONTACT,PCONTAC1,VALUTA,TSFERTOT,trase,stoc,tran,"
    "tran_tsi,ctran,cstoc,ctrana,tr,unma,fur,lopa,DELEGAT,cli,grdic,lopae,scoco,kstoc,fismat,"
    "CONSTOT,fisdoc,fistot,ftco,arhi,intrfac,agenti,notes,vizite,vizite1,codbars,clsd,";
constexpr std::string_view kSurubTables =
    "surub,certific,mg1tr,paleti,mgmotiv,mg1fd,mg1tr_log,mg3tr,mg3fd,mg3tr_log,";
constexpr std::string_view kFormTables = "doc,fdfc,clivr,certx,fisdrx,tran_rx,";
constexpr std::string_view kMg4Tables = "mg4tr,mg4fd,mg4tr_log,";
constexpr std::string_view kScannerTables = "mscanners,mscfd,msctr,";
constexpr std::string_view kSmallTables =
    "lpk,fetr_,valuta,lopa,grdic,lopae,scoco,unma,arhi,mgmotiv,intrfac,agenti,trase,clivr,"
    "certx,";
constexpr std::string_view kInnodbTables =
    "cli,ctran,fisdoc,stoc,tran,delegat,fismat,notes,pcontact,vizite,mg1fd,mg1tr_log,mg1tr,"
    "cstoc,ctrana,codbars,ftran,fdfc,fisdrx,tran_rx,tran_tsi,";

}  // namespace

rt::Result<Join> Join::make(std::string_view db, std::string_view sdb, std::string_view to,
                            std::string_view sto, std::string_view columns, std::string_view type) {
  const std::string what = fmt::format("join of {} to {}", db, to);
  for (std::string_view n : {db, to}) {
    if (auto s = check_identifier(n, what); !s) return s.error();
  }
  for (std::string_view n : {sdb, sto}) {
    if (n.empty()) continue;
    if (auto s = check_identifier(n, what); !s) return s.error();
  }
  if (!rt::ascii_iequal(type, "left") && !rt::ascii_iequal(type, "inner") &&
      !rt::ascii_iequal(type, "right")) {
    return rt::Error(rt::err::kSyntax, fmt::format("{}: join type {} is not known", what, type));
  }
  Join j{std::string(db),  std::string(sdb),      std::string(to),
         std::string(sto), rt::ascii_lower(type), {}};
  for (const std::string& item : Vztru::names(columns)) {
    const size_t eq = item.find('=');
    const std::string own = item.substr(0, eq);
    const std::string other = eq == std::string::npos ? own : item.substr(eq + 1);
    for (std::string_view n : {std::string_view(own), std::string_view(other)}) {
      if (auto s = check_identifier(n, what); !s) return s.error();
    }
    j.pairs.emplace_back(own, other);
  }
  if (j.pairs.empty()) {
    return rt::Error(rt::err::kSyntax, fmt::format("{}: no column pairs", what));
  }
  return j;
}

const lib::DB_INDEX* VZ_ACTSTRU::tag(std::string_view name) const {
  for (const lib::DB_INDEX& t : tags) {
    if (rt::ascii_iequal(t.name, name)) return &t;
  }
  return nullptr;
}

const Join* VZ_ACTSTRU::join_to(std::string_view to) const {
  for (const Join& j : joins) {
    if (rt::ascii_iequal(j.to, to)) return &j;
  }
  return nullptr;
}

std::vector<std::string> Vztru::names(std::string_view list) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string_view::npos) comma = list.size();
    std::string_view item = list.substr(start, comma - start);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (!item.empty()) out.emplace_back(item);
    start = comma + 1;
  }
  return out;
}

bool Vztru::in_list(std::string_view list, std::string_view name) {
  for (const std::string& n : names(list)) {
    if (rt::ascii_iequal(n, name)) return true;
  }
  return false;
}

void Vztru::build_lists() {
  const bool surub = profile_.surubdb;
  const bool msc = profile_.mobilscan;
  f_list_ = std::string(kBaseTables);
  if (surub) f_list_ += kSurubTables;
  f_list_ += kFormTables;
  if (surub) f_list_ += kMg4Tables;
  if (msc) f_list_ += kScannerTables;
  rx_list_ = "fisdrx,tran_rx,";
  mg4_list_ = std::string(kMg4Tables);
  msc_list_ = msc ? std::string(kScannerTables) : std::string();
  small_list_ = std::string(kSmallTables);
  if (msc) small_list_ += "mscanners,";
  innodb_list_ = std::string(kInnodbTables);
  if (msc) innodb_list_ += "mscfd,msctr,";
  ci_list_.clear();
  cs_list_.clear();
}

rt::Result<Vztru> Vztru::create(Options options) {
  Vztru v;
  v.profile_ = std::move(options.profile);
  v.macros_ = std::move(options.macros);
  v.server_ = std::move(options.server);
  v.definitions_ = options.definitions;
  v.build_lists();
  if (options.nofill) return v;
  for (const std::string& name : v.flist()) {
    if (auto s = v.fill(name); !s) return s.error();
  }
  for (VZ_ACTSTRU& t : v.items_) {
    t.engine = in_list(v.innodb_list_, t.table) ? Engine::InnoDB : Engine::MyISAM;
    t.collation.clear();
  }
  return v;
}

const TableDef* Vztru::definition(std::string_view name) const {
  return definitions_ != nullptr ? find_table(*definitions_, name) : find_any_table(name);
}

rt::Status Vztru::fill(std::string_view table, std::string_view fkey) {
  const TableDef* def = definition(table);
  if (def == nullptr || !present(*def, profile_) || def->local_only) return {};
  return gsa(*def, fkey);
}

rt::Status Vztru::gsa(const TableDef& def, std::string_view fkey) {
  VZ_ACTSTRU t;
  t.folder = def.folder == 'p' ? 'p' : 'd';
  t.table = std::string(def.name);
  for (const std::string& n : names(f_list_)) {
    if (rt::ascii_iequal(n, def.name)) t.table = n;
  }
  t.key = fkey.empty() ? rt::ascii_upper(t.table) : rt::ascii_upper(fkey);
  if (auto s = check_identifier(t.table, "catalogue table"); !s) return s;
  t.stru = sql::cstru(def, profile_);
  auto fields = table_fields(def, profile_);
  if (!fields) return fields.error();
  t.fields = *std::move(fields);

  auto tags = table_tags(def, profile_, macros_);
  if (!tags) return tags.error();
  t.tag_defs = std::move(tags->tags);
  t.tags = std::move(tags->indexes);

  if (!def.alias.empty()) {
    if (auto s = check_identifier(def.alias, fmt::format("server alias of {}", t.table)); !s) {
      return s;
    }
    t.shal = std::string(def.alias);
  }
  if (fkey.empty()) {
    for (const JoinDef& jd : def.joins) {
      auto j = Join::make(rt::ascii_upper(t.table), t.shal, jd.to, jd.to_alias, jd.columns);
      if (!j) return j.error();
      t.joins.push_back(*std::move(j));
    }
  }
  t.small = in_list(small_list_, t.table);
  t.engine = in_list(innodb_list_, t.table) ? Engine::InnoDB : Engine::MyISAM;
  t.numbered_in_key = def.numbered_in_key;
  if (server_) {
    t.dbc = server_->dbc;
    t.db = server_->db;
    t.cs = server_->cs;
    t.server = "mysql";
  }
  for (VZ_ACTSTRU& old : items_) {
    if (old.key == t.key) {
      old = std::move(t);
      return {};
    }
  }
  items_.push_back(std::move(t));
  return {};
}

const VZ_ACTSTRU* Vztru::get(std::string_view key) const {
  for (const VZ_ACTSTRU& t : items_) {
    if (rt::ascii_iequal(t.key, key)) return &t;
  }
  return nullptr;
}

bool Vztru::remove(std::string_view key) {
  return std::erase_if(items_, [&](const VZ_ACTSTRU& t) { return rt::ascii_iequal(t.key, key); }) >
         0;
}

std::string Vztru::cstru(std::string_view table) const {
  const TableDef* def = definition(table);
  return def == nullptr ? std::string() : sql::cstru(*def, profile_);
}

rt::Result<std::string> Vztru::cstru(std::string_view table, std::string_view templ, bool builtin,
                                     const std::string& stpath) const {
  if (!builtin && !templ.empty()) {
    auto text = rdstrudb(stpath, templ);
    if (!text) return text.error();
    if (!text->empty()) return *std::move(text);
  }
  return cstru(table);
}

bool Vztru::set_small(std::string_view key, bool small) {
  for (VZ_ACTSTRU& t : items_) {
    if (rt::ascii_iequal(t.key, key)) {
      const bool old = t.small;
      t.small = small;
      return old;
    }
  }
  return false;
}

bool Vztru::small(std::string_view key) const {
  const VZ_ACTSTRU* t = get(key);
  return t != nullptr && t->small;
}

std::string Vztru::to_shal(std::string_view text) const {
  std::string out(text);
  for (const VZ_ACTSTRU& t : items_) {
    if (t.shal.empty()) continue;
    out = replace_qualifier(out, t.table, t.shal);
  }
  return out;
}

rt::Result<std::string> Vztru::sch1(std::string_view alias, std::string_view field) const {
  const std::vector<std::string> words = split_words(field);
  if (words.empty() || words.size() > 2) {
    return rt::Error(rt::err::kSyntax,
                     fmt::format("schema of {}: field item \"{}\" is not a field with an "
                                 "optional new name",
                                 alias, field));
  }
  const std::string& name = words[0];
  const lib::DB_FIELD* f = nullptr;
  if (!alias.empty() && alias.front() >= 'A' && alias.front() <= 'Z') {
    if (const VZ_ACTSTRU* t = get(alias)) f = t->fields.find(name);
  } else {
    for (const VZ_ACTSTRU& t : items_) {
      if (!t.shal.empty() && rt::ascii_iequal(t.shal, alias)) {
        if (const lib::DB_FIELD* g = t.fields.find(name)) f = g;
      }
    }
  }
  if (f == nullptr) {
    return rt::Error(rt::err::kFieldNotFound,
                     fmt::format("schema: field {} of {} is not in the catalogue", name, alias));
  }
  std::string descr = trimmed(f->descr);
  for (char& c : descr) {
    if (c == '.') c = ',';
  }
  if (words.size() == 2) {
    if (auto s = check_identifier(words[1], fmt::format("schema of {}.{}", alias, name)); !s) {
      return s.error();
    }
    size_t end = 0;
    while (end < descr.size() && descr[end] != ' ' && descr[end] != '\t') ++end;
    descr = rt::ascii_upper(words[1]) + rt::ascii_upper(std::string_view(descr).substr(end));
  }
  return descr;
}

rt::Result<std::string> Vztru::toschema(std::string_view fields, std::string_view alias) const {
  std::vector<std::string> columns;
  std::string out;
  for (const std::string& item : names(fields)) {
    std::string a(alias);
    std::string field = item;
    if (alias.empty()) {
      const size_t dot = item.find('.');
      if (dot == std::string::npos) {
        return rt::Error(rt::err::kSyntax,
                         fmt::format("schema: item {} names no table (alias.field)", item));
      }
      a = item.substr(0, dot);
      field = item.substr(dot + 1);
    }
    auto s = sch1(a, rt::ascii_upper(field));
    if (!s) return s.error();
    const std::string column = split_words(*s).front();
    for (const std::string& c : columns) {
      if (rt::ascii_iequal(c, column)) {
        return rt::Error(rt::err::kCollectionKeyExists,
                         fmt::format("schema: column {} named twice in {}", column, fields));
      }
    }
    columns.push_back(column);
    if (!out.empty()) out += ',';
    out += *s;
  }
  return out;
}

std::string Vztru::reind_key(std::string_view alias) {
  const std::string a = rt::ascii_upper(alias);
  static const std::pair<std::string_view, std::string_view> kMap[] = {
      {"FMA0", "FISMAT"}, {"FMA1", "FISMAT"}, {"FMDC", "FISMAT"}, {"FMA", "FISMAT"},
      {"TDCLI", "CLI"},   {"DCLI", "CLI"},    {"DFUR", "FUR"},    {"STNOSKIP", "STOC"},
      {"STOC1", "STOC"},  {"LPK1", "LPK"},
  };
  for (const auto& [from, to] : kMap) {
    if (a == from) return std::string(to);
  }
  return a;
}

}  // namespace sql
