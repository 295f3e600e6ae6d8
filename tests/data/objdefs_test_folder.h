// Test support for the definition loaders: a working folder with "DATA1", and loaded lists freed after use.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/definition_records.h"
#include "data/objdefs_loader.h"
#include "support/console_capture.h"
#include "support/work_folder.h"

struct DefListDeleter {
  void operator()(CVPList* list) const { FreeItemDefList(list); }
};
using DefListPtr = std::unique_ptr<CVPList, DefListDeleter>;

// Works in a fresh folder, because the loader finds its file through "DATA%d".
class ObjDefsTest : public ::testing::Test {
 protected:
  void WriteDefs(const std::string& text) { dir_.Write("DATA1/objdefs.dat", text); }
  // Loads one section of the text; null when the load fails. The error lines land in *errors when given.
  DefListPtr Load(char kind, const std::string& text, std::string* errors = nullptr) {
    WriteDefs(text);
    CVPList* list = nullptr;
    ConsoleCapture capture;
    const int ok = LoadCreateDefs(&list, kind, 1);
    const std::string err = capture.Take();
    if (errors) *errors = err;
    if (!ok) {
      EXPECT_EQ(list, nullptr);
    }
    return DefListPtr(ok ? list : nullptr);
  }

  WorkFolder dir_;
};

inline std::string Text(const CDefText& text) { return text ? text.get() : "<none>"; }
