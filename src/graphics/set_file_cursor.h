// Reading the values of one line of the vector set files: a cursor over the rest of the line and the range
// checks its integers go through.
#pragma once

#include <cstdint>
#include <string>

// Space, tab and the line-end and page characters.
bool IsBlankChar(char c);

// Formatted input over the rest of one line; nothing past its end is ever read.
class ArgCursor {
 public:
  explicit ArgCursor(const char* text) : p_(text ? text : "") {}

  // A decimal integer after white space; saturates far outside every field's range.
  bool Int(std::int64_t* out);
  // A finite decimal number after white space.
  bool Float(float* out);
  // The next blank-separated word; empty at the line end.
  std::string Word();
  // The text in double quotes, ended by a double quote, ";" or the line end; false when no quote opens it.
  bool Quoted(std::string* out);

 private:
  const char* Skip();
  const char* p_;
};

// False when v does not fit; *out is then left alone.
bool FitI16(std::int64_t v, std::int16_t* out);
bool FitU16(std::int64_t v, std::uint16_t* out);
// The low 8 bits, as the files' byte values are taken.
std::uint8_t LowByte(std::int64_t v);
