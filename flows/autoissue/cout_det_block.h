// flows::CoutDetBlock: the toggle "Blocheaza" of the issue detail window. While it is on, the
// window holds the network mark "IESIRE.AUTOMATA" of the data folder, so that no other station
// starts an operation that needs the folder alone while the details are prepared.
//
// Each click asks the operation password of the toggle first; refused, the toggle keeps its
// state. Switching on takes the mark (waiting, as every taker does, while another station
// holds it); when it cannot be had, "Nu se pot bloca fisierele pt tranzactia automata" shows
// for 3 seconds and the toggle goes back off. Switching off releases the mark, and so do
// release() (the document was written) and the guard's end (the window closes).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "flows/autoissue/issue_mark.h"
#include "lib/messages/messages.h"

namespace flows {

// The toggle's tooltip and the name of its click routine, which keys its operation password.
inline constexpr std::string_view kBlocheazaTip =
    "blocarea operatiilor pe retea pana efectuarea acestor detalii";
inline constexpr std::string_view kBlocheazaHost = "cout_det.chkbloc.click";

class CoutDetBlock {
 public:
  // `password` asks the operation password (passw_a with kBlocheazaHost); null: none asked.
  CoutDetBlock(data::NetworkStatus* status, std::string dpath, lib::Messages& messages,
               std::function<bool()> password = {})
      : mark_(status, std::move(dpath)), messages_(messages), password_(std::move(password)) {}

  // A click of the toggle; answers its state afterwards (statusbloc).
  bool click();
  bool on() const { return mark_.held(); }
  void release() { mark_.release(); }

 private:
  IssueMark mark_;
  lib::Messages& messages_;
  std::function<bool()> password_;
};

}  // namespace flows
