/*
 * Works out the stock as it stood at a chosen day by undoing later movements from the present
 * quantities. recalc_stocx loads the document dates from fisdoc; when none is later than the day
 * it takes stoc's rows as they are, otherwise it sums the later tran lines per stock key and
 * corrects each row with its sum. Both ways the rows are gathered in memory and handed to
 * write_stocx, which replaces the file and then builds its tags. Lines meet their documents
 * through header_key and their stock rows through append_key_part, so both sides of a match must
 * be built by the same helper.
 */
#include "stockreports/stock_list/stock_at_date.h"

#include <fmt/format.h>

#include <filesystem>
#include <unordered_map>
#include <vector>

#include "lib/values/text_helpers.h"
#include "runtime/expr/expression.h"
#include "runtime/value/ascii.h"

// Returns from the enclosing function, so it fits only where the return type can be made from an
// rt error. The do/while makes it a single statement, which lets it stand unbraced under an if.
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
    // The check for use lets this run after a partial opening or after an alias was already
    // closed. Errors are dropped because a destructor has no way to return them.
    for (const char* a : {kStocx, kStoc, kTran, kFisdoc, kFismat})
      if (s_.used(a)) (void)s_.close(a);
    if (was_ > 0) (void)s_.select(was_);
  }
  // Has to run before the first table is opened, while the selected area is still the caller's.
  void remember() { was_ = s_.selected(); }

 private:
  rt::Session& s_;
  int was_ = 0;
};

rt::Result<rt::WorkArea*> open_shared(rt::Session& s, const std::string& folder, const char* table,
                                      const char* alias) {
  // Plain concatenation: the folder must end with its separator, as in "/data/" + "stoc" + ".dbf".
  const std::string path = folder + table + ".dbf";
  return s.use(path, rt::UseOptions::again_in_free_area(alias, rt::dbf::OpenMode::Shared));
}

std::string header_key(std::string_view fetr, std::string_view fldo, int64_t nrdo) {
  // Only two letters of the kind count, in lower case, so a line of kind "tsk" finds the header of
  // kind "ts". A shorter kind is padded, which keeps the document type at the same place in the
  // key.
  std::string k = rt::ascii_lower(fetr.substr(0, std::min<size_t>(2, fetr.size())));
  while (k.size() < 2) k += ' ';
  k += fldo;
  // Seven is a least width, not a cut: 1 becomes six blanks and "1", while a longer number just
  // makes a longer key.
  k += fmt::format("{:>7}", nrdo);
  return k;
}

// One field's value as part of a stock key: texts without their trailing blanks, numbers by
// value, so that the same key compares equal in two tables whatever their widths.
void append_key_part(std::string& key, const rt::Value& v) {
  if (v.is_text()) {
    std::string_view t = v.text();
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    key += t;
  } else if (v.is_number()) {
    // A fixed number of decimals gives equal numbers the same text, whatever decimals their
    // columns have.
    key += v.number().to_string(8);
  } else if (v.type() == rt::Type::Date) {
    key += v.date().dtos();
  } else if (v.type() == rt::Type::Logical) {
    key += v.logical() ? 'T' : 'F';
  }
  // The separator keeps neighbouring parts apart: "1","23" and "12","3" would otherwise both give
  // "123". A null or a value of another type adds the separator alone.
  key += '\x01';
}

std::string text_at(rt::WorkArea& a, size_t i) {
  auto v = a.value(i);
  return v && v->is_text() ? v->text() : std::string();
}

// A failed read or a value that is not a number gives 0, and a fraction is dropped, so a document
// number can always be put into a key.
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

// stocx made anew with the fields and the tags of the stock table open in `stoc`, holding
// `rows` (values in stoc's field order): written in one append to the bare table, the tags
// built over all of them afterwards.
rt::Status write_stocx(rt::Session& s, rt::WorkArea& stoc, const std::string& path,
                       const std::vector<std::vector<rt::Value>>& rows) {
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
  // Read before the old files are removed, so a failure here leaves the previous stocx in place.
  auto tags = stoc.tag_descriptions();
  if (!tags) return tags.error();
  const fs::path base(path);
  std::error_code ec;
  // The index and memo files go together with the table, so that none of an earlier run is left
  // beside the new one. A file that does not exist is no error for fs::remove; ec is set only when
  // a removal really fails.
  for (const char* ext : {".dbf", ".cdx", ".fpt"}) {
    fs::path f = base;
    f.replace_extension(ext);
    fs::remove(f, ec);
    if (ec) return rt::Error(rt::err::kFileInUse, fmt::format("{}: {}", f.string(), ec.message()));
  }
  {
    // The handle of the new table lives only in this block, so it is gone before the same file is
    // opened exclusively below.
    rt::dbf::CreateOptions options;
    options.code_page = stoc.table().code_page();
    auto t = rt::dbf::Table::create(path, fields, options, s.settings());
    if (!t) return t.error();
    std::vector<rt::dbf::Record> records;
    records.reserve(rows.size());
    for (const auto& row : rows) {
      rt::dbf::Record r = (*t)->blank();
      // Values are matched by position, within the shorter of row and table. A null is not set, so
      // that field keeps what blank() gave it.
      for (size_t i = 0; i < row.size() && i < (*t)->field_count(); ++i)
        if (!row[i].is_null()) SX_TRY((*t)->set(r, i, row[i]));
      records.push_back(std::move(r));
    }
    SX_TRY((*t)->append_all(records));
    SX_TRY((*t)->flush());
  }
  rt::UseOptions o = rt::UseOptions::again_in_free_area(kStocx, rt::dbf::OpenMode::Exclusive);
  o.again = false;
  auto made = s.use(path, o);
  if (!made) return made.error();
  for (const rt::cdx::TagDescription& t : *tags) {
    // Only tags of the structural index are rebuilt; those of any other index open with stoc are
    // passed over.
    if (!t.structural) continue;
    rt::cdx::TagSpec spec;
    spec.expression = t.key;
    spec.tag = t.name;
    spec.condition = t.condition;
    spec.unique = t.unique;
    spec.candidate = t.candidate;
    spec.descending = t.descending;
    SX_TRY((*made)->index_on(spec));
  }
  // Closed here and not left to the guard, so that an error on closing becomes the result.
  return s.close(kStocx);
}

