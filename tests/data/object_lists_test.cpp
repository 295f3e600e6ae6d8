// Map object lists: sections read key by key and written back, automatic IDs, the creature template, saved
// copies, failed saves and the sample scenario's lists.
#include "data/object_lists.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/item_container.h"
#include "data/map_game_data.h"
#include "data/map_objects.h"
#include "support/console_capture.h"
#include "support/work_folder.h"

namespace {

struct ListDeleter {
  char letter;
  void operator()(CVPList* list) const { FreeObjectList(list, letter); }
};
using ListPtr = std::unique_ptr<CVPList, ListDeleter>;

template <class T>
T* At(const ListPtr& list, int id) {
  return static_cast<T*>(list->Get(id));
}

// The IDs of the occupied positions, in order; each object's own game ID must match its position.
template <class T>
std::vector<int> IDs(const ListPtr& list) {
  std::vector<int> ids;
  for (int i = 1; i <= list->GetCount(); ++i) {
    if (T* obj = At<T>(list, i)) {
      EXPECT_EQ(obj->gameID, i);
      ids.push_back(i);
    }
  }
  return ids;
}

template <class T>
void SetGameID(const ListPtr& list, int position, std::uint16_t id) {
  At<T>(list, position)->gameID = id;
}

template <class T>
int DefAt(const ListPtr& list, int position) {
  return At<T>(list, position)->defID;
}

class ObjectListsTest : public ::testing::Test {
 protected:
  // Loads the letter's section of text as "DATA1/map1.dat"; null when the load gives 0. What was printed
  // lands in *printed when given, and must be nothing otherwise.
  ListPtr Load(char letter, const std::string& text, std::string* printed = nullptr) {
    dir_.Write("DATA1/map1.dat", text);
    return LoadFrom(letter, "DATA1/map1.dat", printed);
  }
  ListPtr LoadFrom(char letter, const char* path, std::string* printed = nullptr) {
    ConsoleCapture capture;
    CVPList* list = nullptr;
    const int ok = LoadObjectList(&list, letter, path);
    const std::string out = capture.Take();
    if (printed)
      *printed = out;
    else
      EXPECT_EQ(out, "");
    EXPECT_EQ(ok != 0, list != nullptr);
    return ListPtr(ok ? list : nullptr, ListDeleter{letter});
  }
  // The section the list is saved as, alone in a new file.
  std::string Saved(const ListPtr& list, char letter) {
    std::filesystem::remove(dir_.Path("saved.dat"));
    ConsoleCapture capture;
    EXPECT_EQ(SaveObjectList("saved.dat", list.get(), letter), 1);
    EXPECT_EQ(capture.Take(), "");
    return dir_.Read("saved.dat");
  }

