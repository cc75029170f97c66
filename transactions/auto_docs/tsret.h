// tsret: the lines of a transfer by recipe (kind tr), each saved through the line writer, which
// consumes the recipe (the recipe steps), moves the stock into the destination and writes the
// issuing (tro) and receiving (tri) halves, or nothing when any step refuses. The destination
// place type is "c " when the transfer goes to a client (tsc 1), else blank. Outside an
// automatic document each written line rewrites the header (updfsd); a line whose header
// rewrite fails is taken back (LineWriter::take_back) and answers as refused, with the reason.
//
// The answer is the line writer's: a refused line is not written and says why; tsret_all
// counts the refused lines and says how many ("Pozitii neinregistrate: " + refused + " din " +
// total) instead of answering true whatever happened.
#pragma once

#include <vector>

#include "lib/messages/messages.h"
#include "transactions/line_writer/line_writer.h"

namespace trans {

class HeaderWriter;

LineResult tsret(LineWriter& lines, State& state, HeaderWriter* header, bool automat, bool tsc);
WriteResult tsret_all(LineWriter& lines, State& state, lib::Messages& messages,
                      HeaderWriter* header, bool automat, bool tsc, const std::vector<Line>& rows);

}  // namespace trans
