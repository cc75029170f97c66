/*
 * Builds the menu rows in two passes over one vector: vzmnu copies the constant tree, then vzmnu1
 * finds popups by name in those rows and inserts the bars that depend on the firm. Each pass ends
 * by renumbering, because a row carries no bar number when it is created. The remaining functions
 * compute names, labels, a slot choice and a two-entry history from their arguments alone. Only
 * cspeci touches the session, and it gives the caller's work area back before it returns.
 */
#include "shell/menu/text_menu.h"

#include <fmt/format.h>

#include <algorithm>

#include "data/table_opening/folder_roles.h"
#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace shell {
namespace {

// Stands in the prompt column with an empty command. The C++ escape yields two characters, a
// backslash and a hyphen.
constexpr std::string_view kSeparator = "\\-";

// One line of the constant tree. The views point at string literals, so they stay valid for the
// whole run; row() copies them into strings of its own.
struct Bar {
  std::string_view popup;
  std::string_view prompt;
  std::string_view command;  // empty for a separator or a bar that opens `sub`
  // Links a bar to the popup it opens: the value must equal the `popup` of that popup's bars.
  // "stoc" under "liste", for example, leads to the three bars listed with popup "stoc". The
  // default lets ordinary bars be written with three values.
  std::string_view sub = {};
};

// The tree of vzmnu; the Consum list and the window initialisation follow the variant.
constexpr Bar kTree[] = {
    {"vzfopop", "\\<Tranzactii ", "do comtranz"},
    {"vzfopop", "\\<Vizualizari", "", "vizualizar"},
    {"vzfopop", "\\<Liste", "", "liste"},
    {"vzfopop", kSeparator, ""},
    {"vzfopop", "\\<Definire articol", "do matnou"},
    {"vzfopop", kSeparator, ""},
    {"vzfopop", "Transfer in \\<contabilitate", "=tr2conta('tc')"},
    {"vzfopop", kSeparator, ""},
    {"vzfopop", "\\<Intretinere", "", "intretiner"},
    {"vzfopop", "\\<Operatii", "", "operatii"},
    {"vzfopop", "Se\\<rvice", "", "service"},
    {"vzfopop", kSeparator, ""},
    {"vzfopop", "\\<Sistem", "", "sistem"},
    {"vzfopop", "I\\<esire", "do iesi"},
    {"vizualizar", "\\<Centralizator", "do total"},
    {"vizualizar", "\\<Fisa magazie", "do fisa"},
    {"liste", "\\<Receptii", "do liste with 're'"},
    {"liste", "Receptii (\\<analitic)", "do liste with 'rean'"},
    {"liste", "\\<Vanzari", "do liste with 'va'"},
    {"liste", "\\<Predare", "do liste with 'to'"},
    {"liste", "Receptie \\<interna", "do liste with 'ti'"},
    {"liste", "\\<Transfer", "do liste with 'ts'"},
    {"liste", "\\<Consum", "do liste with 'co'"},
    {"liste", kSeparator, ""},
    {"liste", "\\Clienti", "do lisbefu with 'cli'"},
    {"liste", "\\Furnizori", "do lisbefu with 'fur'"},
    {"liste", kSeparator, ""},
    {"liste", "\\<Stoc", "", "stoc"},
    {"liste", "Sp\\<eciale", "", "speciale"},
    {"stoc", "\\<Actual", "=listoc(0)"},
    {"stoc", "La o anumita \\<data", "=listoc(-1)"},
    {"stoc", "\\<Inscriere inventar", "do iinv"},
    {"speciale", "\\<Total tranzactii pe luna", "do lspec with 'totalm'"},
    {"speciale", "\\<Raport de gestiune", "", "raportdege"},
    {"speciale", "\\<Fise mag tot. pe denumire", "do lfmagden"},
    {"speciale", "\\<Balanta stocurilor", "", "balantasto"},
    {"raportdege", "\\<Pe subgestiuni", "do rapgest"},
    {"raportdege", "\\<Global", "do rapgestg"},
    {"balantasto", "\\<Detaliat", "do balstoc with 'det'"},
    {"balantasto", "\\<Totalizat", "do balstoc with 'tot'"},
    {"intretiner", "Date \\<initiale", "do intretin with 1"},
    {"intretiner", "\\<Loc de pastrare", "do intretin with 2"},
    {"intretiner", "Loc de pastrare \\<extern", "do intretin with 3"},
    {"intretiner", "\\<Scop consum", "do intretin with 4"},
    {"intretiner", "\\<Grupe de materiale", "do intretin with 5"},
    {"intretiner", "\\<Unitate de masura", "do intretin with 6"},
    {"intretiner", "\\<Agenti", "do intretin with 7"},
    {"intretiner", "\\<Documente regim special", "do intretin with 8"},
    {"intretiner", "\\<Traseu", "do intretin with 9"},
    {"intretiner", "\\<Valuta", "do intretin with 10"},
    {"intretiner", kSeparator, ""},
    {"intretiner", "\\<Fisier furnizori", "do intrclfu with 'fur'"},
    {"intretiner", "Fisier \\<clienti", "do intrclfu with 'cli'"},
    {"intretiner", kSeparator, ""},
    {"intretiner", "\\<Reindexare", "do reindex with .t."},
    {"intretiner", "Configurare im\\<primanta", "do cfgr"},
    {"operatii", "\\<Copie de siguranta", "do salv"},
    {"operatii", "Compactare \\<stoc", "do stkmpkt with 1"},
    {"operatii", "Com\\<pactare fisiere", "do emptrb"},
    {"operatii", "Facturare pe baza de \\<avize", "do av2fa"},
    {"operatii", kSeparator, ""},
    {"operatii", "Ar\\<hivare date", "do arhi"},
    {"operatii", "\\<Incarcare date salvate", "do darh"},
    {"service", "\\<Initializare ferestre", "=brini()"},
    {"service", "\\<Verificare stoc", "=versti()"},
    {"service", "Verificare co\\<menzi", "=verstc()"},
    {"service", "Verificare \\<tranzactii", "", "verificare"},
    {"service", "Actualizare '\\<ultimul furnizor'", "do fillsurs"},
    {"service", kSeparator, ""},
    {"service", "\\<Actualizare structuri", "do restruct with 'mnu'"},
    {"service", kSeparator, ""},
    {"service", "Compactare \\<fisdoc", "do fdkmpkt with 1"},
    {"service", "C\\<ompactare tranzactii", "do trkmpkt"},
    {"service", kSeparator, ""},
    {"service", "\\<Configurare program", "do confpr"},
    {"service", "Configurare \\<documente", "do confdoc"},
    {"verificare", "Recep\\<tii/Vanzari", "=tr2conta('vt')"},
    {"verificare", "Trans\\<fer", "do vtsfer with 'tro', 'tso', 'tsk'"},
    {"verificare", "\\<Predare/rec_interna", "do vtsfer with 'ti', 'to'"},
    {"verificare", "\\<Consum", "do vconsum"},
    {"sistem", "Despre \\<program", "do about"},
    {"sistem", kSeparator, ""},
    {"sistem", "Ecran \\<normal    (VGA25)", "set display to vga25"},
    {"sistem", "Rezolutie \\<dubla (VGA50)", "set display to vga50"},
    {"sistem", kSeparator, ""},
    {"sistem", "\\<Help", "help"},
};

// Sets no itemnum: a row made here has to pass through number() before its position means
// anything. The popup it opens goes into `name`, which stays empty for commands and separators.
MenuRow row(std::string_view popup, std::string_view prompt, std::string_view command,
            std::string_view sub = {}) {
  MenuRow r;
  r.levelname = std::string(popup);
  r.prompt = std::string(prompt);
  r.command = std::string(command);
  r.name = std::string(sub);
  r.ulevel = kTextMenuLevel;
  return r;
}

// Bars are numbered per popup in row order.
void number(std::vector<MenuRow>& rows) {
  // One running count per popup, so the bars of a popup need not stand together. Separators count
  // too: in "liste" the seven bars up to Consum get 1 to 7 and the first separator gets 8. Old
  // numbers are overwritten, which lets the function run again after insertions.
  std::vector<std::pair<std::string, int>> counts;
  for (MenuRow& r : rows) {
    auto it = std::find_if(counts.begin(), counts.end(),
                           [&](const auto& c) { return c.first == r.levelname; });
    // A popup met for the first time starts at 0, and the increment below makes its first bar 1.
    // The iterator is taken from insert() because the insertion may move the vector's storage.
    if (it == counts.end()) it = counts.insert(counts.end(), {r.levelname, 0});
    r.itemnum = std::to_string(++it->second);
  }
}

// Appends after the last bar of `popup`.
void append(std::vector<MenuRow>& rows, std::string_view popup, std::string_view prompt,
            std::string command = {}) {
  // Searching backwards finds the popup's last bar, and base() of a reverse iterator is the
  // position just behind it: with the last bar at index 5, the new row goes in at index 6. When
  // the popup has no bars, base() is begin() and the row lands in front of all the others.
  auto last = std::find_if(rows.rbegin(), rows.rend(),
                           [&](const MenuRow& r) { return r.levelname == popup; });
  rows.insert(last.base(), row(popup, prompt, command));
}

// Both kinds of quote go, since the result is placed between single quotes in a command text and a
// quote inside would end the literal early.
std::string quoteless(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '\'' && c != '"') out += c;
  return out;
}

