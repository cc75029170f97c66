// The page-frame grid's own events (`pgfg`, pgfg.h); the members are declared with the class
// and defined in pgfg_events.cpp.
//
// - When (the grid gets the focus): the host form's key preview goes on, the title box takes
//   the selected colour and, when the grid has a tooltip, " (<tooltip in lower case>)" is
//   appended to the title unless already there. Valid (the focus leaves): key preview off, the
//   title box back to notselcolor, the tooltip part removed.
// - Keys: Shift+Enter or Ctrl+Shift+Ins runs the container's on_cins, and so does Ctrl+click
//   in a cell; Ins with onins runs on_ins, gives the grid the focus again, runs When and
//   re-reads the rows (so that a row on_ins added shows).
// - BeforeRowColChange, leaving a column: refused while the grid's nobrc is set, and a row
//   change while nobr is set; otherwise the query is to run again (doqpr_ok off) and, when
//   the grid has columns and allows cell selection, glastcol keeps the column left (1 for the
//   first) and the text selected in its editor (kept as it was when no editor is open).
// - AfterRowColChange: a pending nextcol (at most the column count) takes the focus on the
//   row reached and is forgotten.
// - A right click on the cells runs rightclick (empty in the class).
#pragma once
