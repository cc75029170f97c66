/*
 * Composes the report layouts as XML text from short column tables and writes them to a folder.
 * make_layouts() lists the columns of each report, layout() turns them into bands in one pass, and
 * field() writes a single field element. list_layouts() keeps the finished set for the life of the
 * program, and install_list_layouts() goes through it. Captions, titles and expressions are pasted
 * into the XML as they stand, so they must not contain a double quote, an ampersand or a less-than
 * sign.
 */
#include "lists/dialogs/list_layouts.h"

#include <fmt/format.h>

#include <filesystem>

#include "lib/files/missing_files.h"

namespace lists {

namespace {

namespace fs = std::filesystem;

// One column of a report. `expr` is evaluated by the report for each row, `w` is in the same units
// as the x positions, type 'n' aligns to the right, and `sum` asks for a total of `expr`.
struct Column {
  std::string caption, expr;
  int w;
  char type = 'c';
  bool sum = false;
  std::string picture = {};
};

constexpr const char* kMoney = "99,999,999.99";

// `expr` is passed apart from the column, so that a total can print its variable with the
// position, type and picture of the column it adds up. The width is 200 less than the column's,
// which leaves a gap before the next one: a column of 11000 gets a field of 10800.
std::string field(const Column& c, int x, const std::string& expr, bool bold = false, int y = 0) {
  const bool right = c.type == 'n';
  return fmt::format(
      R"(    <field x="{}" y="{}" w="{}" h="1500" size="8"{} expr="{}" type="{}" picture="{}"{}/>)"
      "\n",
      x, y, c.w - 200, bold ? R"( bold="true")" : "", expr, c.type, c.picture,
      right ? R"( align="right")" : "");
}

// A layout over `cols`; `group` (an expression) adds a header and a subtotal per its value.
std::string layout(const std::string& title, bool period, const std::vector<Column>& cols,
                   const std::string& group = {}) {
  // The loop fills all five texts side by side, since each belongs in a different place of the
  // file: the variables before the bands, the others inside their own band.
  std::string vars, head, detail, totals, group_totals;
  // Left edge of the current column, and after the loop the full width, used for the ruled lines.
  // The document columns of `va` add up to 11000 + 4000 + 7000 + 26000 + 13000 + 13000 = 74000.
  int x = 0;
  for (const Column& c : cols) {
    const std::string align = c.type == 'n' ? R"( align="right")" : "";
    head +=
        fmt::format(R"(    <label x="{}" y="0" w="{}" h="1500" size="8" bold="true"{}>{}</label>)"
                    "\n",
                    x, c.w - 200, align, c.caption);
    detail += field(c, x, c.expr);
    if (c.sum) {
      // The column's index makes the name unique within the layout: a sum in the fifth column
      // becomes tot4. The subtraction needs `c` to be a reference into `cols`; with a copy it
      // would be meaningless.
      const std::string v = fmt::format("tot{}", &c - cols.data());
      vars += fmt::format(R"(  <variable name="{}" value="{}" initial="0" calc="sum"/>)"
                          "\n",
                          v, c.expr);
      // Set 200 down, level with the "Total" label and below the line at the top of the summary
      // band.
      totals += field(c, x, v, true, 200);
      // A second variable, such as gtot4 beside tot4, starts again at 0 with each group, while the
      // plain one runs on to the end of the report.
      if (!group.empty()) {
        vars += fmt::format(
            R"(  <variable name="g{}" value="{}" initial="0" calc="sum" reset="group" group="1"/>)"
            "\n",
            v, c.expr);
        group_totals += field(c, x, "g" + v, true);
      }
    }
    x += c.w;
  }
  std::string out = R"(<report platform="WINDOWS">)"
                    "\n"
                    R"(  <header paper="A4"/>)"
                    "\n" +
                    vars;
  out += R"(  <band type="title" height="4200">)"
         "\n";
  out += fmt::format(R"(    <label x="0" y="0" w="60000" h="2200" size="12" bold="true">{}</label>)"
                     "\n",
                     title);
  // `dat1` and `dat2` are looked up when the report runs, so the caller's scope must hold them.
  // The raw string needs the X delimiter because its text contains a closing parenthesis followed
  // by a quote, which would end a plain one.
  if (period)
    out +=
        R"X(    <field x="0" y="2400" w="60000" h="1600" expr="'Perioada: '+dtoc(dat1)+' - '+dtoc(dat2)"/>)X"
        "\n";
  out += "  </band>\n";
  out += R"(  <band type="pageheader" height="1800">)"
         "\n" +
         head +
         fmt::format(R"(    <line x="0" y="1600" w="{}" h="0"/>)"
                     "\n",
                     x) +
         "  </band>\n";
  // The layout does no sorting: rows of one group come together only when the table's order
  // already puts them so.
  if (!group.empty())
    out +=
        fmt::format(R"(  <band type="groupheader" height="1800" expr="{}">)"
                    "\n"
                    R"(    <field x="0" y="0" w="60000" h="1600" size="8" bold="true" expr="{}"/>)"
                    "\n"
                    "  </band>\n",
                    group, group);
  out += R"(  <band type="detail" height="1600">)"
         "\n" +
         detail + "  </band>\n";
  if (!group.empty())
    out += R"(  <band type="groupfooter" height="1800">)"
           "\n" +
           group_totals + "  </band>\n";
  // Without a summed column, as in lisbefu, there is no summary band at all.
  if (!totals.empty()) {
    out += R"(  <band type="summary" height="2000">)"
           "\n" +
           fmt::format(R"(    <line x="0" y="0" w="{}" h="0"/>)"
                       "\n",
                       x) +
           R"(    <label x="0" y="200" w="8000" h="1500" size="8" bold="true">Total</label>)"
           "\n";
    out += totals + "  </band>\n";
  }
  out += "</report>\n";
  return out;
}

struct Host {
  const char* code;
  const char* word;     // the title
  const char* partner;  // the partner column
  const char* caption;  // its caption
  bool ftva;            // the documents carry their value without VAT
  bool sales;           // lines priced at the sale price
};

std::vector<ListLayout> make_layouts() {
  // Each row yields three layouts, 15 in all; the eight added further down bring the set to 23.
  static constexpr Host kHosts[] = {
      {"va", "VANZARI", "client", "Client", true, true},
      {"re", "RECEPTII", "furn", "Furnizor", false, false},
      {"to", "PREDARI", "la", "Beneficiar", true, false},
      {"ti", "RECEPTII INTERNE", "dela", "Sursa", true, false},
      {"co", "CONSUMURI", "la", "Destinatie", false, false},
  };
  std::vector<ListLayout> out;
  for (const Host& h : kHosts) {
    std::vector<Column> docs = {{"Data", "data", 11000, 'd'},
                                {"Doc", "fldo", 4000},
                                {"Numar", "nrdo", 7000, 'n', false, "9999999"},
                                {h.caption, h.partner, 26000},
                                {"Val. gest.", "vgest", 13000, 'n', true, kMoney}};
    if (h.ftva) docs.push_back({"Val. fara TVA", "ftva", 13000, 'n', true, kMoney});
    const std::string price = h.sales ? "prva" : "prun";
    // Sales take the VAT out of the price when `tvam` is true: with prva 119, tva 19 and cant 2
    // the value is 200.00, otherwise 238.00. The "Pret" column prints prva unchanged, so price
    // times quantity need not equal the value shown.
    const std::string value =
        h.sales ? "round(iif(tvam, prva/(1+tva/100), prva)*cant, 2)" : "round(prun*cant, 2)";
    const std::vector<Column> lines = {{"Data", "data", 11000, 'd'},
                                       {"Numar", "nrdo", 6500, 'n', false, "9999999"},
                                       {h.caption, h.partner, 15000},
                                       {"Produs", "dema", 19000},
                                       {"Cant", "cant", 8000, 'n', false, "9999999.999"},
                                       {"Pret", price, 8500, 'n', false, "9,999,999.99"},
                                       {"Valoare", value, 10000, 'n', true, kMoney}};
    const std::string base = std::string("lis") + h.code;
    out.push_back({base + "1", layout(std::string(h.word) + " PE DOCUMENTE", true, docs)});
    // Grouped on the same expression that fills the partner column, with the subtotals under the
    // columns of the first layout.
    out.push_back(
        {base + "2", layout(std::string(h.word) + " PE PARTENERI", true, docs, h.partner)});
    out.push_back({base + "3", layout(std::string(h.word) + " - PRODUSE", true, lines)});
  }
  // The text-style dialogs: the receipts in analytic form and the issues with recipes, over
  // the documents (related to their supplier or destination place) or, for the detail per
  // product, over the lines (related to their document and article).
  const std::vector<Column> receipts = {{"Data", "data", 11000, 'd'},
                                        {"Doc", "fldo", 4000},
                                        {"Numar", "nrdo", 7000, 'n', false, "9999999"},
                                        {"Furnizor", "fur.denu", 30000},
                                        {"Nota", "nota", 14000},
                                        {"TVA", "tvat", 12000, 'n', true, kMoney}};
  out.push_back({"totredeb", layout("RECEPTII (ANALITIC) - DEBIT", true, receipts)});
  out.push_back({"totrecre", layout("RECEPTII (ANALITIC) - CREDIT", true, receipts, "fur.denu")});
  const std::vector<Column> issues = {{"Data", "data", 11000, 'd'},
                                      {"Doc", "fldo", 4000},
                                      {"Numar", "nrdo", 7000, 'n', false, "9999999"},
                                      {"Tip", "td", 4000},
                                      {"Cod", "dest", 6000, 'n', false, "99999"},
                                      {"Destinatie", "lopad.lopa", 26000},
                                      {"TVA", "tvat", 12000, 'n', true, kMoney}};
  out.push_back({"totorc", layout("IESIRI CU RETETE - CRONOLOGIC", true, issues)});
  // str() pads the number to five places, so a `dest` of 12 adds three blanks and "12" to `td`,
  // and the keys keep one length whatever the code.
  out.push_back({"totort", layout("IESIRI CU RETETE - TOTALIZAT", true, issues, "td+str(dest,5)")});
  out.push_back({"detor", layout("IESIRI CU RETETE - PE DESTINATII", true, issues, "lopad.lopa")});
  const std::vector<Column> products = {
      {"Data", "fisdoc.data", 11000, 'd'},
      {"Numar", "nrdo", 7000, 'n', false, "9999999"},
      {"Produs", "fismat.dema", 24000},
      {"Loc", "tl+str(lp,5)", 8000},
      {"Cant", "cant", 8000, 'n', false, "9999999.999"},
      {"Pret", "prva", 9000, 'n', false, "9,999,999.99"},
      {"Valoare", "round(prva*cant, 2)", 11000, 'n', true, kMoney}};
  out.push_back({"detorp", layout("IESIRI CU RETETE - PE PRODUSE", true, products)});
  std::vector<Column> priced = products;
  // Position 5 is the "Pret" column of `products`, so a column inserted before it must move this
  // index too. With prva 100 and tva 19 it prints 119.00; the value column still multiplies prva.
  priced[5] = {"Pret cu TVA", "round(prva*(1+tva/100), 2)", 9000, 'n', false, "9,999,999.99"};
  out.push_back({"detorpm", layout("IESIRI CU RETETE - PE PRODUSE SI PRET", true, priced)});
  out.push_back({"lisbefu", layout("LISTA PARTENERILOR", false,
                                   {{"Cod", "codi", 7000, 'n', false, "99999"},
                                    {"Denumire", "denu", 30000},
                                    {"Cod fiscal", "codf", 12000},
                                    {"Localitate", "loca", 15000},
                                    {"Judet", "jude", 14000}})});
  return out;
}

}  // namespace

// Built on the first call and kept until the program ends, so references to the list and its texts
// stay valid.
const std::vector<ListLayout>& list_layouts() {
  static const std::vector<ListLayout> layouts = make_layouts();
  return layouts;
}

rt::Status install_list_layouts(const std::string& folder) {
  std::error_code ec;
  // With `ec` a failure does not throw, and a folder that already exists is no error.
  fs::create_directories(folder, ec);
  // Stops at the first file that fails. Those written before it stay, and a later call goes
  // through all the names again.
  for (const ListLayout& l : list_layouts()) {
    if (rt::Status st = lib::write_if_missing(fs::path(folder) / (l.name + ".rlx"), l.xml); !st)
      return st;
  }
  return {};
}

}  // namespace lists
