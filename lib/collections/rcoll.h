// Two small keyed collections: RCOLL, whose items are replaced under the same key, and
// SZTAR, a translation table whose items are replacement texts keyed by the text they
// replace.
#pragma once

#include <string>
#include <string_view>

#include "lib/collections/collection.h"

namespace lib {

class RCOLL : public Collection {
 public:
  // When the key is present: removes it, appends the new item at the end under the same key,
  // and gives true; an absent key gives false and changes nothing.
  bool repl(rt::Value item, std::string_view key);

  std::shared_ptr<Collection> make_empty() const override;
  std::string class_name() const override { return "rcoll"; }
};

class SZTAR : public Collection {
 public:
  // The replacement of a word, or the word itself when the table has no such key.
  std::string trs1(std::string_view word) const;
  // Every pair applied in position order, each to the result of the one before: each
  // occurrence of the key (exact, case kept) replaced by its item.
  std::string trs(std::string_view text) const;

  std::shared_ptr<Collection> make_empty() const override;
  std::string class_name() const override { return "sztar"; }
};

}  // namespace lib
