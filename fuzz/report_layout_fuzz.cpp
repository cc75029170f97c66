// report_layout_fuzz: report layout files (output/report_layout.h), damaged as text, through
// ReportLayout::parse, check, a save that must read back to the same layout, and a run over a
// small cursor rendered as text. A damaged file must give an error value naming the file; a
// run may refuse the layout or its expressions, never crash or hang. Seeds: layouts written
// here with every band, object and variable kind.
#include <fmt/format.h>

#include "fuzz/driver.h"
#include "fuzz/table_checks.h"
#include "output/report_layout.h"
#include "output/report_runner.h"
#include "output/text_device.h"
#include "runtime/session/session.h"
#include "runtime/session/work_area.h"

namespace {

using fuzz::Input;

// Returns a message for a finding and nullopt when the input behaved. The results of check and the
// other queries on the layout are thrown away on purpose: they are called to see that they return
// at all on a damaged layout.
std::optional<std::string> run(const Input& in, const std::filesystem::path&) {
  auto parsed = output::ReportLayout::parse(in.text(), "input.txt");
  // A refused layout ends the run here, since there is nothing to save or print. The outcome is
  // then whatever unnamed makes of the error.
  if (!parsed) return fuzz::unnamed(parsed.error(), in, "parsing");
  const std::string xml = parsed->to_xml();
  auto back = output::ReportLayout::parse(xml, "again.rlx");
  if (!back) return "a layout read from a file does not write back: " + back.error().message;
  // Two saved forms are compared, not the input with a saved form, because damaged input may be
  // spelled in ways a save does not keep. What the first parse dropped therefore does not show up
  // here.
  if (back->to_xml() != xml) return "a layout written back reads as another one";
  (void)parsed->check();
  (void)parsed->name_field_width();
  (void)parsed->export_fields();
  (void)parsed->detail_rows_fit(output::kA4Height);
  // A new session for each input keeps cursors and settings of one run out of the next.
  rt::Session session;
  // A failure to set up the cursor says nothing about the layout, so it is not reported.
  if (!session.create_cursor("c", "cod C(4), denu C(30), val N(8,2)").is_ok()) return std::nullopt;
  // The rows have cod A, A, B and val 0, 1, 2. With the undamaged seed this gives two groups with
  // sums of 1 and 2, and the printwhen of the val field is false for the first row alone.
  for (int i = 0; i < 3; ++i)
    (void)session.insert_into("c", {{"cod", rt::Value::character(i < 2 ? "A" : "B")},
                                    {"denu", rt::Value::character("Denumire lunga de articol")},
                                    {"val", rt::Value::numeric(i)}});
  (void)session.select("c");
  // A refusal is accepted silently, as damage may leave expressions that cannot be evaluated. A
  // report that does come back must stay within a page count far above what three rows need, which
  // catches layouts that keep breaking pages.
  auto report = output::run_report(session, *parsed, "");
  if (report) {
    if (report->pages.pages.size() > 10000)
      return "a three-row report laid out on over 10000 pages";
    (void)output::render_text(report->pages);
  }
  return std::nullopt;
}

// The X delimiter is required: the text contains a round bracket followed by a quote, after
// _pageno, which would end a plain raw string early.
constexpr std::string_view kSeed = R"X(<report platform="WINDOWS" columns="80">
  <header summary="false" paper="A4" orientation="portrait" height="0" width="0" left="100" top="200"/>
  <variable name="sub" value="val" initial="0" calc="sum" reset="group" group="1"/>
  <variable name="n" calc="count" reset="page"/>
  <variable name="m" value="val" calc="max" keep="true"/>
  <band type="title" height="2000"><label x="0" y="0" w="9000" h="1800" size="14" bold="true">Titlu ăîșț</label></band>
  <band type="pageheader" height="2000"><line x="0" y="1900" w="40000" h="0"/></band>
  <band type="groupheader" height="1500" expr="cod" newpage="true"><field x="0" y="0" w="9000" h="1400" expr="'G '+cod"/></band>
  <band type="detail" height="1800">
    <field x="0" y="0" w="3000" h="1700" expr="denu" stretch="true" export="denumire"/>
    <field x="5000" y="0" w="3000" h="1700" expr="val" type="n" picture="999.99" align="right" printwhen="val > 0"/>
  </band>
  <band type="groupfooter" height="1500"><field x="5000" y="0" w="3000" h="1400" expr="sub" align="center"/></band>
  <band type="pagefooter" height="1500"><field x="5000" y="0" w="3000" h="1400" expr="str(_pageno)"/></band>
  <band type="summary" height="2000"><box x="0" y="0" w="40000" h="1800"/></band>
</report>)X";

// Attribute pieces start with a blank so that they separate from the name before them, and several
// stop after the opening quote so that whatever follows becomes the value. The \xC8\x99 entry is a
// valid UTF-8 letter, while \xFF cannot occur in UTF-8.
constexpr std::string_view kDictionary[] = {
    "<report",
    "</report>",
    "<header",
    "<band",
    "</band>",
    "<variable",
    "<label",
    "</label>",
    "<field",
    "<line",
    "<box",
    "/>",
    " type=\"detail\"",
    " type=\"groupheader\"",
    " type=\"groupfooter\"",
    " type=\"pagefooter\"",
    " type=\"summary\"",
    " type=\"title\"",
    " height=\"",
    " expr=\"",
    " stretch=\"true\"",
    " newpage=\"true\"",
    " platform=\"DOS\"",
    " calc=\"avg\"",
    " reset=\"group\"",
    " group=\"",
    " keep=\"true\"",
    " x=\"",
    " w=\"",
    " size=\"",
    "-1",
    "0",
    "99999999",
    "2147483648",
    "1e308",
    "\"",
    "<",
    ">",
    "&amp;",
    "&#0;",
    "\xC8\x99",
    "\xFF",
    " columns=\"",
    " printwhen=\"",
    "str(_pageno)",
    "replicate('x',999)",
};

}  // namespace

int main(int argc, char** argv) {
  return fuzz::run_main(argc, argv, [](const std::filesystem::path&) {
    fuzz::Target t;
    t.name = "report_layout";
    t.text = true;
    t.max_size = 64 * 1024;
    t.seeds.push_back(fuzz::text_input(std::string(kSeed)));
    std::string dos(kSeed);
    // The seed must keep the word WINDOWS: if find came back with npos, replace would throw
    // out_of_range before any input ran.
    dos.replace(dos.find("WINDOWS"), 7, "DOS");
    t.seeds.push_back(fuzz::text_input(std::move(dos)));
    t.dictionary.assign(std::begin(kDictionary), std::end(kDictionary));
    t.run = run;
    return t;
  });
}
