// shell::FlowLevels: the level tables of pages 2 to 6 of the document-flow page frame
// (DFLOW2 to DFLOW6): which kind and form of document is which step of the page's chain,
// and the key each step gives. A key is kind (two characters) + form (two characters) +
// the number right-aligned in seven positions, the layout of the headers' chain index; a
// step without a key gives an empty one. Forms compare exactly: a lower-case form is a
// document still in preparation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

class FlowLevels {
 public:
  // `page` 2 to 6; another page has no steps.
  explicit FlowLevels(int page);

  int page() const { return page_; }
  // DFLOW2: a document may belong to several chains.
  bool multiflow() const { return page_ == 2; }

  // The step of a document on this page, 0 for any other. On page 4 the kind and form of the
  // document being entered decide where a va "FA" invoice stands.
  int level(std::string_view kind, std::string_view form, std::string_view entering_kind = {},
            std::string_view entering_form = {}) const;

  // The key of a step from the step numbers, without changing the chain.
  std::string xkey(int step) const;
  // Chooses a step: kft, kfd, knd and key take the step's kind, form, number and key.
  void setkey(int step);
  // When no chain is chosen yet, nr1 takes the number and step 1 is chosen; true then.
  bool chkfirstkey(int64_t number);

  int64_t nr[5] = {0, 0, 0, 0, 0};  // nr1..nr4 (index 0 unused)
  std::string ft01, fd01;           // page 4: the chosen source kind and form
  std::string us1, tm1;             // page 5: user and time of the scanned document
  std::string kft, kfd, key;
  int64_t knd = 0;

 private:
  struct Step {
    std::string kind, form;
  };
  Step step_source(int step) const;
  int page_;
};

// kind + form + number in seven positions; empty when the kind is empty.
std::string flow_key(std::string_view kind, std::string_view form, int64_t number);

}  // namespace shell
