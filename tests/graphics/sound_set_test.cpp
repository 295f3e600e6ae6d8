// Sound sets on the headless device: the "SSET.dat" forms, slots and aliases (each sound destroyed once, and
// never while a slot or entry holds it), the play modes, and the sample scenario's set.
#include "graphics/sound_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/pointer_lists.h"
#include "framework/sound_test_files.h"
#include "framework/wave_sound.h"
#include "support/console_capture.h"
#include "support/headless.h"

namespace {

class SoundSetTest : public HeadlessTest {
 protected:
  // Sounds 1.wav to n.wav, 10 ms each, and the set file.
  CVPIList* Load(const std::string& text, int sounds = 5) {
    for (int id = 1; id <= sounds; ++id) WriteRampWave(dir_, std::to_string(id) + ".wav", 220, id * 1000);
    dir_.Write("SSET.dat", text);
    return LoadCreateSoundSet(dir_.Path().c_str(), "SSET.dat");
  }
  static int Voices() { return SharedSoundMixer().CountVoices(); }
  // The first frame a sound plays, heard alone.
  int FirstFrame(CWaveSound* sound) {
    Headless().CaptureSleptAudio(true);
    Headless().ClearSleptAudio();
    if (!PlaySoundObject(sound, kSoundPlay)) return -1;
    Headless().Sleep(1);
    return LeftChannel(Headless().SleptAudio().data(), 1)[0];
  }

  TempDir dir_;
  ConsoleCapture console_;
};

TEST_F(SoundSetTest, ARangeGoesRoundASmallSet) {
  CVPIList* set = Load("SS: 2\nS: 1 3\n");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->GetIDAt(0), 3);
  EXPECT_EQ(set->GetIDAt(1), 2);
  EXPECT_EQ(GetSoundByID(set, 1), nullptr);
  EXPECT_EQ(FirstFrame(GetSoundByID(set, 3)), 3000);
  // The replaced sound was destroyed: two sounds are left on the mixer.
  EXPECT_EQ(Voices(), 2);
  DeleteSoundSet(set);
  EXPECT_EQ(Voices(), 0);
}

TEST_F(SoundSetTest, LinesThatLoadNothingAreStepped) {
  struct Case {
    const char* name;
    const char* text;
    std::uint16_t loaded;   // the one ID the set holds
    const char* message;    // a line printed, or ""
  };
  const Case cases[] = {
      {"backward range", "SS: 4\nS: 5 2\nS: 4\n", 4, ""},
      {"remark after the ID", "SS: 4\nS: 2 # the chime\n", 2, ""},
      {"comment and other words", "# S: 1\nSS: 4\nSOUND: 3\n# S: 1\nS: 5\n", 5, ""},
      {"ID 0", "SS: 4\nS: 0\nS: 1\n", 1, "ERROR (LoadCreateSoundSet): Invalid sound ID 0"},
      {"ID too large", "SS: 4\nS: 1 70000\nS: 3\n", 3, "ERROR (LoadCreateSoundSet): Invalid sound ID 70000"},
      {"last ID past 64 bits", "SS: 4\nS: 1 99999999999999999999\nS: 3\n", 3,
       "ERROR (LoadCreateSoundSet): Invalid sound ID 1000000000000000000"},
      {"a number with more in its word", "SS: 4\nS: 2 3x\n", 2, ""},
      {"no ID", "SS: 4\nS: S: 2\n", 2, ""},
      {"a second set", "SS: 4\nS: 1\nSS: 3\nS: 2\n", 2, ""},
  };
  for (const Case& c : cases) {
    CVPIList* set = Load(c.text);
    ASSERT_NE(set, nullptr) << c.name;
    int used = 0;
    for (int i = 0; i < set->GetCount(); ++i) used += set->GetAt(i) != nullptr;
    EXPECT_EQ(used, 1) << c.name;
    EXPECT_NE(GetSoundByID(set, c.loaded), nullptr) << c.name;
    EXPECT_EQ(Voices(), 1) << c.name;
    const std::string printed = console_.Take();
    EXPECT_EQ(printed.find(c.message) != std::string::npos, true) << c.name << ": " << printed;
    DeleteSoundSet(set);
  }
}