  WorkFolder dir_;
};

// Every key of the three saved kinds, written back in the saved form, which reads back to itself: quantities
// past 16 bits, positions of -1, a reference type without a keyword, and the objects items and vehicles hold.
TEST_F(ObjectListsTest, SectionsReadBackAsTheyAreSaved) {
  struct Case {
    char letter;
    const char* text;
    const char* saved;
    const char* printed;
  };
  const Case cases[] = {
      {'C',
       "CLIST: 8\n"
       "# the vale's creatures\n"
       "C: 1 1 -1 4; 7 0 HOSTILE\nAGRO: 3\nANCHOR: 2 3\nCONDITION: 1 2 300 4\nPOISON: 5\nCREDIT: -40\n"
       "ATTACKSALL: 1\nPEACEFUL\nMET\n"
       "C: 0 2 5 6; 6 1 WANDER\nANCHOR: 5 6\nRETREAT: 9\nAIDIR: 2\nDELAY: 3\nGROUPID: 4\nTARGETGROUP: 6\n"
       "DEFENDER\nAGROLOS\nNOGROUPREWARDS\nTEMPDEF\nTEMPREPDEF\nSAVESPC\nCSTATEOFF\n"
       "C: 3 3 2 2; 8 0 RETREAT\nRETREAT: 4\nATTACKTARGET: 1 0 1 1\nATTACKSPCS: 0\n"
       "C: 4 4 1 1; 9 0 77\n"
       "END\n",
       "CLIST: 8\n"
       "C: 1 1 -1 4; 7 0 3\nANCHOR: 2 3\nAIDIST: 3\nCONDITION: 1 2 300 4\nPOISON: 5\nCREDIT: -40\n"
       "ATTACKTARGET: 0 1 0 0\nPEACEFUL\nMET\n"
       "C: 2 2 5 6; 6 1 5\nCSTATEOFF\nANCHOR: 5 6\nAIDIR: 2\nDELAY: 3\nGROUPID: 4\nTARGETGROUP: 6\n"
       "DEFENDER\nAGROLOS\nNOGROUPREWARDS\nTEMPDEF\nTEMPREPDEF\nSAVESPC\n"
       "C: 3 3 2 2; 8 0 6\nRETREAT: 4\nATTACKTARGET: 0 0 1 1\n"
       "C: 4 4 1 1; 9 0 77\n"
       "END\n",
       ""},
      {'I',
       "ILIST: 6\n"
       "I: 1 1 -1 -1; 100000 0\n"
       "I: 2 8 3 4; 1 0\nTRAP: 4\nCONKEY: 7\n"
       "I: 3 8 5 5\nIREFTYPE: 7\nIREFID: 12\nITREASURE: 13\nIREFID2: 2\nSECCHECK\nLOOKSCRIPT\nUSED\nIDEFENDER: 2\n"
       "BPARAM: 9\nISTATEOFF\n"
       "I: 4 7 6 6; 1 3\nTRTAB: 2 SELECT\nE: 50 1 4 10 20\nS: 30 2 0 0 1\nEND\n"
       "I: 5 9 1 1; 1 0\nV: 0 1 -1 -1 20\nVNAME: \"Swift\"\n"
       "I: 6 10 2 2; 1 0\nINV: 0; 1 5 3; 2 1 70000\nEND\n"
       "END\n",
       "ILIST: 6\n"
       "I: 1 1 -1 -1; 100000 0\n"
       "I: 2 8 3 4; 1 0\nIREFTYPE: TRAP\nIREFID2: 4\n"
       "I: 3 8 5 5; 1 0\nISTATEOFF\nIREFTYPE: 7\nIREFID: 13\nIREFID2: 2\nSECCHECK\nUSED\nLOOKSCRIPT\nIDEFENDER: 2\n"
       "BPARAM: 9\n"
       "I: 4 7 6 6; 1 3\nTRTAB: 2 SELECT\nE: 50 1 4 10 20\nS: 30 2 0 0 1\nEND\n"
       "I: 5 9 1 1; 1 0\nV: 0 1 -1 -1 20\nVNAME: \"Swift\"\n"
       "I: 6 10 2 2; 1 0\nINV: 0; 1 5 3; 2 1 70000\nEND\n"
       "END\n",
       "ERROR (LoadObjectList/CONKEY): Reference field in use (TRAP)\n"},
      {'V',
       "VLIST: 2\n"
       "V: 1 1 6 2 20\nVDEFENDER: 3\nINV: 500; 1 1 70000\nEND\nAMMO: 12\nNAME: \"Gull\"\n"
       "V: 0 1 -1 2 15\n"
       "END\n",
       "VLIST: 2\n"
       "V: 1 1 6 2 20\nVDEFENDER: 3\nINV: 500; 1 1 70000\nEND\nAMMO: 12\nNAME: \"Gull\"\n"
       "V: 2 1 -1 2 15\n"
       "END\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    std::string printed;
    ListPtr list = Load(c.letter, c.text, &printed);
    ASSERT_TRUE(list);
    EXPECT_EQ(printed, c.printed);
    const std::string saved = Saved(list, c.letter);
    EXPECT_EQ(saved, c.saved);
    ListPtr again = Load(c.letter, saved);
    ASSERT_TRUE(again);
    EXPECT_EQ(Saved(again, c.letter), c.saved);
  }
  // The values behind the texts: 32-bit quantities in the list and in a container, a signed position.
  ListPtr items = Load('I', cases[1].saved);
  ASSERT_TRUE(items);
  EXPECT_EQ(At<CGItemObj>(items, 1)->quantity, 100000);
  EXPECT_EQ(At<CGItemObj>(items, 1)->x, -1);
  EXPECT_EQ(At<CGItemObj>(items, 3)->refType, 7);
  auto* box = std::get_if<CContainerPtr>(&At<CGItemObj>(items, 6)->attached);
  ASSERT_TRUE(box && *box);
  int quantity = 0;
  for (CVPLinkedListNode* n = (*box)->items->GetHead(); n; n = n->next)
    quantity += static_cast<CGItemObj*>(n->data)->quantity;
  EXPECT_EQ(quantity, 70003);
  EXPECT_STREQ(GetItemObjVehicle(At<CGItemObj>(items, 5))->ownName.get(), "Swift");
}

// The position is the ID: an object whose stored ID drifted (to another slot, to 0, past the end) is saved at
// its position and comes back there.
TEST_F(ObjectListsTest, AnObjectIsSavedUnderItsPositionWhateverItsStoredID) {
  struct Case {
    char letter;
    const char* text;
    void (*setID)(const ListPtr&, int, std::uint16_t);
    std::vector<int> (*ids)(const ListPtr&);
    int (*defAt)(const ListPtr&, int);
  };
  const Case cases[] = {
      {'C', "CLIST: 3\nC: 1 1 0 0\nC: 2 2 0 0\nEND\n", SetGameID<CGCreatureObj>, IDs<CGCreatureObj>,
       DefAt<CGCreatureObj>},
      {'I', "ILIST: 3\nI: 1 1 0 0\nI: 2 2 0 0\nEND\n", SetGameID<CGItemObj>, IDs<CGItemObj>, DefAt<CGItemObj>},
      {'V', "VLIST: 3\nV: 1 1 0 0 5\nV: 2 2 0 0 5\nEND\n", SetGameID<CGVehicleObj>, IDs<CGVehicleObj>,
       DefAt<CGVehicleObj>},
  };
  for (const Case& c : cases) {
    for (const std::uint16_t drifted : {1, 0, 99}) {
      SCOPED_TRACE(std::string(1, c.letter) + " " + std::to_string(drifted));
      ListPtr list = Load(c.letter, c.text);
      ASSERT_TRUE(list);
      c.setID(list, 2, drifted);
      ListPtr again = Load(c.letter, Saved(list, c.letter));
      ASSERT_TRUE(again);
      EXPECT_EQ(c.ids(again), (std::vector<int>{1, 2}));
      EXPECT_EQ(c.defAt(again, 2), 2);
    }
  }
}

TEST_F(ObjectListsTest, AutomaticIDsFollowTheGivenOnes) {
  struct Case {
    const char* autoID;
    std::vector<int> ids;
  };
  const Case cases[] = {
      {"", {1, 2, 5, 6}},
      {"AUTOID: 10\n", {10, 11, 5, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.autoID);
    ListPtr list =
        Load('C', std::string("CLIST: 20\n") + c.autoID + "C: 0 1 0 0\nC: 0 2 0 0\nC: 5 3 0 0\nC: 0 4 0 0\nEND\n");
    ASSERT_TRUE(list);
    std::vector<int> ids;
    for (int def = 1; def <= 4; ++def) {
      for (int i = 1; i <= list->GetCount(); ++i) {
        const auto* obj = At<CGCreatureObj>(list, i);
        if (obj && obj->defID == def) ids.push_back(obj->gameID);
      }
    }
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(IDs<CGCreatureObj>(list).size(), 4u);
  }
}

// The template starts every later creature, until "DEL" destroys it; the keys after "DEFAULT:" modify it,
// not the creature before.
TEST_F(ObjectListsTest, TheDefaultTemplateStartsLaterCreatures) {
  ListPtr list = Load('C',
                      "CLIST: 4\nC: 1 1 0 0\nDEFAULT:\nPEACEFUL\nDELAY: 2\nC: 2 1 0 0\nC: 3 1 0 0\nMET\n"
                      "DEFAULT: DEL\nC: 4 1 0 0\nEND\n");
  ASSERT_TRUE(list);
  struct Expect {
    int id;
    std::uint8_t objFlags;
    std::uint8_t delay;
  };
  const Expect expects[] = {{1, 0, 0},
                            {2, kCreatureObjFlagPeaceful, 2},
                            {3, kCreatureObjFlagPeaceful | kCreatureObjFlagMet, 2},
                            {4, 0, 0}};
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.id);
    EXPECT_EQ(At<CGCreatureObj>(list, e.id)->objFlags, e.objFlags);
    EXPECT_EQ(At<CGCreatureObj>(list, e.id)->delay, e.delay);
  }
  // "DEFAULT:" with any other word keeps the template; "DEL" while it is current leaves no current object.
  ListPtr kept = Load('C', "CLIST: 2\nDEFAULT: KEEP\nMET\nDEFAULT: ON\nC: 1 1 0 0\nEND\n");
  ASSERT_TRUE(kept);
  EXPECT_EQ(At<CGCreatureObj>(kept, 1)->objFlags, kCreatureObjFlagMet);
  std::string printed;
  EXPECT_FALSE(Load('C', "CLIST: 2\nDEFAULT:\nDEFAULT: DEL\nMET\nEND\n", &printed));
  EXPECT_EQ(printed, "ERROR (LoadObjectList): MET before the first creature\n");
}

// Capacities stay within 16 bits; an ID outside the list drops its object (and its key lines) alone.
TEST_F(ObjectListsTest, CapacitiesAreBoundedAndOutsideIDsDropped) {
  struct Case {
    const char* key;
    int capacity;  // -1: refused
    const char* printed;
  };
  const Case cases[] = {
      {"CLIST:", 64, ""},
      {"CLIST: # no size", 64, ""},
      {"CLIST: 0", 0, ""},
      {"CLIST: 65535", 65535, ""},
      {"CLIST: 65536", -1, "ERROR (LoadObjectList): Invalid list size 65536\n"},
      {"CLIST: -1", -1, "ERROR (LoadObjectList): Invalid list size -1\n"},
      {"CLIST: 99999999999999999999", -1, "ERROR (LoadObjectList): Invalid list size 99999999999999999999\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    std::string printed;
    ListPtr list = Load('C', std::string(c.key) + "\nEND\n", &printed);
    EXPECT_EQ(printed, c.printed);
    EXPECT_EQ(list ? list->GetCount() : -1, c.capacity);
  }
  std::string printed;
  ListPtr list = Load('C', "CLIST: 3\nC: 2 1 0 0\nC: 7 1 0 0\nCSTATEOFF\nMET\nC: 0 2 0 0\nC: 3 3 0 0\nEND\n", &printed);
  ASSERT_TRUE(list);
  // 7 moved the next automatic ID past it, so the entry after it is dropped too.
  EXPECT_EQ(printed,
            "ERROR (LoadObjectList): Could not load creature 7\n"
            "ERROR (LoadObjectList): Could not load creature 8\n");
  EXPECT_EQ(IDs<CGCreatureObj>(list), (std::vector<int>{2, 3}));
  EXPECT_EQ(At<CGCreatureObj>(list, 3)->objFlags, 0);
  // Each kind names its objects; an empty list drops every entry.
  const char* const kinds[][2] = {{"LLIST: 0\nL: 1 1 0 0\n", "location"},
                                  {"ILIST: 0\nI: 1 1 0 0\n", "item"},
                                  {"VLIST: 0\nV: 1 1 0 0 0\n", "vehicle"}};
  for (const auto& k : kinds) {
    ListPtr empty = Load(k[0][0], k[0], &printed);
    ASSERT_TRUE(empty);
    EXPECT_EQ(printed, std::string("ERROR (LoadObjectList): Could not load ") + k[1] + " 1\n");
  }
  // An ID given twice keeps the later object.
  ListPtr twice = Load('I', "ILIST: 2\nI: 1 1 0 0; 5 0\nI: 1 2 0 0; 6 0\nEND\n", &printed);
  ASSERT_TRUE(twice);
  EXPECT_EQ(printed, "WARNING (LoadObjectList): item 1 given twice; the later one is kept\n");
  EXPECT_EQ(At<CGItemObj>(twice, 1)->defID, 2);
}

TEST_F(ObjectListsTest, DamagedSectionsFailWhole) {
  struct Case {
    char letter;
    const char* text;
    const char* printed;
  };
  const Case cases[] = {
      {'C', "CLIST: 2\nC: 1 0 0 0\n", "ERROR: Must define type ID\n"},
      {'L', "LLIST: 2\nL: 1 0 0 0\n", "ERROR: Must define type ID\n"},
      {'I', "ILIST: 2\nI: 1\n", "ERROR: Must define type ID\n"},
      {'V', "VLIST: 2\nV: 1 0 1 1 1\n", "ERROR: Must define type ID\n"},
      {'C', "CLIST: 2\nPEACEFUL\nC: 1 1 0 0\n", "ERROR (LoadObjectList): PEACEFUL before the first creature\n"},
      {'V', "VLIST: 2\nAMMO: 3\n", "ERROR (LoadObjectList): AMMO: before the first vehicle\n"},
      {'I', "ILIST: 2\nSECCHECK\n", "ERROR (LoadObjectList): SECCHECK before the first item\n"},
      {'I', "ILIST: 2\nI: 1 7 0 0\nTRTAB: 1\nE: 1 1 0 0 1\nEND\nTRTAB: 1\nE: 1 1 0 0 1\nEND\n",
       "ERROR (LoadObjectList): Object reference already in use\n"},
      {'I', "ILIST: 2\nI: 1 7 0 0\nINV: 0; 1 1 1\nEND\nV: 0 1 0 0 1\n",
       "ERROR (LoadObjectList): Object reference already in use\n"},
      {'V', "VLIST: 2\nV: 1 1 0 0 1\nINV: 0\nEND\nINV: 0\nEND\n",
       "ERROR (LoadObjectList): Object reference already in use\n"},
      {'I', "ILIST: 2\nI: 1 7 0 0\nVNAME: \"Gull\"\n",
       "ERROR (LoadObjectList): VNAME: for an item that carries no vehicle\n"},
      {'I', "ILIST: 2\nI: 1 7 0 0\nINV: 0; 1 1 1\n",
       "ERROR (LoadLLInventoryOpenFile): The item list ends without END\n"
       "ERROR (LoadObjectList): Could not read container\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string printed;
    EXPECT_FALSE(Load(c.letter, c.text, &printed));
    EXPECT_EQ(printed, c.printed);
  }
  // The location keys and the item's reference keys pass over a section with no object yet.
  EXPECT_TRUE(Load('L', "LLIST: 2\nENTER\nLMESSAGE: \"x\"\nL: 1 1 0 0\nEND\n"));
  EXPECT_TRUE(Load('I', "ILIST: 2\nISTATEOFF\nTRAP: 3\nBPARAM: 2\nI: 1 1 0 0\nEND\n"));
}

// Comments and words that are no keys are passed over; a section ends at "END", at the next section or at
// the end of the file; a missing section or file gives 0 and leaves the caller's pointer alone.
TEST_F(ObjectListsTest, CommentsAndSectionEnds) {
  ListPtr list = Load('C',
                      "VORANTHIELKOSS DATA V1\nWIND: 2\nVLIST: 1\nV: 1 1 0 0 0\nEND\n"
                      "CLIST: 5\n# C: 1 1 0 0\n/*\nC: 2 1 0 0\n*/\nGRUMBLE: 4\nc: 3 1 0 0\nC: 4 1 0 0\nMET\n"
                      "ILIST: 2\nC: 5 1 0 0\n");
  ASSERT_TRUE(list);
  EXPECT_EQ(IDs<CGCreatureObj>(list), std::vector<int>{4});
  ListPtr atEnd = Load('I', "ILIST: 2\nI: 2 1 0 0; 3 0");
  ASSERT_TRUE(atEnd);
  EXPECT_EQ(At<CGItemObj>(atEnd, 2)->quantity, 3);
  CVPList sentinel;
  CVPList* kept = &sentinel;
  ConsoleCapture capture;
  EXPECT_EQ(LoadObjectList(&kept, 'L', "DATA1/map1.dat"), 0);
  EXPECT_EQ(LoadObjectList(&kept, 'C', "DATA1/none.dat"), 0);
  EXPECT_EQ(kept, &sentinel);
  EXPECT_EQ(capture.Take(), "");
}

TEST_F(ObjectListsTest, LocationLines) {
  ListPtr list = Load('L',
                      "LLIST: 6\n"
                      "L: 1 1 4 5; \"Signpost\" 2 7 8 3\nLTYPE: ENTER\nPOSTYPE: OFFSET\nDIRTYPE: CURRENT\nCSHIFT: 2\n"
                      "LMESSAGE: \"Brell lies east.\"\nENTER\nVERIFYNM\nDOTRIGGERS\nDOAUTOSAVE\nSCRIPT: 24\nNEXT:\n"
                      "L: 0 1 1 1; \"\" 2 7 8 3\nOBJLINK: 3 9\nNEXT: 5\n"
                      "L: 0 1 2 2; \"<NULL>\" 2 7\nLSTATEOFF\nEXIT\nCHECKTRIGGERS\nLMESSAGE: \"<NULL>\"\n"
                      "END\n");
  ASSERT_TRUE(list);
  const auto* sign = At<CGLocationObj>(list, 1);
  EXPECT_STREQ(sign->ownName.get(), "Signpost");
  EXPECT_EQ(sign->linkMap, 2);
  EXPECT_EQ(sign->targetX, 7);
  EXPECT_EQ(sign->targetY, 8);
  EXPECT_EQ(sign->targetFacing, 3);
  EXPECT_EQ(sign->linkType, 2);
  EXPECT_EQ(sign->posType, 2);
  EXPECT_EQ(sign->dirType, 3);
  EXPECT_EQ(sign->cShift, 2);
  EXPECT_STREQ(sign->message.get(), "Brell lies east.");
  EXPECT_EQ(sign->locFlags, kLocationObjFlagEnter | kLocationObjFlagVerifyNM);
  EXPECT_EQ(sign->doTriggers, 1);
  EXPECT_EQ(sign->doAutosave, 1);
  EXPECT_EQ(sign->script, 24);
  // "NEXT:" alone names the next automatic ID, whose location starts off.
  EXPECT_EQ(sign->next, 2);
  EXPECT_EQ(sign->state, 0);
  // An empty name ends the line: the target fields keep their values.
  const auto* chained = At<CGLocationObj>(list, 2);
  EXPECT_EQ(chained->state, kObjStateOffMap);
  EXPECT_FALSE(chained->ownName);
  EXPECT_EQ(chained->targetX, kNoPosition);
  EXPECT_EQ(chained->linkType, kLinkTypeObjLink);
  EXPECT_EQ(chained->linkMap, 3);
  EXPECT_EQ(chained->linkedObject, 9);
  EXPECT_EQ(chained->targetFacing, kNoFacing);
  EXPECT_EQ(chained->next, 5);
  const auto* last = At<CGLocationObj>(list, 3);
  EXPECT_FALSE(last->ownName);
  EXPECT_EQ(last->linkMap, 2);
  EXPECT_EQ(last->targetX, 7);
  EXPECT_EQ(last->targetY, kNoPosition);
  EXPECT_EQ(last->targetFacing, kNoFacing);
  EXPECT_EQ(last->state, kObjStateOffMap);
  EXPECT_EQ(last->locFlags, kLocationObjFlagExit | kLocationObjFlagCheckTriggers);
  EXPECT_FALSE(last->message);
  // Locations are never saved: the section keeps its capacity alone.
  EXPECT_EQ(Saved(list, 'L'), "LLIST: 6\nEND\n");
}

// A saved map: the head (or the header alone in a buffer), then the creature, vehicle and item sections, each
// found again by its key; the folder forms write where they are told.
TEST_F(ObjectListsTest, SavedCopiesHoldEachSection) {
  ListPtr creatures = Load('C', "CLIST: 2\nC: 1 1 3 3; 4 0 STATIC\nEND\n");
  ListPtr vehicles = Load('V', "VLIST: 1\nV: 1 1 2 2 9\nEND\n");
  ListPtr items = Load('I', "ILIST: 3\nI: 3 1 1 1; 70000 0\nEND\n");
  ASSERT_TRUE(creatures && vehicles && items);
  dir_.MakeDir("save/Buffer3");
  dir_.MakeDir("staged");
  ConsoleCapture capture;
  ASSERT_EQ(CreateOLBufferFile(3, 2), 1);
  EXPECT_EQ(dir_.Read("save/Buffer3/map2.dat"), "VORANTHIELKOSS DATA V1\n");
  ASSERT_EQ(CreateOLSaveFileInFolder("staged", 2), 1);
  for (const auto* list : {&creatures, &vehicles, &items}) {
    const char letter = list->get_deleter().letter;
    EXPECT_EQ(SaveObjectListToBuffer(list->get(), letter, 3, 2), 1);
    EXPECT_EQ(SaveObjectListToFolder(list->get(), letter, "staged", 2), 1);
  }
  // An absent list writes nothing.
  EXPECT_EQ(SaveObjectListToFolder(nullptr, 'C', "staged", 2), 1);
  const char* const expected =
      "VORANTHIELKOSS DATA V1\n"
      "CLIST: 2\nC: 1 1 3 3; 4 0 2\nEND\n"
      "VLIST: 1\nV: 1 1 2 2 9\nEND\n"
      "ILIST: 3\nI: 3 1 1 1; 70000 0\nEND\n";
  EXPECT_EQ(dir_.Read("save/Buffer3/map2.dat"), expected);
  EXPECT_EQ(dir_.Read("staged/map2.dat"), expected);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("staged/map2.dat.tmp")));
  CVPList* list = nullptr;
  ASSERT_EQ(LoadObjectListFromBuffer(&list, 'I', 3, 2), 1);
  ListPtr loaded(list, ListDeleter{'I'});
  EXPECT_EQ(At<CGItemObj>(loaded, 3)->quantity, 70000);
  // The current game's copy: the head first, then the sections after it.
  MapGameDataPtr head(InitMapGameData());
  head->wind = 2;
  ASSERT_EQ(SaveMapGameDatToDefault(head.get(), 1, 2), 0);
  dir_.MakeDir("save/Default1");
  ASSERT_EQ(SaveMapGameDatToDefault(head.get(), 1, 2), 1);
  capture.Take();
  ASSERT_EQ(SaveObjectListToDefault(creatures.get(), 'C', 1, 2), 1);
  EXPECT_EQ(dir_.Read("save/Default1/map2.dat"),
            "VORANTHIELKOSS DATA V1\n\nWIND: 2\n\nCLIST: 2\nC: 1 1 3 3; 4 0 2\nEND\n");
  list = nullptr;
  ASSERT_EQ(LoadObjectListFromDefault(&list, 'C', 1, 2), 1);
  ListPtr fromDefault(list, ListDeleter{'C'});
  EXPECT_EQ(At<CGCreatureObj>(fromDefault, 1)->hp, 4);
  EXPECT_EQ(capture.Take(), "");
}

// A save that cannot be written gives 0 with its error line and leaves the file it would have replaced as it
// was; a write that fails midway is caught too.
TEST_F(ObjectListsTest, AFailedSaveGivesZeroAndKeepsTheFile) {
  ListPtr creatures = Load('C', "CLIST: 2\nC: 1 1 3 3\nEND\n");
  ASSERT_TRUE(creatures);
  ConsoleCapture capture;
  EXPECT_EQ(SaveObjectListToFolder(creatures.get(), 'C', "missing", 1), 0);
  EXPECT_EQ(capture.Take(), "ERROR (SaveObjectList): Could not open file: missing\\map1.dat\n");
  EXPECT_EQ(CreateOLSaveFileInFolder("missing", 1), 0);
  EXPECT_EQ(capture.Take(), "ERROR (CreateOLSaveFile): Could not open file: missing\\map1.dat\n");
  EXPECT_EQ(SaveObjectListToBuffer(creatures.get(), 'C', 5, 1), 0);
  EXPECT_EQ(capture.Take(), "ERROR (SaveObjectList): Could not open file: save\\Buffer5\\map1.dat\n");
  EXPECT_EQ(SaveObjectListToDefault(creatures.get(), 'C', 1, 1), 0);
  EXPECT_EQ(capture.Take(), "ERROR (SaveObjectList): Could not open file: save\\Default1\\map1.dat\n");
  // A folder written as a file name ("blocked" is a file), and a temporary that cannot be made.
  dir_.Write("blocked", "x");
  EXPECT_EQ(SaveObjectListToFolder(creatures.get(), 'C', "blocked", 1), 0);
  EXPECT_EQ(capture.Take(), "ERROR (SaveObjectList): Could not open file: blocked\\map1.dat\n");
  dir_.Write("kept/map1.dat", "VORANTHIELKOSS DATA V1\n");
  dir_.MakeDir("kept/map1.dat.tmp");
  EXPECT_EQ(SaveObjectListToFolder(creatures.get(), 'C', "kept", 1), 0);
  EXPECT_EQ(capture.Take(), "ERROR (SaveObjectList): Could not open file: kept\\map1.dat\n");
  EXPECT_EQ(dir_.Read("kept/map1.dat"), "VORANTHIELKOSS DATA V1\n");
  // A device that takes no bytes.
  if (access("/dev/full", W_OK) == 0) {
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(SaveObjectListOpenFile(full, creatures.get(), 'C'), 0);
    std::fclose(full);
  }
  EXPECT_EQ(SaveObjectList("saved.dat", creatures.get(), 'X'), 0);
  EXPECT_EQ(capture.Take(), "ERROR (SaveObjectList): Invalid list kind 88\n");
}

// The sample scenario's maps carry their lists after their game data: the chest with its treasure table, the
// boat, the sign and the creatures that live there.
TEST(SampleObjectListsTest, TheSampleListsLoad) {
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(ORVANEL_GAME_DIR);
  struct Case {
    std::uint16_t map;
    char letter;
    int count;
  };
  const Case cases[] = {
      {1, 'C', 4}, {1, 'L', 1}, {1, 'V', 1}, {1, 'I', 1}, {2, 'C', 3}, {2, 'L', 1},
      {2, 'I', 1}, {3, 'C', 4}, {3, 'I', 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.map) + c.letter);
    ConsoleCapture capture;
    CVPList* list = nullptr;
    ASSERT_EQ(LoadObjectListFromDataMap(&list, c.letter, 1, c.map), 1);
    ListPtr owned(list, ListDeleter{c.letter});
    EXPECT_EQ(list->CountUsed(), c.count);
    EXPECT_EQ(capture.Take(), "");
  }
  // The cellar's chest holds its treasure table.
  CVPList* list = nullptr;
  ASSERT_EQ(LoadObjectListFromDataMap(&list, 'I', 1, 3), 1);
  ListPtr items(list, ListDeleter{'I'});
  bool chest = false;
  for (int i = 1; i <= items->GetCount(); ++i) {
    const auto* item = At<CGItemObj>(items, i);
    if (item && item->defID == 7) chest = std::holds_alternative<std::unique_ptr<CGTreasureExTable>>(item->attached);
  }
  EXPECT_TRUE(chest);
  std::filesystem::current_path(old);
}

}  // namespace
