// The revert list: deletes and restores of every kind newest first, missing tables, bad entries, failed
// restores freeing their saved objects, held definitions and sounds, and the order the list keeps.
#include "data/revert_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "data/map_objects.h"
#include "framework/sound_test_files.h"
#include "framework/wave_sound.h"
#include "support/console_capture.h"
#include "support/headless.h"
#include "support/temp_dir.h"

namespace {

// A creature definition that owns a character record tells, through the installed deleter, when it is freed.
int g_freed = 0;
char g_pcToken;
void CountFreedPC(CGPC*) { ++g_freed; }

// The product repeats the first three arguments of frames.Init in SetUp; change them together, or
// the blocks no longer fit the frames.
constexpr int kBlockBytes = 2 * 2 * 1;

// Sounds play on the headless platform's device, so the fixture runs on one.
class RevertListTest : public HeadlessTest {
 protected:
  // Every table starts with four slots and is reached through params, so a test can take one away
  // by setting its pointer to null. The deleter goes in before the first definition is made, and
  // the counter is reset because, being global, it outlives each fixture.
  void SetUp() override {
    HeadlessTest::SetUp();
    g_freed = 0;
    SetPCRecordDeleter(CountFreedPC);
    ASSERT_EQ(frames.Init(2, 2, 1, 4, 0), 1);
    ASSERT_EQ(tiles.Init(4, 0, 0), 1);
    ASSERT_EQ(vFrames.Init(4), 1);
    ASSERT_EQ(vTiles.Init(4), 1);
    creatures = new CVPList();
    npcs = new CVPList();
    list = new CVPList();
    sounds = new CVPIList();
    ASSERT_TRUE(sounds->Init(4, 0));
    ASSERT_EQ(creatures->Init(4), 1);
    ASSERT_EQ(npcs->Init(4), 1);
    ASSERT_EQ(list->Init(kTCRevListGrowth), 1);
    params.tileSet = &tiles;
    params.frameSet = &frames;
    params.soundSet = sounds;
    params.creatureDefs = creatures;
    params.npcDefs = npcs;
    params.vFrameSet = &vFrames;
    params.vTileSet = &vTiles;
  }
  // The revert list goes first, as its entries may still own sounds and definitions. The base
  // class closes the platform last, after everything that used the device.
  void TearDown() override {
    // The sounds go while the device is there.
    FreeTCRevList(list);
    DeleteSoundSet(sounds);
    FreeCreatureDefList(creatures);
    FreeNPCDefList(npcs);
    // The token is no real record, so it must not reach any other deleter. This one is therefore
    // taken out only after the revert list and both definition lists have freed what they owned.
    SetPCRecordDeleter(nullptr);
    HeadlessTest::TearDown();
  }

  // The empty parentheses zero the bytes. The caller gets a bare pointer and must hand it to the
  // frame set or to a saved block, which then frees it.
  static std::uint8_t* NewBlock() { return new std::uint8_t[kBlockBytes](); }
  // With the owns flag set, freeing the definition also frees its record through the installed
  // deleter, which raises g_freed by one. A definition made without the flag and the token would
  // leave the count as it is.
  static CGCreatureDef* Traced() {
    auto* def = new CGCreatureDef();
    def->pc = reinterpret_cast<CGPC*>(&g_pcToken);
    def->defFlags = kDefFlagOwnsPC;
    return def;
  }

  // Builds one entry as a command would and appends it to the list. Leaving out saved gives an
  // entry with nothing to put back, which is what a delete needs. An ASSERT that fails here leaves
  // only this helper, not the test that called it.
  void Record(std::uint8_t kind, std::uint16_t id, std::uint8_t revertType, CTCRevSaved saved = {}) {
    auto entry = std::make_unique<CGTCRevEntry>();
    entry->kind = kind;
    entry->id = id;
    entry->revertType = revertType;
    entry->saved = std::move(saved);
    ASSERT_EQ(AddTCRevEntry(list, &entry), 1);
  }

