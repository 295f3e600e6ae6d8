// The one bounded reader of whole lines.
#include "framework/line_reader.h"

bool ReadBoundedLine(std::FILE* file, std::string* line, const CLineReadRules& rules) {
  line->clear();
  int c = std::fgetc(file);
  if (c == EOF) return false;
  while (c != EOF && c != '\n') {
    // Characters past the limit are still read, so the next call starts on the next line and not
    // inside this one.
    if (line->size() < rules.maxLength) line->push_back(static_cast<char>(c));
    c = std::fgetc(file);
  }
  if (rules.dropCarriageReturn && !line->empty() && line->back() == '\r') line->pop_back();
  return true;
}
