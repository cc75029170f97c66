/*
 * Sends one button press down one of two paths, an automatic document program or the line writer,
 * and turns each refusal into a shown message and a false result.
 */
#include "transactions/lines/record_button.h"

#include "lib/values/text_helpers.h"

namespace trans {

bool trpb1v_1(RecordButton& b) {
  // An automatic kind whose program name is blank goes on to the line path below.
  if (b.state.flags.fetraut && !lib::trimmed(b.fetrqry).empty()) {
    // Both pointers default to null, so a button built without them ends in a message here.
    if (!b.runner || !b.registry) {
      b.messages.ww(-1, kEroareConfigurare2);
      return false;
    }
    auto program = b.registry->make(b.fetrqry);
    if (!program) {
      b.messages.ww(-1, program.error().message);
      return false;
    }
    return b.runner->uaction(**program).ok;
  }
  if (!prvcheck(b.state.line, b.margins, b.passw_a, b.messages)) return false;
  LineResult r = b.lines.save();
  // A refusal without text shows nothing; the caller learns of it from the false result alone.
  if (!r.written && !r.message.empty()) b.messages.ww(-1, r.message);
  return r.written;
}

}  // namespace trans
