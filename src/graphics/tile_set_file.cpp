// The tile-set file: "FS:" and "F:" lines make the frame set from ".til" files, "TS:" and "T:" lines the tile set.
// Every line is parsed inside itself: a short line never takes words from the next one.
#include "graphics/tile_set_file.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/console.h"
#include "framework/files.h"
#include "framework/line_cursor.h"
#include "framework/line_reader.h"
#include "framework/path.h"
#include "framework/token_reader.h"
#include "graphics/cell_array.h"

namespace {

// The value of the first line that begins, at its first column, with "key:", at least one blank and a value.
bool ReadKeyValue(std::FILE* f, const char* key, std::string* value) {
  // Starting from the top lets one open file serve both the "FS" and the "TS" search, in whichever
  // order the two lines stand.
  std::rewind(f);
  char text[kLineBufferSize];
  if (!ReadKeyLine(f, key, text, sizeof(text))) return false;
  value->assign(text);
  return true;
}

// Up to count numbers of a key line; those the line lacks stay 0.
void ReadNumbers(const std::string& value, std::int64_t* numbers, int count) {
  CLineCursor cursor(value.c_str(), kTileSetLine);
  for (int i = 0; i < count; ++i) numbers[i] = 0;
  // The condition does the reading. The first value that is no number ends the loop, so numbers
  // behind it are not picked up.
  for (int i = 0; i < count && cursor.Number(&numbers[i]); ++i) {
  }
}

// The prefix goes straight in front of the file name, without a separator: prefix "VM" gives
// "VMTILESET.dat" inside the folder. A null folder counts as the empty one.
std::string TileSetPath(const char* folder, const char* prefix) {
  return JoinPath(folder ? folder : "", std::string(prefix ? prefix : "") + kTileSetFileName);
}

// Takes the sizes from the "FS" line, then loads the frame files named by "F:" lines until a line
// with the keyword END or the end of the file. One frame that fails to load fails the whole set.
// The set is built in a local pointer and handed out at the very end.
bool ReadFrameSet(std::FILE* f, const char* folder, const char* prefix, std::unique_ptr<CBArraySet>* out) {
  std::string value;
  if (!ReadKeyValue(f, "FS", &value)) return false;
  std::int64_t n[5];
  ReadNumbers(value, n, 5);
  // The sizes begin at the second number of the line: "FS: 1 64 32 4 500" gives frames 64 wide and
  // 32 high with 4 bytes per cell, in a set of 500 slots.
  const std::int64_t width = n[1], height = n[2], bpc = n[3], capacity = n[4];
  // The limits are compared on the 64-bit values, before ToS32 narrows them for Init.
  if (width > kMaxCellArraySide || height > kMaxCellArraySide || capacity > kMaxTileSetSlots) {
    PrintMessage("ERROR (ReadFrameSet): Invalid frame set size");
    return false;
  }
  // The displays draw these frames as 4-byte pixels.
  if (bpc != 4) {
    PrintMessage("ERROR (ReadFrameSet): Frames must have 4 bytes per cell, not %d", ToS32(bpc));
    return false;
  }
  auto set = std::make_unique<CBArraySet>();
  if (!set->Init(ToS32(width), ToS32(height), ToS32(bpc), ToS32(capacity), 0)) return false;

  PrintDebugInline("DBG: Creating frames:");
  std::string line;
  bool ok = true, done = false;
  while (ok && !done && ReadBoundedLine(f, &line, kCrLfLines)) {
    CLineCursor cursor(line.c_str(), kTileSetLine);
    // Runs once for a normal line. Only an "F:" without a number brings it round again, so "F:
    // END" still ends the frame list. At the end of the line the word is empty, matches neither
    // keyword and leaves the loop.
    for (;;) {
      const std::string word = cursor.Word();
      if (word == "END") {
        done = true;
      } else if (word == "F:") {
        std::int64_t first = 0;
        // Without a number the next word of the line is taken as the line's keyword.
        if (!cursor.Number(&first)) continue;
        const int firstID = ToU16(first);
        // With a single number the range is that one frame.
        int lastID = firstID;
        std::string lastWord;
        if (cursor.WordAfterBlank(&lastWord)) {
          // The last ID is clamped before it becomes an int, so "F: 10 70000" runs from 10 to
          // 65535. A last ID below the first, as in "F: 10 5", gives an empty range and loads
          // nothing, without an error.
          const std::int64_t last = LeadingNumber(lastWord.c_str());
          lastID = last > 0xffff ? 0xffff : static_cast<int>(last < -1 ? -1 : last);
        }
        // The counter is an int because a range may end at 65535: a 16-bit counter would wrap to 0
        // there and never pass lastID.
        for (int id = firstID; ok && id <= lastID; ++id) {
          // No frame can be stored under ID 0 (it means none): the rest of the range still loads.
          if (id == 0) {
            PrintMessage("WARNING (ReadFrameSet): Frame ID 0 means none; skipped");
            continue;
          }
          PrintDebugInline(" %d", id);
          // A failure here stops the range and, through ok, the reading of further lines as well.
          ok = LoadFrameByID(set.get(), static_cast<std::uint16_t>(id), folder, prefix) == 1;
        }
      }
      // Leaves the word loop only; the line loop goes on unless done or ok has changed.
      break;
    }
  }
  PrintDebugLineEnd();
  std::rewind(f);
  // The frames loaded so far go down with the local set.
  if (!ok) return false;
  *out = std::move(set);
  return true;
}

// The rest of a "T:" line after the tile ID: frame IDs, then "; blocking terrain effect "name"".
bool ReadTileLine(CLineCursor* cursor, std::uint16_t tileID, CTile* tile) {
  std::vector<std::uint16_t> frames;
  bool any = false;
  for (;;) {
    // Each frame ID must have a blank before it, so the list ends at a ";" that directly follows a
    // number: "T: 7 12 13; ..." gives the frames 12 and 13.
    if (!cursor->Run(" ")) break;
    const std::string word = cursor->Until(" ;");
    if (word.empty()) break;
    const std::uint16_t frame = ToU16(LeadingNumber(word.c_str()));
    // A zero counts only as the first frame and is dropped further on: "12 0 13" gives 12 and 13,
    // while "0 0" gives a single frame 0.
    if (!any || frame != 0) frames.push_back(frame);
    any = true;
    // Tested after the push, so 256 frames are accepted and the 257th refuses the whole tile.
    if (frames.size() > static_cast<std::size_t>(kMaxTileFrames)) return false;
  }
  // A line without frame IDs shows the frame with the tile's own ID: "T: 100" alone gives tile 100
  // the one frame 100.
  if (!any) frames.push_back(tileID);
  if (!tile->AllocFrames(static_cast<int>(frames.size()))) return false;
  for (std::size_t i = 0; i < frames.size(); ++i) tile->SetFrame(static_cast<int>(i), frames[i]);

  // The frames alone make a complete tile. It then keeps the defaults of CTile: unblocked, terrain
  // 0, effect 0 and no name.
  if (!cursor->Run(" ;")) return true;
  const std::string blocking = cursor->Word();
  if (blocking.empty()) return true;
  std::string terrain, name;
  std::int64_t effect = 0;
  terrain = cursor->Word();
  // The chain stops at the first piece that is missing, and what was read before it still counts.
  // A line may thus end after the terrain, but a name is read only behind an effect number and an
  // opening quote.
  if (!terrain.empty() && cursor->Run(" ") && cursor->Number(&effect) && cursor->Run(" ") &&
      cursor->Exact('"')) {
    // A ";" ends the name as well as the closing quote does, so a name cannot contain one.
    name = cursor->Until("\";");
  }
  if (!tile->SetName(name.c_str())) return false;
  tile->blocking = ParseBlockingKeyword(blocking.c_str());
  tile->terrain = ParseTerrainKeyword(terrain.c_str());
  tile->effect = ToU16(effect);
  return true;
}

// Reports nothing back: a tile line without a usable ID, with too many frames or refused by the
// set costs only that tile, and the load goes on. ReadFrameSet is stricter and gives up at the
// first bad frame.
void LoadTileEntry(CLineCursor* cursor, CTileSet* set) {
  std::int64_t value = 0;
  if (!cursor->Number(&value)) return;
  const std::uint16_t id = ToU16(value);
  if (id == 0) return;
  PrintDebugInline(" %d", id);
  auto tile = std::make_unique<CTile>();
  if (!ReadTileLine(cursor, id, tile.get())) return;
  // The set owns the tile only once Append has succeeded. Releasing it earlier would leak a
  // refused tile; not releasing it after success would destroy it twice.
  if (set->Append(id, tile.get())) tile.release();
}

bool ReadTileSet(std::FILE* f, std::unique_ptr<CTileSet>* out) {
  std::string value;
  if (!ReadKeyValue(f, "TS", &value)) return false;
  std::int64_t n[3];
  ReadNumbers(value, n, 3);
  // The second number is the slot count and the third the default tile's ID: "TS: 1 500 3" makes
  // 500 slots with tile 3 as the default.
  if (n[1] > kMaxTileSetSlots) {
    PrintMessage("ERROR (ReadTileSet): Invalid tile set size");
    return false;
  }
  auto set = std::make_unique<CTileSet>();
  if (!set->Init(ToS32(n[1]), 0, ToU16(n[2]))) return false;

  PrintDebugInline("DBG: Creating tiles:");
  std::string line;
  // Reads to the end of the file, since END closes only the frame list. Lines with other keywords
  // are passed over.
  while (ReadBoundedLine(f, &line, kCrLfLines)) {
    CLineCursor cursor(line.c_str(), kTileSetLine);
    if (cursor.Word() == "T:") LoadTileEntry(&cursor, set.get());
  }
  PrintDebugLineEnd();
  std::rewind(f);
  *out = std::move(set);
  return true;
}

// Both texts are format strings with one %s for the path. The caller gets an empty pointer when
// the file does not open, after the warning has been printed.
CFilePtr OpenTileSetFile(const std::string& path, const char* loadingText, const char* warning) {
  PrintDebugPlain(loadingText, path.c_str());
  CFilePtr f(FOpenChecked(path.c_str(), "r"));
  if (!f) PrintDebugPlain(warning, path.c_str());
  return f;
}

}  // namespace

