// The browse of module `liste`'s pickers (lists/lookups/list_pickers.h): the modal browse of
// the text-style dialogs (flt_browse.h) over the table the picker positioned, and the name of
// the active window for the pickers that ask which window is on top.
#pragma once

#include "lists/lookups/list_pickers.h"
#include "ui/lists/flt_browse.h"

namespace ui {

void attach(lists::ListPickers& pickers, FltBrowse& browse);

}  // namespace ui