  // A new open sound whose first sample is first; no slot holds it yet.
  CWaveSound* NewSound(int first) {
    // The file is named after its first sample, so sounds made with different numbers come from
    // different files.
    const std::string name = std::to_string(first) + ".wav";
    WriteRampWave(dir, name, 4, first);
    return CreateSound(dir.Path(name).c_str());
  }
  // The sounds not yet destroyed.
  static int Voices() { return SharedSoundMixer().CountVoices(); }

  // Replace the object under the ID as a create command does, keeping the old one in a restore entry.
  void ReplaceFrame(std::uint16_t id, std::uint8_t* block) {
    int slot = -1;
    ASSERT_EQ(frames.FindIDIndex(id, &slot), 1);
    // The saved block takes the pointer before the slot is emptied, and RemoveAt is passed 0 so
    // that the block lives on in it. The new block then goes into the same slot under the same ID,
    // and the undo must find both unchanged.
    CTCRevSavedBlock old(frames.GetAt(slot));
    ASSERT_EQ(frames.RemoveAt(slot, 0), 1);
    ASSERT_EQ(frames.SetAt(slot, id, block), 1);
    Record(kTCRevFrame, id, kTCRevRestore, std::move(old));
  }
  // Works as ReplaceFrame does: save the tile, empty the slot without freeing, refill the same
  // slot, then record the restore.
  void ReplaceTile(std::uint16_t id, CTile* tile) {
    int slot = -1;
    ASSERT_EQ(tiles.FindIDIndex(id, &slot), 1);
    CTCRevSavedTile old(tiles.GetAt(slot));
    ASSERT_EQ(tiles.RemoveAt(slot, 0), 1);
    ASSERT_EQ(tiles.SetAt(slot, id, tile), 1);
    Record(kTCRevTile, id, kTCRevRestore, std::move(old));
  }
  // Serves both vector sets. ReleaseAt empties the slot and hands the object over in one step, and
  // SetAt takes the new one out of a unique_ptr. Saved has to be named by the caller, since it
  // appears in no parameter; Set and T are deduced.
  template <class Saved, class Set, class T>
  void ReplaceInRing(Set& set, std::uint8_t kind, std::uint16_t id, T* object) {
    int slot = -1;
    ASSERT_EQ(set.FindPos(id, &slot), 1);
    Saved old = set.ReleaseAt(slot);
    std::unique_ptr<T> replacement(object);
    ASSERT_EQ(set.SetAt(slot, id, &replacement), 1);
    Record(kind, id, kTCRevRestore, std::move(old));
  }
  void ReplaceSound(std::uint16_t id, CWaveSound* sound) {
    int slot = -1;
    ASSERT_EQ(sounds->FindPos(id, &slot), 1);
    CWaveSound* replaced = static_cast<CWaveSound*>(sounds->GetAt(slot));
    // The saved sound takes its own hold first. RemoveAt does not change the holder count, so the
    // hold of the set is given up by hand below; in the other order the count could reach zero and
    // destroy the sound before it was saved.
    CTCRevSavedSound old(replaced);
    ASSERT_EQ(sounds->RemoveAt(slot), 1);
    ReleaseSound(replaced);
    ASSERT_EQ(sounds->SetAt(slot, id, sound), 1);
    // SetAt only stores the pointer, so the hold that belongs to the slot is added here. Without
    // it the count would be one short when the slot is later cleared.
    HoldSound(sound);
    Record(kTCRevSound, id, kTCRevRestore, std::move(old));
  }
  void ReplaceCreature(std::uint16_t id, CGCreatureDef* def) {
    // Saving comes first, so the old definition already has a holder when SetAt puts another one
    // in its position. For definitions the ID is the position itself, so no slot is looked up.
    CTCRevSavedCreatureDef old(GetCreatureDef(creatures, id));
    ASSERT_EQ(creatures->SetAt(id, def), 1);
    Record(kTCRevCreatureDef, id, kTCRevRestore, std::move(old));
  }

