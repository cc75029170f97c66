/*
 * Describes clients, suppliers and the tables kept about them, again as data that cstru, tags_of
 * and table_fields resolve for a Profile. Clients and suppliers mostly come as pairs, such as cli
 * and fur or BKOD and FUKOD, that share a field layout and often the tags too, and differ in name,
 * alias or engine. The partner number codi links the side tables to their partner, and mostly
 * leads their keys as str(codi,5).
 */
#include "data/sql/data_model/tables_partners.h"

namespace sql {
namespace {

// cli and fur: clients and suppliers, one layout.
const std::vector<FieldGroup> kPartnerFields = {
    {"denu C(40.0), codf C(13.0), loca C(20.0), locap C(20.0), locapl C(20.0),"
     " jude C(20.0), judep C(20.0), judepl C(20.0), tele C(40.0), adre C(35.0),"
     " adrep C(35.0), adrepl C(35.0), banc C(40.0), ctba C(24.0), reco C(15.0),"
     " codp C(10.0), codpp C(10.0), codppl C(10.0), acod N(3.0), alte M(10.0), anal C(5.0),"
     " codi N(5.0), dcod N(5.0), deal L(1.0), emai C(40.0), faxn C(30.0), gpret N(1.0),"
     " perc C(40.0), tara C(20.0), trase C(10.0), tred C(1.0), tplata N(3.0), disc N(7.3),"
     " dsc_bl L(1.0), blocat L(1.0), nrctr N(5.0), dtctr D(8.0), telem C(13.0),"
     " massm N(1.0), web C(40.0), obs C(15.0), dsc_i L(1.0), adversari C(30.0),"
     " soldl N(8.0), stva N(1.0), domeniu C(40.0), tipp C(5.0), cojd C(2.0), cotr C(2.0),"
     " ptva N(1.0), ptvd N(1.0), websh L(1.0)"},
};

// Two keys occur twice, once for all rows and once restricted by a condition: dcod1 and denu cover
// every partner, while dcod and dden hold just the rows where deal is true. Code that walks dcod
// therefore misses the others. Keys built with uppe hold upper-case text, so a value sought in
// them must be upper-cased first.
const std::vector<TagDef> kPartnerTags = {
    {.name = "denu", .expr = "uppe(denu)"},
    {.name = "codi", .expr = "codi", .primary = true},
    {.name = "dcod", .expr = "dcod", .for_cond = "deal"},
    {.name = "dcod1", .expr = "dcod"},
    {.name = "dden", .expr = "uppe(denu)", .for_cond = "deal"},
    {.name = "codf", .expr = "uppe(codf)"},
    {.name = "reco", .expr = "uppe(reco)"},
};

// PCONTACT and PCONTAC1: contact persons of clients and of suppliers.
const std::vector<FieldGroup> kContactFields = {
    {"nume C(40.0), functie C(20.0), tele C(30.0), telem C(13.0), emai C(40.0),"
     " faxn C(20.0), massm N(1.0), df L(1.0), codi N(5.0), princ L(1.0)"},
};

// The primary key puts the partner before the name, so the contacts of one partner lie together in
// name order, and two contacts of the same partner cannot share a name. It takes 5+40=45
// characters. The codi tag here is text, str(codi,5), unlike the numeric codi tag of the partners
// themselves.
const std::vector<TagDef> kContactTags = {
    {.name = "cn", .expr = "str(codi,5)+nume", .primary = true},
    {.name = "codi", .expr = "str(codi,5)"},
    {.name = "df", .expr = "df"},
    {.name = "nume", .expr = "allt(uppe(nume))"},
};

// BKOD and FUKOD: partner product codes.
const std::vector<FieldGroup> kProductCodeFields = {
    {"codi N(5.0), df L(1.0), artnr N(8.0), kod C(13.0)"},
};

// vizite and vizite1: client visits; the server numbers each visit.
const std::vector<FieldGroup> kVisitFields = {
    {"codi N(5.0), data D(8.0), note C(150.0), df L(1.0)"},
    {"No I(4.0)", When::server},
};

// Holds two complete sets under opposite switches, so a Profile gets either the three server tags
// or the four local ones. They differ because the field No exists on the server alone: there cd is
// 5+8+4=17 characters and two visits to one partner on the same day stay distinct, while the local
// cd is 5+8=13 characters, partner and date. dtos writes the date as year, month, day, so text
// order is date order. A tag meant for both sides has to be added twice.
const std::vector<TagDef> kVisitTags = {
    {.name = "cd",
     .expr = "str(codi,5)+dtos(data)+str(No,4)",
     .primary = true,
     .when = When::server},
    {.name = "codi", .expr = "codi", .when = When::server},
    {.name = "data", .expr = "dtos(data)", .when = When::server},
    {.name = "cd", .expr = "str(codi,5)+dtos(data)", .primary = true, .when = When::local},
    {.name = "codi", .expr = "codi", .when = When::local},
    {.name = "df", .expr = "df", .when = When::local},
    {.name = "data", .expr = "dtos(data)", .when = When::local},
};

}  // namespace

const std::vector<TableDef>& partner_tables() {
  // In a join the column left of the equals sign belongs to this table and the right one to the
  // joined table: cli gives cl.codi=fd.dest and fur gives fu.codi=fd.surs. Swapped, they would ask
  // fisdoc for a codi it does not have. For clsd, sftype names the server type of the memo field
  // detsold outright.
  static const std::vector<TableDef> tables = {
      // cli: clients.
      {.name = "cli",
       .templ = "stcl",
       .alias = "cl",
       .engine = Engine::InnoDB,
       .fields = kPartnerFields,
       .tags = kPartnerTags,
       .joins = {{"fisdoc", "fd", "codi=dest"}}},

      // fur: suppliers.
      {.name = "fur",
       .templ = "stcl",
       .alias = "fu",
       .engine = Engine::MyISAM,
       .fields = kPartnerFields,
       .tags = kPartnerTags,
       .joins = {{"fisdoc", "fd", "codi=surs"}}},

      // clsd: client balances from the accounting side.
      {.name = "clsd",
       .alias = "csd",
       .engine = Engine::MyISAM,
       .fields = {{"codi N(8.0), uscadent D(8.0), t_doc N(11.2), t_inca N(11.2),"
                   " t_sold N(11.2), ntrsfrt N(11.2), detsold M(10.0)"}},
       .tags = {{.name = "codi", .expr = "codi", .primary = true}},
       .columns = {{.field = "detsold", .sftype = "mediumtext"}}},

      // PCONTACT: contact persons of clients.
      {.name = "PCONTACT",
       .templ = "stpc",
       .engine = Engine::InnoDB,
       .fields = kContactFields,
       .tags = kContactTags},

      // PCONTAC1: contact persons of suppliers.
      {.name = "PCONTAC1",
       .templ = "stpc",
       .engine = Engine::MyISAM,
       .fields = kContactFields,
       .tags = kContactTags},

      // DELEGAT: delegates who carry goods.
      {.name = "DELEGAT",
       .templ = "stdl",
       .engine = Engine::InnoDB,
       .fields = {{"codi N(5.0), elib C(10.0), mijl C(10.0), ndel C(20.0), nrmi C(15.0),"
                   " numb C(7.0), serb C(3.0), df L(1.0), tip C(1.0), sel L(1.0)"}},
       .tags = {{.name = "cn", .expr = "str(codi,5)+ndel", .primary = true},
                {.name = "selcod", .expr = "codi", .for_cond = "sel"},
                {.name = "df", .expr = "df"},
                {.name = "sel", .expr = "sel"},
                {.name = "ndel", .expr = "allt(uppe(ndel))"}}},

      // PRED: discount per client and article group.
      {.name = "PRED",
       .templ = "stpr",
       .engine = Engine::MyISAM,
       .fields = {{"codi N(5.0), df L(1.0), grup N(3.0), pred N(5.1)"}},
       .tags = {{.name = "cg", .expr = "str(codi,5)+str(grup,3)", .primary = true},
                {.name = "df", .expr = "df"}}},

      // BKOD: clients' product codes.
      {.name = "BKOD",
       .templ = "stbk",
       .engine = Engine::MyISAM,
       .fields = kProductCodeFields,
       .tags = {{.name = "ca", .expr = "str(codi,5)+str(artnr,8)", .primary = true},
                {.name = "df", .expr = "df"}}},

      // FUKOD: suppliers' product codes.
      {.name = "FUKOD",
       .templ = "stbk",
       .alias = "fk",
       .engine = Engine::MyISAM,
       .fields = kProductCodeFields,
       .tags = {{.name = "fa", .expr = "str(codi,5)+str(artnr,8)", .primary = true},
                {.name = "df", .expr = "df"}}},

      // notes: notes per client and date.
      {.name = "notes",
       .templ = "stnt",
       .engine = Engine::InnoDB,
       .fields = {{"codi N(5.0), data D(8.0), nota C(40.0)"}},
       .tags = {{.name = "cldt", .expr = "str(codi,5)+dtos(data)", .primary = true},
                {.name = "data", .expr = "data"}}},

      // vizite: client visits.
      {.name = "vizite",
       .templ = "stvz",
       .engine = Engine::InnoDB,
       .fields = kVisitFields,
       .tags = kVisitTags},

      // vizite1: supplier visits.
      {.name = "vizite1",
       .templ = "stvz",
       .engine = Engine::MyISAM,
       .fields = kVisitFields,
       .tags = kVisitTags},
  };
  return tables;
}

}  // namespace sql
