/*
 * Keeps the default report layouts as XML text inside the program and gives them out by name. The
 * three balance layouts are constants, while the two management layouts come from one template
 * that management() fills in with or without the sale-price columns. balance_layout() is the
 * single lookup and passes the names it does not hold on to monthly_layout().
 * install_balance_layouts() takes its texts through that lookup, so a new layout to be installed
 * needs both a branch there and an entry in the list of names.
 */
#include "stockreports/stock_balance/balance_layouts.h"

#include <fmt/format.h>

#include <filesystem>

#include "lib/files/missing_files.h"
#include "stockreports/monthly_totals/monthly_layouts.h"

namespace stock {
namespace {

namespace fs = std::filesystem;

// The X in the raw string's delimiter is needed: the text holds a closing parenthesis followed by
// a quote, as in expr="fltval()", which would end a plain raw string. The label and the field of a
// column share x and w in the two bands, so a column has to be moved or resized in both.
constexpr const char* kDetailed = R"X(<report platform="WINDOWS">
  <header paper="A4"/>
  <band type="title" height="4000">
    <label x="0" y="0" w="40000" h="2000" size="12" bold="true">Balanta stocurilor</label>
    <field x="0" y="2100" w="60000" h="1800" expr="fltval()"/>
  </band>
  <band type="pageheader" height="2000">
    <label x="0" y="0" w="6000" h="1800" size="8" bold="true">Cod</label>
    <label x="6500" y="0" w="20000" h="1800" size="8" bold="true">Denumire</label>
    <label x="27000" y="0" w="12000" h="1800" size="8" bold="true">Gestiune</label>
    <label x="39500" y="0" w="7000" h="1800" size="8" bold="true" align="right">Pret</label>
    <label x="47000" y="0" w="7500" h="1800" size="8" bold="true" align="right">St.init.</label>
    <label x="55000" y="0" w="7500" h="1800" size="8" bold="true" align="right">Intrari</label>
    <label x="63000" y="0" w="7500" h="1800" size="8" bold="true" align="right">Iesiri</label>
    <label x="71000" y="0" w="7000" h="1800" size="8" bold="true" align="right">Stoc</label>
  </band>
  <band type="detail" height="1600">
    <field x="0" y="0" w="6000" h="1500" size="8" expr="ltrim(str(artnr))"/>
    <field x="6500" y="0" w="20000" h="1500" size="8" expr="dema"/>
    <field x="27000" y="0" w="12000" h="1500" size="8" expr="lopa()"/>
    <field x="39500" y="0" w="7000" h="1500" size="8" expr="prun" type="n" picture="999999.9999" align="right"/>
    <field x="47000" y="0" w="7500" h="1500" size="8" expr="kstoc" type="n" picture="9999999.999" align="right"/>
    <field x="55000" y="0" w="7500" h="1500" size="8" expr="intr" type="n" picture="9999999.999" align="right"/>
    <field x="63000" y="0" w="7500" h="1500" size="8" expr="iesi" type="n" picture="9999999.999" align="right"/>
    <field x="71000" y="0" w="7000" h="1500" size="8" expr="stoc" type="n" picture="9999999.999" align="right"/>
  </band>
</report>
)X";

// Without a place to print, this layout does not call lopa(). The 12000 units of the place column
// are split between cath and unma: 27000 + 8000 + a gap of 500 gives 35500, and 35500 + 3500 + 500
// gives 39500, where the price starts as in the detailed layout.
constexpr const char* kTotalised = R"X(<report platform="WINDOWS">
  <header paper="A4"/>
  <band type="title" height="4000">
    <label x="0" y="0" w="40000" h="2000" size="12" bold="true">Balanta stocurilor totalizata</label>
    <field x="0" y="2100" w="60000" h="1800" expr="fltval()"/>
  </band>
  <band type="pageheader" height="2000">
    <label x="0" y="0" w="6000" h="1800" size="8" bold="true">Cod</label>
    <label x="6500" y="0" w="20000" h="1800" size="8" bold="true">Denumire</label>
    <label x="27000" y="0" w="8000" h="1800" size="8" bold="true">Cod catalog</label>
    <label x="35500" y="0" w="3500" h="1800" size="8" bold="true">UM</label>
    <label x="39500" y="0" w="7000" h="1800" size="8" bold="true" align="right">Pret</label>
    <label x="47000" y="0" w="7500" h="1800" size="8" bold="true" align="right">St.init.</label>
    <label x="55000" y="0" w="7500" h="1800" size="8" bold="true" align="right">Intrari</label>
    <label x="63000" y="0" w="7500" h="1800" size="8" bold="true" align="right">Iesiri</label>
    <label x="71000" y="0" w="7000" h="1800" size="8" bold="true" align="right">Stoc</label>
  </band>
  <band type="detail" height="1600">
    <field x="0" y="0" w="6000" h="1500" size="8" expr="ltrim(str(artnr))"/>
    <field x="6500" y="0" w="20000" h="1500" size="8" expr="dema"/>
    <field x="27000" y="0" w="8000" h="1500" size="8" expr="cath"/>
    <field x="35500" y="0" w="3500" h="1500" size="8" expr="unma"/>
    <field x="39500" y="0" w="7000" h="1500" size="8" expr="prun" type="n" picture="999999.9999" align="right"/>
    <field x="47000" y="0" w="7500" h="1500" size="8" expr="kstoc" type="n" picture="9999999.999" align="right"/>
    <field x="55000" y="0" w="7500" h="1500" size="8" expr="intr" type="n" picture="9999999.999" align="right"/>
    <field x="63000" y="0" w="7500" h="1500" size="8" expr="iesi" type="n" picture="9999999.999" align="right"/>
    <field x="71000" y="0" w="7000" h="1500" size="8" expr="stoc" type="n" picture="9999999.999" align="right"/>
  </band>
</report>
)X";

