// The small records that go with running statements: keywords, an owned text and the zoom-map start options.
#pragma once

#include <cstdint>
#include <string>

// An entry of a runner's keyword list. The runner keeps its own copy of the word, so a keyword outlives the
// line it came from (one-line runs free their line at once).
struct CScriptKeyword {
  std::string text;
  std::uint16_t tag = 0;
};

// One owned heap text, empty at construction.
class CStringObject {
 public:
  CStringObject() = default;
  ~CStringObject();
  CStringObject(const CStringObject&) = delete;
  CStringObject& operator=(const CStringObject&) = delete;

  // Stores a copy of the text and returns it; an object that already holds a text keeps it (message, null).
  const char* Alloc(const char* text);
  const char* Get() const { return text_; }

 private:
  char* text_ = nullptr;
};

// Options of a static zoom-map start.
struct CGZMStartOpts {
  std::uint16_t noRedraw = 0;        // nonzero: the start clears the game's redraw flag instead of setting it
  std::uint16_t enemyTerrain = 0;    // nonzero: used instead of the terrain under the enemy
};
inline void InitZMStartOptions(CGZMStartOpts* opts) { *opts = CGZMStartOpts{}; }

// Options of a dynamic zoom-map start; the no-redraw flag has the meaning of the static record's.
struct CGDynZMStartOpts {
  std::uint8_t noRedraw = 0;
};
inline void InitDynamicZMStartOptions(CGDynZMStartOpts* opts) { opts->noRedraw = 0; }