  // Takes the captured text after each run, so log covers what was printed since the last Take.
  // That includes anything the setup of the test printed, which makes an empty log a check on
  // both.
  int Process() {
    const int result = ProcessTCRevList(list, &params);
    log = capture.Take();
    return result;
  }
  // The added newline ties the match to the end of a line, so a search for "ID 7" is not met by
  // "ID 70".
  bool Logged(const std::string& line) const { return log.find(line + "\n") != std::string::npos; }

  CBArraySet frames;
  CTileSet tiles;
  CVFrameSet vFrames;
  CVTileSet vTiles;
  CVPList* creatures = nullptr;
  CVPList* npcs = nullptr;
  CVPList* list = nullptr;
  CVPIList* sounds = nullptr;
  CGTCRevParams params;
  TempDir dir;
  ConsoleCapture capture;
  std::string log;
};

// Each kind gets two restore entries: the first saves the original, the second saves the first
// replacement. Undone newest first, the original is put back last; undone oldest first, the first
// replacement would end up in place.
TEST_F(RevertListTest, DoubleReplaceOfEveryKindPutsTheOriginalBack) {
  std::uint8_t* block = NewBlock();
  ASSERT_EQ(frames.Add(3, NewBlock()), 1);  // another frame first, so the original is not in slot 0
  ASSERT_EQ(frames.Add(5, block), 1);
  auto* tile = new CTile();
  ASSERT_EQ(tiles.Add(5, tile), 1);
  auto vFrame = std::make_unique<CVFrame>();
  CVFrame* vFrameStart = vFrame.get();
  ASSERT_EQ(vFrames.AddCircular(5, &vFrame), 1);
  auto vTile = std::make_unique<CVTile>();
  CVTile* vTileStart = vTile.get();
  ASSERT_EQ(vTiles.AddCircular(5, &vTile), 1);
  CGCreatureDef* def = Traced();
  ASSERT_EQ(creatures->SetAt(2, def), 1);
  ASSERT_EQ(AddSoundToSet(sounds, 3, NewSound(300)), 1);  // another sound first, as for the frames
  CWaveSound* sound = NewSound(500);
  ASSERT_EQ(AddSoundToSet(sounds, 5, sound), 1);

  for (int pass = 0; pass < 2; ++pass) {
    ReplaceFrame(5, NewBlock());
    ReplaceTile(5, new CTile());
    ReplaceSound(5, NewSound(510 + pass));
    ReplaceInRing<CTCRevSavedVFrame>(vFrames, kTCRevVFrame, 5, new CVFrame());
    ReplaceInRing<CTCRevSavedVTile>(vTiles, kTCRevVTile, 5, new CVTile());
    ReplaceCreature(2, Traced());
  }
  // Read after the replacements, so the difference checked at the end can only come from the undo
  // itself.
  const std::uint32_t frameChanges = frames.GetChangeCount();
  const std::uint32_t tileChanges = tiles.GetChangeCount();
  EXPECT_EQ(Process(), 1);
  EXPECT_EQ(log, "");
  EXPECT_EQ(list->CountUsed(), 0);
  EXPECT_EQ(frames.Get(5), block);
  // The object must be back in its old slot as well as under its ID; slot 0 belongs to frame 3.
  EXPECT_EQ(frames.GetAt(1), block);
  EXPECT_EQ(tiles.Get(5), tile);
  EXPECT_EQ(vFrames.GetByID(5), vFrameStart);
  EXPECT_EQ(vTiles.GetByID(5), vTileStart);
  EXPECT_EQ(GetCreatureDef(creatures, 2), def);
  EXPECT_EQ(g_freed, 2);  // both replacements
  EXPECT_EQ(GetSoundByID(sounds, 5), sound);
  EXPECT_EQ(sounds->GetAt(1), sound);
  // The set is the only holder left: the holds of both entries have gone along with the entries.
  EXPECT_EQ(sound->GetHolderCount(), 1);
  EXPECT_EQ(Voices(), 2);  // both replacements destroyed
  // The overhead display rebuilds its cached pointers from these.
  EXPECT_NE(frames.GetChangeCount(), frameChanges);
  EXPECT_NE(tiles.GetChangeCount(), tileChanges);
}

// Fourteen entries are recorded, one delete of ID 4 and one of ID 9 for each of the seven kinds.
// That is more than the first ten positions, so the list also grows here before it is played.
TEST_F(RevertListTest, DeletesTakeTheAddedObjectsOutAndAnAbsentIDIsNoFailure) {
  ASSERT_EQ(frames.Add(4, NewBlock()), 1);
  ASSERT_EQ(tiles.Add(4, new CTile()), 1);
  auto vFrame = std::make_unique<CVFrame>();
  ASSERT_EQ(vFrames.AddCircular(4, &vFrame), 1);
  auto vTile = std::make_unique<CVTile>();
  ASSERT_EQ(vTiles.AddCircular(4, &vTile), 1);
  ASSERT_EQ(creatures->SetAt(4, Traced()), 1);
  ASSERT_EQ(npcs->SetAt(4, new CGNPCDef()), 1);
  ASSERT_EQ(AddSoundToSet(sounds, 4, NewSound(400)), 1);
  // The alias puts the same sound under a second ID. Only ID 4 gets a delete entry, yet ID 20 must
  // be empty afterwards and no voice may remain.
  ASSERT_EQ(AddSoundToSet(sounds, 20, GetSoundByID(sounds, 4)), 1);  // an alias goes with its sound
  for (std::uint8_t kind : {kTCRevFrame, kTCRevTile, kTCRevSound, kTCRevCreatureDef, kTCRevNPCDef, kTCRevVFrame,
                            kTCRevVTile}) {
    Record(kind, 4, kTCRevDelete);
    Record(kind, 9, kTCRevDelete);  // nothing under ID 9
  }
  EXPECT_EQ(Process(), 1);
  EXPECT_EQ(log, "");
  EXPECT_EQ(list->CountUsed(), 0);
  EXPECT_EQ(frames.Get(4), nullptr);
  EXPECT_EQ(tiles.Get(4), nullptr);
  EXPECT_EQ(vFrames.GetByID(4), nullptr);
  EXPECT_EQ(vTiles.GetByID(4), nullptr);
  EXPECT_EQ(GetCreatureDef(creatures, 4), nullptr);
  EXPECT_EQ(GetNPCDef(npcs, 4), nullptr);
  EXPECT_EQ(GetSoundByID(sounds, 4), nullptr);
  EXPECT_EQ(GetSoundByID(sounds, 20), nullptr);
  EXPECT_EQ(Voices(), 0);
  // Only the creature definition carries the counted record; the NPC definition is made without
  // one, so the count is 1 and not 2.
  EXPECT_EQ(g_freed, 1);
}

// A missing table is the one case that keeps an entry, since it could be played later. The tile
// and frame entries on either side still run, so a kept entry does not stop the rest.
TEST_F(RevertListTest, EntriesOfAMissingTableStayInTheList) {
  params.vFrameSet = nullptr;
  params.soundSet = nullptr;
  ASSERT_EQ(tiles.Add(2, new CTile()), 1);
  Record(kTCRevTile, 2, kTCRevDelete);
  Record(kTCRevVFrame, 6, kTCRevRestore, std::make_unique<CVFrame>());
  CWaveSound* saved = NewSound(700);
  Record(kTCRevSound, 7, kTCRevRestore, CTCRevSavedSound(saved));
  Record(kTCRevFrame, 1, kTCRevDelete);
  EXPECT_EQ(Process(), 0);
  EXPECT_TRUE(Logged("ERROR (ProcessTCRevList): Missing vector frameset param")) << log;
  EXPECT_TRUE(Logged("ERROR (ProcessTCRevList): Missing soundset param")) << log;
  EXPECT_EQ(list->CountUsed(), 2);
  // Find goes by position: the vector frame entry was recorded second and stays at 2, although the
  // tile entry before it is gone. Kept entries are not moved up.
  auto* kept = static_cast<CGTCRevEntry*>(list->Find(2));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->kind, kTCRevVFrame);
  EXPECT_NE(std::get_if<CTCRevSavedVFrame>(&kept->saved), nullptr);
  // The kept sound entry still holds its sound.
  auto* keptSound = static_cast<CGTCRevEntry*>(list->Find(3));
  ASSERT_NE(keptSound, nullptr);
  ASSERT_TRUE(std::holds_alternative<CTCRevSavedSound>(keptSound->saved));
  EXPECT_EQ(std::get<CTCRevSavedSound>(keptSound->saved).get(), saved);
  // This sound was never put into the set, so its one holder is the kept entry, and freeing that
  // entry would destroy it.
  EXPECT_EQ(saved->GetHolderCount(), 1);
  EXPECT_EQ(Voices(), 1);
  EXPECT_EQ(tiles.Get(2), nullptr);
  // Each table's message stands for itself.
  CGTCRevParams none;
  // After this no table is set, so each kind recorded below meets its own missing message.
  InitTCRevParams(&none);
  const struct {
    std::uint8_t kind;
    const char* line;
  } cases[] = {
      {kTCRevFrame, "ERROR (ProcessTCRevList): Missing frameset param"},
      {kTCRevTile, "ERROR (ProcessTCRevList): Missing tileset param"},
      {kTCRevCreatureDef, "ERROR (ProcessTCRevList): Missing creature defs param"},
      {kTCRevNPCDef, "ERROR (ProcessTCRevList): Missing NPC defs param"},
      {kTCRevVTile, "ERROR (ProcessTCRevList): Missing vector tileset param"},
  };
  for (const auto& c : cases) {
    Record(c.kind, 1, kTCRevDelete);
    // Called directly, because Process would pass the full params of the fixture. The entries kept
    // from earlier rounds report again each time, so the line is searched for and not compared
    // with the whole text.
    EXPECT_EQ(ProcessTCRevList(list, &none), 0);
    EXPECT_NE(capture.Take().find(std::string(c.line) + "\n"), std::string::npos) << c.line;
  }
  // Two entries were kept from the first part and one from each of the five rows; with no tables
  // given, none was played or dropped.
  EXPECT_EQ(list->CountUsed(), 2 + 5);
}

