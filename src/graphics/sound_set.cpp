// Sound sets: a data set's WAV sounds by 16-bit ID, read from "SSET.dat", played by mode.
#include "graphics/sound_set.h"

#include <cstdio>
#include <new>
#include <string>

#include "framework/console.h"
#include "framework/decimal.h"
#include "framework/files.h"
#include "framework/keyword_handler_row.h"
#include "framework/path.h"
#include "framework/pointer_lists.h"
#include "framework/sound_mixer.h"
#include "framework/token_reader.h"
#include "framework/wav_file.h"
#include "framework/wave_sound.h"

namespace {

constexpr std::int64_t kMaxSoundID = 65535;

bool IsSoundID(std::int64_t value) { return value >= 1 && value <= kMaxSoundID; }

// Far beyond any scenario's set: a line of a few bytes loads a whole sound again, and a large set keeps every
// copy, so what one set file loads is bounded together (three of the longest sounds).
constexpr int kMaxSoundSetFileSeconds = 3 * kMaxWaveSeconds;
constexpr std::int64_t kMaxSoundSetFileFrames = std::int64_t{kMaxSoundSetFileSeconds} * kMixerRate;

// What a keyword line did: go on after it (its rest skipped), go on with the next word as it stands, or fail.
enum class SetLine { kDone, kNextWord, kFail };

// One read of "SSET.dat": the set made so far and the folder its sounds come from.
struct CSoundSetRead {
  std::FILE* file;
  const char* folder;
  CVPIList* set = nullptr;
  // Frames of the sounds this read has loaded so far.
  std::int64_t frames = 0;
};

// LoadSoundIntoSet; with a count, the sound's frames are added to it first and a count past the bound of one
// set file fails the load.
int LoadSoundCounted(CVPIList* set, std::uint16_t id, const char* folder, std::int64_t* frames) {
  if (!set || id == 0 || !folder) return 0;
  const std::string path = JoinPath(folder, std::to_string(id) + ".wav");
  CWaveSound* sound = CreateSound(path.c_str());
  if (!sound) {
    PrintMessage("ERROR (LoadSoundIntoSet): Could not load sound %d from %s", id, path.c_str());
    return 0;
  }
  if (frames) {
    *frames += static_cast<std::int64_t>(sound->GetFrameCount());
    if (*frames > kMaxSoundSetFileFrames) {
      PrintMessage("ERROR (LoadCreateSoundSet): More than %d seconds of sound in one set file", kMaxSoundSetFileSeconds);
      FreeSound(sound);
      return 0;
    }
  }
  if (!AddSoundToSet(set, id, sound)) {
    PrintMessage("ERROR (LoadSoundIntoSet): Could not add sound %d", id);
    FreeSound(sound);
    return 0;
  }
  return 1;
}

SetLine ReadSetSize(CSoundSetRead& r) {
  std::int64_t count = 0;
  if (!ReadNumberOpenFile(r.file, &count)) return SetLine::kFail;
  if (count < 1 || count > kMaxListCount) {
    PrintMessage("ERROR (LoadCreateSoundSet): Invalid set size %lld", static_cast<long long>(count));
    return SetLine::kFail;
  }
  CVPIList* made = new (std::nothrow) CVPIList();
  if (!made || !made->Init(static_cast<int>(count), 0)) {
    delete made;
    return SetLine::kFail;
  }
  // A second "SS:" starts a new set; the one before it goes with its sounds.
  DeleteSoundSet(r.set);
  r.set = made;
  return SetLine::kDone;
}

// The last ID of a range: a word after a blank on the ID's line that is a whole number, read as the first ID
// is; -1 when none follows (a word that is no number, such as a remark, leaves the line a single ID).
std::int64_t ReadLastID(std::FILE* file) {
  const char* word = ReadWordAfterBlankOpenFile(file);
  if (!word) return -1;
  std::int64_t value = 0;
  const char* end = nullptr;
  if (!ParseDecimal(word, &value, &end) || *end != '\0') return -1;
  return value;
}

SetLine ReadSounds(CSoundSetRead& r) {
  std::int64_t id = 0;
  if (!ReadNumberOpenFile(r.file, &id)) return SetLine::kNextWord;
  if (!IsSoundID(id)) {
    PrintMessage("ERROR (LoadCreateSoundSet): Invalid sound ID %lld", static_cast<long long>(id));
    return SetLine::kDone;
  }
  std::int64_t last = ReadLastID(r.file);
  if (last < 0) last = id;
  if (last > kMaxSoundID) {
    PrintMessage("ERROR (LoadCreateSoundSet): Invalid sound ID %lld", static_cast<long long>(last));
    return SetLine::kDone;
  }
  // A range given backwards loads nothing.
  for (std::int64_t n = id; n <= last; ++n) {
    if (!LoadSoundCounted(r.set, static_cast<std::uint16_t>(n), r.folder, &r.frames)) return SetLine::kFail;
  }
  return SetLine::kDone;
}

SetLine ReadAlias(CSoundSetRead& r) {
  std::int64_t alias = 0, target = 0;
  if (!NumberFollowsOnLineOpenFile(r.file) || !ReadNumberOpenFile(r.file, &alias) ||
      !NumberFollowsOnLineOpenFile(r.file) || !ReadNumberOpenFile(r.file, &target)) {
    PrintMessage("ERROR (LoadCreateSoundSet, Alias): Argument underrun");
    return SetLine::kFail;
  }
  CWaveSound* sound = IsSoundID(target) ? GetSoundByID(r.set, static_cast<std::uint16_t>(target)) : nullptr;
  if (!sound) {
    PrintMessage("ERROR (LoadCreateSoundSet, Alias): Could not get target %lld for alias %lld",
                 static_cast<long long>(target), static_cast<long long>(alias));
    return SetLine::kFail;
  }
  if (!IsSoundID(alias) || !AddSoundToSet(r.set, static_cast<std::uint16_t>(alias), sound)) {
    PrintMessage("ERROR (LoadCreateSoundSet, Alias): Could not add object for alias %lld",
                 static_cast<long long>(alias));
    return SetLine::kFail;
  }
  return SetLine::kDone;
}

// What a keyword needs before it can take effect: a set, failing quietly or with a line without one.
enum class SetNeed { kNothing, kSet, kSetSaid };
using CSoundSetRow = TKeywordHandlerRow<SetLine (*)(CSoundSetRead&), SetNeed>;
constexpr CSoundSetRow kSoundSetKeywords[] = {
    {"SS:", ReadSetSize, 0, SetNeed::kNothing},
    {"S:", ReadSounds, 0, SetNeed::kSet},
    {"ALIAS:", ReadAlias, 0, SetNeed::kSetSaid},
};

CVPIList* ReadSoundSet(CSoundSetRead& r) {
  char word[kTokenBufferSize];
  while (ReadTokenOpenFile(r.file, word, sizeof(word))) {
    const CSoundSetRow* row = FindKeywordRow(kSoundSetKeywords, word);
    if (!row) {
      // "#" and every other word that is no keyword pass over their line.
      SkipLineOpenFile(r.file);
      continue;
    }
    if (row->need != SetNeed::kNothing && !r.set) {
      if (row->need == SetNeed::kSetSaid) {
        PrintMessage("ERROR (LoadCreateSoundSet, Alias): The soundset has not been created");
      }
      return nullptr;
    }
    const SetLine line = row->handler(r);
    if (line == SetLine::kFail) return nullptr;
    if (line == SetLine::kDone) SkipLineOpenFile(r.file);
  }
  CVPIList* set = r.set;
  r.set = nullptr;
  return set;
}

}  // namespace

