// Fuzz target: the token reader over a data file and one file it includes.
#include <cstring>

#include "framework/pointer_lists.h"
#include "framework/token_reader.h"
#include "support/fuzz_run.h"

// A bound on the tokens read, so a long input is not a time-out.
constexpr int kMaxSteps = 4096;

ORVANEL_FUZZ_TARGET(token_reader) {
  CFuzzRun run(data, size, 2);
  run.Write("DATA1/main.dat", run.Part(0));
  run.Write("DATA1/inc.dat", run.Part(1));
  CDataFileReader reader;
  if (!reader.Open("DATA1/main.dat")) return 0;
  std::int32_t number = 0;
  std::int16_t shortNumber = 0;
  std::uint8_t byte = 0;
  for (int step = 0; step < kMaxSteps && !reader.IsEOF(); ++step) {
    char* token = reader.NextToken();
    if (!token) break;
    // Each keyword drives one of the reader's other reads from here on.
    if (std::strcmp(token, "INCLUDE") == 0) {
      char* name = reader.ReadWord();
      reader.Include("DATA1", name ? name : "inc.dat");
    } else if (std::strcmp(token, "INT") == 0) {
      reader.ReadInt(&number);
    } else if (std::strcmp(token, "SHORT") == 0) {
      reader.ReadShort(&shortNumber);
    } else if (std::strcmp(token, "BYTE") == 0) {
      reader.ReadByte(&byte);
    } else if (std::strcmp(token, "REST") == 0) {
      reader.ReadRestOfLine();
    } else if (std::strcmp(token, "SKIP") == 0) {
      reader.SkipToKeyword("END");
    } else if (std::strcmp(token, "VPILIST") == 0) {
      delete reader.LoadCreateVPIList();
    } else if (std::strcmp(token, "VPLIST") == 0) {
      delete reader.LoadCreateVPList(0);
    }
  }
  reader.Close();
  return 0;
}
