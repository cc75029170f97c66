/*
 * Rewrites the field list of a movements query so that it groups by some columns and aggregates
 * the others. A column's caption chooses its aggregate when the GroupColumn is made. build() then
 * replaces the list items that match a column's source and collects the grouped columns into a
 * GROUP BY text. input_mask() and forecolor() give the matching display of a column from the same
 * aggregate.
 */
#include "stockreports/card_grouping/movement_grouping.h"

#include "runtime/value/ascii.h"

namespace stock {

namespace {

// Compares the start of the caption without regard to case, so "Cantitate" gives kSum. A caption
// that fits none of the prefixes gives kBlank.
Aggregate aggregate_of(const std::string& caption) {
  const std::string c = rt::ascii_lower(caption);
  if (c.starts_with("cant")) return Aggregate::kSum;
  if (c.starts_with("pret")) return Aggregate::kValue;
  if (c.starts_with("nrdoc")) return Aggregate::kCount;
  if (c.starts_with("dela")) return Aggregate::kDistinct;
  return Aggregate::kBlank;
}

bool numeric_type(char t) { return t == 'N' || t == 'I' || t == 'Y' || t == 'B' || t == 'F'; }

// A count cast to the member's type, six wide; a date member shows it as characters.
std::string cast_count(const GroupColumn& c, const std::string& count) {
  if (numeric_type(c.type)) return "cast(" + count + " as decimal(6,0))";
  return "cast(" + count + " as char(6))";
}

std::string aggregate_text(const GroupColumn& c) {
  const std::string f = c.source();
  switch (c.to) {
    case Aggregate::kSum:
      return "sum(" + f + ")";
    case Aggregate::kValue:
      // Each row's field is multiplied by the quantity of the same alias and the sum is rounded
      // once at the end. For alias t and field pret the text is round(sum(t.pret*t.cant),2).
      return "round(sum(" + f + "*" + (c.ise ? std::string() : c.al + ".") + "cant),2)";
    case Aggregate::kCount:
      return cast_count(c, "count(" + f + ")");
    case Aggregate::kDistinct:
      return cast_count(c, "count(distinct " + f + ")");
    // The two text forms put a marker before the count, so they are characters whatever the
    // column's type. aggregate_of never gives them: they apply when to is set after construction.
    case Aggregate::kCountText:
      return "concat('#',cast(count(" + f + ") as char(6)))";
    case Aggregate::kDistinctText:
      return "concat('\x95',cast(count(distinct " + f + ") as char(6)))";
    case Aggregate::kBlank:
      break;
  }
  // A constant of the column's own kind keeps its place in the result without naming a field that
  // is not grouped.
  return numeric_type(c.type) ? "0" : "''";
}

// The items of a field list, split at the commas outside parentheses and quotes.
std::vector<std::string> split_items(const std::string& list) {
  std::vector<std::string> items;
  std::string cur;
  int depth = 0;
  char quote = 0;
  for (char ch : list) {
    if (quote != 0) {
      if (ch == quote) quote = 0;
    } else if (ch == '\'' || ch == '"') {
      quote = ch;
    } else if (ch == '(') {
      ++depth;
    } else if (ch == ')') {
      --depth;
    } else if (ch == ',' && depth == 0) {
      items.push_back(std::move(cur));
      cur.clear();
      continue;
    }
    cur += ch;
  }
  items.push_back(std::move(cur));
  return items;
}

std::string trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The expression of a field-list item, without its " as " name.
std::string item_source(const std::string& item) {
  const std::string t = trimmed(item);
  // Takes the last " as ", so in cast(t.a as char(6)) as nm the cut falls before nm and not inside
  // the cast. The position found in the lowered text holds for t as well, since lowering keeps the
  // length.
  const size_t as = rt::ascii_lower(t).rfind(" as ");
  return rt::ascii_lower(trimmed(as == std::string::npos ? t : t.substr(0, as)));
}

// The " as name" part of a field-list item, or empty.
std::string item_name(const std::string& item) {
  const std::string t = trimmed(item);
  const size_t as = rt::ascii_lower(t).rfind(" as ");
  // The leading space stays, so the result can be appended straight to an aggregate.
  return as == std::string::npos ? std::string() : t.substr(as);
}

}  // namespace

// The alias "<>" marks the source as an expression, which is used without an alias and typed as
// characters. ise and to read the members al and hc, since the parameters have been moved from, so
// al and hc have to be declared before them.
GroupColumn::GroupColumn(std::string sql_alias, std::string source, std::string caption, int column,
                         char field_type)
    : al(std::move(sql_alias)),
      fd(std::move(source)),
      hc(std::move(caption)),
      cnr(column),
      ise(al == "<>"),
      type(ise ? 'C' : field_type),
      to(aggregate_of(hc)) {}

std::string GroupColumn::source() const { return ise ? fd : al + "." + fd; }

// The caption is the key, without regard to case. A column with a known caption replaces the old
// one in place and so keeps its position in the GROUP BY.
void MovementGrouping::add(GroupColumn column) {
  if (GroupColumn* held = find(column.hc)) {
    *held = std::move(column);
    return;
  }
  members_.push_back(std::move(column));
}

GroupColumn* MovementGrouping::find(const std::string& caption) {
  const std::string key = rt::ascii_lower(caption);
  for (GroupColumn& c : members_) {
    if (rt::ascii_lower(c.hc) == key) return &c;
  }
  return nullptr;
}

// With cod grouped and cant summed, both of alias t, the list t.cod,t.cant becomes
// t.cod,sum(t.cant) as CANT and the grouping GROUP BY t.cod. Grouped columns follow the order of
// the members, not of the list, and their items stay as they are.
void MovementGrouping::build(const std::string& fields) {
  // Each item of the list is matched against the members' sources once, so an aggregate that
  // names another member's field (the value names the quantity) is never replaced again.
  std::vector<std::string> items = split_items(fields);
  std::string groups;
  for (const GroupColumn& c : members_) {
    const std::string f = c.source();
    if (c.grby) {
      groups += f + ", ";
      continue;
    }
    const std::string agg = aggregate_text(c);
    const std::string key = rt::ascii_lower(f);
    for (std::string& item : items) {
      // Both sides are in lower case and the item's name is cut off first. Items that match no
      // member pass through unchanged.
      if (item_source(item) != key) continue;
      // An expression keeps the name the list gives it.
      item = agg + (c.ise ? item_name(item) : " as " + rt::ascii_upper(c.fd));
    }
  }
  cflds_.clear();
  for (const std::string& item : items) cflds_ += (cflds_.empty() ? "" : ",") + item;
  cgrby_ = groups.empty() ? std::string() : "GROUP BY " + groups.substr(0, groups.size() - 2);
}

// No value means the column is not a count; an empty mask means the caller passed an empty marker.
// Otherwise the marker is followed by six digits, the width the counts are cast to.
std::optional<InputMask> MovementGrouping::input_mask(const GroupColumn& c,
                                                      std::optional<std::string> marker) {
  if (c.to != Aggregate::kCount && c.to != Aggregate::kDistinct) return std::nullopt;
  const std::string m = marker ? *marker : (c.to == Aggregate::kCount ? "\xd7" : "\x95");
  if (m.empty()) return InputMask{};
  return InputMask{m + "999999", "R"};
}

Rgb MovementGrouping::forecolor(const GroupColumn& c, std::optional<Aggregate> key) {
  // An explicit key wins. Without one a grouped column counts as blank, whatever its aggregate,
  // and gets the default colour.
  const Aggregate k = key ? *key : (c.grby ? Aggregate::kBlank : c.to);
  switch (k) {
    case Aggregate::kCount:
    case Aggregate::kCountText:
      return {122, 122, 122};
    case Aggregate::kValue:
      return {23, 70, 100};
    default:
      return {0, 0, 0};
  }
}

}  // namespace stock
