// Vehicle entry and name lines: round trips, damaged lines, replaced objects, names that cannot be written.
#include "data/vehicle_obj_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/item_container.h"
#include "framework/token_reader.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

namespace {

class VehicleObjLinesTest : public ::testing::Test {
 protected:
  // The file opened for reading at the first blank after the key (the key word is consumed).
  std::FILE* OpenAfterKey(const std::string& text) {
    dir_.Write("lines.dat", text);
    std::FILE* file = std::fopen(dir_.Path("lines.dat").c_str(), "r");
    files_.emplace_back(file);
    int c;
    while ((c = std::getc(file)) != EOF && c != ' ' && c != '\n') {
    }
    // The blank or line end goes back so that the loader meets it. For "V:\nV: 1 2 3 4 5" a
    // swallowed line end would let the loader take its values from the second line.
    if (c != EOF) std::ungetc(c, file);
    return file;
  }
  // What a writer puts in a file, or "<failed>".
  template <class Write>
  std::string Written(Write write) {
    std::FILE* file = std::fopen(dir_.Path("out.dat").c_str(), "w");
    const int ok = write(file);
    // Closing flushes the buffered text, so it must come before the file is read back.
    std::fclose(file);
    return ok ? dir_.Read("out.dat") : "<failed>";
  }

  struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  TempDir dir_;
  // Files opened by OpenAfterKey stay open until the fixture goes. Declared after dir_, they are
  // closed before the folder object is destroyed.
  std::vector<std::unique_ptr<std::FILE, FileClose>> files_;
};

TEST_F(VehicleObjLinesTest, WrittenLinesReadBack) {
  struct Case {
    std::uint16_t gameID, defID;
    std::int16_t x, y;
    std::uint16_t hp;
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {7, 2, 31, 12, 40, "Sea Wolf", "V: 7 2 31 12 40\nVNAME: \"Sea Wolf\"\n"},
      // Off the map, and hit points at the top of their range.
      {1, 65535, -1, -1, 65535, nullptr, "V: 1 65535 -1 -1 65535\n"},
      {0, 3, -200, 5, 0, " spaced  name ", "V: 0 3 -200 5 0\nVNAME: \" spaced  name \"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CGVehicleObj vehicle;
    vehicle.gameID = c.gameID;
    vehicle.defID = c.defID;
    vehicle.x = c.x;
    vehicle.y = c.y;
    vehicle.hp = c.hp;
    vehicle.ownName.Set(c.name);
    // The name line is written only after the vehicle line succeeded. A vehicle without a name
    // must still report success here, or the text would be "<failed>" instead of the single V:
    // line.
    const std::string text = Written([&](std::FILE* f) {
      return SaveVehicleObjLine(f, &vehicle) && SaveVehicleNameLine(f, &vehicle);
    });
    ASSERT_EQ(text, c.text);

    // Starts empty, so the loader has to create the vehicle itself.
    std::unique_ptr<CGVehicleObj> read;
    std::FILE* file = OpenAfterKey(text);
    ASSERT_EQ(LoadVehicleObjLine(file, &read), 1);
    ASSERT_TRUE(read);
    if (c.name) {
      // The vehicle loader leaves the rest of its line unread. The name loader expects its key to
      // be consumed already, so the test moves to the next line and reads the key first.
      SkipLineOpenFile(file);
      ASSERT_STREQ(ReadWordOpenFile(file), "VNAME:");
      ASSERT_EQ(LoadVehicleNameLine(file, read.get()), 1);
    }
    // Writing the loaded vehicle again compares all its saved values at once with the first text.
    EXPECT_EQ(Written([&](std::FILE* f) {
                return SaveVehicleObjLine(f, read.get()) && SaveVehicleNameLine(f, read.get());
              }),
              text);
  }
}

TEST_F(VehicleObjLinesTest, VehicleLineValues) {
  struct Case {
    const char* text;
    int ok;
    std::uint16_t gameID, defID;
    std::int16_t x, y;
    std::uint16_t hp;
    const char* printed;
  };
  // Numbers keep their low 16 bits: 65536 becomes 0, 70000 becomes 70000 - 65536 = 4464, and 65535
  // in a signed coordinate is -1. A type ID of 0 is refused, and "ship" ends in the same error as
  // a written 0.
  const Case cases[] = {
      {"V: 1 2 3 4 5\r\n", 1, 1, 2, 3, 4, 5, ""},
      // Values missing at the end keep a new object's values.
      {"V: 1 2\n", 1, 1, 2, kNoPosition, kNoPosition, 0, ""},
      // Read as 16-bit patterns.
      {"V: 65536 2 65535 3 70000\n", 1, 0, 2, -1, 3, 4464, ""},
      {"V: 1 0 3 4 5\n", 0, 0, 0, 0, 0, 0, "ERROR: Must define type ID\n"},
      {"V:\nV: 1 2 3 4 5\n", 0, 0, 0, 0, 0, 0, "ERROR (LoadVehicleObjLine): Missing values\n"},
      {"V: ship\n", 0, 0, 0, 0, 0, 0, "ERROR: Must define type ID\n"},
      {"V: 9 8 7 6 5", 1, 9, 8, 7, 6, 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The target already holds a vehicle, so a refused line can be shown to leave that very object
    // in place. The kept pointer is compared only after a failure, since a good line replaces the
    // object.
    auto old = std::make_unique<CGVehicleObj>();
    old->defID = 99;
    CGVehicleObj* kept = old.get();
    std::unique_ptr<CGVehicleObj> target = std::move(old);
    ConsoleCapture capture;
    ASSERT_EQ(LoadVehicleObjLine(OpenAfterKey(c.text), &target), c.ok);
    EXPECT_EQ(capture.Take(), c.printed);
    ASSERT_TRUE(target);
    if (!c.ok) {
      EXPECT_EQ(target.get(), kept);
      continue;
    }
    EXPECT_EQ(target->gameID, c.gameID);
    EXPECT_EQ(target->defID, c.defID);
    EXPECT_EQ(target->x, c.x);
    EXPECT_EQ(target->y, c.y);
    EXPECT_EQ(target->hp, c.hp);
  }
}

// The record keeps its boarded vehicle as a plain pointer: a second line frees the vehicle it replaces,
// cargo and all; a failed line keeps it.
TEST_F(VehicleObjLinesTest, ReplacedVehicleIsFreed) {
  // The old vehicle carries a container with an item, so replacing it has nested contents to
  // release.
  auto* old = new CGVehicleObj;
  old->defID = 4;
  old->cargo.reset(new CIContainer);
  ASSERT_EQ(old->cargo->Init(), 1);
  ASSERT_EQ(old->cargo->AddItem(new CGItemObj, 0), 1);
  CGVehicleObj* record = old;
  ConsoleCapture capture;
  // Type ID 0 makes the line fail, and the record must still point to the old vehicle. After the
  // next, valid line, old no longer points to a live object.
  EXPECT_EQ(LoadVehicleObjLine(OpenAfterKey("V: 1 0 0 0 0\n"), &record), 0);
  EXPECT_EQ(record, old);
  ASSERT_EQ(LoadVehicleObjLine(OpenAfterKey("V: 3 5 1 1 9\n"), &record), 1);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->defID, 5);
  EXPECT_FALSE(record->cargo);
  // The record is a plain pointer, so the test releases the new vehicle itself: its contents
  // first, then the object.
  DestroyVehicleObj(record);
  delete record;
}

TEST_F(VehicleObjLinesTest, NameLineReading) {
  struct Case {
    std::string text;
    int ok;
    std::string name;
  };
  // Only a closed, quoted, nonempty text is taken; the failing lines leave the name "old"
  // untouched. The last case cuts 5000 letters to 4095 and still counts as success.
  const Case cases[] = {
      {"VNAME: \"Sea Wolf\"\r\n", 1, "Sea Wolf"},
      {"VNAME: Sea Wolf\n", 0, "old"},
      {"VNAME: \"\"\n", 0, "old"},
      {"VNAME: \"unclosed\n", 0, "old"},
      {"VNAME:\n", 0, "old"},
      // Cut to the longest text a name keeps.
      {"VNAME: \"" + std::string(5000, 'n') + "\"\n", 1, std::string(4095, 'n')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    CGVehicleObj vehicle;
    vehicle.ownName.Set("old");
    EXPECT_EQ(LoadVehicleNameLine(OpenAfterKey(c.text), &vehicle), c.ok);
    EXPECT_EQ(vehicle.ownName.Show(), c.name);
  }
}

// A name the line cannot carry back is never written: the error line says so and the save goes on.
TEST_F(VehicleObjLinesTest, NamesThatWouldNotReadBackAreRefused) {
  struct Case {
    const char* name;
    bool refused;
  };
  // None of these names is savable, but only the last three print an error: a missing or empty
  // name is ordinary and is passed over silently.
  const Case cases[] = {
      {nullptr, false}, {"", false}, {"Say \"ahoy\"", true}, {"two\nlines", true}, {"<NULL>", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(none)");
    CGVehicleObj vehicle;
    vehicle.ownName.Set(c.name);
    EXPECT_FALSE(IsSavableVehicleName(&vehicle));
    ConsoleCapture capture;
    // The expected "" rather than "<failed>" shows that a refused name still returns success, so
    // one bad name does not stop a save.
    EXPECT_EQ(Written([&](std::FILE* f) { return SaveVehicleNameLine(f, &vehicle); }), "");
    EXPECT_EQ(capture.Take().find("ERROR (SaveVehicleNameLine)") != std::string::npos, c.refused);
  }
}

TEST_F(VehicleObjLinesTest, FailedWritesAndMissingVehicles) {
  CGVehicleObj vehicle;
  vehicle.defID = 2;
  vehicle.ownName.Set("Skiff");
  dir_.Write("read_only.dat", "");
  // Opened for reading only, so each write to it fails. The vehicle itself is valid, which leaves
  // the stream as the cause of the first two zeros.
  std::FILE* readOnly = std::fopen(dir_.Path("read_only.dat").c_str(), "r");
  EXPECT_EQ(SaveVehicleObjLine(readOnly, &vehicle), 0);
  EXPECT_EQ(SaveVehicleNameLine(readOnly, &vehicle), 0);
  EXPECT_EQ(SaveVehicleObjLine(readOnly, nullptr), 0);
  EXPECT_EQ(SaveVehicleNameLine(readOnly, nullptr), 0);
  std::fclose(readOnly);
}

}  // namespace