// Unlike an entry whose table is missing, one with an unknown kind or revert type can never be
// played, so it leaves the list although the result is 0.
TEST_F(RevertListTest, BadKindsAndRevertTypesAreDroppedWithTheirMessages) {
  ASSERT_EQ(tiles.Add(4, new CTile()), 1);
  const struct {
    std::uint8_t kind;
    std::uint8_t revertType;
    const char* line;
  } cases[] = {
      {9, kTCRevDelete, "ERROR (ProcessTCRevList): Unsupported type 9 for ID 4"},
      {0, kTCRevRestore, "ERROR (ProcessTCRevList): Unsupported type 0 for ID 4"},
      {kTCRevFrame, 0, "ERROR (ProcessTCRevList): Unsupported reverse type 0 for frame 4"},
      {kTCRevTile, 3, "ERROR (ProcessTCRevList): Unsupported reverse type 3 for tile 4"},
      {kTCRevSound, 3, "ERROR (ProcessTCRevList): Unsupported reverse type 3 for sound 4"},
      {kTCRevCreatureDef, 3, "ERROR (ProcessTCRevList): Unsupported reverse type 3 for creature def 4"},
      {kTCRevNPCDef, 3, "ERROR (ProcessTCRevList): Unsupported reverse type 3 for NPC def 4"},
      {kTCRevVFrame, 3, "ERROR (ProcessTCRevList): Unsupported reverse type 3 for vector frame 4"},
      {kTCRevVTile, 3, "ERROR (ProcessTCRevList): Unsupported reverse type 3 for vector tile 4"},
  };
  for (const auto& c : cases) {
    // Each row carries a saved tile, even where the kind is another one, so dropping the entry
    // must free whatever it holds.
    Record(c.kind, 4, c.revertType, std::make_unique<CTile>());
    EXPECT_EQ(Process(), 0) << c.line;
    // The list is empty before each row, so the log must be exactly this one line.
    EXPECT_EQ(log, std::string(c.line) + "\n");
    EXPECT_EQ(list->CountUsed(), 0) << c.line;
  }
  // The row with kind tile and type 3 named this very tile, and it is still there: a bad revert
  // type changes nothing in the table.
  EXPECT_NE(tiles.Get(4), nullptr);
  EXPECT_EQ(ProcessTCRevList(nullptr, &params), 0);
  EXPECT_EQ(capture.Take(), "ERROR (ProcessTCRevList): Missing list parameter\n");
}

