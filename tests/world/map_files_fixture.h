// A world fixture whose maps load from files: a fresh working folder with "DATA1/MAPSET.dat", map cells and
// map files written by the test, so map loading, leaving and buffering run as in play.
#pragma once

#include <filesystem>
#include <string>

#include "support/console_capture.h"
#include "support/work_folder.h"
#include "world/world_fixture.h"

namespace worldtest {

class MapFilesTest : public WorldTest {
 protected:
  // Map id of width x height fill tiles with its start, listed in the map set (lines are kept in order).
  void AddMap(int id, int width, int height, int startX, int startY, int facing = 2, const std::string& extra = "") {
    CBArray cells;
    ASSERT_EQ(cells.Create(width, height, 2), 1);
    frametest::FillCells(&cells, kGrass);
    const std::string name = std::string("m").append(std::to_string(id));
    std::filesystem::create_directories(dir.Path("DATA1"));
    ASSERT_EQ(cells.Save(dir.Path("DATA1/" + name + ".map").c_str()), 1);
    mapSet += "M: " + std::to_string(id) + " " + name + " ; " + std::to_string(startX) + " " +
              std::to_string(startY) + " " + std::to_string(facing) + "\n" + extra;
    dir.Write("DATA1/MAPSET.dat", mapSet);
  }
  // A map file's head (settings) and sections, after the header line.
  void WriteMapFile(const std::string& path, const std::string& body) const {
    dir.Write(path, std::string(kMapGameDataHeader) + "\n\n" + body);
  }
  void WriteMapData(int id, const std::string& body) const {
    WriteMapFile("DATA1/map" + std::to_string(id) + ".dat", body);
  }
  bool Exists(const std::string& path) const { return std::filesystem::exists(dir.Path(path)); }

  WorkFolder dir;
  std::string mapSet;
};

}  // namespace worldtest
