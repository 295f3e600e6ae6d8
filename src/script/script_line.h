// A script line: one stored statement of a program, its command code and its owned argument texts.
#pragma once

#include <cstdint>
#include <string>

// Argument texts are C heap texts (malloc/free); the line owns every text in its slots.
class CScriptLine {
 public:
  CScriptLine() = default;  // code 0, no arguments
  ~CScriptLine();
  CScriptLine(const CScriptLine&) = delete;
  CScriptLine& operator=(const CScriptLine&) = delete;

  // Sets n empty slots (freeing the old ones); 0 for n outside 0 to 32767 or when memory fails, and then
  // the line has no slots and a count of 0.
  int AllocScriptLineArgs(int n);
  // Frees the texts and the slots; code and count become 0.
  void ClearScriptLine();
  std::int16_t GetScriptLineArgCount() const { return argCount_; }
  // Stores a text the line now owns, freeing the slot's old text; 0 (caller keeps the text) out of range.
  int SetScriptLineArg(int index, char* text);
  // Stores a heap copy (no text: the slot becomes empty); 0 out of range or when the copy fails.
  int SetScriptLineArgCopy(int index, const char* text);
  // The slot's text (borrowed; may be null); null at or past the count.
  const char* GetScriptLineArg(int index) const;
  // Hands the slot's text to the caller and empties the slot; null out of range.
  char* DetachScriptLineArg(int index);

  std::uint16_t code = 0;

 private:
  void FreeArgs();

  std::int16_t argCount_ = 0;
  char** args_ = nullptr;
};

// A heap copy of a script text (malloc), null for a null text or when memory fails.
char* CopyScriptText(const char* text);

// A typed line (a console's, a plug-in's) made into a statement: the first word names the command (code 0 when
// the table does not know it; the word itself in *name, may be null), blanks separate the arguments, and one
// that starts with a double quote runs to the next one (or the line's end) without the quotes. 0 when the text
// holds no word or the slots cannot be made; the line is rebuilt either way.
int ParseScriptLineText(const char* text, CScriptLine* line, std::string* name = nullptr);
