// Fuzz targets: one input's run in the process's scratch folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/fuzz_target.h"

// A line between files of one input: the first file is the loader's own, the next ones the files it reads
// after it (an include, frame files, a map's cells, a script).
inline constexpr char kFuzzFileSeparator[] = "\n--next-file--\n";

// The input cut at each separator, into at most maxParts files (the last keeps any further separators).
std::vector<std::string> SplitFuzzInput(const std::uint8_t* data, std::size_t size, std::size_t maxParts);

// While it lives: the scratch folder is empty and the working folder, the framework session and the
// headless platform are fresh, and the console's text is dropped. On its end it checks that nothing was
// written outside the scratch folder (aborting when something was, so the fuzzer reports it) and empties it.
class CFuzzRun {
 public:
  CFuzzRun(const std::uint8_t* data, std::size_t size, std::size_t maxParts = 8);
  ~CFuzzRun();
  CFuzzRun(const CFuzzRun&) = delete;
  CFuzzRun& operator=(const CFuzzRun&) = delete;

  // File i of the input, empty when the input has fewer.
  const std::string& Part(std::size_t i) const;
  std::size_t PartCount() const { return parts_.size(); }
  // A name below the scratch folder, as an absolute path.
  std::string Path(const std::string& name) const;
  // Writes bytes to a file below the scratch folder, making the folders on the way.
  void Write(const std::string& name, const std::string& bytes) const;
  // The whole file below the scratch folder ("" when it is missing).
  std::string Read(const std::string& name) const;
  void MakeDir(const std::string& name) const;
  // Aborts when anything but the scratch folder's own chain exists in the folders around it.
  void CheckNothingOutside() const;

 private:
  std::vector<std::string> parts_;
  std::string previous_;  // the working folder before
};
