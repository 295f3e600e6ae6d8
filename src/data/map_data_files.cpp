// The data-set files a map's head and object lists are read from, named in one place for both readers.
#include "data/map_data_files.h"

#include "framework/console.h"
#include "framework/path.h"

std::string DataMapPath(std::uint16_t dataSet, std::uint16_t mapId) {
  return JoinPath(DataSetFolder(dataSet), "map" + std::to_string(mapId) + ".dat");
}

std::string DataFilePath(const char* operation, std::uint16_t dataSet, const char* name) {
  if (!name || !*name || !IsSafeRelativePath(name)) {
    PrintMessage("ERROR (%s): Invalid file name %s", operation, name ? name : "");
    return std::string();
  }
  return JoinPath(DataSetFolder(dataSet), std::string(name) + ".dat");
}
