/*
 * Builds the text of a grid's select statement from its column list. mksqls turns the columns into
 * from entries, lets mksqljoin match them against a fixed table of join rules, and then writes the
 * joins either as explicit join clauses or as conditions in the where clause. Tables that no rule
 * joined are left out, and the field list is made last so that it can drop their columns. The
 * clauses collect in SqlParts, and statement() only strings them together, so each must end with
 * its own blank. bind() stores a typed value among the parameters and returns the name that stands
 * for it in the text.
 */
#include "ui/grid/query/grid_sql.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "runtime/value/ascii.h"

namespace grid {
namespace {

// The prefix must be lower case, since shal() compares it with the lowered table name.
struct ShortAlias {
  std::string_view prefix, alias;
};

// In the order they are tried; "clivr" comes before "cli".
constexpr std::array kShortAliases = {
    ShortAlias{"fdfc", "fcf"}, ShortAlias{"clivr", "lv"},  ShortAlias{"certx", "ct"},
    ShortAlias{"clsd", "csd"}, ShortAlias{"agenti", "ag"}, ShortAlias{"surub", "sr"},
    ShortAlias{"grdic", "gr"}, ShortAlias{"fukod", "fk"},  ShortAlias{"fisdoc", "fd"},
    ShortAlias{"tran", "tr"},  ShortAlias{"fismat", "nm"}, ShortAlias{"fma", "nm"},
    ShortAlias{"fmdc", "nm"},  ShortAlias{"fur", "fu"},    ShortAlias{"dfur", "fu"},
    ShortAlias{"cli", "cl"},   ShortAlias{"dcli", "cl"},   ShortAlias{"scoco", "sc"},
    ShortAlias{"xsurs", "xs"}, ShortAlias{"xdest", "xd"},  ShortAlias{"pdest", "pd"},
    ShortAlias{"stoc", "st"},  ShortAlias{"xcli", "xc"},   ShortAlias{"fisdrx", "xf"},
};

// Text conditions are used as written; the two key kinds build both sides from a key expression
// with each table's short alias put in.
enum class Cond { Text, DocumentKey, StockKey };

// first and second are whole table aliases, not prefixes: a table named fisdoc2 gets the short
// alias fd but matches no rule for fisdoc. The order matters too, since the first join's first
// table opens the from clause in wher2join().
struct JoinRule {
  std::string_view first, second;
  Cond kind;
  std::string_view text;  // Text: the condition; keys: the two short aliases "a=b"
};

// The join rules, in the order they are tried.
constexpr std::array kJoinRules = {
    JoinRule{"fisdoc", "fdfc", Cond::DocumentKey, "fcf=fd"},
    JoinRule{"cli", "agenti", Cond::Text, "ag.cod=cl.acod"},
    JoinRule{"cli", "clsd", Cond::Text, "csd.codi=cl.codi"},
    JoinRule{"stoc", "tran", Cond::StockKey, "st=tr"},
    JoinRule{"tran", "fisdoc", Cond::DocumentKey, "tr=fd"},
    JoinRule{"fismat", "tran", Cond::Text, "tr.artnr=nm.artnr"},
    JoinRule{"tran", "fma", Cond::Text, "tr.artnr=nm.artnr"},
    JoinRule{"fmdc", "stoc", Cond::Text, "st.artnr=nm.artnr"},
    JoinRule{"fmdc", "tran", Cond::Text, "tr.artnr=nm.artnr"},
    JoinRule{"fisdoc", "fur", Cond::Text, "fu.codi=fd.surs"},
    JoinRule{"cli", "fisdoc", Cond::Text, "cl.codi=fd.dest"},
    JoinRule{"lpk", "tran", Cond::Text, "lpk.tl+str(lpk.lp,5)=tr.tl+str(tr.lp,5)"},
    JoinRule{"stoc", "lpk", Cond::Text, "lpk.tl+str(lpk.lp,5)=st.tl+str(st.lp,5)"},
    JoinRule{"scoco", "fisdoc", Cond::Text, "sc.codi=fd.dest"},
    JoinRule{"xsurs", "fisdoc", Cond::Text, "xs.surs=fd.surs and xs.td=fd.td"},
    JoinRule{"xdest", "fisdoc", Cond::Text, "xd.dest=fd.dest and xd.td=fd.td"},
    JoinRule{"pdest", "fisdoc", Cond::Text, "pd.dest=fd.dest and pd.td=fd.td"},
    JoinRule{"fmdc", "fukod", Cond::Text, "nm.artnr=fk.artnr"},
    JoinRule{"fmdc", "grdic", Cond::Text, "nm.grup=gr.cod"},
    JoinRule{"fmdc", "surub", Cond::Text, "nm.artnr=sr.artnr"},
    JoinRule{"xcli", "fisdoc", Cond::Text, "xc.dest=fd.dest and xc.td=fd.td"},
    JoinRule{"fisdoc", "fisdrx", Cond::Text, "xf.nrdo=fd.nrdo"},
};

bool word_char(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Bytes from 0x80 up count as letters, so an m after an accented letter is not taken for the
  // start of a word.
  return u >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         c == '_';
}

// "<>" and "<[type]>": a calculated column of the query.
bool calculated(std::string_view alias) { return alias == "<>" || alias.starts_with("<["); }

// The table and field of "<table.field>"; nullopt for any other alias.
std::optional<std::pair<std::string, std::string>> table_field(std::string_view alias) {
  // "<fur.denu>" gives fur and denu, while "<.denu>" and "<fur.>" give nothing. The split is at
  // the first dot, so a later dot stays in the field.
  if (alias.size() < 4 || alias.front() != '<' || alias.back() != '>') return std::nullopt;
  const std::string_view inner = alias.substr(1, alias.size() - 2);
  const size_t dot = inner.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == inner.size()) return std::nullopt;
  return std::pair{std::string(inner.substr(0, dot)), std::string(inner.substr(dot + 1))};
}

// The entry text without its trailing comma and blanks (a derived table keeps the commas of
// its own select).
std::string bare(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == ',')) text.remove_suffix(1);
  return std::string(text);
}