TEST_F(RevertListTest, AFailedRestoreFreesItsSavedObjectAndStopsThere) {
  // Nothing under ID 7 anywhere: the first step of each kind fails. The leak checker proves the frees.
  Record(kTCRevFrame, 7, kTCRevRestore, CTCRevSavedBlock(NewBlock()));
  Record(kTCRevTile, 7, kTCRevRestore, std::make_unique<CTile>());
  Record(kTCRevSound, 7, kTCRevRestore, CTCRevSavedSound(NewSound(700)));
  // An ID whose slot is empty fails at the get.
  ASSERT_EQ(sounds->SetAt(2, 8, nullptr), 1);
  Record(kTCRevSound, 8, kTCRevRestore, CTCRevSavedSound(NewSound(800)));
  Record(kTCRevCreatureDef, 3, kTCRevRestore, CTCRevSavedCreatureDef(Traced()));
  Record(kTCRevNPCDef, 3, kTCRevRestore, CTCRevSavedNPCDef(new CGNPCDef()));
  Record(kTCRevVFrame, 7, kTCRevRestore, std::make_unique<CVFrame>());
  Record(kTCRevVTile, 7, kTCRevRestore, std::make_unique<CVTile>());
  // A restore of a position outside the definition list fails the same way.
  Record(kTCRevCreatureDef, 40, kTCRevRestore, CTCRevSavedCreatureDef(Traced()));
  // All nine entries fail, yet each one prints its line and leaves the list. A failure ends the
  // work on its own entry, not the run.
  EXPECT_EQ(Process(), 0);
  for (const char* line : {"ERROR (ProcessTCRevList): Could not find frame ID 7",
                           "ERROR (ProcessTCRevList): Could not find tile ID 7",
                           "ERROR (ProcessTCRevList): Could not find sound ID 7",
                           "ERROR (ProcessTCRevList): Could not get sound 8",
                           "ERROR (ProcessTCRevList): Could not get creature def 3",
                           "ERROR (ProcessTCRevList): Could not get NPC def 3",
                           "ERROR (ProcessTCRevList): Could not find vector frame ID 7",
                           "ERROR (ProcessTCRevList): Could not find vector tile ID 7",
                           "ERROR (ProcessTCRevList): Could not get creature def 40"}) {
    EXPECT_TRUE(Logged(line)) << line << "\n" << log;
  }
  EXPECT_EQ(list->CountUsed(), 0);
  // Both saved creature definitions, for positions 3 and 40, were freed with their entries.
  EXPECT_EQ(g_freed, 2);
  EXPECT_EQ(Voices(), 0);
  EXPECT_EQ(sounds->GetIDAt(2), 8);  // the empty slot is left as it was
  // A restore without an object of its kind to put back leaves the one in place.
  std::uint8_t* block = NewBlock();
  ASSERT_EQ(frames.Add(5, block), 1);
  // The first entry has no saved object at all and the second has a tile where a block is needed.
  // Both must be noticed before the frame in place is removed, or ID 5 would be left empty.
  Record(kTCRevFrame, 5, kTCRevRestore);
  Record(kTCRevFrame, 5, kTCRevRestore, std::make_unique<CTile>());
  EXPECT_EQ(Process(), 0);
  EXPECT_EQ(log,
            "ERROR (ProcessTCRevList): Could not replace frame 5\n"
            "ERROR (ProcessTCRevList): Could not replace frame 5\n");
  EXPECT_EQ(frames.Get(5), block);
}

