// lib::Collection: the keyed collection every list class of the system stands on. Items form
// an ordered sequence counted from 1; an item is any value (an object item is held by
// reference, shared, not copied). An item may carry a key: text, unique in the collection,
// compared exactly (case and blanks count). An empty key means the item has none.
//
// Errors are values: adding a key already present gives err::kCollectionKeyExists and adds
// nothing; an absent key or a position outside 1..count gives err::kCollectionNoMember.
// A collection is also an rt::Object, so expressions reach count, keysort, name and the
// methods item, getkey, add and remove.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/expr/object.h"
#include "runtime/value/array.h"
#include "runtime/value/value.h"

namespace lib {

// Where an item stands: a position (from 1) or a key.
struct At {
  At(int position) : pos(position) {}                 // NOLINT: positions convert implicitly
  At(std::string_view k) : is_key(true), key(k) {}    // NOLINT
  At(const char* k) : is_key(true), key(k) {}         // NOLINT
  At(const std::string& k) : is_key(true), key(k) {}  // NOLINT
  bool is_key = false;
  int pos = 0;
  std::string key;
};

class Collection : public rt::Object {
 public:
  struct Entry {
    rt::Value item;
    std::string key;  // empty: no key
  };

  Collection() = default;
  Collection(const Collection&) = delete;
  Collection& operator=(const Collection&) = delete;

  std::string name;  // the object's name, as lists of lists show it
  int keysort = 0;   // 2: enumeration in ascending key order
  // A copy of the items for a debugger to show, filled only by colldebug / cdbg and not
  // kept up to date by later adds and removes.
  std::optional<rt::Array> items;

  // Appends, or inserts before the position or key `before`.
  rt::Status add(rt::Value item, std::string_view key = {}, std::optional<At> before = {});
  // Takes the item out; -1 empties the collection.
  rt::Status remove(const At& at);
  rt::Result<rt::Value> item(const At& at) const;
  // The key at a position, empty when it has none or the position is outside.
  std::string getkey(int position) const;
  // The position of a key, 0 when absent.
  int getkey(std::string_view key) const;
  int getkey(const char* key) const { return getkey(std::string_view(key)); }
  int count() const { return static_cast<int>(entries_.size()); }
  bool empty() const { return entries_.empty(); }

  // Items with their keys in position order.
  const std::vector<Entry>& entries() const { return entries_; }
  // Items in enumeration order (ascending key order when keysort is 2).
  std::vector<Entry> enumerate() const;

  // A new, empty object of the same class, as constructed without arguments; every class
  // that derives from Collection gives its own.
  virtual std::shared_ptr<Collection> make_empty() const;

  // rt::Object
  std::string class_name() const override { return "collection"; }
  bool has_member(std::string_view name) const override;
  rt::Result<rt::Value> get_property(std::string_view name) const override;
  rt::Status set_property(std::string_view name, rt::Value v) override;
  rt::Status add_property(std::string_view name, rt::Value v) override;
  rt::Result<rt::Value> call_method(std::string_view name,
                                    std::span<const rt::Value> args) override;

 protected:
  // The position (0-based) of an At, or an error naming it.
  rt::Result<size_t> index_of(const At& at) const;

 private:
  void reindex() const;

  std::vector<Entry> entries_;
  mutable std::unordered_map<std::string, size_t> keys_;
  mutable bool keys_valid_ = true;
};

}  // namespace lib
