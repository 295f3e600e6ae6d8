// The container block: a cargo with every secondary line reads back to the same bytes; damaged blocks fail.
#include "data/container_entries.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "data/definition_records.h"
#include "support/keyed_text.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

namespace {

// Fixture that works through real files in dir_: Save turns a container into text, Load turns text
// back into a container, and the tests compare the two. A test calls Init on its box before
// Append, since Append reaches straight into box->items.
class ContainerEntriesTest : public ::testing::Test {
 protected:
  // Reads the "INV:" key and then the block; what was printed and the next token after it.
  CContainerPtr Load(const std::string& text, std::string* printed, std::string* next = nullptr) {
    return ReadAfterKey(dir_, text, "INV:", printed, next,
                        [](CDataFileReader& reader) { return LoadContainerEntries(&reader); });
  }
  template <class Write>
  std::string Written(Write write) {
    // When the writer returns 0 the result is "<failed>" instead of the text, so a failed save
    // cannot pass for an expected block.
    return WrittenText(dir_, write);
  }
  std::string Save(const CIContainer* container) {
    return Written([&](std::FILE* f) { return SaveContainerEntries(f, container); });
  }
  // Appends an item at the end of the list, so the list order is the order of the calls.
  static CGItemObj* Append(CIContainer* box, std::uint16_t id, std::int32_t quantity) {
    auto* item = new CGItemObj;
    // One number fills both IDs, so an item made with 3 and quantity 1 is saved as "3 3 1":
    // gameID, defID, quantity.
    item->gameID = id;
    item->defID = id;
    item->quantity = quantity;
    box->items->AddPos(item, box->items->GetTail());
    return item;
  }
  static CGVehicleObj* AttachVehicle(CGItemObj* item, std::uint16_t gameID, std::uint16_t defID) {
    auto vehicle = std::make_unique<CGVehicleObj>();
    vehicle->gameID = gameID;
    vehicle->defID = defID;
    // Taken before the move, which leaves the local pointer empty. The item owns the vehicle from
    // then on, and raw is valid only until attached is replaced or destroyed.
    CGVehicleObj* raw = vehicle.get();
    item->attached = std::move(vehicle);
    return raw;
  }
  static std::vector<const CGItemObj*> Items(const CIContainer* box) {
    std::vector<const CGItemObj*> items;
    for (const CVPLinkedListNode* n = box->items->GetHead(); n; n = n->next) {
      items.push_back(static_cast<const CGItemObj*>(n->data));
    }
    return items;
  }