// Definitions are shared between the list and the objects that use them. The undo gives up only
// the hold of the list, so a definition is freed when its last holder goes.
TEST_F(RevertListTest, ADefinitionHeldByAnObjectSurvivesTheUndo) {
  CGCreatureDef* original = Traced();
  ASSERT_EQ(creatures->SetAt(1, original), 1);
  CGCreatureDef* replacement = Traced();
  ASSERT_EQ(SetDefName(replacement, "Ogre"), 1);
  ReplaceCreature(1, replacement);
  CGCreatureDef* added = Traced();
  ASSERT_EQ(creatures->SetAt(2, added), 1);
  Record(kTCRevCreatureDef, 2, kTCRevDelete);
  {
    // The two objects hold the definitions that the undo is about to take out: the replacement at
    // position 1 and the one added at position 2.
    CGCreatureObj ogre;
    ogre.def.reset(replacement);
    CGCreatureObj other;
    other.def.reset(added);
    EXPECT_EQ(Process(), 1) << log;
    EXPECT_EQ(GetCreatureDef(creatures, 1), original);
    EXPECT_EQ(GetCreatureDef(creatures, 2), nullptr);
    EXPECT_EQ(g_freed, 0);
    EXPECT_STREQ(ogre.def->name.get(), "Ogre");
  }
  // Leaving the block ended both holds, and only now are the two definitions freed.
  EXPECT_EQ(g_freed, 2);
  // A saved definition still held when its restore fails lives on for its holder too.
  CGCreatureObj holder;
  holder.def.reset(Traced());
  // The definition has two holders here, the object and the entry. The failed restore ends the
  // hold of the entry, so the count stays at 2 until holder.def is reset and then becomes 3.
  Record(kTCRevCreatureDef, 3, kTCRevRestore, CTCRevSavedCreatureDef(holder.def.get()));
  EXPECT_EQ(Process(), 0);
  EXPECT_TRUE(Logged("ERROR (ProcessTCRevList): Could not get creature def 3")) << log;
  EXPECT_EQ(g_freed, 2);
  holder.def.reset();
  EXPECT_EQ(g_freed, 3);
}