CVPIList* LoadCreateSoundSet(const char* folder, const char* file) {
  PrintDebug("Loading sound definitions");
  if (!folder || !file) return nullptr;
  std::FILE* in = FOpenChecked(JoinPath(folder, file).c_str(), "r");
  if (!in) return nullptr;
  CSoundSetRead read{in, folder};
  CVPIList* set = ReadSoundSet(read);
  std::fclose(in);
  // A failed read leaves nothing behind.
  DeleteSoundSet(read.set);
  return set;
}

CVPIList* LoadDataSetSoundSet(int dataSet) {
  return LoadCreateSoundSet(DataSetFolder(dataSet).c_str(), kSoundSetFile);
}

int LoadSoundIntoSet(CVPIList* set, std::uint16_t id, const char* folder) {
  return LoadSoundCounted(set, id, folder, nullptr);
}

CWaveSound* CreateSound(const char* path) {
  CWaveSound* sound = new (std::nothrow) CWaveSound();
  if (!sound) return nullptr;
  if (!path || !sound->Load(path) || !sound->Open()) {
    delete sound;
    return nullptr;
  }
  return sound;
}

int FreeSound(CWaveSound* sound) {
  if (!sound) return 0;
  if (sound->GetHolderCount() > 0) {
    PrintMessage("ERROR (FreeSound): The sound is still held %d times", sound->GetHolderCount());
    return 0;
  }
  delete sound;
  return 1;
}

