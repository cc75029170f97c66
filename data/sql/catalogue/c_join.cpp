/*
 * Keeps the tables of a query in the order met, links each to the main table, and writes the FROM
 * clause. add1 opens positions without a join, autofill fills them from the catalogue, setjoin may
 * then change a type, and cfrom writes what is resolved. Both autofill and cfrom repeat their
 * passes until nothing changes, since a table may stand in the set before the one it joins
 * through. A new position does not reset ok(), so autofill must run after the last add1.
 */
#include "data/sql/catalogue/c_join.h"

#include <fmt/format.h>

#include "data/sql/catalogue/vztru.h"
#include "data/sql/statement_text/catalogue_names.h"
#include "lib/messages/messages.h"
#include "runtime/value/ascii.h"

namespace sql {

rt::Result<CJoin> CJoin::make(std::string_view al, std::string_view sal) {
  if (auto s = check_identifier(al, "join set: main table"); !s) return s.error();
  if (auto s = check_identifier(sal, fmt::format("join set: alias of {}", al)); !s) {
    return s.error();
  }
  CJoin c;
  c.al_ = std::string(al);
  c.sal_ = std::string(sal);
  return c;
}

bool CJoin::has(std::string_view table) const {
  for (const auto& [key, join] : items_) {
    if (rt::ascii_iequal(key, table)) return true;
  }
  return false;
}

rt::Status CJoin::add1(std::string_view table) {
  if (auto s = check_identifier(table, "join set: table"); !s) return s;
  // The main table and duplicates count as success and leave the set as it is, so callers may add
  // a table for every column they meet.
  if (rt::ascii_iequal(table, al_) || has(table)) return {};
  items_.emplace_back(rt::ascii_lower(table), std::nullopt);
  return {};
}

std::string CJoin::autofill(const Vztru& catalogue, lib::Messages* messages) {
  for (auto& [key, join] : items_) {
    // A join resolved earlier is kept, so a type set through setjoin survives another autofill as
    // long as the join still reaches the main table.
    if (join) continue;
    const VZ_ACTSTRU* t = catalogue.get(key);
    if (t == nullptr) continue;
    for (const Join& j : t->joins) {
      // has() is also true for the table itself, so a join from a table to itself must be excluded
      // or it would take the position and lead nowhere.
      if (rt::ascii_iequal(j.to, al_) || (has(j.to) && !rt::ascii_iequal(j.to, key))) {
        join = j;
        break;
      }
    }
  }
  // Only joins that reach the main table through other joins can be written.
  std::vector<bool> reached(items_.size(), false);
  auto reaches = [&](std::string_view to) {
    if (rt::ascii_iequal(to, al_)) return true;
    for (size_t k = 0; k < items_.size(); ++k) {
      if (reached[k] && rt::ascii_iequal(items_[k].first, to)) return true;
    }
    return false;
  };
  // With cli before fisdoc, the first pass reaches fisdoc through tran and the second reaches cli
  // through fisdoc. Two tables that join each other are never reached, and the loop still ends
  // because each further pass needs a new one.
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t i = 0; i < items_.size(); ++i) {
      if (!reached[i] && items_[i].second && reaches(items_[i].second->to)) {
        reached[i] = grew = true;
      }
    }
  }
  // A position whose first join leads nowhere takes its first join that does reach.
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t i = 0; i < items_.size(); ++i) {
      if (reached[i]) continue;
      const VZ_ACTSTRU* t = catalogue.get(items_[i].first);
      if (t == nullptr) continue;
      // Targets are limited to tables already reached, so a replacement join cannot form a cycle.
      for (const Join& j : t->joins) {
        if (!rt::ascii_iequal(j.to, items_[i].first) && reaches(j.to)) {
          items_[i].second = j;
          reached[i] = grew = true;
          break;
        }
      }
    }
  }
  std::string missing;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (reached[i]) continue;
    // Dropping the join makes cfrom skip this table; its position stays in the set and a later
    // autofill tries it again.
    items_[i].second.reset();
    if (!missing.empty()) missing += ',';
    missing += "[" + items_[i].first + "]";
  }
  ok_ = missing.empty();
  if (ok_) return {};
  const std::string warning = "[!] " + missing + " not joined";
  if (messages != nullptr) messages->ww(2, warning);
  return warning;
}

bool CJoin::setjoin(std::string_view table, std::string_view type) {
  // The type becomes part of the statement text, so this list also limits what cfrom can write
  // there.
  if (!rt::ascii_iequal(type, "left") && !rt::ascii_iequal(type, "inner") &&
      !rt::ascii_iequal(type, "right")) {
    return false;
  }
  for (auto& [key, join] : items_) {
    if (join && rt::ascii_iequal(key, table)) {
      join->type = rt::ascii_lower(type);
      return true;
    }
  }
  return false;
}

std::string CJoin::cfrom() const {
  std::string out = al_ + " " + sal_ + " ";
  // The tables written so far with the alias each stands under in this clause.
  std::vector<std::pair<std::string, std::string>> written{{al_, sal_}};
  auto alias_of = [&](std::string_view name) -> const std::string* {
    for (const auto& [table, alias] : written) {
      if (rt::ascii_iequal(table, name)) return &alias;
    }
    return nullptr;
  };
  std::vector<bool> done(items_.size(), false);
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t i = 0; i < items_.size(); ++i) {
      const auto& join = items_[i].second;
      if (done[i] || !join) continue;
      // The alias is looked up among the tables already written, not taken from the catalogue,
      // because the main table may stand under another one: ctran as tr gives fd.fetr=tr.fetr.
      const std::string* other = alias_of(join->to);
      if (other == nullptr) continue;
      const Join& j = *join;
      const std::string& own = j.sdb.empty() ? j.db : j.sdb;
      out += rt::ascii_upper(j.type) + " JOIN " + j.db + " " + own + " ON ";
      for (size_t p = 0; p < j.pairs.size(); ++p) {
        if (p > 0) out += " and ";
        out += own + "." + j.pairs[p].first + "=" + *other + "." + j.pairs[p].second;
      }
      out += " ";
      written.emplace_back(items_[i].first, own);
      done[i] = grew = true;
      break;  // back to the start, so the set's order decides among the ready joins
    }
  }
  return out;
}

}  // namespace sql