// Compares without regard to case and returns the first match, or -1 when the alias is not in the
// list.
int index_of(const std::vector<FromEntry>& afrom, std::string_view alias) {
  const std::string want = rt::ascii_lower(alias);
  for (size_t i = 0; i < afrom.size(); ++i)
    if (rt::ascii_lower(afrom[i].alias) == want) return static_cast<int>(i);
  return -1;
}

std::string rule_condition(const JoinRule& rule, std::string_view mk) {
  if (rule.kind == Cond::Text) return std::string(rule.text);
  // For "tr=fd" with a document key, the result is
  // left(tr.fetr,2)+tr.fldo+str(tr.nrdo,7)=left(fd.fetr,2)+fd.fldo+str(fd.nrdo,7).
  const size_t eq = rule.text.find('=');
  const std::string_view left = rule.text.substr(0, eq), right = rule.text.substr(eq + 1);
  if (rule.kind == Cond::DocumentKey) return document_key(left) + "=" + document_key(right);
  return stock_key(left, mk) + "=" + stock_key(right, mk);
}

}  // namespace

// The first matching prefix wins, so fisdoc2 gives fd and clivr gives lv rather than cl. A table
// without a prefix keeps its lowered name, which the rules for lpk rely on when they write lpk.tl.
std::string shal(std::string_view table) {
  const std::string t = rt::ascii_lower(table);
  for (const ShortAlias& s : kShortAliases)
    if (t.starts_with(s.prefix)) return std::string(s.alias);
  return t;
}

std::string document_key(std::string_view short_alias) {
  return stock_key(short_alias, "left(m.fetr,2)+m.fldo+str(m.nrdo,7)");
}

std::string stock_key(std::string_view short_alias, std::string_view mk) {
  std::string out;
  for (size_t i = 0; i < mk.size(); ++i) {
    // Replaces "m." only where the m starts a word: with st, m.gest+m.artnr becomes
    // st.gest+st.artnr, but the m in "num.x" stays. The extra step of i passes over the dot
    // already written.
    if ((mk[i] == 'm' || mk[i] == 'M') && i + 1 < mk.size() && mk[i + 1] == '.' &&
        (i == 0 || !word_char(mk[i - 1]))) {
      out += short_alias;
      out += '.';
      ++i;
    } else {
      out += mk[i];
    }
  }
  return out;
}

// An empty result means that the column belongs to no table, or that it has no alias and grsource
// is empty too.
std::string from_alias(const SqlColumn& column, std::string_view grsource) {
  if (calculated(column.alias)) return {};
  if (column.alias.empty()) return rt::ascii_lower(grsource);
  if (auto tf = table_field(column.alias)) return rt::ascii_lower(tf->first);
  return rt::ascii_lower(column.alias);
}

std::string mksqlflds(const std::vector<SqlColumn>& columns, std::string_view grsource) {
  return mksqlflds(columns, grsource, {});
}

std::string mksqlflds(const std::vector<SqlColumn>& columns, std::string_view grsource,
                      const std::vector<std::string>& left_out) {
  std::vector<std::string> items;
  for (const SqlColumn& c : columns) {
    if (!left_out.empty()) {
      // The names in left_out are lower case, as from_alias() returns them. A calculated column
      // has no table and is therefore kept even when the tables its expression names are left out.
      const std::string table = from_alias(c, grsource);
      if (!table.empty() && std::find(left_out.begin(), left_out.end(), table) != left_out.end())
        continue;
    }
    if (calculated(c.alias)) {
      items.push_back(c.source + " as " + c.caption);
    } else if (auto tf = table_field(c.alias)) {
      // The field comes from the alias here, and the column's source is not used.
      items.push_back(shal(tf->first) + "." + tf->second);
    } else {
      const std::string_view alias = c.alias.empty() ? grsource : std::string_view(c.alias);
      items.push_back(shal(alias) + "." + c.source);
    }
  }
  std::string out = "select ";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    out += items[i];
  }
  if (!items.empty()) out += ' ';
  return out;
}