// Each cursor row takes two printed lines: quantities at y=0 and, in the same columns, their
// values at y=1800, which is why the detail band is 3600 high. The four variables add up vks, vin,
// vie and vst over the rows for the summary band, whose pictures are one digit wider than those of
// the rows. The cursor has to supply ncrt and the four values, and the final quantity is read from
// sstoc, not stoc.
constexpr const char* kGlobal = R"X(<report platform="WINDOWS">
  <header paper="A4"/>
  <variable name="tvks" value="vks" initial="0" calc="sum"/>
  <variable name="tvin" value="vin" initial="0" calc="sum"/>
  <variable name="tvie" value="vie" initial="0" calc="sum"/>
  <variable name="tvst" value="vst" initial="0" calc="sum"/>
  <band type="title" height="4000">
    <label x="0" y="0" w="40000" h="2000" size="12" bold="true">Balanta stocurilor globala</label>
    <field x="0" y="2100" w="60000" h="1800" expr="fltval()"/>
  </band>
  <band type="pageheader" height="3800">
    <label x="0" y="0" w="4000" h="1800" size="8" bold="true">Nr</label>
    <label x="4500" y="0" w="18000" h="1800" size="8" bold="true">Denumire</label>
    <label x="23000" y="0" w="8500" h="1800" size="8" bold="true">Cod catalog</label>
    <label x="32000" y="0" w="9000" h="1800" size="8" bold="true" align="right">St.init.</label>
    <label x="41500" y="0" w="9000" h="1800" size="8" bold="true" align="right">Intrari</label>
    <label x="51000" y="0" w="9000" h="1800" size="8" bold="true" align="right">Iesiri</label>
    <label x="60500" y="0" w="9000" h="1800" size="8" bold="true" align="right">St.final</label>
    <label x="70000" y="0" w="8000" h="1800" size="8" bold="true" align="right">Pret</label>
    <label x="23000" y="1900" w="8500" h="1800" size="8" bold="true">Valori</label>
  </band>
  <band type="detail" height="3600">
    <field x="0" y="0" w="4000" h="1700" size="8" expr="ltrim(str(ncrt))"/>
    <field x="4500" y="0" w="18000" h="1700" size="8" expr="dema"/>
    <field x="23000" y="0" w="8500" h="1700" size="8" expr="cath"/>
    <field x="32000" y="0" w="9000" h="1700" size="8" expr="kstoc" type="n" picture="99999.999" align="right"/>
    <field x="41500" y="0" w="9000" h="1700" size="8" expr="intr" type="n" picture="99999.999" align="right"/>
    <field x="51000" y="0" w="9000" h="1700" size="8" expr="iesi" type="n" picture="99999.999" align="right"/>
    <field x="60500" y="0" w="9000" h="1700" size="8" expr="sstoc" type="n" picture="99999.999" align="right"/>
    <field x="70000" y="0" w="8000" h="1700" size="8" expr="prun" type="n" picture="999.9999" align="right"/>
    <field x="32000" y="1800" w="9000" h="1700" size="8" expr="vks" type="n" picture="999999.99" align="right"/>
    <field x="41500" y="1800" w="9000" h="1700" size="8" expr="vin" type="n" picture="999999.99" align="right"/>
    <field x="51000" y="1800" w="9000" h="1700" size="8" expr="vie" type="n" picture="999999.99" align="right"/>
    <field x="60500" y="1800" w="9000" h="1700" size="8" expr="vst" type="n" picture="999999.99" align="right"/>
  </band>
  <band type="summary" height="2000">
    <label x="4500" y="200" w="18000" h="1700" size="8" bold="true">Total</label>
    <field x="32000" y="200" w="9000" h="1700" size="8" expr="tvks" type="n" picture="9999999.99" align="right"/>
    <field x="41500" y="200" w="9000" h="1700" size="8" expr="tvin" type="n" picture="9999999.99" align="right"/>
    <field x="51000" y="200" w="9000" h="1700" size="8" expr="tvie" type="n" picture="9999999.99" align="right"/>
    <field x="60500" y="200" w="9000" h="1700" size="8" expr="tvst" type="n" picture="9999999.99" align="right"/>
  </band>
</report>
)X";

