/*
 * Defines the triggers that keep codbars in step with the number and main code of each article in
 * fismat, and creates them on the server. The bodies run inside the database, so a change made by
 * any program is followed there.
 */
#include "nomenclatures/articles/bar_code_triggers.h"

#include "data/sql/commands/server_probes.h"

namespace nom {

namespace {

// In the update body n is the number of codes the article had. With A alone and the main code
// changed to C, n is 1, A is dropped and C remains; with A and B, n is 2 and the result is A, B
// and C. Emptying the main code deletes all codes of the article.
constexpr BarCodeTrigger kTriggers[3] = {
    {"nmins", "after insert",
     "replace into codbars (artnr, codbar) values (new.artnr, new.codbar)"},
    {"nmdel", "after delete", "delete from codbars where artnr = old.artnr"},
    {"nmupd", "after update",
     // A statement may change several articles: cbx is emptied for each row.
     "declare n int default 0;\r\n"
     "if new.artnr <> old.artnr or new.codbar <> old.codbar then\r\n"
     "  create temporary table if not exists cbx (artnr decimal(8,0) not null, "
     "codbar char(17) not null, primary key (artnr, codbar)) engine=memory;\r\n"
     "  delete from cbx;\r\n"
     "  if new.artnr <> 0 and new.codbar <> '' then\r\n"
     "    insert into cbx (artnr, codbar) select artnr, codbar from codbars where artnr = "
     "old.artnr;\r\n"
     "    set n = row_count();\r\n"
     "  else\r\n"
     "    delete from codbars where artnr = old.artnr;\r\n"
     "    set n = row_count();\r\n"
     "  end if;\r\n"
     "  if n > 0 then\r\n"
     "    if n = 1 then\r\n"
     "      delete from cbx where artnr = old.artnr and codbar = old.codbar;\r\n"
     "    end if;\r\n"
     "    if new.artnr <> old.artnr then\r\n"
     "      update cbx set artnr = new.artnr;\r\n"
     "    end if;\r\n"
     "    delete from codbars where artnr = old.artnr;\r\n"
     "  end if;\r\n"
     "  replace into cbx (artnr, codbar) values (new.artnr, new.codbar);\r\n"
     "  replace into codbars (artnr, codbar) select distinct artnr, codbar from cbx where "
     "codbar <> '' and artnr <> 0;\r\n"
     "  if new.artnr = 0 or new.codbar = '' then\r\n"
     "    delete codbars from codbars join cbx on codbars.artnr = cbx.artnr and "
     "codbars.codbar = cbx.codbar where cbx.codbar = '' or cbx.artnr = 0;\r\n"
     "  end if;\r\n"
     "end if"},
};

}  // namespace

const BarCodeTrigger (&bar_code_triggers())[3] { return kTriggers; }

// Returns how many triggers were created. One that fails does not stop the others, so a result of
// 1 or 2 means a partial set.
int create_bar_code_triggers(sql::SqcmdEnv& env) {
  // Without the table the triggers would refuse every change of an article.
  if (!sql::existstable(env, "codbars")) return 0;
  int made = 0;
  for (const BarCodeTrigger& t : kTriggers)
    if (sql::crea_trig(env, t.name, t.timing, "fismat", t.body)) ++made;
  return made;
}

}  // namespace nom