TEST_F(SoundSetTest, ALastIDIsReadAsTheFirstIs) {
  CVPIList* set = Load("SS: 4\nS: +2 +3\n");
  ASSERT_NE(set, nullptr);
  EXPECT_NE(GetSoundByID(set, 2), nullptr);
  EXPECT_NE(GetSoundByID(set, 3), nullptr);
  EXPECT_EQ(Voices(), 2);
  DeleteSoundSet(set);
}

TEST_F(SoundSetTest, AFailedLoadLeavesNoSetAndNoSound) {
  struct Case {
    const char* name;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"alias to a missing target", "SS: 4\nS: 1\nALIAS: 20 3\n",
       "ERROR (LoadCreateSoundSet, Alias): Could not get target 3 for alias 20"},
      {"alias before the set", "ALIAS: 20 3\n", "ERROR (LoadCreateSoundSet, Alias): The soundset has not been created"},
      {"alias short of a number", "SS: 4\nS: 1\nALIAS: 20\nS: 2\n", "ERROR (LoadCreateSoundSet, Alias): Argument underrun"},
      {"alias ID 0", "SS: 4\nS: 1\nALIAS: 0 1\n", "ERROR (LoadCreateSoundSet, Alias): Could not add object for alias 0"},
      {"sound before the set", "S: 1\n", ""},
      {"no size", "SS: many\n", ""},
      {"size 0", "SS: 0\n", "ERROR (LoadCreateSoundSet): Invalid set size 0"},
      {"a sound missing", "SS: 9\nS: 1 9\n", "ERROR (LoadSoundIntoSet): Could not load sound 6 from "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Load(c.text), nullptr) << c.name;
    EXPECT_EQ(Voices(), 0) << c.name;
    const std::string printed = console_.Take();
    EXPECT_NE(printed.find(c.message), std::string::npos) << c.name << ": " << printed;
  }
  EXPECT_EQ(LoadCreateSoundSet(dir_.Path("none").c_str(), "SSET.dat"), nullptr);
  EXPECT_EQ(console_.Take(), "");
}

// A line of a few bytes loads a whole sound again into a slot of its own: what one set file loads is bounded
// together (three of the longest sounds), so a short file of repeated lines cannot hold gigabytes.
TEST_F(SoundSetTest, TheSoundsOfOneSetFileAreBoundedTogether) {
  // 600 seconds, the longest sound: 60000 frames at the lowest rate.
  const std::vector<std::uint8_t> longest =
      MakeWaveFile(CWaveFormat{kWaveTagPcm, 1, kMinWaveRate, 8}, std::vector<std::uint8_t>(60000, 128));
  dir_.Write("1.wav", std::string(longest.begin(), longest.end()));
  dir_.Write("SSET.dat", "SS: 9\nS: 1\nS: 1\nS: 1\n");
  CVPIList* set = LoadCreateSoundSet(dir_.Path().c_str(), "SSET.dat");
  ASSERT_NE(set, nullptr) << console_.Take();
  EXPECT_EQ(Voices(), 3);
  DeleteSoundSet(set);
  dir_.Write("SSET.dat", "SS: 9\nS: 1\nS: 1\nS: 1\nS: 1\n");
  EXPECT_EQ(LoadCreateSoundSet(dir_.Path().c_str(), "SSET.dat"), nullptr);
  EXPECT_NE(console_.Take().find("ERROR (LoadCreateSoundSet): More than 1800 seconds of sound in one set file\n"),
            std::string::npos);
  EXPECT_EQ(Voices(), 0);
}