std::vector<FromEntry> mksqlfrom(const std::vector<SqlColumn>& a, std::string_view grsource) {
  std::vector<FromEntry> afrom;
  for (const SqlColumn& c : a) {
    const std::string alias = from_alias(c, grsource);
    // A table enters once, at its first column, so the order of the columns sets the order of the
    // tables.
    if (calculated(c.alias) || index_of(afrom, alias) >= 0) continue;
    const std::string_view declared = c.alias.empty() ? grsource : std::string_view(c.alias);
    // A capital first letter marks a table of the data folder: "Fur" becomes (m.dpath+'fur') fu,
    // while "fur" becomes fur fu. The test sees the alias as declared, so "<Fur.denu>", which
    // starts with a bracket, counts as a plain table.
    const bool data_folder =
        !declared.empty() && declared.front() >= 'A' && declared.front() <= 'Z';
    FromEntry e;
    e.alias = alias;
    e.text = data_folder ? "(m.dpath+'" + alias + "') " + shal(alias) : alias + " " + shal(alias);
    afrom.push_back(std::move(e));
  }
  // The separators wait until the list is complete, because only then is the last entry known;
  // bare() takes them off again.
  for (size_t i = 0; i < afrom.size(); ++i) afrom[i].text += i + 1 < afrom.size() ? "," : " ";
  return afrom;
}

void addjoin(SqlParts& parts, int& counter, std::string condition, std::string first,
             std::string second, int first_index, int second_index, std::string type) {
  Join j;
  j.condition = std::move(condition);
  j.first = std::move(first);
  j.second = std::move(second);
  // Joins are numbered in the order they are added, and the caller holds the counter.
  j.number = counter++;
  j.type = type.empty() ? "left" : std::move(type);
  parts.ajoin.push_back(std::move(j));
  // An index outside afrom, such as -1, marks nothing, so a join may name a table that is not in
  // the list.
  for (const int i : {first_index, second_index})
    if (i >= 0 && static_cast<size_t>(i) < parts.afrom.size()) parts.afrom[i].joined = true;
}

std::vector<std::string> mksqljoin(SqlParts& parts, lib::Messages& messages, std::string_view mk) {
  // Starts afresh, so calling it again on the same parts does not double the joins.
  parts.ajoin.clear();
  for (FromEntry& e : parts.afrom) e.joined = false;
  int counter = 0;
  for (const JoinRule& rule : kJoinRules) {
    const int first = index_of(parts.afrom, rule.first);
    const int second = index_of(parts.afrom, rule.second);
    // A rule applies only when both its tables are present; one table may be joined by several
    // rules.
    if (first < 0 || second < 0) continue;
    addjoin(parts, counter, rule_condition(rule, mk), parts.afrom[first].alias,
            parts.afrom[second].alias, first, second);
  }
  std::vector<std::string> unjoined;
  // A single table needs no join, so it raises no message.
  if (parts.afrom.size() < 2) return unjoined;
  for (const FromEntry& e : parts.afrom) {
    if (e.joined || e.alias.empty()) continue;
    messages.ww(-1, e.alias + "." + e.alias + " not joined!");
    unjoined.push_back(e.alias);
  }
  return unjoined;
}