// Drops the space character wherever it stands, also between words; tabs and other white space
// stay.
std::string no_blanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

// Fills up with blanks but never cuts, so a longer text keeps its full length and pushes what
// follows to the right.
std::string padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

std::vector<MenuRow> vzmnu(const TextMenuFirm& firm) {
  // Case is folded before the comparison, so "IM" selects the im variant. The whole text must
  // match: "imx" gets the plain tree.
  const std::string pvar = rt::ascii_lower(lib::trimmed(firm.pvar));
  const bool im = pvar == "im";
  const bool ik = pvar == "ik";
  std::vector<MenuRow> rows;
  for (const Bar& b : kTree) {
    std::string command(b.command);
    // The popup has to be tested as well, because "verificare" holds a bar with the same prompt
    // and a different command.
    if (b.popup == "liste" && b.prompt == "\\<Consum" && im) command = "do liste with 'mco'";
    // The command alone identifies this bar, as it occurs once in the tree.
    if (command == "=brini()" && ik) command = "=kbrini(1)";
    rows.push_back(row(b.popup, b.prompt, command, b.sub));
  }
  number(rows);
  return rows;
}

// Expects the rows of vzmnu. The first branches exclude each other in order of priority: variant
// im, variant ik, buffer warehouses, then the previous place. An ik firm with buffer warehouses
// therefore gets no bars for them here. The bars after the chain depend on their own flags or on
// nothing.
void vzmnu1(std::vector<MenuRow>& rows, const TextMenuFirm& firm) {
  const std::string pvar = rt::ascii_lower(lib::trimmed(firm.pvar));
  if (pvar == "im") {
    append(rows, kMainPopup, kSeparator);
    append(rows, kMainPopup, "Com\\<utare la finite", "do switch");
  } else if (pvar == "ik") {
    // The recipe definition stands beside the article definition.
    auto article = std::find_if(rows.begin(), rows.end(), [](const MenuRow& r) {
      return r.levelname == kMainPopup && r.prompt == "\\<Definire articol";
    });
    // The iterator is used at once, before another insertion can invalidate it. Inserted behind
    // bar 5, the recipe bar becomes number 6; without the article bar it goes to the end of the
    // popup.
    if (article != rows.end())
      rows.insert(article + 1, row(kMainPopup, "De\\<finire reteta", "do retnou"));
    else
      append(rows, kMainPopup, "De\\<finire reteta", "do retnou");
    append(rows, kMainPopup, kSeparator);
    append(rows, kMainPopup, "Com\\<utare la materiale", "do switch");
    append(rows, "liste", "Consum teoretic  de \\<materiale", "do conster");
    append(rows, "liste", "R\\<etete", "do detret");
    append(rows, "liste", "\\<Iesiri cu retete", "do liste with 'or'");
    append(rows, "operatii", kSeparator);
    append(rows, "operatii", "Reactualizare \\<materii prime", "do acma");
  } else if (!firm.atampon.empty()) {
    // One separator opens the whole group. Each warehouse is then appended behind the one before,
    // which keeps the order of the list. The prompt shows name and code in capitals with their
    // quotes, while the command takes the code first, in its stored case.
    append(rows, kMainPopup, kSeparator);
    for (const BufferWarehouse& w : firm.atampon)
      append(rows, kMainPopup,
             fmt::format("\\<Gestiune {} [{}]", rt::ascii_upper(w.lopa), rt::ascii_upper(w.tampon)),
             fmt::format("do switch with '{}', '{}'", quoteless(w.tampon), quoteless(w.lopa)));
  } else if (!lib::trimmed(firm.swsoc).empty()) {
    append(rows, kMainPopup, kSeparator);
    append(rows, kMainPopup, fmt::format("Com\\<utare la \"{}\"", lib::trimmed(firm.swsoc)),
           "do switch");
  }
  // From here on the bars land behind those of the variant, because append() looks for the popup's
  // last bar afresh on each call.
  if (firm.disc_calc) append(rows, "operatii", "Recalculare procente \\<discount", "do disc_cal");
  append(rows, "service", "Schimbare \\<parola", "do chpw");
  append(rows, "service", "Deblocare \\<retea", "do status with dpath, 'reset'");
  append(rows, "operatii", "Predare pe baza de \\<transfer", "do ts2to");
  if (!firm.leunou) {
    append(rows, "operatii", kSeparator);
    append(rows, "operatii", "Denomi\\<nare", "do denomina");
  }
  append(rows, "balantasto", "\\<Global", "do balstocg");
  // Stands after the variant chain so that the refresh bar closes the main popup, also below a
  // list of warehouses.
  if (firm.tamponvz) {
    append(rows, kMainPopup, kSeparator);
    append(rows, kMainPopup, "\\<Actualizare date", "do refrtmpn");
  }
  append(rows, "intretiner", "\\<C\\<ote TVA", "do tvaini with 'edit'");
  // Needed a second time: the added rows have no numbers yet, and a bar inserted in the middle
  // shifts the later ones. With the recipe bar at 6, the separator that was 6 becomes 7.
  number(rows);
}

