/*
 * Runs the chosen stock checks one after another and offers a repair for what they find. A check
 * gets its rows through fetch, which times the statement and shows its error, and passes them to
 * show, which hands them to the browse callback. A false from that callback, or a refused
 * question, skips the write concerned. The repair then works from the fetched rows, and done
 * reports its count and time.
 */
#include "data/sql/routines/verif_stoc.h"

#include <fmt/format.h>

#include <chrono>

namespace sql {
namespace {

double since(std::chrono::steady_clock::time_point began) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

}  // namespace

// Connection, switches and messages are kept by reference and must outlive this object; a later
// change to the caller's switches reaches the next check.
VerifStoc::VerifStoc(rt::odbc::Connection& connection, const RoutineSwitches& sw,
                     lib::Messages& messages, VerifBrowser browse, std::string server,
                     std::string today)
    : connection_(connection),
      sw_(sw),
      messages_(messages),
      browse_(std::move(browse)),
      server_(std::move(server)),
      today_(std::move(today)) {}

void VerifStoc::set_tot(bool on) {
  tot = on;
  dotrmst = dofdmtr = dotrmfd = dotsok = dovstoc = on;
}

// For `dsn=firma;uid=x` the `=` is at 3 and the `;` at 9, so 9 - 3 - 1 = 5 characters give
// `firma`. Without a `;` the rest of the text is taken, without an `=` the result is empty.
std::string VerifStoc::server_of(std::string_view cs) {
  const size_t eq = cs.find('=');
  if (eq == std::string_view::npos) return {};
  const size_t end = cs.find(';', eq + 1);
  return std::string(cs.substr(eq + 1, end == std::string_view::npos ? cs.npos : end - eq - 1));
}

// A failed check leaves ok false and the rows empty, so callers must test ok before reading empty
// rows as a good result. The error has already been shown by then.
VerifStoc::Fetched VerifStoc::fetch(ServerCheck check) {
  Fetched f;
  const auto began = std::chrono::steady_clock::now();
  auto rows = run_check(connection_, sw_, check);
  f.seconds = since(began);
  if (!rows) {
    failed(rows.error());
    return f;
  }
  f.rows = std::move(rows).value();
  f.ok = true;
  return f;
}

bool VerifStoc::failed(const rt::Error& e) {
  messages_.msgbox("Eroare", {e.message});
  return false;
}

// Without a browse callback the answer is false, so nothing gets repaired. The callback receives
// f.rows itself, not a copy, so a change it makes there reaches the repair.
bool VerifStoc::show(ServerCheck check, const std::string& text, const std::string& button,
                     const std::string& list, Fetched& f, std::vector<bool>& marked) {
  marked.assign(f.rows.rows.size(), false);
  if (!browse_) return false;
  return browse_({check, fmt::format("[{:.3f} sec]{}", f.seconds, text), button, list}, f.rows,
                 marked);
}

void VerifStoc::done(long long n, const char* verb, double seconds, double shown) {
  messages_.ww(shown, fmt::format("{} pozitii {} in {:.3f} sec", n, verb, seconds));
}

// The order matters: the stock quantities come last, so they are compared after missing stock
// rows, orphan lines and transfers have been dealt with.
void VerifStoc::run() {
  if (dotrmst) trmst();
  if (dofdmtr) fdmtr();
  if (dotrmfd) trmfd();
  if (dotsok) tsok();
  if (dovstoc) vstoc();
}

void VerifStoc::trmst() {
  messages_.ww(1, "Tranzactii care lipsesc din stoc..");
  Fetched f = fetch(ServerCheck::trmst);
  messages_.ww(1, "OK");
  if (!f.ok || f.rows.rows.empty()) return;
  std::vector<bool> marked;
  if (!show(ServerCheck::trmst, "TRANZACTII CARE LIPSESC DIN STOC..", "Adauga",
            "Verif_Tran_Lipsa_Stoc-" + today_, f, marked))
    return;
  const size_t n = distinct_stock_keys(sw_, f.rows);
  if (n == 0) return;
  if (messages_.nuda(fmt::format("Adaugati {} pozitii in STOC ?", n)) != lib::kNuda_Da) return;
  const auto began = std::chrono::steady_clock::now();
  auto added = add_stock_rows(connection_, sw_, f.rows);
  if (!added) {
    failed(added.error());
    return;
  }
  done(*added, "adaugate", since(began), 2);
  fetch(ServerCheck::trmst);
}

void VerifStoc::fdmtr() {
  messages_.ww(1, "Documente care lipsesc din tranzactii..");
  Fetched f = fetch(ServerCheck::fdmtr);
  messages_.ww(1, "OK");
  if (!f.ok || f.rows.rows.empty()) return;
  std::vector<bool> marked;
  if (!show(ServerCheck::fdmtr, "DOCUMENTE CARE LIPSESC DIN TRANZACTII", "Sterge",
            "Verif_Doc_Lipsa_Tran-" + today_, f, marked))
    return;
  if (messages_.nuda(fmt::format("Stergeti {} pozitii din FISDOC ?", f.rows.rows.size())) !=
      lib::kNuda_Da)
    return;
  const auto began = std::chrono::steady_clock::now();
  auto gone = delete_headers(connection_, sw_, f.rows);
  if (!gone) {
    failed(gone.error());
    return;
  }
  done(*gone, "sterse", since(began), 2);
}

void VerifStoc::trmfd() {
  messages_.ww(1, "Tranzactii care lipsesc din fisdoc..");
  Fetched f = fetch(ServerCheck::trmfd);
  messages_.ww(1, "OK");
  if (!f.ok || f.rows.rows.empty()) return;
  std::vector<bool> marked;
  if (!show(ServerCheck::trmfd, "TRANZACTII CARE LIPSESC DIN FISDOC", "Sterge", "", f, marked))
    return;
  for (const char* table : {"TRAN", "CTRAN", "FTRAN"}) {
    const size_t n = orphan_lines_of(f.rows, table, marked);
    if (n == 0) continue;
    // This leaves only the loop: after a no or a failed delete, the offer of placeholder headers
    // below still follows.
    if (messages_.nuda(fmt::format("Stergeti {} pozitii din {} ?", n, table)) != lib::kNuda_Da)
      break;
    const auto began = std::chrono::steady_clock::now();
    auto gone = delete_orphan_lines(connection_, sw_, f.rows, table, marked);
    if (!gone) {
      failed(gone.error());
      break;
    }
    done(*gone, "sterse", since(began), 2);
  }
  // Read afresh because lines may have been deleted meanwhile. Rows the user marked in the browse
  // were spared and are still orphans, so they come back here and can get a header.
  Fetched left = fetch(ServerCheck::trmfd);
  if (!left.ok || left.rows.rows.empty()) return;
  if (messages_.nuda("Adaugati pozitii in fisdoc?") != lib::kNuda_Da) return;
  const auto began = std::chrono::steady_clock::now();
  auto made = add_placeholder_headers(connection_, sw_, left.rows);
  if (!made) {
    failed(made.error());
    return;
  }
  done(*made, "adaugate", since(began), 2);
  fetch(ServerCheck::trmfd);
}

void VerifStoc::tsok() {
  messages_.ww(1, "Transferuri gresite..");
  Fetched f = fetch(ServerCheck::tsok);
  messages_.ww(1, "OK");
  if (!f.ok || f.rows.rows.empty()) return;
  std::vector<bool> marked;
  if (!show(ServerCheck::tsok, " TRANSFERURI GRESITE (se repara cu compactare tranzactii)",
            "Repara", "", f, marked))
    return;
  const auto began = std::chrono::steady_clock::now();
  auto fixed = repair_transfers(connection_, sw_, f.rows);
  if (!fixed) {
    failed(fixed.error());
    return;
  }
  done(*fixed, "actualizate", since(began), 2);
}

void VerifStoc::vstoc() {
  messages_.ww(1, "Verificare stoc..");
  Fetched f = fetch(ServerCheck::vstoc);
  messages_.ww(1, "OK");
  // This has to precede the test for empty rows: a failed check has none either and would be
  // announced as coherent data.
  if (!f.ok) return;
  const std::string title = "[" + server_ + "] > verificare stoc";
  if (f.rows.rows.empty()) {
    messages_.msgbox(title, {"DATE COERENTE"});
    return;
  }
  std::string text = " POZITII CU STOC GRESIT (CTRL+S: calcul dif, stoc1)";
  // Each round repairs, checks again and shows what is still wrong. The loop ends when no rows are
  // left, the user leaves the browse otherwise or a statement fails; there is no limit on the
  // rounds.
  for (;;) {
    std::vector<bool> marked;
    if (!show(ServerCheck::vstoc, text, "Repara", "", f, marked)) {
      messages_.ww(1, "Nu s-au reparat datele. Apasati o tasta..");
      messages_.inkey(0);
      return;
    }
    messages_.ww(1, "Reparare..");
    const auto began = std::chrono::steady_clock::now();
    auto fixed = repara(connection_, sw_, f.rows);
    if (!fixed) {
      failed(fixed.error());
      return;
    }
    done(*fixed, "actualizate", since(began), -1);
    messages_.ww(1, "Asteptati..");
    f = fetch(ServerCheck::vstoc);
    if (!f.ok) return;
    if (f.rows.rows.empty()) {
      messages_.msgbox(title, {"DATE COERENTE"});
      return;
    }
    text = "Erori";
  }
}

}  // namespace sql
