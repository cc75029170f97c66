// printing lisav: the partner data printed on a delivery note, from the note's partner: the
// client (table cli, by `codi`) when the destination type `td` is "c", otherwise the external
// storage place (table lopae, by `lp`) of the destination code `dest`. A client gives every
// field; an external place has only its name; a code that finds no row gives empty texts.
//
//   AVCU  name (cli.denu, or the place's lopa)
//   AVRC  trade-register number (cli.reco)
//   AVCF  fiscal code (cli.codf)
//   AVLO  trimmed locality, a blank, trimmed address (cli.loca, cli.adre)
//   AVJU  county (cli.jude)
//   AVCB  bank account (cli.ctba)
//   AVBA  bank (cli.banc)
//   AVDPE empty text
//
// The rows are read in place from the open aliases; each alias keeps its record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "output/report_runner.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/decimal.h"

namespace printing {

struct AvPartner {
  std::string denu, reco, codf, loca, adre, jude, ctba, banc;

  std::string AVCU() const { return denu; }
  std::string AVRC() const { return reco; }
  std::string AVCF() const { return codf; }
  std::string AVLO() const;
  std::string AVJU() const { return jude; }
  std::string AVCB() const { return ctba; }
  std::string AVBA() const { return banc; }
  std::string AVDPE() const { return {}; }
};

struct LisavAliases {
  std::string clients = "cli";
  std::string places = "lopae";
};

rt::Result<AvPartner> lisav_partner(rt::Session& session, std::string_view td,
                                    const rt::Decimal& dest, const LisavAliases& aliases = {});

// The report functions AVCU .. AVDPE of `partner` (any case), for the delivery-note layouts.
output::ModuleFunctions lisav_functions(AvPartner partner);

}  // namespace printing