// Turns the joins into one chain. For tran, fisdoc and fismat the rules give tran with fisdoc,
// then fismat with tran, and the text reads from tran tr left join fisdoc fd on ... left join
// fismat nm on ...
std::string wher2join(const SqlParts& parts) {
  if (parts.ajoin.empty()) return {};
  struct Segment {
    std::string type, entry;
    std::vector<std::string> conditions;
    bool using_ = false;
  };
  std::vector<Segment> segments;  // segments[0]: the first table
  std::vector<std::string> in;    // aliases in the statement, lower case
  auto entry = [&](std::string_view alias) {
    const int i = index_of(parts.afrom, alias);
    return i < 0 ? std::string(alias) + " " + shal(alias) : bare(parts.afrom[i].text);
  };
  auto segment_of = [&](const std::string& alias) {
    // segments and in grow together, so a position in one is valid in the other; a position equal
    // to in.size() means not found.
    return std::find(in.begin(), in.end(), alias) - in.begin();
  };
  for (const Join& j : parts.ajoin) {
    const std::string first = rt::ascii_lower(j.first), second = rt::ascii_lower(j.second);
    if (segments.empty()) {
      segments.push_back({"", entry(first), {}, false});
      in.push_back(first);
    }
    const bool have_first = segment_of(first) < static_cast<long>(in.size());
    const bool have_second = segment_of(second) < static_cast<long>(in.size());
    if (have_first && have_second) {
      // With both tables already in the chain, the condition joins the on clause of the later one,
      // the first place where both are known.
      const long later = std::max(segment_of(first), segment_of(second));
      if (later == 0) continue;  // a table joined with itself
      segments[later].conditions.push_back(j.condition);
      continue;
    }
    const std::string& added = have_second ? first : second;
    // A condition that contains "using" brings its own keyword, so no "on" is written before it.
    const bool using_ = j.condition.find("using") != std::string::npos;
    segments.push_back({j.type, entry(added), {j.condition}, using_});
    in.push_back(added);
  }
  std::string out = "from " + segments[0].entry + " ";
  for (size_t i = 1; i < segments.size(); ++i) {
    const Segment& s = segments[i];
    out += s.type + " join " + s.entry + " ";
    if (!s.using_) out += "on ";
    for (size_t k = 0; k < s.conditions.size(); ++k) {
      if (k > 0) out += " and ";
      out += s.conditions[k];
    }
    out += " ";
  }
  return out;
}

std::vector<std::string> mksqls(SqlParts& parts, const std::vector<SqlColumn>& a,
                                std::string_view grsource, lib::Messages& messages,
                                std::string_view mk) {
  parts.afrom = mksqlfrom(a, grsource);
  for (FromEntry& e : parts.afrom) {
    // Puts another table name in front of the short alias, which stays the same so that fields and
    // joins still fit. Data folder entries start with a bracket and are not changed.
    const auto table = parts.tables.find(e.alias);
    if (table != parts.tables.end() && e.text.starts_with(e.alias + " "))
      e.text = table->second + e.text.substr(e.alias.size());
  }
  std::vector<std::string> unjoined = mksqljoin(parts, messages, mk);
  // When nothing joins, the statement stands on the first table alone.
  if (parts.ajoin.empty() && !parts.afrom.empty()) std::erase(unjoined, parts.afrom.front().alias);
  if (parts.wher_join && parts.afrom.size() >= 2) {
    parts.cfrom =
        parts.ajoin.empty() ? "from " + bare(parts.afrom.front().text) + "  " : wher2join(parts);
    // The always true condition gives cwhere, whose text begins with "and", something to follow.
    parts.cjoin = "wher .t. ";
  } else {
    if (!parts.afrom.empty()) {
      std::vector<std::string> kept;
      // In a comma list a table without a condition would pair every one of its rows with every
      // line, so it is dropped.
      for (const FromEntry& e : parts.afrom)
        if (std::find(unjoined.begin(), unjoined.end(), e.alias) == unjoined.end())
          kept.push_back(bare(e.text));
      parts.cfrom = "from ";
      for (size_t i = 0; i < kept.size(); ++i)
        parts.cfrom += kept[i] + (i + 1 < kept.size() ? "," : " ");
      parts.cfrom += " ";
    }
    if (parts.ajoin.empty()) {
      parts.cjoin = "where .t. ";
    } else {
      parts.cjoin = "where ";
      for (size_t i = 0; i < parts.ajoin.size(); ++i) {
        if (i > 0) parts.cjoin += " and ";
        parts.cjoin += parts.ajoin[i].condition;
      }
      parts.cjoin += " ";
    }
  }
  parts.left_out = unjoined;
  // Must come after the joins, which decide the tables whose columns are dropped.
  parts.cflds = mksqlflds(a, grsource, parts.left_out);
  return unjoined;
}

std::string statement(const SqlParts& parts) {
  // The order is that of the clauses in a select; empty ones add nothing.
  return parts.cflds + parts.cfrom + parts.cjoin + parts.cwhere + parts.cgrby + parts.chaving +
         parts.cordeby;
}

std::string bind(SqlParts& parts, std::string_view hint, rt::Value value) {
  std::string base;
  for (const char c : hint) {
    const char l = rt::ascii_lower(c);
    // Other characters are dropped, so the hint "tr.Cant" gives the name qp_trcant.
    if ((l >= 'a' && l <= 'z') || (l >= '0' && l <= '9') || l == '_') base += l;
  }
  // A prefix of its own, so that a parameter never hides a variable the statement reads.
  base = "qp_" + base;
  std::string name = base;
  // A second value with the hint denu becomes qp_denu2 and the next qp_denu3, so an earlier value
  // is not overwritten.
  for (int n = 2; parts.params.count(name) > 0; ++n) name = base + std::to_string(n);
  parts.params.emplace(name, std::move(value));
  return "?" + name;
}

}  // namespace grid