int LoadFrameByID(CBArraySet* set, std::uint16_t id, const char* folder, const char* prefix) {
  if (!set) return 0;
  // Prefix "VM" and ID 12 give the file name "VM12.til".
  const std::string path =
      JoinPath(folder ? folder : "", std::string(prefix ? prefix : "") + std::to_string(id) + kFrameFileExtension);
  CBArray frame;
  if (!frame.Load(path.c_str())) {
    PrintMessage("ERROR (LoadFrameByID): Could not load %s", path.c_str());
    return 0;
  }
  int w = 0, h = 0, bpc = 0;
  set->GetSize(&w, &h, &bpc);
  // A frame of another size is refused, not fitted, so the frames added here all have the size
  // given on the "FS" line.
  if (frame.Width() != w || frame.Height() != h || frame.BytesPerCell() != bpc) {
    PrintMessage("ERROR (LoadFrameByID): %s is %d x %d x %d, not %d x %d x %d like its frame set", path.c_str(),
                 frame.Width(), frame.Height(), frame.BytesPerCell(), w, h, bpc);
    return 0;
  }
  return set->AddArray(id, &frame, 1);
}

int LoadCreateFS(const char* folder, const char* prefix, std::unique_ptr<CBArraySet>* out) {
  if (!out) return 0;
  CFilePtr f = OpenTileSetFile(TileSetPath(folder, prefix), "Loading frameset: %s",
                              "WARNING (LoadCreateFS): Could not open file: %s");
  if (!f) return 0;
  return ReadFrameSet(f.get(), folder, prefix, out) ? 1 : 0;
}