// The values of the current record of `a`, in field order.
rt::Result<std::vector<rt::Value>> values_of(rt::WorkArea& a) {
  std::vector<rt::Value> out;
  out.reserve(a.fcount());
  for (size_t i = 0; i < a.fcount(); ++i) {
    auto v = a.value(i);
    if (!v) return v.error();
    out.push_back(std::move(*v));
  }
  return out;
}

}  // namespace

std::string stocx_path(const std::string& spath) { return spath + "stocx.dbf"; }

std::string stocx_progress_text(std::string_view dema, std::string_view cath, uint32_t done,
                                uint32_t total) {
  std::string name = lib::trimmed(std::string(dema)) + " " + lib::trimmed(std::string(cath));
  // Both pads and cuts, counting bytes: "CUI 50" gets 24 blanks, and a name of 41 bytes loses its
  // last 11.
  name.resize(30, ' ');
  return fmt::format("{} | {} / {}", name, done, total);
}

rt::Result<StocxResult> recalc_stocx(rt::Session& s, const StocxInput& in,
                                     StocxProgress* progress) {
  // Declared ahead of everything that is opened, so each return below, early ones included, goes
  // through its destructor.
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
      // When two headers share a key, the one further on in the file sets the date, while latest
      // still takes the greater of both.
      dates[header_key(text_at(a, *ifetr), text_at(a, *ifldo), int_at(a, *inrdo))] = day;
      if (day > latest) latest = day;
    }
    (void)s.close(kFisdoc);
  }

  auto st_open = open_shared(s, in.dpath, "stoc", kStoc);
  if (!st_open) return st_open.error();
  rt::WorkArea& stoc = **st_open;
  SX_TRY(stoc.set_order(""));
  std::vector<std::vector<rt::Value>> rows;
  auto istoc = field(stoc, "stoc");
  if (!istoc) return istoc.error();

  StocxResult out;
  // With the latest document on the 25th, choosing the 25th copies and choosing the 24th
  // calculates. The copy needs neither tran nor fismat and makes no progress calls.
  if (latest.is_empty() || in.datx >= latest) {
    for (auto st = stoc.go_top(); st && !stoc.eof(); st = stoc.skip(1)) {
      if (stoc.deleted()) continue;
      auto row = values_of(stoc);
      if (!row) return row.error();
      rows.push_back(std::move(*row));
      ++out.rows;
    }
    out.copied = true;
    SX_TRY(write_stocx(s, stoc, stocx_path(in.spath), rows));
    return out;
  }

  // Opened as a work area only to learn the key expression and the field positions; the lines
  // themselves are read further down through a table handle of their own.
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
  auto compiled = rt::Expression::compile(key_expr, settings);
  if (!compiled) return compiled.error();
  // The key's fields in both tables: a line belongs to a stock row when they hold the same
  // values.
  std::vector<size_t> tran_fields, stoc_fields;
  // The two lists grow in step, so the parts of a key come in the same order for a line and for a
  // stock row. A key field absent from either table ends the run with an error.
  for (const rt::NameUse& n : compiled->names()) {
    auto ti = field(tran, n.name);
    auto si = field(stoc, n.name);
    if (!ti) return ti.error();
    if (!si) return si.error();
    tran_fields.push_back(*ti);
    stoc_fields.push_back(*si);
  }
  auto tfetr = field(tran, "fetr"), tfldo = field(tran, "fldo"), tnrdo = field(tran, "nrdo"),
       tcant = field(tran, "cant");
  if (!tfetr || !tfldo || !tnrdo || !tcant) return rt::Error(rt::err::kFieldNotFound, "tran");
  (void)s.close(kTran);

  auto fm_open = open_shared(s, in.dpath, "fismat", kFismat);
  // fismat only supplies names for the progress text. If it cannot be opened or ordered by artnr,
  // the calculation goes on and the texts stay without a name.
  rt::WorkArea* fismat = fm_open ? *fm_open : nullptr;
  if (fismat && !fismat->set_order("artnr")) fismat = nullptr;
  auto iartnr = field(stoc, "artnr");
  if (!iartnr) return iartnr.error();

  // One pass over the lines in their physical order, a block of records per read: per stock
  // key whether it has lines and what the lines dated after the day moved.
  struct Moved {
    rt::Decimal back;  // added back to the present stock
  };
  std::unordered_map<std::string, Moved> moved;
  const KindSigns& kinds = stockat_kinds();
  {
    auto lines = rt::dbf::Table::open(in.dpath + "tran.dbf", rt::dbf::OpenMode::Shared, settings);
    if (!lines) return lines.error();
    const rt::dbf::Table& t = **lines;
    const size_t size = t.structure().record_size;
    const uint32_t count = t.record_count();
    constexpr uint32_t kBlock = 4096;
    std::string buf, key, doc;
    rt::Value v;
    // Record numbers start at 1. With 5000 lines the first read asks for 4096 records and the
    // second, from 4097, for the remaining 904.
    for (uint32_t first = 1; first <= count; first += kBlock) {
      auto got = t.read_block(first, std::min(kBlock, count - first + 1), buf);
      if (!got) return got.error();
      for (uint32_t j = 0; j < *got; ++j) {
        // A view into buf, valid only until the next block is read; the same goes for views taken
        // from it.
        const std::string_view rec(buf.data() + static_cast<size_t>(j) * size, size);
        // In a dbf record the first byte is the deletion mark, '*' for a deleted one.
        if (rec[0] == '*') continue;
        key.clear();
        for (size_t f : tran_fields) {
          SX_TRY(t.value_into(rec, f, v));
          append_key_part(key, v);
        }
        // The entry is made before the kind and the date are looked at, so a stock row counts for
        // progress even when its lines move nothing.
        Moved& m = moved[key];
        std::string_view kind, fldo;
        if (!t.text_in_place(rec, *tfetr, kind) || !t.text_in_place(rec, *tfldo, fldo)) continue;
        while (!kind.empty() && kind.back() == ' ') kind.remove_suffix(1);
        const bool in_kind = kinds.enters(kind), out_kind = kinds.issues(kind);
        if (!in_kind && !out_kind) continue;
        SX_TRY(t.value_into(rec, *tnrdo, v));
        auto day =
            dates.find(header_key(kind, fldo, v.is_number() ? v.number().trunc().to_int64() : 0));
        // A line without a header is left out, and so is one dated on the chosen day itself, since
        // its movement belongs to that day's closing stock.
        if (day == dates.end() || day->second <= in.datx) continue;
        SX_TRY(t.value_into(rec, *tcant, v));
        const rt::Decimal cant = v.is_number() ? v.number() : rt::Decimal();
        // Movements are undone, hence the reversed signs. Issues of 1, 2 and 3 after the day give
        // 6, turning a present 7 into 13; a receipt of 10 gives -10, turning 15 into 5.
        m.back = in_kind ? m.back - cant : m.back + cant;
      }
    }
  }

  std::string stock_key;
  // Gives null for a row without lines. The pointer goes into moved, which must not change from
  // here on.
  auto key_of = [&]() -> rt::Result<const Moved*> {
    stock_key.clear();
    for (size_t f : stoc_fields) {
      auto v = stoc.value(f);
      if (!v) return v.error();
      append_key_part(stock_key, *v);
    }
    auto it = moved.find(stock_key);
    return it == moved.end() ? nullptr : &it->second;
  };
  // A pass of its own, because start() needs the total before the first step is reported.
  for (auto st = stoc.go_top(); st && !stoc.eof(); st = stoc.skip(1)) {
    if (stoc.deleted()) continue;
    auto k = key_of();
    if (!k) return k.error();
    if (*k) ++out.total;
  }
  if (progress) progress->start(out.total);

  uint32_t done = 0;
  for (auto st = stoc.go_top(); st && !stoc.eof(); st = stoc.skip(1)) {
    if (stoc.deleted()) continue;
    auto row = values_of(stoc);
    if (!row) return row.error();
    auto k = key_of();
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
      // With nothing to undo the original value stays untouched, a null included; otherwise a
      // value that is not a number counts as 0 before the correction.
      if (!(*k)->back.is_zero()) {
        auto q = stoc.value(*istoc);
        const rt::Decimal qty = (q && q->is_number() ? q->number() : rt::Decimal()) + (*k)->back;
        (*row)[*istoc] = rt::Value::numeric(qty);
      }
    }
    rows.push_back(std::move(*row));
    ++out.rows;
  }
  // Needs stoc still open, since the new table takes its fields, code page and tags from it.
  SX_TRY(write_stocx(s, stoc, stocx_path(in.spath), rows));
  if (progress) progress->finish();
  return out;
}

}  // namespace stock