// The management report; `v` adds the values at the sale price (variant ia).
std::string management(bool v) {
  // Spliced in directly after the last label of the page header, hence the line break at its
  // start. The first extra column begins at 63000, just past the Sold column, which ends at 55000
  // + 7500 = 62500.
  const std::string extra_head = v ? R"X(
    <label x="63000" y="0" w="7500" h="1800" size="8" bold="true" align="right">Val. vanz.</label>
    <label x="71000" y="0" w="7000" h="1800" size="8" bold="true" align="right">Sold vanz.</label>)X"
                                   : "";
  // These fields must keep the x and w of the labels above. vgestv and soldlpv are named only
  // here, so the plain report never asks its cursor for them.
  const std::string extra_row = v ? R"X(
    <field x="63000" y="0" w="7500" h="1500" size="8" expr="vgestv" type="n" picture="99999999.99" align="right"/>
    <field x="71000" y="0" w="7000" h="1500" size="8" expr="soldlpv" type="n" picture="99999999.99" align="right"/>)X"
                                  : "";
  // This is a format string: its two empty brace pairs take extra_head and extra_row in that
  // order, and a literal brace added to the XML would have to be doubled. The group breaks
  // whenever dtos(data) changes, so the rows must come ordered by day, or one day would open
  // several groups. The management value is printed with its sign from rudoc: vgest 25 with rudoc
  // -1 prints as -25.00.
  return fmt::format(R"X(<report platform="WINDOWS">
  <header paper="A4"/>
  <band type="title" height="2400">
    <label x="0" y="0" w="40000" h="2000" size="12" bold="true">Raport de gestiune</label>
  </band>
  <band type="pageheader" height="2000">
    <label x="0" y="0" w="7000" h="1800" size="8" bold="true">Data</label>
    <label x="7500" y="0" w="3000" h="1800" size="8" bold="true">Fel</label>
    <label x="11000" y="0" w="8000" h="1800" size="8" bold="true">Document</label>
    <label x="19500" y="0" w="17000" h="1800" size="8" bold="true">Partener</label>
    <label x="37000" y="0" w="8500" h="1800" size="8" bold="true" align="right">Val. gestiune</label>
    <label x="46000" y="0" w="8500" h="1800" size="8" bold="true" align="right">Val. cu TVA</label>
    <label x="55000" y="0" w="7500" h="1800" size="8" bold="true" align="right">Sold</label>{}
  </band>
  <band type="groupheader" height="1800" expr="dtos(data)">
    <field x="0" y="0" w="7000" h="1600" size="8" bold="true" expr="dtoc(data)"/>
    <label x="37000" y="0" w="17500" h="1600" size="8" align="right">Sold precedent</label>
    <field x="55000" y="0" w="7500" h="1600" size="8" bold="true" expr="soldprec" type="n" picture="99999999.99" align="right"/>
  </band>
  <band type="detail" height="1600">
    <field x="7500" y="0" w="3000" h="1500" size="8" expr="fetr"/>
    <field x="11000" y="0" w="8000" h="1500" size="8" expr="fldo+' '+ltrim(str(nrdo))"/>
    <field x="19500" y="0" w="17000" h="1500" size="8" expr="extern"/>
    <field x="37000" y="0" w="8500" h="1500" size="8" expr="vgest*rudoc" type="n" picture="99999999.99" align="right"/>
    <field x="46000" y="0" w="8500" h="1500" size="8" expr="vvctva" type="n" picture="99999999.99" align="right"/>
    <field x="55000" y="0" w="7500" h="1500" size="8" expr="soldlp" type="n" picture="99999999.99" align="right"/>{}
  </band>
  <band type="groupfooter" height="200">
  </band>
</report>
)X",
                     extra_head, extra_row);
}

}  // namespace

// Names are compared exactly, with case, and carry no file extension. The returned view of a
// layout held here points to static storage, so the caller may keep it without copying.
std::string_view balance_layout(std::string_view repof) {
  // Both variants are built once, on the first call whatever name is asked for. They must stay
  // static, because the function returns views into them.
  static const std::string plain = management(false), ia = management(true);
  if (repof == "balstoc") return kDetailed;
  if (repof == "balstocc") return kTotalised;
  if (repof == "balstocg") return kGlobal;
  if (repof == "rapgest") return plain;
  if (repof == "rapgstia") return ia;
  // The install list's totallp and totallp1 are resolved here, as is a name that none of the
  // branches knows.
  return monthly_layout(repof);
}

// Stops at the first file that cannot be written and returns that error. Files written before it
// stay, and a later call goes through the whole list again.
rt::Status install_balance_layouts(const std::string& rpath) {
  // Each name here has to be one that balance_layout() knows, otherwise an empty text would be
  // handed on for writing.
  for (const char* name :
       {"balstoc", "balstocc", "balstocg", "rapgest", "rapgstia", "totallp", "totallp1"}) {
    // The file is named after the layout, so balstoc becomes balstoc.rlx in the folder rpath.
    const fs::path to = fs::path(rpath) / (std::string(name) + ".rlx");
    if (rt::Status st = lib::write_if_missing(to, balance_layout(name)); !st) return st;
  }
  return {};
}

}  // namespace stock
