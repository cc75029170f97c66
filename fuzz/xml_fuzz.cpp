// xml_fuzz: settings files (lib/settings/settings_store.h), damaged and deepened as text, through
// parse_settings and read_settings_file. A damaged file must give an error value naming the
// file; a setting that cannot be taken goes to `problems`; what was read must write back into
// a file that reads again to as many settings. Seeds: the fixtures' .xml files and files
// written here with settings of every type.
#include <fmt/format.h>

#include "fuzz/driver.h"
#include "fuzz/seeds.h"
#include "fuzz/table_checks.h"
#include "lib/settings/settings_store.h"

namespace {

using fuzz::Input;
using rt::Value;

// The text goes in twice, from memory and from the file, and a finding is the returned text. In
// memory a refusal must name its file, and an accepted text must survive being written and parsed
// again.
std::optional<std::string> run(const Input& in, const std::filesystem::path& dir) {
  // The name passed here is what unnamed() looks for in the errors, so it must stay the name of
  // the input's own file.
  auto parsed = lib::parse_settings(in.text(), "input.txt");
  if (!parsed) {
    if (auto b = fuzz::unnamed(parsed.error(), in, "parsing")) return b;
  } else {
    for (const rt::Error& p : parsed->problems)
      if (auto b = fuzz::unnamed(p, in, "leaving a setting out")) return b;
    const std::string again = lib::settings_xml(parsed->settings);
    auto back = lib::parse_settings(again, "again.xml");
    if (!back) return "settings read from a file do not write back: " + back.error().message;
    // Only the number of settings is compared, not their values: three read and two after writing
    // back is a finding, a changed value is not.
    if (back->settings.size() != parsed->settings.size())
      return fmt::format("{} settings read, {} after writing them back", parsed->settings.size(),
                         back->settings.size());
  }
  (void)lib::read_settings_file((dir / "input.txt").string());
  // Comes last, so that it covers the file read above.
  if (auto f = fuzz::changed_file(in, dir)) return *f + " changed by reading it";
  return std::nullopt;
}

// Besides markup, this holds values just past a limit: -2147483649 is one below the 32-bit range
// and 9223372036854775808 one above the signed 64-bit range. &#xD800; is a lone surrogate, and
// \xFF and a single \xC3 are not valid UTF-8.
constexpr std::string_view kDictionary[] = {
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
    "<SettingsFile",
    "</SettingsFile>",
    " xmlns=\"urn:tarvel:settings\"",
    "<Settings>",
    "</Settings>",
    "<Settings />",
    "<Profiles />",
    "<Setting Name=\"x\" Type=\"System.String\" Scope=\"User\">",
    "</Setting>",
    "<Setting",
    " Name=\"",
    " Type=\"",
    "System.String",
    "System.Int32",
    "System.Int64",
    "System.Double",
    "System.Boolean",
    "System.DateTime",
    "<Value Profile=\"(Default)\">",
    "</Value>",
    "<Value Profile=\"(Default)\" />",
    "<Value>",
    "True",
    "False",
    "true",
    "1.5e308",
    "-2147483649",
    "9223372036854775808",
    "NaN",
    "Infinity",
    "&amp;",
    "&lt;",
    "&#0;",
    "&#x1F;",
    "&#xD800;",
    "&#65535;",
    "&nosuch;",
    "<![CDATA[",
    "]]>",
    "<!--",
    "-->",
    "<!DOCTYPE x [",
    "<!ENTITY e \"eeeeeeeeee\">",
    "]>",
    "&e;",
    "<?pi x?>",
    "\xEF\xBB\xBF",
    "\xC3\xA2",
    "\xFF",
    "\xC3",
    "\xE2\x82\xAC",
    "\"",
    "'",
    "<",
    ">",
    "/>",
    "=",
    " ",
    "\r\n",
    "\t",
};

}  // namespace

int main(int argc, char** argv) {
  return fuzz::run_main(argc, argv, [](const std::filesystem::path&) {
    fuzz::Target t;
    t.name = "xml";
    t.text = true;
    t.max_size = 256 * 1024;
    // A fixture that cannot be read is passed over; the seeds written below do not depend on the
    // fixtures.
    for (const auto& file : fuzz::fixture_files({".xml"}))
      if (auto f = fuzz::read_file(file)) t.seeds.push_back(fuzz::text_input(std::move(*f)));
    // Chosen for the writer's edge cases: a byte above ASCII, a number beyond 32 bits, one with
    // decimals, an empty text, and characters that XML must escape.
    const std::vector<lib::Setting> settings = {
        {"nume", Value::character("Firma \xE2")},
        {"cant", Value::numeric(rt::Decimal(15))},
        {"mare", Value::numeric(*rt::Decimal::parse("12345678901234"))},
        {"rata", Value::numeric(*rt::Decimal::parse("1.50"))},
        {"activ", Value::logical(true)},
        {"gol", Value::character("")},
        {"semne", Value::character("<a & \"b\">")},
    };
    t.seeds.push_back(fuzz::text_input(lib::settings_xml(settings)));
    // A file with no settings at all is a seed too.
    t.seeds.push_back(fuzz::text_input(lib::settings_xml({})));
    t.dictionary.assign(std::begin(kDictionary), std::end(kDictionary));
    t.run = run;
    return t;
  });
}