// Holds are counted for each slot and each entry, so an undo may take a sound from one ID while
// another ID goes on using it.
TEST_F(RevertListTest, ASoundAnAliasStillHoldsIsNotDestroyedUnderIt) {
  CWaveSound* original = NewSound(300);
  ASSERT_EQ(AddSoundToSet(sounds, 3, original), 1);
  ASSERT_EQ(AddSoundToSet(sounds, 20, original), 1);
  CWaveSound* replacement = NewSound(310);
  ReplaceSound(3, replacement);
  ASSERT_EQ(AddSoundToSet(sounds, 21, replacement), 1);
  // The replacement leaves ID 3 but lives on under its alias; the original comes back beside its own.
  EXPECT_EQ(Process(), 1) << log;
  EXPECT_EQ(GetSoundByID(sounds, 3), original);
  EXPECT_EQ(GetSoundByID(sounds, 20), original);
  EXPECT_EQ(GetSoundByID(sounds, 21), replacement);
  // The original is held by IDs 3 and 20. The replacement has lost ID 3 and keeps only the hold of
  // ID 21.
  EXPECT_EQ(original->GetHolderCount(), 2);
  EXPECT_EQ(replacement->GetHolderCount(), 1);
  EXPECT_EQ(Voices(), 2);
  EXPECT_EQ(PlaySoundID(sounds, 21, kSoundPlay), 1);

  // A failed restore lets go of its saved sound, but the alias still holding it keeps it.
  Record(kTCRevSound, 9, kTCRevRestore, CTCRevSavedSound(replacement));
  EXPECT_EQ(Process(), 0);
  EXPECT_EQ(log, "ERROR (ProcessTCRevList): Could not find sound ID 9\n");
  EXPECT_EQ(GetSoundByID(sounds, 21), replacement);
  EXPECT_EQ(replacement->GetHolderCount(), 1);
  EXPECT_EQ(Voices(), 2);
  EXPECT_EQ(PlaySoundID(sounds, 21, kSoundStop), 1);

  // A saved sound whose last slot goes lives on in its entry, and comes back whole.
  ReplaceSound(3, NewSound(320));
  EXPECT_EQ(DeleteSoundByID(sounds, 20), 1);
  // With ID 20 deleted and ID 3 taken over, the entry is the only holder of the original. Three
  // voices exist at this point: 300, 310 and 320; the undo then destroys 320.
  EXPECT_EQ(original->GetHolderCount(), 1);
  EXPECT_EQ(Voices(), 3);
  EXPECT_EQ(Process(), 1) << log;
  EXPECT_EQ(GetSoundByID(sounds, 3), original);
  EXPECT_EQ(original->GetHolderCount(), 1);
  EXPECT_EQ(Voices(), 2);
}

