// The golden report of the output tests: a stock list grouped by warehouse, with subtotals,
// a stretching Romanian article name, page numbers in the footer and a grand total, over a
// cursor of 24 rows that fills two A5 pages. Shared by the PDF, text and preview tests.
#pragma once

#include <string>

#include "runtime/session/session.h"
#include "runtime/session/work_area.h"
#include "runtime/value/codepage.h"

namespace output::golden {

// The raw string needs its X delimiter because the text itself contains a parenthesis followed by
// a quote, in the page number expression. The expressions name the columns gest, cod, denu and val
// that fill() creates, so a column renamed there must be renamed here too. Heading, detail and
// total cells share the same x and w values, which keeps the columns aligned. The variable sub
// starts again with each group, while tot runs through to the summary.
inline constexpr const char* kLayout = R"X(<report platform="WINDOWS">
  <header paper="A5" top="3000" left="4000"/>
  <variable name="sub" value="val" calc="sum" reset="group" group="1"/>
  <variable name="tot" value="val" calc="sum" keep="true"/>
  <band type="title" height="3000">
    <label x="0" y="0" w="50000" h="2400" size="14" bold="true">Listă stocuri – gestiuni (ă â î ș ț Ș Ț)</label>
  </band>
  <band type="pageheader" height="2000">
    <label x="0" y="0" w="6000" h="1800" bold="true">Cod</label>
    <label x="7000" y="0" w="20000" h="1800" bold="true">Denumire</label>
    <label x="38000" y="0" w="10000" h="1800" bold="true" align="right">Valoare</label>
    <line x="0" y="1900" w="48000" h="0"/>
  </band>
  <band type="groupheader" height="2000" expr="gest">
    <field x="0" y="0" w="30000" h="1800" bold="true" expr="'Gestiunea '+gest"/>
  </band>
  <band type="detail" height="1800">
    <field x="0" y="0" w="6000" h="1700" expr="cod"/>
    <field x="7000" y="0" w="20000" h="1700" expr="denu" stretch="true" export="denumire"/>
    <field x="38000" y="0" w="10000" h="1700" expr="val" type="n" picture="999,999.99" align="right" export="valoare"/>
  </band>
  <band type="groupfooter" height="2200">
    <field x="7000" y="0" w="20000" h="1800" expr="'Total gestiune '+gest"/>
    <field x="38000" y="0" w="10000" h="1800" expr="sub" type="n" picture="999,999.99" align="right"/>
  </band>
  <band type="pagefooter" height="2000">
    <field x="38000" y="0" w="10000" h="1800" expr="'Pagina '+ltrim(str(_pageno))" align="right"/>
  </band>
  <band type="summary" height="2400">
    <box x="0" y="0" w="48000" h="2200"/>
    <label x="7000" y="300" w="20000" h="1800" bold="true">TOTAL GENERAL</label>
    <field x="38000" y="300" w="10000" h="1800" bold="true" expr="tot" type="n" picture="999,999.99" align="right"/>
  </band>
</report>)X";

// Leaves "stoc" as the selected work area, so a report run without an alias finds these rows.
inline void fill(rt::Session& session) {
  (void)session.create_cursor("stoc", "gest C(10), cod C(6), denu C(60), val N(12,2)");
  // The names use s and t with cedilla, the forms that code page 1250 has; it lacks the
  // comma-below letters. The first name is the long one, 51 characters against a column of 60, and
  // exercises the stretching field.
  const char* names[] = {"Şurub autoforant cu cap înecat şi şaibă de etanşare",
                         "Piuliţă M8",
                         "Ţeavă de oţel zincat",
                         "Mâner uşă",
                         "Îmbinare",
                         "Garnitură"};
  for (int i = 0; i < 24; ++i) {
    // Rows come in group order: 10 for Centru, 8 for Nord and 6 for Sud. Mixing them would break
    // the groups into more pieces.
    const std::string gest = i < 10 ? "Centru" : i < 18 ? "Nord" : "Sud";
    const std::string cod = "A" + std::to_string(100 + i);
    // Each of the six names occurs four times, converted to one byte per letter as the character
    // column holds it.
    const std::string denu = rt::cp::from_utf8(names[i % 6], rt::CodePage::Cp1250);
    // Values run from 10.25 (i = 0) to 171.25 (i = 23). The subtotals are 417.50, 838.00 and
    // 922.50, and the grand total is 2178.00; changing the formula or the row count changes them
    // all.
    const rt::Decimal val = *rt::Decimal::parse(std::to_string(10 + i * 7) + ".25");
    (void)session.insert_into("stoc", {{"gest", rt::Value::character(gest)},
                                       {"cod", rt::Value::character(cod)},
                                       {"denu", rt::Value::character(denu)},
                                       {"val", rt::Value::numeric(val)}});
  }
  (void)session.select("stoc");
}

}  // namespace output::golden
