#include "stockreports/stock_list/stock_list_layouts.h"

#include <fmt/format.h>

#include <filesystem>
#include <vector>

#include "lib/files/missing_files.h"
#include "lists/lc/list_driver.h"

namespace stock {
namespace {

namespace fs = std::filesystem;

struct Col {
  const char* label;
  const char* expr;
  int w;
  const char* picture;  // empty: text
};

std::string layout(const char* title, const std::vector<Col>& cols) {
  std::string head, row;
  int x = 0;
  for (const Col& c : cols) {
    const bool num = *c.picture != 0;
    head += fmt::format(
        "    <label x=\"{}\" y=\"0\" w=\"{}\" h=\"1800\" size=\"8\" bold=\"true\"{}>{}</label>\n",
        x, c.w, num ? " align=\"right\"" : "", c.label);
    row += num ? fmt::format(
                     "    <field x=\"{}\" y=\"0\" w=\"{}\" h=\"1500\" size=\"8\" "
                     "expr=\"{}\" type=\"n\" picture=\"{}\" align=\"right\"/>\n",
                     x, c.w, c.expr, c.picture)
               : fmt::format(
                     "    <field x=\"{}\" y=\"0\" w=\"{}\" h=\"1500\" size=\"8\" "
                     "expr=\"{}\"/>\n",
                     x, c.w, c.expr);
    x += c.w + 500;
  }
  return fmt::format(R"X(<report platform="WINDOWS">
  <header paper="A4"/>
  <band type="title" height="4000">
    <label x="0" y="0" w="40000" h="2000" size="12" bold="true">{}</label>
    <field x="0" y="2100" w="30000" h="1800" expr="'La data: '+dtoc(datx())"/>
  </band>
  <band type="pageheader" height="2000">
{}  </band>
  <band type="groupheader" height="1800" expr="iif(g11(), lopa, iif(g12(), grupa, ''))">
    <field x="0" y="0" w="40000" h="1700" size="8" bold="true" expr="iif(g11(), 'Loc_p: '+lopa, iif(g12(), 'Grupa: '+grupa, ''))"/>
  </band>
  <band type="detail" height="1600">
{}  </band>
</report>
)X",
                     title, head, row);
}

const Col kName{"Denumire", "alltrim(dema)+' '+alltrim(cath)", 22000, ""};
const Col kUnit{"UM", "unma", 3500, ""};
const Col kPlace{"Loc_p", "lopa", 9000, ""};
const Col kPrun{"Pret", "prun", 7000, "999999.9999"};
const Col kStoc{"Stoc", "stoc", 7500, "9999999.999"};
const Col kSale{"Pret vanz.", "lspvft()", 7500, "999999.9999"};
const Col kPrvp{"Pret vanz.", "prvp", 7500, "999999.9999"};
const Col kValue{"Valoare", "round(stoc*prun,2)", 8500, "99999999.99"};

}  // namespace

std::string stock_list_layout(std::string_view repof) {
  if (repof == "listoc")
    return layout("Lista stoc", {kName, kUnit, kPlace, kPrun, kStoc, kSale, kValue});
  if (repof == "listocc")
    return layout("Lista stoc - centralizator", {kName, kUnit, kPrun, kStoc, kValue});
  if (repof == "listoca") return layout("Lista stoc", {kName, kUnit, kPlace, kPrun, kStoc, kValue});
  if (repof == "listocia")
    return layout("Lista stoc", {kName, kUnit, kPlace, kPrun, kPrvp, kStoc, kValue});
  if (repof == "lstoccia")
    return layout("Lista stoc - centralizator", {kName, kUnit, kPrun, kPrvp, kStoc, kValue});
  if (repof == "listo") return layout("Lista stoc", {kName, kUnit, kStoc});
  return {};
}

rt::Status install_stock_list_layouts(const std::string& rpath) {
  std::error_code ec;
  fs::create_directories(rpath, ec);
  for (const char* name : kStockListLayouts) {
    const fs::path to = fs::path(rpath) / (std::string(name) + ".rlx");
    if (rt::Status st = lib::write_if_missing(to, stock_list_layout(name)); !st) return st;
  }
  return {};
}

rt::Result<std::string> prepare_local_run(const std::string& dpath, const std::string& vzroot,
                                          const std::string& rpath) {
  auto made = lists::ensure_local_container(dpath, vzroot);
  if (!made) return made.error();
  std::string folder = lists::list_report_folder(rpath, true);
  if (rt::Status st = install_stock_list_layouts(folder); !st) return st.error();
  return folder;
}

}  // namespace stock
