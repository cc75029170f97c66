// nom::ArticleRecord: the caller's article variables, one value per field of the article table
// named like the field (artnr, dema, cath, tva, ...), which the quick article definition edits
// and fills with the article it saved.
//
// - A record is made blank from the article table's fields (a text padded to its width, a
//   number 0, a logical false, an empty date); get() of a name it does not hold is an unknown
//   value, set() of such a name adds it.
// - As a resolver, Scope makes the record's names the session's variables for the time of one
//   call (the insert helpers and bound parameters read variables by name); every other name
//   goes to the resolver that was there before.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/expr/resolver.h"
#include "runtime/session/session.h"

namespace nom {

class ArticleRecord {
 public:
  ArticleRecord() = default;
  // Blank values of the fields, in their order.
  static ArticleRecord blank(const std::vector<rt::FieldInfo>& fields);

  bool has(std::string_view name) const;
  rt::Value get(std::string_view name) const;
  void set(std::string_view name, rt::Value value);
  // A field's blank of its width: spaces, 0, false or the empty date.
  void clear(std::string_view name);
  // The text of a name, without its trailing blanks; empty for a number or a missing name.
  std::string text(std::string_view name) const;
  rt::Decimal number(std::string_view name) const;

  const rt::NameValues& values() const { return values_; }
  // The values with the texts of character fields padded to their width, as a key built from
  // the fields holds them.
  rt::NameValues padded() const;
  // The values of the names that are fields of `area`.
  rt::NameValues for_area(const rt::WorkArea& area) const;

  // The record's names as the session's variables for the span of a scope.
  class Scope : public rt::Resolver {
   public:
    Scope(rt::Session& session, const rt::NameValues& values);
    ~Scope() override;
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    rt::Result<rt::Slot> bind(const rt::NameRef& ref) override;
    rt::Result<rt::Value> value(rt::Slot slot) override;

   private:
    rt::Session& session_;
    rt::Resolver* was_;
    const rt::NameValues& values_;
  };

 private:
  struct Blank {
    char type;
    int width;
  };
  rt::NameValues values_;
  std::vector<std::pair<std::string, Blank>> blanks_;
};

// Whether two field values hold the same thing: texts without their trailing blanks, numbers
// by value, anything else by type and content.
bool same_value(const rt::Value& a, const rt::Value& b);

}  // namespace nom
