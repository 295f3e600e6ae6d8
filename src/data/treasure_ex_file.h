// Extended treasure tables' file forms: "treasureex.dat", one table embedded in an object list, and its writer.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/treasure_ex_table.h"
#include "framework/pointer_lists.h"

class CDataFileReader;

constexpr const char* kTreasureExFileName = "treasureex.dat";
// The key an item's table stands under in an object list.
constexpr const char* kTreasureExEmbeddedKey = "TRTAB";
// Entry slots of all the tables of one file together, far beyond any real scenario, so that a short file of
// "TABLE:" lines cannot make the loader reserve gigabytes.
constexpr int kMaxTreasureExSlotsPerFile = 1 << 20;

// "IND" 1, "SELECT" 2, any other word as a decimal number cut to 8 bits; 0 means no type.
std::uint8_t ParseTreasureExType(const char* word);

// Reads "DATA<dataSet>/treasureex.dat": the list of tables (table ID = position), or null when the file is
// missing or bad. Free it with FreeTreasureExDefs.
CVPList* LoadTreasureExDefsFile(int dataSet);
CVPList* LoadTreasureExDefs(const char* path);
// The body after "LIST:": with a list, "TABLE:" lines make its tables; with a table instead, the entries go into
// it. 1 at "END" or the end of the input; 0 after a failure, when the list has been freed (a table given stays
// the caller's to destroy). "INCLUDE:" lines are followed only when dataFolder names the folder they stay in.
int LoadTreasureExDefsOpenFile(CDataFileReader* reader, CVPList* list, CGTreasureExTable* table,
                               const char* dataFolder = nullptr);
// The embedded form, read from just after its key: size and type on the key's line, entry lines, "END". A new
// table (free it with DestroyTreasureExTable and delete), or null.
CGTreasureExTable* LoadTreasureExTable(CDataFileReader* reader);
// The same from an open file whose reader takes its tokens directly.
CGTreasureExTable* LoadTreasureExTable(std::FILE* file);
// Writes the embedded form under key ("TABLE" when null); 1 when every byte was written.
int SaveTreasureExTable(std::FILE* file, const CGTreasureExTable* table, const char* key);

// The table at position id, or null (also outside the list, without an error line).
CGTreasureExTable* GetTreasureExTable(const CVPList* list, int id);
// Destroys every table and frees the list; null is allowed.
void FreeTreasureExDefs(CVPList* list);
