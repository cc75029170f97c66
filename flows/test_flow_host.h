// For the flow frame's tests: the document window as the frame drives it, every call written
// down as a line of `log`.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "flows/flow_frame.h"

namespace flows::test {

// Turns the frame's calls into text lines appended to log in call order, so a test can check both
// that a call came and when. Fields such as program, title, trand and sql hold only the latest
// value, while log and opened keep growing. Reading ccod or fucod leaves no line.
class RecordingHost : public FlowFormHost {
 public:
  void set_fetrqry(const std::string& p) override {
    program = p;
    log.push_back("fetrqry " + p);
  }
  void to_default_page() override {
    trand = 1;
    log.push_back("default page");
  }
  void show_proposed(const std::string& t) override {
    trand = 2;
    title = t;
    log.push_back("proposed " + t);
  }
  void set_sql(bool on) override {
    sql = on;
    log.push_back(on ? "sql on" : "sql off");
  }
  int64_t ccod() const override { return client; }
  int64_t fucod() const override { return supplier; }
  bool clichange(int64_t code) override {
    log.push_back("clichange " + std::to_string(code));
    // The line is logged before this check, so a refused change still shows in log while client
    // keeps its former code.
    if (code == refused) return false;
    client = code;
    return true;
  }
  bool furchange(int64_t code) override {
    log.push_back("furchange " + std::to_string(code));
    supplier = code;
    return true;
  }
  void set_acod(int64_t code) override { log.push_back("acod " + std::to_string(code)); }
  // The date is left out of the line, so a test sees only the number.
  void set_partner_document(int64_t nrdp, rt::Date) override {
    log.push_back("nrdp " + std::to_string(nrdp));
  }
  void open_document(const std::string& fldo, int64_t nrdo) override {
    opened.push_back(fldo + " " + std::to_string(nrdo));
    log.push_back("open " + opened.back());
  }
  void rd_txt(const Link& doc, int mode) override {
    log.push_back("rd_txt " + doc.key() + " " + std::to_string(mode));
  }
  // Compares whole lines: "clichange 7" is not found by "clichange" or by "7".
  bool has(const std::string& line) const {
    return std::find(log.begin(), log.end(), line) != log.end();
  }
  int64_t client = 7, supplier = 5, refused = -1;
  std::vector<std::string> log, opened;
  std::string program, title;
  int trand = 1;
  bool sql = true;
};

}  // namespace flows::test