std::string vzfopop_title(std::string_view firma, int slot) {
  std::string t = fmt::format(" {} ", firma);
  if (slot != 0) t += fmt::format("[{}]", slot);
  return t;
}

std::string rusf(std::string_view pv, std::string_view cs) {
  // Blanks go first, so that " lt " still passes the prefix test below.
  std::string c = no_blanks(cs);
  // Folds case for the test only: "LT5" and "lt12" both become "lt", whereas other letters, and pv
  // as a whole, keep the case they came in.
  if (rt::ascii_lower(c).rfind("lt", 0) == 0) c = "lt";
  return "vzu_" + no_blanks(pv) + c;
}

rt::Result<std::string> cspeci(rt::Session& session, const std::string& folder) {
  const std::string path = data::with_trailing_separator(folder) + "vzini.dbf";
  // With an error code, exists() reports a failure instead of throwing; a folder that can't be
  // examined then counts as one without the table and gives "".
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::string();
  // Remembered because opening the table works in another area; it is selected again below,
  // whether or not the reading succeeded.
  const int caller = session.selected();
  auto a = session.use(
      path, rt::UseOptions::again_in_free_area("vzini_cspeci", rt::dbf::OpenMode::ReadOnly));
  if (!a) return a.error();
  rt::WorkArea& v = **a;
  std::string letters;
  // A failure is kept in `st` instead of being returned on the spot, so that the close and the
  // reselection below still run.
  rt::Status st = v.go_top();
  // An empty table or one without the column is no error: `letters` stays empty and the status
  // good.
  if (st && !v.eof() && v.field_index("cspeci")) {
    auto value = v.value("cspeci");
    if (!value)
      st = value.error();
    else if (value->is_text())
      letters = lib::trimmed(value->text());
  }
  // The letters are already copied into a local string, so the area can be closed before they are
  // returned.
  session.close(v.number());
  (void)session.select(caller);
  if (!st) return st.error();
  return letters;
}

