// The saved state of a trigger list, "trigsave%d.dat": which triggers are done or removed, and the trigger IDs
// of the cells, kept in the current game's folder under the trigger-list number.
#pragma once

#include <cstdint>

class CQMap;
class CVPIList;

// Writes the saved state into folder (a temporary file renamed over the old one once every write and the close
// succeeded; on a failure the old file stays). List number 0 writes nothing. A list that failed to load (null
// with a nonzero number) keeps the file that is there, with a warning: 1 in both cases. 0 without a qmap or on
// an I/O failure.
int SaveTriggerListToFolder(const char* folder, std::uint16_t listNumber, const CVPIList* list, const CQMap* qmap);
// The same into the current game's folder of the data set.
int SaveTriggerList(std::uint16_t dataSet, std::uint16_t listNumber, const CVPIList* list, const CQMap* qmap);

// Applies the saved state in folder: the done and REMOVE marks of the triggers and the trigger IDs of every
// cell. The file is read whole first and applied only when all of it is sound, so a damaged file changes
// nothing. 1 when applied, for list number 0 and when there is no file; 0 with error lines otherwise.
int LoadSavedTriggerListFromFolder(const char* folder, std::uint16_t listNumber, CVPIList* list, CQMap* qmap);
int LoadSavedTriggerList(std::uint16_t dataSet, std::uint16_t listNumber, CVPIList* list, CQMap* qmap);