TEST_F(RevertListTest, NewEntriesGoAfterTheKeptOnesSoTheNewestIsUndoneFirst) {
  auto start = std::make_unique<CVFrame>();
  CVFrame* original = start.get();
  ASSERT_EQ(vFrames.AddCircular(5, &start), 1);
  // There is no tile 2, so this delete succeeds without effect. Its purpose is to take position 1,
  // which is free again after the first run.
  Record(kTCRevTile, 2, kTCRevDelete);
  ReplaceInRing<CTCRevSavedVFrame>(vFrames, kTCRevVFrame, 5, new CVFrame());
  // Played while there is no vector frame set: the tile entry goes, the vector frame entry stays at 2.
  params.vFrameSet = nullptr;
  EXPECT_EQ(Process(), 0);
  ASSERT_EQ(list->CountUsed(), 1);
  ASSERT_NE(list->Find(2), nullptr);
  params.vFrameSet = &vFrames;
  // A later replace of the same frame is newer, so its entry comes after the kept one.
  ReplaceInRing<CTCRevSavedVFrame>(vFrames, kTCRevVFrame, 5, new CVFrame());
  // The new entry goes to position 3 and not into the gap at 1. In the gap it would be played
  // after the kept entry and put the first replacement over the original.
  EXPECT_EQ(list->Find(1), nullptr);
  EXPECT_NE(list->Find(3), nullptr);
  EXPECT_EQ(Process(), 1) << log;
  EXPECT_EQ(vFrames.GetByID(5), original);
}

TEST_F(RevertListTest, AddGrowsTheListByTenWhenItsLastPositionIsUsed) {
  // Eleven entries go into a list of ten. The last one forces one growth to twenty, and the entry
  // must sit at position 11.
  for (int i = 1; i <= kTCRevListGrowth + 1; ++i) Record(kTCRevFrame, static_cast<std::uint16_t>(i), kTCRevDelete);
  EXPECT_EQ(list->GetCount(), 2 * kTCRevListGrowth);
  EXPECT_EQ(static_cast<CGTCRevEntry*>(list->Find(kTCRevListGrowth + 1))->id, kTCRevListGrowth + 1);
  std::unique_ptr<CGTCRevEntry> none;
  EXPECT_EQ(AddTCRevEntry(list, &none), 0);
  auto entry = std::make_unique<CGTCRevEntry>();
  // The entry is passed by the address of its unique_ptr, so a refused call can leave it with the
  // caller, who may try again or free it.
  EXPECT_EQ(AddTCRevEntry(nullptr, &entry), 0);
  EXPECT_NE(entry, nullptr);  // refused: still the caller's
  entry->saved = std::make_unique<CTile>();
  // Resetting an entry must drop its saved object too, so the tile put in above has to be freed
  // here.
  InitTCRevEntry(entry.get());
  EXPECT_EQ(entry->kind, 0);
  EXPECT_EQ(entry->id, 0);
  EXPECT_EQ(entry->revertType, 0);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(entry->saved));
}

}  // namespace
