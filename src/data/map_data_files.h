// The data-set files a map's head and object lists are read from, named in one place for both readers.
#pragma once

#include <cstdint>
#include <string>

// "DATA%d/map%d.dat".
std::string DataMapPath(std::uint16_t dataSet, std::uint16_t mapId);
// "DATA%d/<name>.dat", a map's own file; "" with "ERROR (<operation>): Invalid file name %s" for an empty name
// or one that would leave the data set's folder.
std::string DataFilePath(const char* operation, std::uint16_t dataSet, const char* name);
