// The map start string: what a location does to the map the party arrives on, by the way it came.
#include <cstring>

#include "framework/console.h"
#include "framework/utilities.h"
#include "script/script_args.h"
#include "world/game.h"

namespace {

// Words past this many are not read: a start string is a few options long.
constexpr int kMaxStartWords = 64;
// The longest option is three letters and a trigger ID five digits; a word that fills the buffer is longer
// than any valid one.
constexpr std::size_t kStartWordSize = 64;

// The one-letter words that name an arrival code.
struct CArrivalLetterRow {
  char letter;
  std::uint8_t arrival;
};
constexpr CArrivalLetterRow kArrivalLetters[] = {
    {'N', kArrivalNorth}, {'E', kArrivalEast}, {'S', kArrivalSouth}, {'W', kArrivalWest},
    {'U', kArrivalUp},    {'D', kArrivalDown}, {'O', kArrivalOther},
};

const CArrivalLetterRow* FindArrivalLetter(char letter) {
  for (const CArrivalLetterRow& row : kArrivalLetters) {
    if (row.letter == letter) return &row;
  }
  return nullptr;
}

int InvalidOption(const char* word) {
  PrintMessage("ERROR (ProcessMapStartString): Invalid option: %s", word);
  return 0;
}

// "CRA": the creatures of the list go, in list order up to the first empty slot. Each one's own entry leaves
// its cell (an item may lie on top of it); one off the map has none.
int RemoveArrivalCreatures(CGame& game) {
  for (int position = 1; game.creatureObjs; ++position) {
    const auto* creature = static_cast<const CGCreatureObj*>(game.creatureObjs->Find(position));
    if (!creature) break;
    if (!game.UnlinkCreatureEntry(creature, position)) {
      PrintMessage("ERROR (ProcessMapStartString CRA): Could not remove creature %d from map", position);
      return 0;
    }
    if (!game.DeleteCreatureAt(position)) {
      PrintMessage("ERROR (ProcessMapStartString CRA): Could not remove creature %d from list", position);
      return 0;
    }
  }
  return 1;
}

}  // namespace

int CGame::ProcessMapStartString(const char* text, std::uint8_t arrival) {
  if (!text) return 1;
  const char* cursor = text;
  char word[kStartWordSize];
  bool match = false;
  for (int count = 0; count < kMaxStartWords; ++count) {
    ParseStringArg(&cursor, word, sizeof word);
    const std::size_t length = std::strlen(word);
    if (length == 0) return 1;
    if (length + 1 >= sizeof word) return InvalidOption(word);
    if (length == 1) {
      const CArrivalLetterRow* row = FindArrivalLetter(word[0]);
      if (!row) return InvalidOption(word);
      if (row->arrival == arrival) match = true;
    } else if (std::strcmp(word, "CRA") == 0) {
      if (match && !RemoveArrivalCreatures(*this)) return 0;
    } else if (std::strcmp(word, "TD") == 0) {
      ParseStringArg(&cursor, word, sizeof word);
      if (word[0] == '\0') {
        PrintMessage("ERROR (ProcessMapStartString TD): Missing param");
        return 0;
      }
      ++count;
      const auto id = static_cast<std::uint16_t>(ScriptTextToInt(word));
      if (match && triggers) {
        CGTrigger* trigger = GetTriggerByID(triggers.get(), id);
        if (!trigger) {
          PrintMessage("ERROR (ProcessMapStartString TD): Invalid trigger %d", id);
          return 0;
        }
        trigger->flags = static_cast<std::uint8_t>(trigger->flags | kTriggerFlagDone);
      }
    } else {
      return InvalidOption(word);
    }
  }
  return 1;
}
