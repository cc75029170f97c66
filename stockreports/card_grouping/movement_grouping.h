// stock::MovementGrouping (GCX, with its columns CXD): the grouping of the stock card's
// movements list. Each column of the list is a member keyed by its lower-case caption; the
// window marks the members it groups by (date, document, kind) as its movements mode says.
// `build` turns the list's field list into the grouped one: a grouped member goes into the
// GROUP BY clause, every other member is replaced by its aggregate (or by a blank when it has
// none), so that a grouped row shows totals, counts and blanks instead of one line's values.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace stock {

// What a column shows in a grouped row, chosen by the beginning of its caption.
enum class Aggregate {
  kBlank,         // "=": a blank of the column's type
  kSum,           // "sum": "cant..." columns
  kValue,         // "val": "pret..." columns, the sum of price times quantity
  kCount,         // "cnt": "nrdoc..." columns
  kDistinct,      // "cnd": "dela..." columns
  kCountText,     // "ccnt": "#" and the count
  kDistinctText,  // "ccnd": "\x95" and the distinct count
};

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

struct GroupColumn {
  // CXD.Init: `sql_alias` "<>" marks an expression column, whose `source` is the expression;
  // `type` the platform type of the source field ('C' for an expression).
  GroupColumn(std::string sql_alias, std::string source, std::string caption, int column,
              char type);

  std::string al;  // SQL alias
  std::string fd;  // source field or expression
  std::string hc;  // header caption
  int cnr = 0;     // column number in the grid
  bool ise = false;
  char type = 'C';
  bool grby = false;
  Aggregate to = Aggregate::kBlank;

  // The source as the statement names it: alias and field, or the expression.
  std::string source() const;
};

// An input mask and its format for a grid column.
struct InputMask {
  std::string mask, format;
};

class MovementGrouping {
 public:
  // Adds a member under the lower-case caption; a caption already held is replaced.
  void add(GroupColumn column);
  GroupColumn* find(const std::string& caption);
  const std::vector<GroupColumn>& members() const { return members_; }

  // GCX.do: `cflds` from `fields` with each aggregated member replaced, `cgrby` the group clause
  // ("GROUP BY ..." or empty when no member is grouped).
  void build(const std::string& fields);
  const std::string& cflds() const { return cflds_; }
  const std::string& cgrby() const { return cgrby_; }

  // GCX.doinputmask for one member: the counts show after a marker ("\xd7" for a count, "\x95"
  // for a distinct count unless `marker` is given); an empty marker clears mask and format; a
  // member that is not a count gets no mask (nullopt).
  static std::optional<InputMask> input_mask(const GroupColumn& c,
                                             std::optional<std::string> marker = std::nullopt);
  // GCX.doforecolors for one member: the colour of `key`, or of "=" for a grouped member and of
  // its kind otherwise.
  static Rgb forecolor(const GroupColumn& c, std::optional<Aggregate> key = std::nullopt);

 private:
  std::vector<GroupColumn> members_;
  std::string cflds_, cgrby_;
};

}  // namespace stock
