// rt::Order: an index order a work area navigates in (one tag of a compound index). The work
// area asks it for record numbers only; it reads and filters the records itself.
//
// Promises: first/last/next/prev walk the tag's entries in tag order (descending tags
// inverted), giving 0 past either end; next/prev take the current record as on disk so the
// entry can be found again after other changes to the tree. seek gives the first entry whose
// key is not before the sought value (a shorter text matches as a prefix unless `exact`).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/dbf/table.h"
#include "runtime/value/value.h"

namespace rt {

class Order {
 public:
  virtual ~Order() = default;

  virtual std::string tag() const = 0;  // upper case
  virtual std::string key_expression() const = 0;
  virtual std::string for_expression() const = 0;
  virtual bool descending() const = 0;

  virtual Result<uint32_t> first() = 0;
  virtual Result<uint32_t> last() = 0;
  virtual Result<uint32_t> next(const dbf::Record& current) = 0;
  virtual Result<uint32_t> prev(const dbf::Record& current) = 0;

  struct Hit {
    uint32_t recno = 0;  // first entry not before the key; 0 past the end
    bool found = false;  // its key matches the value
  };
  virtual Result<Hit> seek(const Value& key, bool exact) = 0;
  // The key range (SET KEY) the area walks in: the order encodes its bounds as the tag
  // compares them here, and again only when it reads the tag's format anew. A bound that
  // cannot be encoded reports when it is compared.
  virtual void set_key_range(const Value& lo, const Value& hi) = 0;
  enum class KeyBound { Low, High };
  // The record's key against a bound of the range set, in value order, whatever the tag's
  // direction, over the length of the bound for text (SET KEY's prefix rule): < 0 before,
  // 0 matching, > 0 after.
  virtual Result<int> compare_key(const dbf::Record& record, KeyBound bound) = 0;
  // Whether `record`'s key matches `key` as seek() compares them.
  virtual Result<bool> matches(const dbf::Record& record, const Value& key, bool exact) = 0;
  // The record the last move (first/last/next/prev) landed on, as that move read it, when it
  // read one and landed on `recno`: the caller that loads the record right after the move
  // takes it instead of reading it again. False when there is none.
  // The walk that follows will take about `n` steps (0: not known): an order that reads ahead
  // may read that many at its first read instead of growing its reads step by step.
  virtual void expect_steps(size_t n) { (void)n; }
  // Where `record` stands in the order, as a share of the entries before it (0 the first,
  // towards 1 the last), estimated without a walk; nullopt when the order cannot tell or
  // leaves the record out.
  virtual Result<std::optional<double>> fraction(const dbf::Record& record) {
    (void)record;
    return std::optional<double>();
  }
  // Held over a walk of many moves: the order's index stays locked for reading while it
  // lives, so the moves need not ask each time whether others changed it. Null when the
  // order has nothing to hold (or could not take it: the moves then report).
  struct WalkHold {
    virtual ~WalkHold() = default;
    // Whether a writer of another process waits for what the hold keeps locked: a hold kept
    // over many walks lets go at the next record boundary then. Asks the system each time.
    virtual bool writers_wait() const { return false; }
  };
  virtual std::unique_ptr<WalkHold> hold_for_walk() { return nullptr; }
  // Up to `n` moves on from the record the last move landed on (`dir` > 0 as next(), else as
  // prev()) taken at once from what the order already read, each record's number and image
  // (as on disk) appended; the order then stands on the last one taken, as the moves would
  // have left it. Fewer (none) where what it read ends: the caller moves on from there.
  // `in_key_range`: the run also ends before the first record whose key lies outside the key
  // range set, as compare_key() tells it (the caller then steps on to the end of the range).
  virtual size_t take_run(int dir, size_t n, std::vector<uint32_t>& recnos, std::string& images,
                          bool in_key_range) {
    (void)dir;
    (void)n;
    (void)recnos;
    (void)images;
    (void)in_key_range;
    return 0;
  }
  // The records whose key matches `key` as seek() without `exact` matches it, deleted ones
  // too, in tag order: `recnos` gets their numbers and `images` their records (as on disk,
  // agreeing with their keys); how many. nullopt when more than `n` match, or when the order
  // cannot tell at once: the caller walks them. The pointer does not move.
  virtual Result<std::optional<size_t>> records_with_key(const Value& key, size_t n,
                                                         std::vector<uint32_t>& recnos,
                                                         std::string& images) {
    (void)key;
    (void)n;
    (void)recnos;
    (void)images;
    return std::optional<size_t>();
  }
  virtual bool take_record(uint32_t recno, dbf::Record& out) {
    (void)recno;
    (void)out;
    return false;
  }
};

// The orders a table offers (the tags of its structural index), shared by the areas that use
// the table; each area opens its own Order to walk.
class OrderSource {
 public:
  virtual ~OrderSource() = default;
  virtual std::vector<std::string> tags() const = 0;  // upper case, in index order
  // err::kTagNotFound when there is no such tag.
  virtual Result<std::unique_ptr<Order>> open(std::string_view tag) = 0;
  // A value that changes whenever the tags change, so that an area may keep the orders it
  // opened while it stays the same; nullopt when orders are not to be kept.
  virtual std::optional<uint64_t> tags_stamp() const { return std::nullopt; }
  // A value that changes whenever others (another process, another opening of the table)
  // write a record of the table; nullopt when that cannot be told.
  virtual std::optional<uint64_t> others_stamp() const { return std::nullopt; }
};

}  // namespace rt
