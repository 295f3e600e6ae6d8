// Byte lists, 16-bit word lists and arrays, counted arrays, and the readers and writers that keep the word and
// byte lists on one line of a data file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

class CVPList;
class CVPIList;

// A zeroed array of count elements of a size the caller gives.
struct CCountedArray {
  CCountedArray() = default;
  CCountedArray(const CCountedArray&) = delete;
  CCountedArray& operator=(const CCountedArray&) = delete;
  ~CCountedArray();

  std::int32_t count = 0;
  void* data = nullptr;
};

// Sets the count and gives count x elementSize zeroed bytes (null, with count 0, when that fails).
void* InitCountedArray(CCountedArray* record, int count, int elementSize);
void FreeCountedArray(CCountedArray* record);
// Free every item's counted array and then the (heap) list itself.
void FreeVPListOfCountedArrays(CVPList* list);
void FreeVPIListOfCountedArrays(CVPIList* list);

// Bytes at positions 1 to size: a character's flags.
class CBList {
 public:
  std::uint8_t* GetData() { return data_.empty() ? nullptr : data_.data(); }
  const std::uint8_t* GetData() const { return data_.empty() ? nullptr : data_.data(); }
  int GetSize() const { return static_cast<int>(data_.size()); }
  std::vector<std::uint8_t>& Bytes() { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

int InitBList(CBList* list, int n);
int SetBListByte(CBList* list, int position, std::uint8_t value);
int GetBListByte(const CBList* list, int position, std::uint8_t* value);
int SetBListInt(CBList* list, int position, std::int32_t value);
int GetBListInt(const CBList* list, int position, std::int32_t* value);
void ShowBListFlags(const CBList* list, int bits);

// A sized byte list (1 to 255 entries in files).
class CBListEx {
 public:
  std::uint8_t* GetData() { return data_.empty() ? nullptr : data_.data(); }
  const std::uint8_t* GetData() const { return data_.empty() ? nullptr : data_.data(); }
  int GetCount() const { return static_cast<int>(data_.size()); }
  std::vector<std::uint8_t>& Bytes() { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

int InitBListEx(CBListEx* list, int n);
int BListExContains(const CBListEx* list, std::uint8_t value);
// A size (1 to 255) and up to that many byte values from the line.
int LoadCreateBListExOpenFile(std::FILE* file, CBListEx** out);

// A sized list of 16-bit words. Its count may exceed 32767 (files give up to 65535 values).
class CWList {
 public:
  std::uint16_t* GetData() { return data_.empty() ? nullptr : data_.data(); }
  const std::uint16_t* GetData() const { return data_.empty() ? nullptr : data_.data(); }
  int GetCount() const { return static_cast<int>(data_.size()); }
  std::vector<std::uint16_t>& Words() { return data_; }
  const std::vector<std::uint16_t>& Words() const { return data_; }

 private:
  std::vector<std::uint16_t> data_;
};

// Up to max 16-bit numbers from the rest of the line into a new array (freed with std::free).
int LoadCreateWORDArrayOpenFile(std::FILE* file, int max, std::uint16_t** values, int* count);
CWList* LoadCreateWORDListOpenFile(std::FILE* file, int max);
// A list of size values (0: the size is read first); values the line does not give are 0.
CWList* LoadCreateWListSWOpenFile(std::FILE* file, std::uint16_t size);
// The prefix and the values (no count) as one line; nothing for an empty list.
int WriteSizedWordArraySW(std::FILE* file, const CWList* list, const char* prefix);

// A growable array of 16-bit words.
class CWordArray {
 public:
  std::uint16_t* GetItems() { return items_.empty() ? nullptr : items_.data(); }
  const std::uint16_t* GetItems() const { return items_.empty() ? nullptr : items_.data(); }
  int GetCapacity() const { return static_cast<int>(items_.size()); }
  int GetCount() const { return count_; }
  void SetCount(int count) { count_ = count < 0 ? 0 : (count > GetCapacity() ? GetCapacity() : count); }
  std::vector<std::uint16_t>& Items() { return items_; }

 private:
  std::vector<std::uint16_t> items_;
  int count_ = 0;
};

void ZeroWordArray(CWordArray* array);
// Takes over a std::malloc'ed buffer of capacity values, count of them used.
void SetWordArrayBuffer(CWordArray* array, std::uint16_t* buffer, int capacity, int count);
int GrowWordArray(CWordArray* array, int n);
int AppendWordArray(CWordArray* array, std::uint16_t value);
int AppendWordArrayN(CWordArray* array, const std::uint16_t* values, int n);
int WordArrayContains(const CWordArray* array, std::uint16_t value);

// Sized arrays on one line: a count, then the values. Arrays are handed out for std::free.
int ReadSizedWordArray(std::FILE* file, std::uint16_t** values, std::int16_t* count, int limit);
int ReadSizedByteArray(std::FILE* file, std::uint8_t** values, std::int16_t* count, int limit);
int ReadSizedWordArraySW(std::FILE* file, std::uint16_t** values, std::uint16_t size, std::uint16_t* sizeOut,
                         std::uint16_t* readCount);
int WriteSizedWordArray(std::FILE* file, const std::uint16_t* values, std::int16_t count);
