/*
 * Finds what a cursor still holds in its buffer, words it as one question and then writes or
 * reverts it. tbuffchanges() picks its way of counting from the buffering mode: changed fields of
 * the current row, or rows of the table buffer through findchanges(). The answer leads to a save
 * or to revert_all(), and the result is read afresh from the area afterwards.
 */
#include "data/sql/cursor_adapters/pending_changes.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "lib/cursors/cursor_info.h"
#include "lib/window_hooks/form_helpers.h"
#include "runtime/value/ascii.h"

namespace sql {

namespace {

constexpr std::string_view kTitle = "> OPERARE DATE";
constexpr std::string_view kDropQuestion = "Anulati schimbarile facute?";
constexpr int kAboveHost = 133;

// Reverts every pending row and tells how many.
void revert_all(rt::WorkArea& area, lib::Messages& messages) {
  const int n = area.tablerevert(true);
  messages.ww(-1, fmt::format("S-au anulat {} schimbari", n));
}

}  // namespace

ChangeCount findchanges(rt::Session& session, lib::Messages& messages, std::string_view alias,
                        bool quiet) {
  ChangeCount count;
  rt::WorkArea* area = session.area(alias);
  // Nothing has been selected or moved yet, so this exit has nothing to put back.
  if (area == nullptr || area->getnextmodified(0) == 0) return count;
  const int previous = session.selected();
  (void)session.select(area->number());
  const int32_t kept = area->recno();
  const bool at_eof = area->eof();
  std::vector<int32_t> rows;
  for (int32_t r = area->getnextmodified(0); r != 0; r = area->getnextmodified(r))
    rows.push_back(r);
  if (!quiet) messages.ww(1, "Cautare pozitii sterse..");
  for (int32_t r : rows) {
    if (area->go(r) && area->deleted()) ++count.deleted;
  }
  if (!quiet) messages.ww(1, "Cautare pozitii modificate..");
  count.modified = static_cast<int>(rows.size());
  // End of file is restored as such, because going to a record number would leave the pointer on a
  // row.
  if (at_eof) {
    (void)area->go_eof();
  } else {
    lib::trygo(session, kept, area->alias());
  }
  if (!quiet) messages.ww(0);
  (void)session.select(previous);
  return count;
}

// Counts {5, 2} give "5 modificari din care 2 pozitii sterse". When both are equal, as in {2, 2},
// every change is a deletion and only "2 pozitii sterse" is named.
std::string changes_question(std::optional<int> fields, ChangeCount count, bool save) {
  std::string text = "Exista ";
  if (fields) {
    text += fmt::format("{} modificari", *fields);
  } else {
    const int m = count.modified;
    const int d = count.deleted;
    if (m > 0 && m != d) text += fmt::format("{} modificari", m);
    if (d > 0) {
      if (m != d) text += " din care ";
      text += fmt::format("{} pozitii sterse", d);
    }
  }
  text += "\r\n\r\n ";
  text += save ? "EFECTUATI" : "anulati";
  text += " schimbarile?";
  return text;
}

bool tbuffchanges(rt::Session& session, lib::Messages& messages, std::string_view alias,
                  std::string_view mode, bool quiet, std::optional<int> host_top) {
  rt::WorkArea* area = session.area(alias);
  if (area == nullptr) return true;
  const bool row = rt::is_row_buffering(area->buffering());
  const bool table = area->buffering() == rt::Buffering::OptimisticTable ||
                     area->buffering() == rt::Buffering::PessimisticTable;
  std::optional<int> fields;
  ChangeCount count;
  if (row) {
    auto n = lib::nrfldch(session, area->alias());
    if (!n || *n <= 0) return !area->has_changes();
    fields = *n;
  } else if (table) {
    if (area->getnextmodified(0) == 0) return true;
    count = findchanges(session, messages, area->alias(), quiet);
  } else {
    return true;
  }
  const bool save = rt::ascii_iequal(mode, "do");
  const std::string question = changes_question(fields, count, save);
  // A host at 200 puts the question at 67; a host at 100 would give -33, which becomes 0.
  const int top = host_top ? std::max(*host_top - kAboveHost, 0) : 0;

  // Here `quiet` silences only the search messages; the question is still put.
  if (!save) {
    if (messages.nuda(kDropQuestion, {}, top) == lib::kNuda_Da) revert_all(*area, messages);
    return !area->has_changes();
  }
  if (!quiet && messages.nuda(question, kTitle, top) != lib::kNuda_Da) {
    revert_all(*area, messages);
    return !area->has_changes();
  }
  // Cleared first so that the errors read after the save belong to this save.
  session.clear_errors();
  auto saved = area->tableupdate(2, true);
  if (!saved || !*saved) {
    std::vector<rt::Error> errors = session.errors();
    // A save that fails outright carries its own error, which goes ahead of the session's; a save
    // that returns false has only the session's list.
    if (!saved) errors.insert(errors.begin(), saved.error());
    const int n = area->tablerevert(true);
    lib::aex(messages, errors, fmt::format("{} revert {} records", area->alias(), n));
  }
  return !area->has_changes();
}

}  // namespace sql