  TempDir dir_;
};

// Secondary lines of several entries, "INVEX:" lines between them and an entry after the last of them.
const char kCargo[] =
    "INV: 2500; 3 3 1; 4 4 2\n"
    "CHARGES: 3\n"
    "\n"
    "SECCHECK\n"
    "INVEX: 9 9 1\n"
    "V: 7 2 -1 12 40\n"
    "\n"
    "VNAME: \"Sea Wolf\"\n"
    "INVEX: 17 17 40; 5 5 1\n"
    "V: 1 3 4 5 6\n"
    "INVEX: 8 8 -2\n"
    "END\n";

TEST_F(ContainerEntriesTest, CargoReadsBackToTheSameBytes) {
  CIContainer box;
  ASSERT_EQ(box.Init(), 1);
  box.weight = 2500;
  Append(&box, 3, 1);
  CGItemObj* charged = Append(&box, 4, 2);
  // Secondary lines belong to the entry just before them. Items 3 and 4 share the "INV:" line
  // because 3 has none; 4 has two, so the next entry, 9, must open an "INVEX:" line.
  charged->charges = 3;
  charged->itemFlags = kItemObjFlagSecCheck;
  AttachVehicle(Append(&box, 9, 1), 7, 2)->ownName.Set("Sea Wolf");
  Append(&box, 17, 40);
  CGVehicleObj* boat = AttachVehicle(Append(&box, 5, 1), 1, 3);
  boat->x = 4;
  boat->y = 5;
  boat->hp = 6;
  Append(&box, 8, -2);
  // Finds the vehicle of item 9 by its place in the list. x is left alone, so the -1 in "V: 7 2 -1
  // 12 40" is the default; the order on the line is gameID, defID, x, y, hp.
  CGVehicleObj* named = std::get<std::unique_ptr<CGVehicleObj>>(Items(&box)[2]->attached).get();
  named->y = 12;
  named->hp = 40;
  ASSERT_EQ(Save(&box), kCargo);

  for (const char* end : {"\n", "\r\n"}) {
    SCOPED_TRACE(end);
    std::string text;
    // With "\r\n" the blank lines between secondary lines hold a lone carriage return, which must
    // not count as a word or end the block.
    for (const char* c = kCargo; *c; ++c) text += *c == '\n' ? std::string(end) : std::string(1, *c);
    std::string printed, next;
    CContainerPtr read = Load(text + "VAMMO: 4\n", &printed, &next);
    ASSERT_TRUE(read);
    EXPECT_EQ(printed, "");
    // The line after "END" is a key again.
    EXPECT_EQ(next, "VAMMO:");
    EXPECT_EQ(read->weight, 2500);
    const std::vector<const CGItemObj*> items = Items(read.get());
    ASSERT_EQ(items.size(), 6u);
    const std::uint16_t order[] = {3, 4, 9, 17, 5, 8};
    // 17 and 5 come from one "INVEX:" line, so this order holds only if entries are appended at
    // the tail, across lines as well as within one.
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->defID, order[i]);
    EXPECT_EQ(items[1]->charges, 3);
    EXPECT_EQ(items[1]->itemFlags, kItemObjFlagSecCheck);
    EXPECT_EQ(items[5]->quantity, -2);
    const auto& vehicle = std::get<std::unique_ptr<CGVehicleObj>>(items[2]->attached);
    EXPECT_EQ(vehicle->x, -1);
    EXPECT_STREQ(vehicle->ownName.get(), "Sea Wolf");
    EXPECT_EQ(Save(read.get()), kCargo);
  }
}

TEST_F(ContainerEntriesTest, EmptyContainers) {
  CIContainer box;
  // Set before Init and still 7 in the save after it, so Init must leave the weight alone. The
  // first save runs without Init and gives the same block as an initialised box with no items.
  box.weight = 7;
  EXPECT_EQ(Save(&box), "INV: 7\nEND\n");
  ASSERT_EQ(box.Init(), 1);
  EXPECT_EQ(Save(&box), "INV: 7\nEND\n");
  std::string printed;
  CContainerPtr read = Load("INV: 7\nEND\n", &printed);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->items->GetHead(), nullptr);
  EXPECT_EQ(Save(read.get()), "INV: 7\nEND\n");
}