TEST_F(SoundSetTest, AnAliasedSoundIsDestroyedOnce) {
  CVPIList* set = Load("SS: 4\nS: 3\nALIAS: 20 3\n");
  ASSERT_NE(set, nullptr);
  CWaveSound* sound = GetSoundByID(set, 20);
  EXPECT_EQ(sound, GetSoundByID(set, 3));
  EXPECT_EQ(sound->GetHolderCount(), 2);
  // A held sound is not freed under its slots.
  EXPECT_EQ(FreeSound(sound), 0);
  EXPECT_NE(console_.Take().find("ERROR (FreeSound)"), std::string::npos);
  DeleteSoundSet(set);
  EXPECT_EQ(Voices(), 0);
}

TEST_F(SoundSetTest, DeletingASetSparesASoundARevertEntryHolds) {
  CVPIList* set = Load("SS: 4\nS: 3 4\nALIAS: 20 3\nALIAS: 21 3\n");
  ASSERT_NE(set, nullptr);
  CWaveSound* sound = GetSoundByID(set, 3);
  HoldSound(sound);
  EXPECT_EQ(sound->GetHolderCount(), 4);
  // Each of its three slots lets go of one hold; the revert entry's stays.
  DeleteSoundSet(set);
  EXPECT_EQ(Voices(), 1);
  EXPECT_EQ(sound->GetHolderCount(), 1);
  EXPECT_EQ(ReleaseSound(sound), 1);
  EXPECT_EQ(Voices(), 0);
  EXPECT_EQ(console_.Take(), "");
}

TEST_F(SoundSetTest, ASoundLeavingASlotLivesWhileAnotherHoldsIt) {
  // The ring replaces ID 3's slot, but the alias still holds the sound and plays it.
  CVPIList* set = Load("SS: 2\nS: 3\nALIAS: 20 3\nS: 4\n");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(GetSoundByID(set, 3), nullptr);
  ASSERT_NE(GetSoundByID(set, 20), nullptr);
  EXPECT_EQ(GetSoundByID(set, 20)->GetHolderCount(), 1);
  EXPECT_EQ(FirstFrame(GetSoundByID(set, 20)), 3000);
  EXPECT_EQ(Voices(), 2);
  DeleteSoundSet(set);
  EXPECT_EQ(Voices(), 0);
}

TEST_F(SoundSetTest, DeletingAnIDTakesItsAliasesAndSparesAHeldSound) {
  CVPIList* set = Load("SS: 4\nS: 3 4\nALIAS: 20 3\n");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(DeleteSoundByID(set, 0), 0);
  EXPECT_EQ(DeleteSoundByID(set, 9), 0);
  EXPECT_EQ(DeleteSoundByID(nullptr, 3), 0);
  EXPECT_EQ(DeleteSoundByID(set, 20), 1);
  EXPECT_EQ(GetSoundByID(set, 3), nullptr);
  EXPECT_EQ(GetSoundByID(set, 20), nullptr);
  EXPECT_EQ(Voices(), 1);

  // A revert entry holding the sound keeps it past the delete, and destroys it when it lets go.
  CWaveSound* four = GetSoundByID(set, 4);
  HoldSound(four);
  EXPECT_EQ(DeleteSoundByID(set, 4), 1);
  EXPECT_TRUE(IsSoundHeld(four));
  EXPECT_EQ(Voices(), 1);
  EXPECT_EQ(ReleaseSound(four), 1);
  EXPECT_EQ(Voices(), 0);
  DeleteSoundSet(set);
}

