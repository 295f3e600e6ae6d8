// Test support for the script tests: a console that records what is printed and answers from a script.
#pragma once

#include <deque>
#include <string>

#include "script/script_console.h"

// Installed for its lifetime. Printed text collects in `out` ("\n" for each line end); keys and lines are
// taken from the queues, and an empty queue answers 0 or an empty line, so a test never waits forever.
class FakeScriptConsole : public CScriptConsole {
 public:
  FakeScriptConsole() { SetScriptConsole(this); }
  ~FakeScriptConsole() override { SetScriptConsole(nullptr); }

  int PrintText(const char* text, int lineEnd) override {
    out += text ? text : "";
    if (lineEnd) out += "\n";
    return 1;
  }
  int PrintDebugText(const char* text) override {
    if (debug) PrintText(text, 1);
    return 1;
  }
  int InputKey() override { return Pop(keys, 0); }
  const char* InputLine() override {
    line_ = lines.empty() ? std::string() : lines.front();
    if (!lines.empty()) lines.pop_front();
    return line_.c_str();
  }
  int GetYesNo() override {
    int yes = InputKey() == 'Y';
    PrintText(yes ? "YES" : "NO", 1);
    return yes;
  }
  int WaitYesNo() override {
    for (;;) {
      if (keys.empty()) return 0;
      int key = InputKey();
      if (key == 'Y' || key == 'N') {
        PrintText(key == 'Y' ? "YES" : "NO", 1);
        return key == 'Y';
      }
    }
  }
  int PressAnyKey() override {
    ++pauses;
    InputKey();
    return 1;
  }
  int CountDisplayLine() override {
    if (!hasDisplay) return 0;
    ++countedLines;
    return 1;
  }

  std::string out;
  std::deque<int> keys;
  std::deque<std::string> lines;
  bool debug = false;
  bool hasDisplay = true;
  int pauses = 0;
  int countedLines = 0;

 private:
  static int Pop(std::deque<int>& q, int none) {
    if (q.empty()) return none;
    int v = q.front();
    q.pop_front();
    return v;
  }
  std::string line_;
};
