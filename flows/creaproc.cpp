/*
 * Keeps the creation statements as fixed texts and sends one to the server on request. creaproc
 * finds the text first, then asks whether the procedure exists, and only then runs the statement,
 * so an unregistered name never reaches the server.
 */
#include "flows/creaproc.h"

#include "data/sql/commands/server_probes.h"

namespace flows {

std::optional<std::string> creation_text(std::string_view name) {
  static constexpr std::string_view kParams =
      "(ft1 char(2), fd1 char(2), nd1 int, ft2 char(2), fd2 char(2), nd2 int)";
  if (name == "addfsd20") {
    // Each key is compared twice: the plain test follows the column's collation, the binary one
    // narrows it to the exact bytes. Under a case-insensitive collation 'FC' passes the first for
    // ft2 = 'fc' and fails the second.
    return std::string("create procedure `addfsd20`") + std::string(kParams) +
           " modifies sql data begin "
           "update `fisdoc` set `ft` = '', `fd` = '', `nd` = 0 "
           "where `ft` = ft2 and `fd` = fd2 and `nd` = nd2 "
           "and binary `ft` = binary ft2 and binary `fd` = binary fd2 "
           "and not (binary `fetr` = binary ft1 and binary `fldo` = binary fd1 and `nrdo` = nd1) "
           "and not (binary `fetr` = binary ft2 and binary `fldo` = binary fd2 and `nrdo` = nd2); "
           "end";
  }
  if (name == "addfsd21") {
    // The coalesce calls make a null link count as blank and 0. Without them a comparison with
    // null yields null, and a header never linked before would be skipped.
    return std::string("create procedure `addfsd21`") + std::string(kParams) +
           " modifies sql data begin "
           "update `fisdoc` set `ft` = ft2, `fd` = fd2, `nd` = nd2 "
           "where `fetr` = ft1 and `fldo` = fd1 and `nrdo` = nd1 "
           "and binary `fetr` = binary ft1 and binary `fldo` = binary fd1 "
           "and not (binary coalesce(`ft`, '') = binary ft2) "
           "and not (binary coalesce(`fd`, '') = binary fd2) "
           "and coalesce(`nd`, 0) <> nd2; "
           "end";
  }
  if (name == "man_scan_nr") {
    // A user name that `users` does not hold gets no document and no row.
    return std::string(
        "create procedure `man_scan_nr`(`user` char(10)) modifies sql data begin "
        "declare u int default null; declare n int default null; "
        "select `id` into u from `users` where `name` = `user` limit 1; "
        "if u is not null then "
        "select max(`nrdo`) into n from `mscfd` "
        "where binary `fetr` = binary 'cc' and `did` = 0 and `uid` = u; "
        "if n is null then "
        "select coalesce(max(`nrdo`), 0) + 1 into n from `mscfd`; "
        "insert into `mscfd` (`stime`, `uid`, `did`, `fetr`, `ok`, `nrdo`) "
        "values (now(), u, 0, 'cc', 1, n); "
        "insert into `msctr` (`nrdo`, `codbar`, `artnr`, `cant`) values (n, '', 0, 0); "
        "select 'new' as `rez`, n as `nrdo`; "
        "else "
        "update `mscfd` set `stime` = now() where `nrdo` = n; "
        "select 'old' as `rez`, n as `nrdo`; "
        "end if; "
        "end if; "
        "end");
  }
  return std::nullopt;
}

bool creaproc(sql::SqcmdEnv& env, std::string_view name) {
  const std::optional<std::string> text = creation_text(name);
  if (!text) return false;
  // Only the name is checked, so a changed text does not reach a server that already has the
  // procedure.
  if (sql::isprocedure(env, name)) return false;
  if (!sql::sqcmd(env, *text).command->ok()) return false;
  env.messages.ww(0.8, "Procedure " + std::string(name) + " created.");
  return true;
}

}  // namespace flows
