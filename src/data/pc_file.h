// The character file: one player character record as the text file "pc.dat" (a save or a scenario's template).
#pragma once

#include <cstdint>

class CGPC;

constexpr const char* kPCFileHeader = "VORANTHIELKOSS DATA V1";
constexpr const char* kPCSectionGeneral = "!GENERAL";
constexpr const char* kPCSectionCharacter = "!CHARACTER";
constexpr const char* kPCSectionInventory = "!INVENTORY";
// The most known spells a file may list: what a 16-bit signed count can carry.
constexpr int kMaxPCSpells = 32767;

// Writes the record as one replacing save (SaveFileReplacing), so an old file is replaced only by a complete
// new one; on a failure the old file is left as it was and 0 is returned. A sub-list that cannot be
// written in a readable form is left out with its error line and the save goes on. The record is unchanged.
int SavePC(const CGPC* pc, const char* path);
// SavePC to "save\Default<dataSet>\pc.dat".
int SavePCToDefault(const CGPC* pc, std::uint16_t dataSet);
// SavePC to "<folder>\pc.dat" (a save being written).
int SavePCToFolder(const CGPC* pc, const char* folder);
// Reads a character file into a record prepared by InitPC and CreatePCParts. minInvSize (may be null) is the
// least number of item slots. isSave says the engine wrote the file: such a file must reach "!INVENTORY". A
// file without any key, a damaged sub-list or a cut cargo block fail with an error line; what was read so far
// stays in the record. 1 when the file was read to its end.
int LoadPC(CGPC* pc, const char* path, const std::uint16_t* minInvSize, int isSave);
// LoadPC of the save "save\Default<dataSet>\pc.dat".
int LoadPCFromDefault(CGPC* pc, std::uint16_t dataSet, const std::uint16_t* minInvSize);
