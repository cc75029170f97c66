/*
 * Assembles the query and the grid columns of the article lookup, which shows one row per article
 * with its stock summed. declare_columns fills the column table according to settings and user
 * level; build_query then turns that table into SQL through article_mksqls, so the columns have to
 * be declared first. The generic mksqls writes the plain query, and article_query_fields rewrites
 * the stock fields so that they fit the grouping by article.
 */
#include "ui/grid/article_lookup.h"

#include <algorithm>
#include <cctype>

namespace grid {
namespace {

std::string lowered(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // accented letters can give.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The items of a field list, split at the commas outside parentheses and quotes.
std::vector<std::string> items(std::string_view list) {
  // For example `a,iif(b,c),'x,y'` splits into three items, as the commas inside the parentheses
  // and the quotes do not count.
  std::vector<std::string> out;
  std::string cur;
  int depth = 0;
  char quote = 0;
  for (char c : list) {
    if (quote) {
      // Just the quote character that opened the text closes it, so an apostrophe within double
      // quotes is plain text.
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == ',' && depth == 0) {
      out.push_back(cur);
      cur.clear();
      continue;
    }
    cur += c;
  }
  // The last item has no comma after it. An empty list therefore gives one empty item, which
  // article_query_fields drops.
  out.push_back(cur);
  return out;
}

std::string trim(std::string s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

}  // namespace

std::string article_query_fields(std::string_view cflds) {
  std::string_view body = cflds;
  const std::string head = lowered(body.substr(0, std::min<size_t>(7, body.size())));
  // Taken off so that the first field is recognised; otherwise the first item would read "select
  // st.stoc" and match none of the cases below.
  if (head == "select ") body.remove_prefix(7);
  std::string out = "select ";
  bool first = true;
  for (const std::string& raw : items(body)) {
    const std::string item = trim(raw);
    // Skips what a doubled or trailing comma leaves behind: `a,,b` becomes `select a,b `.
    if (item.empty()) continue;
    const std::string l = lowered(item);
    std::string rewritten = item;
    // The whole item is compared, so a field that already has an alias or an expression around it
    // passes through unchanged.
    if (l == "st.stoc") {
      rewritten = "cast(sum(st.stoc) as decimal(14,3)) as stoc";
    } else if (l == "lpk.lopa") {
      rewritten = "count(*) as lopa";
    } else if (l == "st.lot" || l == "st.prvp" || l == "st.dtre") {
      // These differ between the stock rows of one article, so the grouped row shows blanks under
      // the same name; substr(3) drops the "st." prefix.
      rewritten = "'   ' as " + l.substr(3);
    } else if (l == "st.prun") {
      // Cast to a width a cursor field holds: the server widens the decimals of a sum.
      rewritten =
          "cast(round(iif(sum(st.stoc)#0,sum(st.stoc*st.prun)/sum(st.stoc),avg(st.prun)),4) "
          "as decimal(14,4)) as prun";
    }
    if (!first) out += ",";
    out += rewritten;
    first = false;
  }
  out += " ";
  return out;
}

std::vector<std::string> article_mksqls(SqlParts& parts, const std::vector<SqlColumn>& a,
                                        bool hide_zero_stock, ui::Messages& messages,
                                        std::string_view mk) {
  parts.wher_join = true;
  std::vector<std::string> left = mksqls(parts, a, "fmdc", messages, mk);
  // Has to follow mksqls, because it rewrites the field list found in `parts` after that call.
  parts.cflds = article_query_fields(parts.cflds);
  // Tests single stock rows before they are grouped, not the summed stock. The leading "and" joins
  // it to the conditions already in cwhere.
  if (hide_zero_stock) parts.cwhere += "and st.stoc#0 ";
  parts.cgrby = "group by nm.artnr ";
  parts.cordeby = "orde by nm.dema,nm.cath ";
  return left;
}

std::string article_stock_caption(bool hide_zero_stock) {
  return hide_zero_stock ? "STOC <> 0 " : "STOC";
}

FrmgKdex::FrmgKdex(ui::FormEnv env, rt::Session& session, const HostRegistry& hosts,
                   QWidget* parent)
    : FrmgK(std::move(env), session, hosts, "FRMGKDEX", parent) {
  keres_ = 2;
  grsource = "fmdc";
  fullheight = true;
  fullwidth = true;
  userfont = true;
  noclose = false;
  hostobjfocus = true;
  plain_activate = false;
  tba().setText(QString::fromStdString(std::string(kArticleLookupTitle)));
  tba().setToolTip(
      "CTRL+H: afiseaza/ascunde stocurile zero la tranzactii tip iesire CTRL+K: cautare "
      "caracteristici in cadrul denumirii ");
}

void FrmgKdex::declare_columns(const ArticleLookupSettings& s, int level) {
  // A lower level has more rights. At level 3 the name and the measures are writable but the sale
  // prices are not; at level 2 both are.
  const bool below4 = level < 4;
  const bool below3 = level < 3;
  if (s.surubdb) fillarray("surub", "din", "din", 50);
  fillarray("", "dema", "Denumire articol", 200, below4);
  fillarray("", "cath", "Caracteristici", 75, below4);
  if (s.islot) fillarray("stoc", "lot", "Lot", 75);
  fillarray("stoc", "prun", "PretGest", 95);
  fillarray("stoc", "stoc", "Stoc", 85);
  if (!s.lppalet) fillarray("stoc", "dtre", "dt_rec", 85);
  fillarray("", "masa", "Masa", 60, below4);
  fillarray("", "volum", "Volum", 30, below4);
  fillarray("", "unma", "UMas", 30);
  fillarray("", "prva", "PretVanz", 95, below3);
  fillarray("", "vvta", "valuta", 35, below3);
  fillarray("", "prv1", "PretV1", 75, below3);
  fillarray("", "v1vta", "v1vta", 30, below3);
  fillarray("lpk", "lopa", "LocPas", 60);
  fillarray("", "cutie", "Cutie", 60, below4);
  fillarray("", "bax", "Bax", 60, below4);
  fillarray("", "palet", "Palet", 60, below4);
  fillarray("", "gr1", "Tip", 60, below4);
  fillarray("", "dema1", "Den_alternativa", 60);
  fillarray("", "artnr", "Cod", 60);
  if (s.pvar == "ik") fillarray("", "ret", "Ret", 60);
  if (s.pvar == "ia") fillarray("stoc", "prvp", "prvp", 60);
  if (s.codart) fillarray("", "codart", "codart", 60);
  fillarray("", "codbar", "barcod", 60);
  if (s.bravon) {
    fillarray("", "umsec", "umsec", 60);
    fillarray("", "umcoef", "umcoef", 60);
  }
}

void FrmgKdex::build_query() {
  std::vector<SqlColumn> cols;
  for (const auto& row : a.rows()) cols.push_back({row.alias, row.source, row.caption});
  // Without a message target no query is built and `sql` stays as it was.
  if (messages()) (void)article_mksqls(sql, cols, hide_zero_stock, *messages(), mk);
}

void FrmgKdex::set_hostobj(std::string path) {
  // Each field is known by two control names, compared without regard to case. Any other control
  // leaves the order alone, and the path is stored as it was given.
  const std::string l = lowered(path);
  if (l == "txtdema91" || l == "ctbkdema.tb1") (void)corder("fmdc.dema", 1);
  if (l == "txtcath92" || l == "ctbkcath.tb1") (void)corder("fmdc.cath", 1);
  hostobj = std::move(path);
}

}  // namespace grid
