/*
 * Chooses the list rows a host offers and the one current at the start, keeps the remembered
 * choices in a file, derives report folders, copies the local container and computes the figures a
 * layout prints. No state is held between calls: results depend on the arguments and on the files
 * in the folders given. Both report functions test the rate through one helper, so they agree on
 * the column a line falls in.
 */
#include "lists/lc/list_driver.h"

#include <system_error>

#include "lib/values/text_helpers.h"
#include "runtime/mem/mem_file.h"
#include "runtime/value/ascii.h"

namespace lists {

namespace fs = std::filesystem;

std::vector<ListDefinition> host_rows(const std::vector<ListDefinition>& rows,
                                      std::string_view host, std::string_view pvar) {
  const bool sales = host == "va" || host == "vr" || host == "cc";
  const std::string prefix = "lc_" + std::string(host);
  std::vector<ListDefinition> out;
  for (const ListDefinition& r : rows) {
    const std::string h = lib::trimmed(r.host);
    // Codes compare as text: "030" passes and "040" does not, but "1" is refused too because it
    // sorts after "040".
    const bool offered = sales
                             ? h.starts_with("vanztot") && r.cod < "040"
                             : h.starts_with(prefix) && lib::trimmed(r.pvar) == lib::trimmed(pvar);
    // The cap counts offered rows only, so a refused row uses up no window and the input order
    // decides which three stay.
    if (offered && out.size() < kListWindows) out.push_back(r);
  }
  return out;
}

int current_row(const std::vector<ListDefinition>& rows, std::string_view remembered) {
  if (rows.empty()) return -1;
  // An empty remembered code is a prefix of any code, which makes row 0 the match. The index
  // refers to the vector passed in.
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].cod.starts_with(remembered)) return static_cast<int>(i);
  return 0;
}

rt::Result<ListOptions> read_list_options(const fs::path& firm_folder) {
  ListOptions o;
  const fs::path file = firm_folder / kListOptionFile;
  std::error_code ec;
  // An error while testing for the file also ends here with the defaults, as exists then gives
  // false.
  if (!fs::exists(file, ec)) return o;
  auto vars = rt::mem::restore(file.string());
  if (!vars) return vars.error();
  // A variable of another name or type is passed over, which leaves its option at the default.
  for (const rt::mem::Variable& v : *vars) {
    if (v.is_array()) continue;
    if (rt::ascii_iequal(v.name, "liste_cod") && v.value().is_text())
      o.liste_cod = lib::trimmed(v.value().text());
    if (rt::ascii_iequal(v.name, "liste_agfr") && v.value().is_number())
      o.liste_agfr = v.value().as_int();
  }
  if (o.liste_agfr == 0) o.liste_agfr = 1;
  return o;
}

rt::Status write_list_options(const fs::path& firm_folder, const ListOptions& o) {
  std::vector<rt::mem::Variable> vars = {{"liste_cod", rt::Value::character(o.liste_cod)},
                                         {"liste_agfr", rt::Value::numeric(o.liste_agfr)}};
  return rt::mem::save((firm_folder / kListOptionFile).string(), vars);
}

std::string list_report_folder(std::string_view rpath, bool native) {
  std::string path(rpath);
  if (!native) return path;
  if (rt::ascii_lower(path).find(kListReportSubfolder) != std::string::npos) return path;
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  return path + std::string(kListReportSubfolder);
}

std::string list_report_base(std::string_view rpath) {
  std::string path(rpath);
  const std::string lower = rt::ascii_lower(path);
  // A match inside a longer name moves the search on: in "/firme/_issqs_vechi/rap/" it is found at
  // 7 and ends at 13, where the character is "_" and not a separator.
  for (size_t at = lower.find(kListReportSubfolder); at != std::string::npos;
       at = lower.find(kListReportSubfolder, at + 1)) {
    // Only a whole folder name counts.
    const size_t end = at + kListReportSubfolder.size();
    const bool starts = at == 0 || path[at - 1] == '/' || path[at - 1] == '\\';
    const bool ends = end == path.size() || path[end] == '/' || path[end] == '\\';
    // The separator before the folder stays and whatever follows the folder is dropped:
    // "/a/_issqs/b" gives "/a/".
    if (starts && ends) return path.substr(0, at);
  }
  return path;
}

