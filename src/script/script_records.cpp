// The small records that go with running statements: keywords, an owned text and the zoom-map start options.
#include "script/script_records.h"

#include <cstdlib>

#include "script/script_console.h"
#include "script/script_line.h"

CStringObject::~CStringObject() { std::free(text_); }

const char* CStringObject::Alloc(const char* text) {
  if (text_) {
    ScriptPrintMessage("ERROR (CStringObject::Alloc): Value already set");
    return nullptr;
  }
  text_ = CopyScriptText(text);
  if (!text_ && text) ScriptPrintMessage("ERROR (AllocString): Could not allocate memory");
  return text_;
}
