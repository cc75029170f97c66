/*
 * Whether a click switches on or off follows from the mark itself, not from a separate flag.
 */
#include "flows/autoissue/cout_det_block.h"

#include "flows/autoissue/cout_build.h"

namespace flows {

bool CoutDetBlock::click() {
  if (password_ && !password_()) return on();
  if (on()) {
    mark_.release();
    return false;
  }
  if (!mark_.take()) messages_.ww(3, kNuSePotBloca);
  return on();
}

}  // namespace flows