rt::Result<bool> ensure_local_container(const fs::path& data_folder, const fs::path& program_root) {
  std::error_code ec;
  // vz.dbc alone decides: a container already in use must not be overwritten by the template.
  if (fs::exists(data_folder / "vz.dbc", ec)) return false;
  bool copied = false;
  for (const auto& e : fs::directory_iterator(program_root, ec)) {
    const std::string name = e.path().filename().string();
    if (!rt::ascii_lower(name).starts_with("vz0.")) continue;
    // Position 3 is the dot, so "vz0.dct" becomes "vz" plus ".dct".
    const fs::path to = data_folder / ("vz" + name.substr(3));
    fs::copy_file(e.path(), to, fs::copy_options::overwrite_existing, ec);
    if (ec)
      return rt::Error{
          1, "Nu pot copia " + e.path().string() + " in " + to.string() + ": " + ec.message()};
    copied = true;
  }
  // A failed copy has already returned, so an error here comes from opening the program root, and
  // the loop did not run.
  if (ec)
    return rt::Error{1, "Nu pot citi folderul " + program_root.string() + ": " + ec.message()};
  return copied;
}

bool list_report_check_due(bool done_this_run, std::string_view start_screen) {
  return !done_this_run && !rt::ascii_lower(lib::trimmed(start_screen)).starts_with("mag1");
}

namespace {

// Which of the four rate columns a line's rate falls in: "0", "k", "n", "n1".
bool rate_is(std::string_view column, const rt::Decimal& tva, const VatRates& r) {
  // Each column is tested by itself with exact equality, so two equal rates, or a rate of 0, make
  // one line match two columns.
  if (column == "0") return tva == rt::Decimal(0);
  if (column == "k") return tva == r.ktva;
  if (column == "n") return tva == r.ntva;
  return tva == r.ntva1;
}

}  // namespace

void csubt(std::string_view hs, const rt::Decimal& tva, const VatRates& rates, const LineValues& l,
           bool pgct, std::map<std::string, rt::Decimal>& vars) {
  const std::pair<std::string_view, rt::Decimal> groups[] = {{"ft", l.ftva + l.ftva_},
                                                             {"vt", l.vtva + l.vtva_},
                                                             {"ct", l.ctva + l.ctva_},
                                                             {"vg", pgct ? l.ctvag : l.ftvag},
                                                             {"va", l.vadao + l.vadao_}};
  for (const auto& [code, value] : groups) {
    // The comma is part of the search, so the last group needs one too: "ft,vt" would select ft
    // alone.
    if (!hs.empty() && hs.find(std::string(code) + ",") == std::string_view::npos) continue;
    // All four columns are written, so a value left by an earlier line is cleared: rate 19 with
    // ktva 19 sets ftk and zeroes ft0, ftn and ftn1.
    for (std::string_view column : {"0", "k", "n", "n1"})
      vars[std::string(code) + std::string(column)] =
          rate_is(column, tva, rates) ? value : rt::Decimal(0);
  }
}

std::optional<rt::Decimal> place_kind_value(std::string_view function, std::string_view tip,
                                            const rt::Decimal& tva, const VatRates& rates,
                                            const LineValues& l) {
  const std::string f = rt::ascii_lower(function);
  const std::string kind = lib::trimmed(tip);
  if (f == "vtvad") return l.vtvai;
  struct Rule {
    std::string_view name, kind, rate;  // rate: "" any, else as rate_is
    bool management;                    // ctvag, else ftvai
  };
  static constexpr Rule rules[] = {
      {"vmarf", "mf", "", true},   {"vmarf0", "mf", "0", true},   {"vmarfk", "mf", "k", true},
      {"vmarfn", "mf", "n", true}, {"vmarfn1", "mf", "n1", true}, {"vamb", "am", "", false},
      {"vchtr", "ct", "", false},  {"valch", "ac", "", false},    {"vred", "rc", "", false}};
  for (const Rule& r : rules) {
    if (f != r.name) continue;
    // With ntva 9, VMARFN for kind mf gives ctvag at rate 9 and 0 at rate 19.
    const bool hit = kind == r.kind && (r.rate.empty() || rate_is(r.rate, tva, rates));
    return hit ? (r.management ? l.ctvag : l.ftvai) : rt::Decimal(0);
  }
  return std::nullopt;
}

}  // namespace lists
