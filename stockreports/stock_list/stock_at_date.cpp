#include "stockreports/stock_list/stock_at_date.h"

#include <fmt/format.h>

#include <filesystem>
#include <unordered_map>
#include <vector>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

#define SX_TRY(expr)                     \
  do {                                   \
    if (rt::Status st_ = (expr); !st_) { \
      return st_.error();                \
    }                                    \
  } while (0)

namespace stock {

namespace fs = std::filesystem;

namespace {

// Aliases of the recalculation's own openings, so that the caller's stay as they are.
constexpr const char* kStoc = "_sx_stoc";
constexpr const char* kTran = "_sx_tran";
constexpr const char* kFisdoc = "_sx_fisdoc";
constexpr const char* kFismat = "_sx_fismat";
constexpr const char* kStocx = "_sx_stocx";

// Closes the recalculation's aliases on every path.
class Opened {
 public:
  explicit Opened(rt::Session& s) : s_(s) {}
  ~Opened() {
    for (const char* a : {kStocx, kStoc, kTran, kFisdoc, kFismat})
      if (s_.used(a)) (void)s_.close(a);
    if (was_ > 0) (void)s_.select(was_);
  }
  void remember() { was_ = s_.selected(); }

 private:
  rt::Session& s_;
  int was_ = 0;
};

rt::Result<rt::WorkArea*> open_shared(rt::Session& s, const std::string& folder, const char* table,
                                      const char* alias) {
  const std::string path = folder + table + ".dbf";
  return s.use(path, rt::UseOptions::again_in_free_area(alias, rt::dbf::OpenMode::Shared));
}

std::string header_key(std::string_view fetr, std::string_view fldo, int64_t nrdo) {
  std::string k = rt::ascii_lower(fetr.substr(0, std::min<size_t>(2, fetr.size())));
  while (k.size() < 2) k += ' ';
  k += fldo;
  k += fmt::format("{:>7}", nrdo);
  return k;
}

std::string text_at(rt::WorkArea& a, size_t i) {
  auto v = a.value(i);
  return v && v->is_text() ? v->text() : std::string();
}

int64_t int_at(rt::WorkArea& a, size_t i) {
  auto v = a.value(i);
  return v && v->is_number() ? v->number().trunc().to_int64() : 0;
}

rt::Result<size_t> field(rt::WorkArea& a, std::string_view name) {
  auto i = a.field_index(name);
  if (!i)
    return rt::Error(rt::err::kFieldNotFound, fmt::format("{}: no field {}", a.alias(), name));
  return *i;
}

// stocx made anew, empty, with the fields and the tags of the stock table open in `stoc`.
rt::Result<rt::WorkArea*> make_stocx(rt::Session& s, rt::WorkArea& stoc, const std::string& path) {
  std::vector<rt::dbf::FieldSpec> fields;
  for (const rt::FieldInfo& f : stoc.afields()) {
    rt::dbf::FieldSpec spec;
    spec.name = f.name;
    spec.type = f.type;
    spec.width = f.width;
    spec.decimals = f.decimals;
    spec.nullable = f.nullable;
    spec.binary = f.binary;
    fields.push_back(spec);
  }
  auto tags = stoc.tag_descriptions();
  if (!tags) return tags.error();
  const fs::path base(path);
  std::error_code ec;
  for (const char* ext : {".dbf", ".cdx", ".fpt"}) {
    fs::path f = base;
    f.replace_extension(ext);
    fs::remove(f, ec);
    if (ec) return rt::Error(rt::err::kFileInUse, fmt::format("{}: {}", f.string(), ec.message()));
  }
  auto made = s.create_table(path, fields, kStocx);
  if (!made) return made.error();
  for (const rt::cdx::TagDescription& t : *tags) {
    if (!t.structural) continue;
    rt::cdx::TagSpec spec;
    spec.expression = t.key;
    spec.tag = t.name;
    spec.condition = t.condition;
    spec.unique = t.unique;
    spec.candidate = t.candidate;
    spec.descending = t.descending;
    if (rt::Status st = (*made)->index_on(spec); !st) return st.error();
  }
  if (rt::Status st = (*made)->set_order(""); !st) return st.error();
  return *made;
}

rt::Status append_copy(rt::WorkArea& stocx, const rt::NameValues& row) {
  SX_TRY(stocx.append_blank());
  return stocx.gather(row);
}

}  // namespace

std::string stocx_path(const std::string& spath) { return spath + "stocx.dbf"; }

std::string stocx_progress_text(std::string_view dema, std::string_view cath, uint32_t done,
                                uint32_t total) {
  std::string name = lib::trimmed(std::string(dema)) + " " + lib::trimmed(std::string(cath));
  name.resize(30, ' ');
  return fmt::format("{} | {} / {}", name, done, total);
}

rt::Result<StocxResult> recalc_stocx(rt::Session& s, const StocxInput& in,
                                     StocxProgress* progress) {
  Opened opened(s);
  opened.remember();
  const rt::Settings& settings = s.settings();

  // The headers' dates by document key, and the latest of them.
  std::unordered_map<std::string, rt::Date> dates;
  rt::Date latest;
  {
    auto fd = open_shared(s, in.dpath, "fisdoc", kFisdoc);
    if (!fd) return fd.error();
    rt::WorkArea& a = **fd;
    auto ifetr = field(a, "fetr"), ifldo = field(a, "fldo"), inrdo = field(a, "nrdo"),
         idata = field(a, "data");
    if (!ifetr || !ifldo || !inrdo || !idata) return rt::Error(rt::err::kFieldNotFound, "fisdoc");
    SX_TRY(a.set_order(""));
    for (auto st = a.go_top(); st && !a.eof(); st = a.skip(1)) {
      if (a.deleted()) continue;
      auto d = a.value(*idata);
      const rt::Date day = d && d->type() == rt::Type::Date ? d->date() : rt::Date();
      dates[header_key(text_at(a, *ifetr), text_at(a, *ifldo), int_at(a, *inrdo))] = day;
      if (day > latest) latest = day;
    }
    (void)s.close(kFisdoc);
  }

  auto st_open = open_shared(s, in.dpath, "stoc", kStoc);
  if (!st_open) return st_open.error();
  rt::WorkArea& stoc = **st_open;
  SX_TRY(stoc.set_order(""));
  auto made = make_stocx(s, stoc, stocx_path(in.spath));
  if (!made) return made.error();
  rt::WorkArea& stocx = **made;
  auto istoc = field(stoc, "stoc");
  if (!istoc) return istoc.error();

  StocxResult out;
  if (latest.is_empty() || in.datx >= latest) {
    for (auto st = stoc.go_top(); st && !stoc.eof(); st = stoc.skip(1)) {
      if (stoc.deleted()) continue;
      auto row = stoc.scatter();
      if (!row) return row.error();
      SX_TRY(append_copy(stocx, *row));
      ++out.rows;
    }
    out.copied = true;
    SX_TRY(stocx.flush());
    return out;
  }

  auto tr_open = open_shared(s, in.dpath, "tran", kTran);
  if (!tr_open) return tr_open.error();
  rt::WorkArea& tran = **tr_open;
  if (rt::Status st = tran.set_order(in.nk); !st) return st.error();
  auto keys = tran.tag_descriptions();
  if (!keys) return keys.error();
  std::string key_expr;
  for (const auto& t : *keys)
    if (rt::ascii_iequal(t.name, in.nk)) key_expr = t.key;
  if (key_expr.empty())
    return rt::Error(rt::err::kTagNotFound, fmt::format("tran: no tag {}", in.nk));
  auto stoc_key = stoc.bind(key_expr);
  if (!stoc_key) return stoc_key.error();
  auto tran_key = tran.bind(key_expr);
  if (!tran_key) return tran_key.error();
  auto tfetr = field(tran, "fetr"), tfldo = field(tran, "fldo"), tnrdo = field(tran, "nrdo"),
       tcant = field(tran, "cant");
  if (!tfetr || !tfldo || !tnrdo || !tcant) return rt::Error(rt::err::kFieldNotFound, "tran");

  auto fm_open = open_shared(s, in.dpath, "fismat", kFismat);
  rt::WorkArea* fismat = fm_open ? *fm_open : nullptr;
  if (fismat && !fismat->set_order("artnr")) fismat = nullptr;
  auto iartnr = field(stoc, "artnr");
  if (!iartnr) return iartnr.error();

  // Whether the key of the stock row now has lines: tran left on its first line.
  auto has_lines = [&]() -> rt::Result<std::optional<rt::Value>> {
    auto key = stoc_key->eval(settings);
    if (!key) return key.error();
    auto found = tran.seek(*key);
    if (!found) return found.error();
    if (!*found) return std::optional<rt::Value>();
    return std::optional<rt::Value>(*key);
  };

  for (auto st = stoc.go_top(); st && !stoc.eof(); st = stoc.skip(1)) {
    if (stoc.deleted()) continue;
    auto k = has_lines();
    if (!k) return k.error();
    if (*k) ++out.total;
  }
  if (progress) progress->start(out.total);

  const KindSigns& kinds = stockat_kinds();
  uint32_t done = 0;
  for (auto st = stoc.go_top(); st && !stoc.eof(); st = stoc.skip(1)) {
    if (stoc.deleted()) continue;
    auto row = stoc.scatter();
    if (!row) return row.error();
    auto k = has_lines();
    if (!k) return k.error();
    if (*k) {
      ++done;
      if (progress) {
        std::string dema, cath;
        if (fismat) {
          auto f = fismat->seek(rt::Value::numeric(rt::Decimal(int_at(stoc, *iartnr))));
          if (f && *f) {
            auto dv = fismat->value("dema");
            auto cv = fismat->value("cath");
            if (dv && dv->is_text()) dema = dv->text();
            if (cv && cv->is_text()) cath = cv->text();
          }
        }
        progress->step(done, out.total, stocx_progress_text(dema, cath, done, out.total));
      }
      auto q = stoc.value(*istoc);
      rt::Decimal qty = q && q->is_number() ? q->number() : rt::Decimal();
      const std::string& key = (**k).text();
      for (; !tran.eof(); (void)tran.skip(1)) {
        auto here = tran_key->eval(settings);
        if (!here) return here.error();
        if (!here->is_text() || here->text() != key) break;
        if (tran.deleted()) continue;
        const std::string kind = text_at(tran, *tfetr);
        const bool in_kind = kinds.enters(kind), out_kind = kinds.issues(kind);
        if (!in_kind && !out_kind) continue;
        auto day = dates.find(header_key(kind, text_at(tran, *tfldo), int_at(tran, *tnrdo)));
        if (day == dates.end() || day->second <= in.datx) continue;
        auto c = tran.value(*tcant);
        const rt::Decimal cant = c && c->is_number() ? c->number() : rt::Decimal();
        qty = in_kind ? qty - cant : qty + cant;
      }
      for (auto& [name, value] : *row)
        if (rt::ascii_iequal(name, "stoc")) value = rt::Value::numeric(qty);
    }
    SX_TRY(append_copy(stocx, *row));
    ++out.rows;
  }
  if (progress) progress->finish();
  SX_TRY(stocx.flush());
  return out;
}

}  // namespace stock
