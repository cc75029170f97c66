#include "data/sql/routines/storeproc.h"

#include <fmt/format.h>

#include <cstdint>

#include "data/sql/statement_text/names.h"
#include "runtime/odbc/pass_through.h"
#include "runtime/value/ascii.h"

namespace sql {
namespace {

std::string without_backquotes(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != '`') out += c;
  }
  return out;
}

uint64_t fnv1a(std::string_view text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string mark_of(std::string_view statement) {
  return fmt::format("/* body {:016x} */", fnv1a(statement));
}

std::string statement_of(StoredKind kind, std::string_view target, std::string_view from,
                         std::string_view mark) {
  switch (kind) {
    case StoredKind::Trigger:
      return fmt::format("CREATE TRIGGER {} FOR EACH ROW BEGIN {}{} END", target, mark, from);
    case StoredKind::Function:
      return fmt::format("CREATE FUNCTION {} BEGIN {}{} END", target, mark, from);
    case StoredKind::Procedure:
      return fmt::format("CREATE PROCEDURE {} BEGIN {}{} END", target, mark, from);
  }
  return {};
}

std::string_view drop_word(StoredKind kind) {
  switch (kind) {
    case StoredKind::Trigger:
      return "TRIGGER";
    case StoredKind::Function:
      return "FUNCTION";
    case StoredKind::Procedure:
      return "PROCEDURE";
  }
  return {};
}

// An existing object as the server shows it: all its text (for the mark) and the statement
// that creates it again.
struct StoredObject {
  std::string text;
  std::string statement;
};

// The existing object of this kind and name; nullopt when there is none. SHOW CREATE reads
// the object itself, with no work table on the server's side.
rt::Result<std::optional<StoredObject>> stored_text(rt::odbc::Connection& c, const StoredName& n) {
  auto r = rt::odbc::sqlexec(c, fmt::format("SHOW CREATE {} `{}`", drop_word(n.kind), n.name));
  if (!r) {
    // 1305: no such routine; 1360: no such trigger.
    const std::string& d = r.error().detail;
    if (d.find("; native 1305;") != std::string::npos ||
        d.find("; native 1360;") != std::string::npos) {
      return std::optional<StoredObject>();
    }
    return r.error();
  }
  StoredObject out;
  if (!r->result_sets.empty()) {
    for (const auto& row : r->result_sets[0].rows) {
      for (const rt::Value& v : row) {
        if (v.is_text()) out.text += v.text() + "\n";
      }
      // The third column of every SHOW CREATE of a routine or trigger is its statement.
      if (out.statement.empty() && row.size() > 2 && row[2].is_text()) {
        out.statement = row[2].text();
      }
    }
  }
  return std::optional<StoredObject>(std::move(out));
}

std::string error_text(const rt::Error& e) {
  return e.detail.empty() ? e.message : e.message + " " + e.detail;
}

}  // namespace

rt::Result<StoredName> stored_name(std::string_view target) {
  StoredName out;
  const auto paren = target.find('(');
  if (paren == std::string_view::npos) {
    out.kind = StoredKind::Trigger;
  } else {
    out.kind = rt::ascii_lower(target).find("returns") != std::string::npos ? StoredKind::Function
                                                                            : StoredKind::Procedure;
  }
  size_t end = 0;
  while (end < target.size() && target[end] != ' ' && target[end] != '(' && target[end] != '\t') {
    ++end;
  }
  out.name = without_backquotes(target.substr(0, end));
  if (!is_plain_name(out.name)) {
    return rt::Error(rt::err::kSyntax,
                     "stored object: the name of '" + std::string(target) + "' is not plain");
  }
  return out;
}

std::string_view kind_word(StoredKind kind) {
  switch (kind) {
    case StoredKind::Trigger:
      return "ctr";
    case StoredKind::Function:
      return "cf";
    case StoredKind::Procedure:
      return "cpr";
  }
  return {};
}

std::string creation_text(StoredKind kind, std::string_view target, std::string_view from) {
  return statement_of(kind, target, from, mark_of(statement_of(kind, target, from, "")));
}

rt::Result<StoreOutcome> storeproc(rt::odbc::Connection& connection, std::string_view target,
                                   std::string_view from, std::string& log) {
  const std::string shown = without_backquotes(target);
  auto fail = [&](std::string_view kind, const rt::Error& e) -> rt::Error {
    log += fmt::format("   [{}\t{}] ->{}-<\r\n", kind, shown, error_text(e));
    return rt::Error(
        e.number, fmt::format("creating {} on the server failed: {}", shown, e.message), e.detail);
  };
  auto name = stored_name(target);
  if (!name) return fail("?", name.error());
  const std::string_view kind = kind_word(name->kind);
  const std::string mark = mark_of(statement_of(name->kind, target, from, ""));
  auto existing = stored_text(connection, *name);
  if (!existing) return fail(kind, existing.error());
  if (*existing && (*existing)->text.find(mark) != std::string::npos) {
    log += fmt::format("   [{}]\t{} [current].\r\n", kind, shown);
    return StoreOutcome::Current;
  }
  if (*existing) {
    auto dropped = rt::odbc::sqlexec(
        connection, fmt::format("DROP {} IF EXISTS `{}`", drop_word(name->kind), name->name));
    if (!dropped) return fail(kind, dropped.error());
  }
  // A refused creation puts the object it replaces back: a firm keeps a stale trigger that
  // still moves stock rather than none at all.
  auto put_back = [&](rt::Error e) -> rt::Error {
    if (!*existing) return e;
    auto again = rt::odbc::sqlexec(connection, (*existing)->statement);
    e.message += again ? "; the previous " + name->name + " is kept"
                       : "; the previous " + name->name +
                             " could not be put back: " + error_text(again.error());
    return e;
  };
  auto created = rt::odbc::sqlexec(connection, statement_of(name->kind, target, from, mark));
  if (!created) return fail(kind, put_back(created.error()));
  // The driver can report a statement text as run without the server having made the
  // object; only the object itself, read back with its mark, proves the creation.
  auto made = stored_text(connection, *name);
  if (!made) return fail(kind, made.error());
  if (!*made || (*made)->text.find(mark) == std::string::npos) {
    return fail(kind, put_back(rt::Error(rt::err::kOdbc, "the server did not keep " + name->name)));
  }
  log += fmt::format("   [{}]\t{} [{}].\r\n", kind, shown, *existing ? "replaced" : "ok");
  return *existing ? StoreOutcome::Replaced : StoreOutcome::Created;
}

}  // namespace sql