// When both parts fit, the line is 41 characters long: 30, a blank and 10. A longer firm name is
// kept whole and moves the bracket to the right.
std::string esoc(std::string_view firm, std::string_view folder) {
  return padded(no_blanks(firm), 30) + " " +
         padded("[" + rt::ascii_lower(lib::trimmed(folder)) + "]", 10);
}

std::string dquser_file(int slot, bool windowed) {
  // Two digits with a leading zero, so slot 7 gives "dquser07.dbf"; slot 0 has no number at all.
  std::string name = slot == 0 ? "dquser.dbf" : fmt::format("dquser{:02}.dbf", slot);
  return windowed ? "w" + name : name;
}

std::string vzuser_file(bool windowed) { return windowed ? "wvzuser.dbf" : "vzuser.dbf"; }

// Unlike the two names above, this one comes without an extension.
std::string nulluser_template(bool windowed) { return windowed ? "wnulluse" : "nulluser"; }

SlotChoice chkusno(int wished, const std::function<bool(int)>& slot_free) {
  // The range is tested before the call, so slot_free is never asked about a number outside 0..99.
  if (wished >= 0 && wished <= 99 && slot_free(wished)) return {wished, 1};
  // With 0 wished and 0 and 1 taken, the result is slot 2 with result 2. A wish outside the range
  // excludes nothing, and all hundred slots are candidates.
  for (int n = 0; n <= 99; ++n)
    if (n != wished && slot_free(n)) return {n, 2};
  // Slot 0 is only a filler here and is not free; callers have to look at `result` before using
  // `slot`.
  return {0, 0};
}

std::string note_place(std::array<std::string, 2>& aswsoc, std::string_view place) {
  // Going from "a" to "b" turns {"a", ""} into {"b", "a"}, and going back gives {"a", "b"}.
  // `place` must not view an entry of `aswsoc`, since the second entry is overwritten before
  // `place` is copied.
  if (aswsoc[0] != place) {
    aswsoc[1] = aswsoc[0];
    aswsoc[0] = std::string(place);
  }
  // The shift above can't produce two equal names; this clears a history that was already handed
  // in with equal entries.
  if (aswsoc[0] == aswsoc[1]) aswsoc[1].clear();
  return aswsoc[1];
}

}  // namespace shell
