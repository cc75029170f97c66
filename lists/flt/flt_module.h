// The set-up procedures of module `flt` that the containers and the filter lookup windows
// call.
//
// afterinit (the containers' Init): the filter container becomes o.c_flt, its three boxes
// get their fragment key (nev) and an empty fragment and are kept in a new o.ctbkx, and the
// place type becomes own goods (ctl 1); the grouping container becomes o.c_grp.
//
// kbre (a filter lookup window closing on a row): the lookup's name without "frmgk" tells
// what was picked: lp a storage place (lopa, lp), cl or fu a client or supplier dealer (denu,
// dcod), gr a group (den, cod), dc an article (dema and cath trimmed with a blank between,
// artnr). The box of the kind takes its exact fragment and is upright; its tick is left as
// it is, so a pick with the tick off changes no condition.
#pragma once

#include <string_view>

#include "data/conditions/condition.h"
#include "lists/flt/flt.h"

namespace lists {

void afterinit(Flt& o, FltContainer& container);
void afterinit(Flt& o, GrpContainer& container);

// False for a lookup name the module does not know (nothing changes).
bool kbre(Flt& o, std::string_view lookup_name, const data::FieldLookup& row);

}  // namespace lists