void HoldSound(CWaveSound* sound) {
  if (sound) sound->Hold();
}

int ReleaseSound(CWaveSound* sound) {
  if (!sound) return 0;
  if (sound->Unhold() > 0) return 0;
  return FreeSound(sound);
}

bool IsSoundHeld(const CWaveSound* sound) { return sound && sound->GetHolderCount() > 0; }

int AddSoundToSet(CVPIList* set, std::uint16_t id, CWaveSound* sound) {
  if (!set || id == 0 || !sound) return 0;
  const int slot = set->NextCircularSlot();
  if (slot < 0) return 0;
  CWaveSound* replaced = static_cast<CWaveSound*>(set->GetAt(slot));
  // Held before the old one goes, so a sound added over itself stays alive.
  sound->Hold();
  if (!set->AddCircular(id, sound)) {
    sound->Unhold();
    return 0;
  }
  if (replaced) ReleaseSound(replaced);
  return 1;
}

namespace {

// Empties every slot that holds the sound, one holder each; the sound is destroyed when nothing else holds it.
// The error line names a slot that could not be emptied.
void RemoveSoundSlots(CVPIList* set, CWaveSound* sound) {
  for (int i = 0; i < set->GetCount(); ++i) {
    if (set->GetAt(i) != sound) continue;
    if (!set->RemoveAt(i)) {
      PrintMessage("ERROR (DeleteSoundByID): Could not remove alias at list pos %d", i);
      continue;
    }
    sound->Unhold();
  }
  if (!IsSoundHeld(sound)) FreeSound(sound);
}

}  // namespace

void DeleteSoundSet(CVPIList* set) {
  if (!set) return;
  // Each slot is one holder, so one pass lets every sound go once its last slot (or revert entry) has.
  for (int i = 0; i < set->GetCount(); ++i) {
    CWaveSound* sound = static_cast<CWaveSound*>(set->GetAt(i));
    if (!sound) continue;
    if (!set->RemoveAt(i)) {
      PrintMessage("ERROR (DeleteSoundSet): Could not remove alias at list pos %d", i);
      continue;
    }
    ReleaseSound(sound);
  }
  delete set;
}

int DeleteSoundByID(CVPIList* set, std::uint16_t id) {
  if (!set || id == 0) return 0;
  int index = -1;
  if (!set->FindPos(id, &index)) return 0;
  CWaveSound* sound = static_cast<CWaveSound*>(set->GetAt(index));
  if (!sound) return 0;
  // The aliases go with it: no ID may go on playing a sound that was deleted.
  RemoveSoundSlots(set, sound);
  return 1;
}

CWaveSound* GetSoundByID(const CVPIList* set, std::uint16_t id) {
  if (!set || id == 0) return nullptr;
  return static_cast<CWaveSound*>(set->GetByID(id));
}

bool IsWaitingSoundMode(int mode) {
  return mode != kSoundPlay && mode != kSoundLoop && mode != kSoundStop && mode != kSoundPlayKept &&
         mode != kSoundReleaseDone;
}

int PlaySoundMode(CWaveSound* sound, int mode) {
  if (!sound) return 0;
  switch (mode) {
    case kSoundPlay: return sound->Play(0, 0);
    case kSoundLoop: return sound->Play(0, 1);
    case kSoundStop: return sound->Stop();
    case kSoundPlayKept: return sound->Play(1, 0);
    case kSoundReleaseDone: return sound->ReleaseIfDone();
    case kSoundWait: sound->Wait(kSoundWaitTotalMs, kSoundWaitPollMs); return 1;
    default:
      if (!sound->Play(1, 0)) return 0;
      sound->Wait(kSoundWaitTotalMs, kSoundWaitPollMs);
      return 1;
  }
}

int PlaySoundID(const CVPIList* set, std::uint16_t id, int mode) {
  if (id == 0) return 1;
  CWaveSound* sound = GetSoundByID(set, id);
  return sound ? PlaySoundMode(sound, mode) : 0;
}

int PlaySoundObject(CWaveSound* sound, int mode) { return sound ? PlaySoundMode(sound, mode) : 1; }
