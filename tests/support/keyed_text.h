// Test support: a data file's keyed line or block read as its loader meets it, and what a writer puts in a file.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "framework/token_reader.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

// Writes text to a file in dir, reads its first token (which must be key, or nothing for an empty text) and hands
// the reader, placed after it, to load. What was printed comes in *printed, the token after the loader's end in
// *next ("<end>" for none).
template <class Load>
auto ReadAfterKey(const TempDir& dir, const std::string& text, const char* key, std::string* printed,
                  std::string* next, Load load) {
  dir.Write("keyed.dat", text);
  CDataFileReader reader;
  EXPECT_EQ(reader.Open(dir.Path("keyed.dat").c_str()), 1);
  const char* token = reader.NextToken();
  EXPECT_STREQ(token ? token : "", text.empty() ? "" : key);
  ConsoleCapture capture;
  auto result = load(reader);
  *printed = capture.Take();
  if (next) {
    const char* after = reader.NextToken();
    *next = after ? after : "<end>";
  }
  return result;
}

// What write puts in a new file, or "<failed>" when it reports a failure.
template <class Write>
std::string WrittenText(const TempDir& dir, Write write) {
  std::FILE* file = std::fopen(dir.Path("written.dat").c_str(), "w");
  const int ok = write(file);
  std::fclose(file);
  return ok ? dir.Read("written.dat") : "<failed>";
}