int LoadCreateTS(const char* folder, const char* prefix, std::unique_ptr<CTileSet>* out) {
  if (!out) return 0;
  CFilePtr f = OpenTileSetFile(TileSetPath(folder, prefix), "Loading TileSet: %s",
                              "WARNING (LoadCreateTS): Could not open file: %s");
  if (!f) return 0;
  return ReadTileSet(f.get(), out) ? 1 : 0;
}

int LoadCreateFSTS(const char* folder, const char* prefix, std::unique_ptr<CBArraySet>* frames,
                   std::unique_ptr<CTileSet>* tiles) {
  if (!frames || !tiles) return 0;
  CFilePtr f = OpenTileSetFile(TileSetPath(folder, prefix), "Loading TileSet: %s", "WARNING: Could not open file: %s");
  if (!f) return 0;
  // Both sets are built in locals first. If the tile set fails after the frames have loaded, the
  // caller's two pointers are still as they were.
  std::unique_ptr<CBArraySet> fs;
  std::unique_ptr<CTileSet> ts;
  if (!ReadFrameSet(f.get(), folder, prefix, &fs) || !ReadTileSet(f.get(), &ts)) return 0;
  *frames = std::move(fs);
  *tiles = std::move(ts);
  return 1;
}

int LoadDataSetFS(int dataSet, const char* prefix, std::unique_ptr<CBArraySet>* out) {
  // The temporary folder string lives until the call returns, so its c_str() stays valid
  // throughout the load.
  return LoadCreateFS(DataSetFolder(dataSet).c_str(), prefix, out);
}

int LoadDataSetTS(int dataSet, const char* prefix, std::unique_ptr<CTileSet>* out) {
  return LoadCreateTS(DataSetFolder(dataSet).c_str(), prefix, out);
}

int LoadDataSetFSTS(int dataSet, const char* prefix, std::unique_ptr<CBArraySet>* frames,
                    std::unique_ptr<CTileSet>* tiles) {
  return LoadCreateFSTS(DataSetFolder(dataSet).c_str(), prefix, frames, tiles);
}
