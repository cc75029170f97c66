/*
 * Keeps items in a vector in list order and finds them by position, counted from 1, or by key
 * through a map that is rebuilt when needed. Changes that shift positions mark the map as invalid,
 * and the next key lookup rebuilds it. index_of() is the common way from a position or key to a
 * vector index for add, remove and item. The property and method functions at the end offer the
 * same operations by name and pass failures on as errors.
 */
#include "lib/collections/collection.h"

#include <fmt/format.h>

#include <algorithm>

#include "lib/values/text_form.h"

namespace lib {
namespace {

rt::Error no_member(const At& at) {
  if (at.is_key) {
    return rt::Error(rt::err::kCollectionNoMember,
                     fmt::format("Collection: there is no item with the key '{}'", at.key));
  }
  return rt::Error(rt::err::kCollectionNoMember,
                   fmt::format("Collection: there is no item at position {}", at.pos));
}

}  // namespace

// Entries without a key are left out. Since add refuses a key already present, each key maps to
// one index. It is const because lookups on a const collection have to trigger it.
void Collection::reindex() const {
  keys_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].key.empty()) keys_[entries_[i].key] = i;
  }
  keys_valid_ = true;
}

rt::Result<size_t> Collection::index_of(const At& at) const {
  if (at.is_key) {
    if (!keys_valid_) reindex();
    auto it = keys_.find(at.key);
    // An empty key means that an entry has no key, so it can never be used to find one.
    if (at.key.empty() || it == keys_.end()) return no_member(at);
    return it->second;
  }
  if (at.pos < 1 || at.pos > count()) return no_member(at);
  return static_cast<size_t>(at.pos - 1);
}

// Key and target are both checked before the insertion, so a failed add leaves the collection
// unchanged. The target must be an existing entry: to append, leave it out, since count() + 1 is
// refused.
rt::Status Collection::add(rt::Value item, std::string_view key, std::optional<At> before) {
  if (!key.empty() && getkey(key) != 0) {
    return rt::Error(rt::err::kCollectionKeyExists,
                     fmt::format("Collection: the key '{}' is already present", key));
  }
  size_t where = entries_.size();
  if (before) {
    auto b = index_of(*before);
    if (!b) return b.error();
    where = *b;
  }
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(where),
                  Entry{std::move(item), std::string(key)});
  // Appending shifts no other entry, so a valid map needs one new pair at most. An insertion at
  // index 0 into three entries gives size 4, and 0 is not 3: the later entries have moved and the
  // map must be rebuilt.
  if (where == entries_.size() - 1 && keys_valid_) {
    if (!key.empty()) keys_[std::string(key)] = where;
  } else {
    keys_valid_ = false;
  }
  return {};
}

rt::Status Collection::remove(const At& at) {
  // Position -1 is the request to remove everything; it is tested before index_of, which would
  // refuse it.
  if (!at.is_key && at.pos == -1) {
    entries_.clear();
    keys_.clear();
    keys_valid_ = true;
    return {};
  }
  auto i = index_of(at);
  if (!i) return i.error();
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(*i));
  // Entries behind the removed one moved down by one, so their stored indexes no longer hold.
  keys_valid_ = false;
  return {};
}

rt::Result<rt::Value> Collection::item(const At& at) const {
  auto i = index_of(at);
  if (!i) return i.error();
  return entries_[*i].item;
}

// An empty result means either a position out of range or an entry without a key.
std::string Collection::getkey(int position) const {
  if (position < 1 || position > count()) return {};
  return entries_[static_cast<size_t>(position - 1)].key;
}

// Returns the position counted from 1, which leaves 0 free to mean absent; callers use that as
// their presence test.
int Collection::getkey(std::string_view key) const {
  if (key.empty()) return 0;
  if (!keys_valid_) reindex();
  auto it = keys_.find(std::string(key));
  return it == keys_.end() ? 0 : static_cast<int>(it->second) + 1;
}

// Works on a copy, so the stored order stays as it is. The sort is stable: entries without a key
// come first and keep their order among themselves.
std::vector<Collection::Entry> Collection::enumerate() const {
  std::vector<Entry> out = entries_;
  if (keysort == 2) {
    std::stable_sort(out.begin(), out.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
  }
  return out;
}

std::shared_ptr<Collection> Collection::make_empty() const {
  return std::make_shared<Collection>();
}

// Covers methods as well as properties: item, getkey, add and remove are answered by call_method,
// and get_property gives an error for them.
bool Collection::has_member(std::string_view n) const {
  return n == "count" || n == "keysort" || n == "name" || n == "item" || n == "getkey" ||
         n == "add" || n == "remove";
}

rt::Result<rt::Value> Collection::get_property(std::string_view n) const {
  if (n == "count") return rt::Value::numeric(count());
  if (n == "keysort") return rt::Value::numeric(keysort);
  if (n == "name") return rt::Value::character(name);
  return rt::Error(rt::err::kVariableNotFound,
                   fmt::format("Property '{}' is not found in {}", n, class_name()));
}

// count is readable but not settable. A known name with a value of the wrong type ends in the same
// error as an unknown name.
rt::Status Collection::set_property(std::string_view n, rt::Value v) {
  if (n == "keysort" && v.is_number()) {
    keysort = v.as_int();
    return {};
  }
  if (n == "name" && v.is_text()) {
    name = v.text();
    return {};
  }
  return rt::Error(rt::err::kVariableNotFound,
                   fmt::format("Property '{}' of {} cannot be set", n, class_name()));
}

// Creates nothing new: a name that set_property does not accept is an error here too.
rt::Status Collection::add_property(std::string_view n, rt::Value v) {
  return set_property(n, std::move(v));
}

rt::Result<rt::Value> Collection::call_method(std::string_view n, std::span<const rt::Value> args) {
  // Text selects by key and a number by position. Any other type becomes position 0, which
  // index_of refuses.
  auto at_of = [](const rt::Value& v) -> At {
    if (v.is_text()) return At(v.text());
    return At(v.is_number() ? v.as_int() : 0);
  };
  if (n == "item" && args.size() == 1) return item(at_of(args[0]));
  // The argument type chooses the direction: text gives the position of that key, anything else is
  // taken as a position and gives its key.
  if (n == "getkey" && args.size() == 1) {
    if (args[0].is_text()) return rt::Value::numeric(getkey(std::string_view(args[0].text())));
    return rt::Value::character(getkey(args[0].as_int()));
  }
  if (n == "add" && !args.empty()) {
    // A second argument that is not text means no key, which lets a caller skip it and still pass
    // a target as the third.
    std::string key = args.size() > 1 && args[1].is_text() ? args[1].text() : std::string();
    std::optional<At> before;
    if (args.size() > 2) before = at_of(args[2]);
    auto st = add(args[0], key, before);
    if (!st) return st.error();
    return rt::Value::logical(true);
  }
  // Passing -1 empties the whole collection by this route as well.
  if (n == "remove" && args.size() == 1) {
    auto st = remove(at_of(args[0]));
    if (!st) return st.error();
    return rt::Value::logical(true);
  }
  return rt::Error(rt::err::kVariableNotFound,
                   fmt::format("Method '{}' is not found in {}", n, class_name()));
}

}  // namespace lib
