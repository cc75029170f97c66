#include "runtime/session/cdx_orders.h"

#include <fmt/format.h>

#include "runtime/cdx/order.h"
#include "runtime/value/ascii.h"

namespace rt {

namespace {

class CdxOrder : public Order {
 public:
  CdxOrder(std::shared_ptr<cdx::TableIndexes> ix, cdx::TagDescription tag, const Settings& s)
      : ix_(ix), tag_(std::move(tag)), order_(std::move(ix), tag_.name), settings_(&s) {
    // The area reads every record it lands on: the moves read them ahead in batches.
    order_.set_reading(true);
  }

  std::string tag() const override { return tag_.name; }
  std::string key_expression() const override { return tag_.key; }
  std::string for_expression() const override { return tag_.condition; }
  bool descending() const override { return tag_.descending; }

  Result<uint32_t> first() override { return placed(order_.top()); }
  Result<uint32_t> last() override { return placed(order_.bottom()); }
  Result<uint32_t> next(const dbf::Record& current) override {
    if (Status s = place(current); !s) return s;
    return placed(order_.next());
  }
  Result<uint32_t> prev(const dbf::Record& current) override {
    if (Status s = place(current); !s) return s;
    return placed(order_.prev());
  }

  void expect_steps(size_t n) override { order_.expect_steps(n); }

  Result<std::optional<double>> fraction(const dbf::Record& record) override {
    return order_.fraction(record.bytes, record.recno);
  }

  std::unique_ptr<WalkHold> hold_for_walk() override {
    struct Held : WalkHold {
      explicit Held(cdx::TableIndexes& ix) : section(ix, false, true), ix(ix) {}
      bool writers_wait() const override { return ix.writers_waiting(); }
      cdx::TableIndexes::Section section;
      cdx::TableIndexes& ix;
    };
    auto held = std::make_unique<Held>(*ix_);
    if (!held->section.status()) return nullptr;
    return held;
  }

  size_t take_run(int dir, size_t n, std::vector<uint32_t>& recnos, std::string& images,
                  bool in_key_range) override {
    if (at_ == 0) return 0;
    cdx::Order::KeySpan span;
    if (in_key_range) {
      // The bounds as compare_key() has them: a bound that cannot be encoded is left to the
      // steps to report.
      auto format = key_format();
      if (!format) return 0;
      encode_range(*format);
      if (!range_.lo.key || !range_.hi.key) return 0;
      span.low = *range_.lo.key;
      span.high = *range_.hi.key;
      span.prefix = format->kind == cdx::KeyKind::Text;
    }
    const size_t taken =
        order_.take_run(dir > 0, n, recnos, images, in_key_range ? &span : nullptr);
    if (taken > 0) at_ = recnos.back();
    return taken;
  }

  bool take_record(uint32_t recno, dbf::Record& out) override {
    const dbf::Record* r = order_.record();
    if (r == nullptr || r->recno != recno || recno != at_) return false;
    out.recno = recno;
    out.bytes.assign(r->bytes);
    return true;
  }

  Result<std::optional<size_t>> records_with_key(const Value& key, size_t n,
                                                 std::vector<uint32_t>& recnos,
                                                 std::string& images) override {
    if (tag_.descending) return std::optional<size_t>();
    return order_.entries_of(key, n, recnos, images);
  }

  Result<Hit> seek(const Value& key, bool exact) override {
    // The area filters itself: the tag gives the first entry not before the key.
    Settings s = *settings_;
    s.exact = exact;
    s.near = true;
    s.deleted = false;
    ix_->set_settings(s);
    auto r = order_.seek(key);
    ix_->set_settings(*settings_);
    if (!r) return r.error();
    at_ = r->recno;
    return Hit{r->recno, r->found};
  }

  void set_key_range(const Value& lo, const Value& hi) override {
    range_.lo.value = lo;
    range_.hi.value = hi;
    range_.format_seen = 0;
    if (auto format = key_format()) encode_range(*format);
  }

  // A SET KEY walk asks for every record it steps on: the record's key is made once per
  // record image and the tag's format is read once per view of the index (see format()).
  Result<int> compare_key(const dbf::Record& record, KeyBound which) override {
    auto made = record_key(record);
    if (!made) return made.error();
    const std::string* k = *made;
    if (k == nullptr) return 0;
    auto format = key_format();
    if (!format) return format.error();
    encode_range(*format);
    const Result<std::string>& sought = which == KeyBound::Low ? range_.lo.key : range_.hi.key;
    if (!sought) return sought.error();
    const std::string_view mine = format->kind == cdx::KeyKind::Text
                                      ? std::string_view(*k).substr(0, sought->size())
                                      : std::string_view(*k);
    const int c = mine.compare(*sought);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }

  Result<bool> matches(const dbf::Record& record, const Value& key, bool exact) override {
    auto made = record_key(record);
    if (!made) return made.error();
    const std::string* k = *made;
    if (k == nullptr) return false;
    auto format = key_format();
    if (!format) return format.error();
    auto sought = cdx::seek_key(key, *format, exact);
    if (!sought) return sought.error();
    if (format->kind == cdx::KeyKind::Text) return k->compare(0, sought->size(), *sought) == 0;
    return *k == *sought;
  }

 private:
  // The tag's key of a record image, null when the tag leaves the record out. A walk that
  // just landed on the record with this image takes the key of the entry it landed on; any
  // other image (a buffered row, a record read apart) has its key made from it.
  Result<const std::string*> record_key(const dbf::Record& record) {
    if (const std::string* k = order_.landed_key(record.recno, record.bytes)) return k;
    auto made = key_of(record);
    if (!made) return made.error();
    const std::optional<std::string>& k = **made;
    return k ? &*k : nullptr;
  }
  // The tag's key of a record image, made again only for another image or index layout.
  Result<const std::optional<std::string>*> key_of(const dbf::Record& record) {
    if (!key_.made || key_.recno != record.recno || key_.layout != ix_->layout() ||
        key_.bytes != record.bytes) {
      key_.made = false;
      auto k = ix_->key_of(tag_.name, record.bytes, record.recno);
      if (!k) return k.error();
      key_.key = std::move(*k);
      key_.recno = record.recno;
      key_.bytes = record.bytes;
      key_.layout = ix_->layout();
      key_.made = true;
    }
    return &key_.key;
  }
  // The key range's bounds as the tag compares them, for the format last read (a walk
  // compares both bounds on every record).
  void encode_range(const cdx::KeyFormat& format) {
    if (range_.format_seen == format_seen_) return;
    for (Bound* b : {&range_.lo, &range_.hi}) b->key = cdx::seek_key(b->value, format, false);
    range_.format_seen = format_seen_;
  }
  // The tag's key format, read under a Section and kept while the index files open here and
  // this process's view of the tag's file stay the same (a tag re-created with another key
  // changes the file, which the walk's next read of the tree sees).
  Result<cdx::KeyFormat> key_format() {
    if (format_.file && format_.layout == ix_->layout() &&
        format_.file->generation() == format_.generation)
      return format_.format;
    format_.file = nullptr;
    cdx::TableIndexes::Section section(*ix_, false);
    if (!section.status()) return section.status().error();
    auto access = ix_->access(tag_.name);
    if (!access) return access.error();
    format_.format = access->format;
    format_.file = access->file;
    format_.generation = access->generation;
    format_.layout = ix_->layout();
    ++format_seen_;
    return format_.format;
  }

  Result<uint32_t> placed(Result<uint32_t> r) {
    at_ = r ? *r : 0;
    return r;
  }
  // The cdx order keeps its own place; put it on the area's record when they differ.
  Status place(const dbf::Record& current) {
    if (at_ == current.recno && at_ != 0) return Status::ok();
    auto ok = order_.go_record(current.recno);
    if (!ok) return ok.status();
    at_ = *ok ? current.recno : 0;
    return Status::ok();
  }

  std::shared_ptr<cdx::TableIndexes> ix_;
  cdx::TagDescription tag_;
  cdx::Order order_;
  const Settings* settings_;
  uint32_t at_ = 0;
  struct {
    bool made = false;
    uint32_t recno = 0;
    std::string bytes;
    uint64_t layout = 0;
    std::optional<std::string> key;
  } key_;
  struct {
    cdx::CompoundFile* file = nullptr;
    uint64_t generation = 0;
    uint64_t layout = 0;
    cdx::KeyFormat format;
  } format_;
  uint64_t format_seen_ = 0;  // counts the reads of the format
  struct Bound {
    Value value;
    Result<std::string> key = std::string();
  };
  struct {
    Bound lo, hi;
    uint64_t format_seen = 0;  // the read of the format the keys were made for; 0: none
  } range_;
};

}  // namespace

std::vector<std::string> CdxOrders::tags() const {
  std::vector<std::string> out;
  auto t = ix_->tags();
  if (!t) return out;
  for (const auto& d : *t) out.push_back(d.name);
  return out;
}

Result<std::unique_ptr<Order>> CdxOrders::open(std::string_view tag) {
  auto t = ix_->tags();
  if (!t) return t.error();
  for (const auto& d : *t) {
    if (!ascii_iequal(d.name, tag)) continue;
    return std::unique_ptr<Order>(std::make_unique<CdxOrder>(ix_, d, *settings_));
  }
  return Error(err::kTagNotFound, fmt::format("Index tag '{}' is not found in '{}'",
                                              ascii_upper(tag), ix_->table().path()));
}

}  // namespace rt