TEST_F(SoundSetTest, PlayModes) {
  CVPIList* set = Load("SS: 4\nS: 1\n");
  ASSERT_NE(set, nullptr);
  CWaveSound* sound = GetSoundByID(set, 1);
  EXPECT_EQ(PlaySoundID(set, 0, kSoundPlay), 1);
  EXPECT_EQ(PlaySoundID(set, 2, kSoundPlay), 0);
  EXPECT_EQ(PlaySoundID(nullptr, 1, kSoundPlay), 0);
  EXPECT_EQ(PlaySoundObject(nullptr, kSoundPlay), 1);
  EXPECT_EQ(Headless().Now(), 0u);
  // A wait for a sound that was not played kept is over at once.
  EXPECT_EQ(PlaySoundObject(sound, kSoundWait), 1);
  EXPECT_EQ(Headless().Now(), 0u);

  // Kept, then asked until it has finished (10 ms of sound).
  ASSERT_EQ(PlaySoundObject(sound, kSoundPlayKept), 1);
  int asks = 0;
  while (PlaySoundObject(sound, kSoundReleaseDone) == 0 && asks < 100) {
    Headless().Sleep(1);
    ++asks;
  }
  EXPECT_GE(asks, 9);
  EXPECT_LE(asks, 11);

  // Modes 0, 1 and 8 play and wait.
  for (int mode : {0, 1, 8}) {
    const std::uint64_t before = Headless().Now();
    EXPECT_EQ(PlaySoundID(set, 1, mode), 1) << mode;
    EXPECT_GE(Headless().Now() - before, 10u) << mode;
    EXPECT_LE(Headless().Now() - before, 100u) << mode;
    EXPECT_EQ(sound->CountBuffers(), 0) << mode;
  }

  // A loop runs until mode 4, then silence.
  Headless().CaptureSleptAudio(true);
  ASSERT_EQ(PlaySoundID(set, 1, kSoundLoop), 1);
  Headless().Sleep(25);
  EXPECT_EQ(PlaySoundID(set, 1, kSoundStop), 1);
  Headless().ClearSleptAudio();
  Headless().Sleep(20);
  const std::vector<std::uint8_t>& after = Headless().SleptAudio();
  EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](std::uint8_t b) { return b == 0; }));
  DeleteSoundSet(set);
}

TEST_F(SoundSetTest, SoundsNeedTheDevice) {
  WriteRampWave(dir_, "1.wav", 10);
  CVPIList set;
  ASSERT_TRUE(set.Init(2, 0));
  Headless().RefuseAudio(true);
  EXPECT_EQ(LoadSoundIntoSet(&set, 1, dir_.Path().c_str()), 0);
  EXPECT_EQ(CreateSound(dir_.Path("1.wav").c_str()), nullptr);
  Headless().RefuseAudio(false);
  CWaveSound* sound = CreateSound(dir_.Path("1.wav").c_str());
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->IsOpen());
  EXPECT_EQ(FreeSound(sound), 1);
  EXPECT_EQ(FreeSound(nullptr), 0);
  EXPECT_EQ(AddSoundToSet(&set, 0, sound), 0);
}

// The sample scenario's sounds load from the committed data set and play.
TEST_F(SoundSetTest, TheSampleSetLoads) {
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(ORVANEL_GAME_DIR);
  CVPIList* set = LoadDataSetSoundSet(1);
  std::filesystem::current_path(old);
  ASSERT_NE(set, nullptr) << console_.Take();
  EXPECT_EQ(console_.Take().find("WARNING"), std::string::npos);
  for (std::uint16_t id : {1, 2, 3, 4, 5, 6, 7, 8}) {
    CWaveSound* sound = GetSoundByID(set, id);
    ASSERT_NE(sound, nullptr) << id;
    EXPECT_GT(sound->GetFrameCount(), 0u) << id;
    EXPECT_EQ(PlaySoundID(set, id, 1), 1) << id;
  }
  // The refused step plays the buzz; the creatures' misses and hits are the party's.
  EXPECT_EQ(GetSoundByID(set, 3), GetSoundByID(set, 1));
  EXPECT_EQ(GetSoundByID(set, 6), GetSoundByID(set, 4));
  EXPECT_EQ(GetSoundByID(set, 7), GetSoundByID(set, 5));
  DeleteSoundSet(set);
  EXPECT_EQ(Voices(), 0);
}

}  // namespace