// Charges the definition gives back when the item is bound are not written; a vehicle stays out for an item
// bound to a definition that is no VEHICLE item.
TEST_F(ContainerEntriesTest, SecondaryLinesOfBoundItems) {
  CGItemDef wand;
  wand.id = 4;
  wand.charges = 10;
  wand.kind = kItemTypeVehicle;
  struct Case {
    std::uint16_t charges;
    std::uint16_t kind;
    const char* text;
  };
  // With 10 charges on the definition, 10 on the item gives no "CHARGES:" line, 3 gives one and 0
  // gives none. A blank line follows "CHARGES:" only when another secondary line comes next, as
  // the last case shows.
  const Case cases[] = {
      {10, kItemTypeVehicle, "INV: 0; 4 4 1\nV: 2 3 -1 -1 0\nEND\n"},
      {3, kItemTypeVehicle, "INV: 0; 4 4 1\nCHARGES: 3\n\nV: 2 3 -1 -1 0\nEND\n"},
      {0, kItemTypeVehicle, "INV: 0; 4 4 1\nV: 2 3 -1 -1 0\nEND\n"},
      {3, kItemTypeIContainer, "INV: 0; 4 4 1\nCHARGES: 3\nEND\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The rounds share one definition, so its kind has to be set before Save looks at it. A
    // vehicle is attached each time; kind alone decides whether the "V:" line appears.
    wand.kind = c.kind;
    CIContainer box;
    ASSERT_EQ(box.Init(), 1);
    CGItemObj* item = Append(&box, 4, 1);
    AttachVehicle(item, 2, 3);
    item->def.reset(&wand);
    item->charges = c.charges;
    EXPECT_EQ(Save(&box), c.text);
    // wand is a local object that the box does not own, so the item is unbound before box goes out
    // of scope.
    item->def.reset();
  }
}

TEST_F(ContainerEntriesTest, DamagedBlocks) {
  struct Case {
    std::string name;
    std::string text;
    std::string printed;
  };
  // Messages come out innermost first: a "V:" line with definition ID 0 is refused as such, and
  // then LoadInventorySecEntries reports its own failure. The lone "2 2" at the end of input
  // counts as a missing END, not as a bad entry.
  const Case cases[] = {
      {"no END", "INV: 10; 1 1 1\nINVEX: 2 2 2\n",
       "ERROR (LoadLLInventoryOpenFile): The item list ends without END\n"},
      {"a character key where END belongs", "INV: 10; 1 1 1\nVAMMO: 3\nID: 4\n",
       "ERROR (LoadLLInventoryOpenFile): The item list ends without END\n"},
      {"cut inside an entry", "INV: 10; 1 1 1\nINVEX: 2 2",
       "ERROR (LoadLLInventoryOpenFile): The item list ends without END\n"},
      {"no weight", "INV:\nEND\n", "ERROR (LoadContainerEntries): Could not read weight\n"},
      {"a word for the weight", "INV: heavy; 1 1 1\nEND\n", "ERROR (LoadContainerEntries): Could not read weight\n"},
      {"empty input", "", "ERROR (LoadContainerEntries): Could not read weight\n"},
      {"no definition ID", "INV: 10; 1 1 1; 2 0 1\nEND\n", "ERROR (LoadLLInventoryEntry): Must define type ID\n"},
      {"an entry without numbers", "INV: 10; 1 1 1\nINVEX: 2 2 2; lamp\nEND\n",
       "ERROR (LoadLLInventoryEntry): Invalid syntax: lamp\n"},
      {"charges before any entry", "INV: 10\nCHARGES: 3\nEND\n", "ERROR (LoadInventorySecEntries): Failed\n"},
      {"charges without a value", "INV: 10; 1 1 1\nCHARGES:\nEND\n", "ERROR (LoadInventorySecEntries): Failed\n"},
      {"a name without a vehicle", "INV: 10; 1 1 1\nVNAME: \"Skiff\"\nEND\n",
       "ERROR (LoadInventorySecEntries): Failed\n"},
      {"a vehicle without a definition ID", "INV: 10; 1 1 1\nV: 5 0 1 1 1\nEND\n",
       "ERROR: Must define type ID\nERROR (LoadInventorySecEntries): Failed\n"},
      {"a vehicle line without values", "INV: 10; 1 1 1\nV:\nEND\n",
       "ERROR (LoadVehicleObjLine): Missing values\nERROR (LoadInventorySecEntries): Failed\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string printed;
    EXPECT_FALSE(Load(c.text, &printed));
    EXPECT_EQ(printed, c.printed);
  }
}

TEST_F(ContainerEntriesTest, TolerableBlocks) {
  struct Case {
    std::string name;
    std::string text;
    std::int32_t weight;
    std::size_t items;
  };
  // 99999999999 does not fit 32 bits and is held at 2147483647, while -5 passes unchanged. The
  // 9000 digits sit behind a complete "1 1 1", so that entry still counts.
  const Case cases[] = {
      {"comment lines between entries", "INV: 10; 1 1 1\n# packed last\nINVEX: 2 2 2\nEND\n", 10, 2},
      {"an unknown word and an over-long one", "INV: 10; 1 1 1\nOIL: 3\n" + std::string(9000, 'w') + " 1\nEND\n",
       10, 1},
      {"an over-long entry", "INV: 10; 1 1 1 " + std::string(9000, '9') + "\nEND\n", 10, 1},
      {"a huge weight", "INV: 99999999999; 1 1 1\nEND\n", 2147483647, 1},
      {"END cut from its line end", "INV: -5; 1 1 1\nEND", -5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string printed;
    CContainerPtr read = Load(c.text, &printed);
    ASSERT_TRUE(read);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(read->weight, c.weight);
    EXPECT_EQ(Items(read.get()).size(), c.items);
  }
}

// A second vehicle line frees the vehicle it replaces; an item that holds another kind of object keeps it and
// the line fails; a vehicle read for an item bound to a container definition is dropped when it is bound.
TEST_F(ContainerEntriesTest, VehicleLinesOnOtherItems) {
  std::string printed;
  CContainerPtr read = Load("INV: 0; 9 9 1\nV: 1 2 3 4 5\nV: 6 7 8 9 10\nEND\n", &printed);
  ASSERT_TRUE(read);
  const CGItemObj* item = Items(read.get())[0];
  EXPECT_EQ(std::get<std::unique_ptr<CGVehicleObj>>(item->attached)->defID, 7);

  CGItemObj holder;
  holder.attached = CContainerPtr(new CIContainer);
  // The text starts after the key, because LoadInventorySecEntries gets "V:" as an argument and
  // reads only the values from the file.
  dir_.Write("line.dat", " 1 2 3 4 5\n");
  std::FILE* file = std::fopen(dir_.Path("line.dat").c_str(), "r");
  {
    ConsoleCapture capture;
    EXPECT_EQ(LoadInventorySecEntries("V:", file, &holder), 0);
    EXPECT_EQ(capture.Take(),
              "ERROR (LoadInventorySecEntries): Item 0 holds another object; no vehicle for it\n"
              "ERROR (LoadInventorySecEntries): Failed\n");
  }
  std::fclose(file);
  EXPECT_TRUE(std::holds_alternative<CContainerPtr>(holder.attached));

  CVPList defs;
  ASSERT_EQ(defs.Init(9), 1);
  CGItemDef chest;
  chest.id = 9;
  chest.kind = kItemTypeIContainer;
  defs.SetAt(9, &chest);
  {
    ConsoleCapture capture;
    // Binding succeeds although the vehicle is dropped: the result is 1, and the mismatch shows
    // only as a message.
    EXPECT_EQ(InitLLInv(read->items.get(), &defs, nullptr), 1);
    EXPECT_NE(capture.Take().find("cannot carry its attached object"), std::string::npos);
  }
  EXPECT_TRUE(std::holds_alternative<std::monostate>(item->attached));
  // chest was declared after read and is destroyed before it, so the item is cleaned up here while
  // its definition still exists. Only Items adds the const that is cast away.
  DestroyItemObj(const_cast<CGItemObj*>(item));
}

TEST_F(ContainerEntriesTest, FailedWritesAndMissingArguments) {
  CIContainer box;
  ASSERT_EQ(box.Init(), 1);
  Append(&box, 1, 1);
  dir_.Write("read_only.dat", "");
  // A stream opened for reading refuses every write; both savers must notice this and return 0.
  std::FILE* readOnly = std::fopen(dir_.Path("read_only.dat").c_str(), "r");
  EXPECT_EQ(SaveContainerEntries(readOnly, &box), 0);
  EXPECT_EQ(SaveLLInventoryEntries(readOnly, box.items.get()), 0);
  std::fclose(readOnly);
  ConsoleCapture capture;
  EXPECT_EQ(Written([&](std::FILE* f) { return SaveContainerEntries(f, nullptr); }), "<failed>");
  EXPECT_EQ(capture.Take(), "ERROR (SaveContainerEntries): Missing parameter (container object)\n");
}

}  // namespace
