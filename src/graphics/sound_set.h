// Sound sets: a data set's WAV sounds by 16-bit ID, read from "SSET.dat", played by mode.
//
// A set is a CVPIList of CWaveSound pointers filled by its circular add, so a full set replaces its oldest
// slot. One sound may stand under several IDs (an alias); each slot holding it counts as one holder, and the
// sound is destroyed when the last holder lets it go, so no slot ever keeps a destroyed sound. The revert list
// holds the sounds it saves the same way (HoldSound, ReleaseSound).
#pragma once

#include <cstdint>

class CVPIList;
class CWaveSound;

constexpr const char* kSoundSetFile = "SSET.dat";

// Play modes of PlaySoundMode; any other mode plays kept and waits.
enum : int {
  kSoundPlayWait = 0,      // plays and waits for the end: the mode a play without one takes
  kSoundPlay = 2,          // plays on while the caller goes on
  kSoundLoop = 3,          // loops until stopped
  kSoundStop = 4,          // stops every play of the sound
  kSoundPlayKept = 5,      // plays, kept for a later wait or release
  kSoundReleaseDone = 6,   // 1 and released when a kept play has finished
  kSoundWait = 7,          // waits for the current play
};
// How long the waiting modes wait, and how often they look.
constexpr int kSoundWaitTotalMs = 60000;
constexpr int kSoundWaitPollMs = 100;

CVPIList* LoadCreateSoundSet(const char* folder, const char* file);
CVPIList* LoadDataSetSoundSet(int dataSet);
// Loads folder/<id>.wav into a new open sound and adds it under the ID; 0 (the new sound destroyed) on failure.
int LoadSoundIntoSet(CVPIList* set, std::uint16_t id, const char* folder);
// A new sound loaded from the path with its device open, or null.
CWaveSound* CreateSound(const char* path);
// Destroys a sound no one holds; 0 for null, and with an error line for a sound a slot or entry still holds.
int FreeSound(CWaveSound* sound);
void DeleteSoundSet(CVPIList* set);
// Empties the ID's slot and every slot aliasing the same sound; the sound is destroyed unless a revert entry
// still holds it. 0 for a missing set, ID 0, an ID not in the set or an empty slot.
int DeleteSoundByID(CVPIList* set, std::uint16_t id);
CWaveSound* GetSoundByID(const CVPIList* set, std::uint16_t id);
int PlaySoundMode(CWaveSound* sound, int mode);
// Whether PlaySoundMode waits in the mode for the play to end: kSoundWait and every mode not named above.
bool IsWaitingSoundMode(int mode);
int PlaySoundID(const CVPIList* set, std::uint16_t id, int mode);
int PlaySoundObject(CWaveSound* sound, int mode);

// Adds a sound under the ID with the set's circular add; the sound it replaces is let go of. 0 when the set
// has no slot to add into.
int AddSoundToSet(CVPIList* set, std::uint16_t id, CWaveSound* sound);
// One more holder of the sound.
void HoldSound(CWaveSound* sound);
// One holder fewer; the sound is destroyed when none is left. 1 when it was destroyed.
int ReleaseSound(CWaveSound* sound);
// Whether anything still holds the sound.
bool IsSoundHeld(const CWaveSound* sound);
