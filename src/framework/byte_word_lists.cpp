// Byte lists, 16-bit word lists and arrays, counted arrays, and the readers and writers that keep the word and
// byte lists on one line of a data file.
#include "framework/byte_word_lists.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "framework/console.h"
#include "framework/pointer_lists.h"
#include "framework/token_reader.h"

namespace {

// Holds number lists in memory and moves them to and from single lines of an open text file. Most
// readers take a size or a maximum, then let one shared loop store the line's words until the line
// or the room ends; the list loaders for words build a plain array that way, copy it into the list
// object and free it. Plain arrays handed to a caller come from malloc or calloc and are released
// with free. Byte list positions count from 1. Failures give 0 or null, and the file readers print
// an error line as well.
constexpr int kMaxBListExSize = 255;
// The largest count a 16-bit size can hold, so the casts at the end of ReadSizedWordArraySW lose
// nothing.
constexpr std::int64_t kMaxSizedCount = 65535;

// Counts are printed as the int the message shows; values beyond it are clamped for the text only.
int ForPrint(std::int64_t value) {
  // 5000000000 is shown as 2147483647.
  return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// Old contents are replaced by n zeros, not extended. A negative n leaves the vector alone; a
// failed allocation empties it and is reported as false, so no exception reaches the callers.
template <typename T>
bool ResizeZeroed(std::vector<T>& v, int n) {
  if (n < 0) return false;
  try {
    v.assign(static_cast<std::size_t>(n), 0);
  } catch (...) {
    v.clear();
    return false;
  }
  return true;
}

// Reads the words to the line end as numbers into values (at most capacity); on one word more it prints the
// too-small message and stops. Returns the number read.
int ReadLineValues(std::FILE* file, int capacity, const char* overflowMessage, int overflowValue,
                   void (*store)(void*, int, std::int64_t), void* target) {
  int read = 0;
  // The extra word is already taken from the file when the overflow is noticed. With capacity 3
  // and the line "7 8 9 10 11", 7, 8 and 9 are stored, 10 is read and dropped, the message is
  // printed and 3 is returned. The caller has to provide room for capacity elements of the type
  // that store writes.
  while (char* word = ReadWordAfterBlankOpenFile(file)) {
    if (read >= capacity) {
      PrintMessage(overflowMessage, overflowValue);
      break;
    }
    store(target, read++, LeadingNumber(word));
  }
  return read;
}

// Keeps the low 16 bits: 65537 is stored as 1 and -1 as 65535.
void StoreWord(void* target, int i, std::int64_t v) {
  static_cast<std::uint16_t*>(target)[i] = static_cast<std::uint16_t>(v);
}
// Keeps the low 8 bits: 300 is stored as 44.
void StoreByte(void* target, int i, std::int64_t v) {
  static_cast<std::uint8_t*>(target)[i] = static_cast<std::uint8_t>(v);
}

// The line gives its own count first, and limit is exclusive: 100 accepts counts up to 99. "3 10
// 20" yields 10, 20, 0 with count 3, because the block starts zeroed. A line with too many words
// prints a message but still succeeds with the first ones.
template <typename T>
int ReadSized(std::FILE* file, T** values, std::int16_t* count, int limit, const char* operation,
              void (*store)(void*, int, std::int64_t)) {
  // Cleared before the parameter check, so a caller finds null and 0 after every failure.
  if (values) *values = nullptr;
  if (count) *count = 0;
  if (!file || !values || !count) {
    PrintMessage("ERROR (%s): Missing or invalid parameter(s)", operation);
    return 0;
  }
  std::int64_t n = 0;
  ReadNumberOpenFile(file, &n);
  // The range is checked on the number as written, so a count beyond 16 bits cannot wrap into range.
  if (n <= 0 || n >= limit || n > INT16_MAX) {
    PrintMessage("ERROR (%s): Invalid list size %d", operation, ForPrint(n));
    return 0;
  }
  T* array = static_cast<T*>(std::calloc(static_cast<std::size_t>(n), sizeof(T)));
  if (!array) {
    PrintMessage("ERROR (%s): Could not allocate list size %d", operation, static_cast<int>(n));
    return 0;
  }
  char message[96];
  // The doubled percent sign survives this call as "%d", which makes the result a format that
  // ReadLineValues later fills with the size.
  std::snprintf(message, sizeof(message), "ERROR (%s): Allocation size %%d too small", operation);
  ReadLineValues(file, static_cast<int>(n), message, static_cast<int>(n), store, array);
  *values = array;
  *count = static_cast<std::int16_t>(n);
  return 1;
}

}  // namespace

// ---- Counted arrays ----

CCountedArray::~CCountedArray() { std::free(data); }

// The old block is freed before the arguments are judged, so a failed call leaves an empty record,
// not the former contents. The returned pointer is the record's own data and must not be freed
// separately.
void* InitCountedArray(CCountedArray* record, int count, int elementSize) {
  if (!record) return nullptr;
  std::free(record->data);
  record->data = nullptr;
  record->count = 0;
  if (count < 0 || elementSize < 0) return nullptr;
  std::size_t bytes = static_cast<std::size_t>(count) * static_cast<std::size_t>(elementSize);
  // An empty array still gets a block, so its data is not mistaken for a failure.
  record->data = std::calloc(bytes ? bytes : 1, 1);
  if (!record->data) return nullptr;
  record->count = count;
  return record->data;
}

// Releases the block but not the record, which can be initialised again. The null pointer left
// behind makes a second call, or the destructor, harmless.
void FreeCountedArray(CCountedArray* record) {
  if (!record) return;
  std::free(record->data);
  record->data = nullptr;
  record->count = 0;
}

void FreeVPListOfCountedArrays(CVPList* list) {
  if (!list) return;
  // This list counts its positions from 1, while the one in FreeVPIListOfCountedArrays counts from
  // 0. Deleting a record frees its block through the destructor.
  for (int i = 1; i <= list->GetCount(); ++i) delete static_cast<CCountedArray*>(list->Get(i));
  delete list;
}

void FreeVPIListOfCountedArrays(CVPIList* list) {
  if (!list) return;
  for (int i = 0; i < list->GetCount(); ++i) delete static_cast<CCountedArray*>(list->GetAt(i));
  delete list;
}

// ---- Byte lists ----

int InitBList(CBList* list, int n) { return list && ResizeZeroed(list->Bytes(), n) ? 1 : 0; }

int SetBListByte(CBList* list, int position, std::uint8_t value) {
  if (!list || position < 1 || position > list->GetSize()) return 0;
  list->Bytes()[position - 1] = value;
  return 1;
}

// value may be null, which turns the call into a test of the position.
int GetBListByte(const CBList* list, int position, std::uint8_t* value) {
  if (!list || position < 1 || position > list->GetSize()) return 0;
  if (value) *value = list->GetData()[position - 1];
  return 1;
}

// The four bytes go in lowest first, whatever the machine's byte order: 258 is stored as 2, 1, 0,
// 0. The last usable position is size - 3, so a list of 6 bytes takes positions 1 to 3.
int SetBListInt(CBList* list, int position, std::int32_t value) {
  if (!list || position < 1 || position > list->GetSize() - 3) return 0;
  std::uint32_t v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) list->Bytes()[position - 1 + i] = static_cast<std::uint8_t>(v >> (8 * i));
  return 1;
}

int GetBListInt(const CBList* list, int position, std::int32_t* value) {
  if (!list || position < 1 || position > list->GetSize() - 3) return 0;
  std::uint32_t v = 0;
  // Each byte is widened to unsigned before the shift, so a top byte of 128 or more does not shift
  // into the sign bit of an int.
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(list->GetData()[position - 1 + i]) << (8 * i);
  if (value) *value = static_cast<std::int32_t>(v);
  return 1;
}

void ShowBListFlags(const CBList* list, int bits) {
  if (!list) {
    PrintMessageInline("None!");
    PrintLineEnd();
    return;
  }
  for (int position = 1; position <= list->GetSize(); ++position) {
    std::uint8_t byte = list->GetData()[position - 1];
    // Zero bytes are passed over, so the positions printed may have gaps.
    if (byte == 0) continue;
    if (!bits) {
      PrintMessage("%d: %d", position, byte);
      continue;
    }
    PrintMessageInline("%d: %d (", position, byte);
    // Highest bit first; the lowest is printed apart so that no blank precedes the bracket. Byte 5
    // at position 3 gives "3: 5 (0 0 0 0 0 1 0 1)".
    for (int bit = 7; bit > 0; --bit) PrintMessageInline("%d ", (byte >> bit) & 1);
    PrintMessage("%d)", byte & 1);
  }
  PrintLineEnd();
}

int InitBListEx(CBListEx* list, int n) { return list && ResizeZeroed(list->Bytes(), n) ? 1 : 0; }

int BListExContains(const CBListEx* list, std::uint8_t value) {
  if (!list || !list->GetData()) return 0;
  const std::uint8_t* data = list->GetData();
  return std::find(data, data + list->GetCount(), value) != data + list->GetCount() ? 1 : 0;
}

// Stricter than the word readers: one word beyond the declared size fails the whole load. "2 4 5
// 6" gives null in out, while "3 4 5" gives a list of 4, 5, 0. The list is handed over only at the
// end, so the error paths delete it themselves.
int LoadCreateBListExOpenFile(std::FILE* file, CBListEx** out) {
  if (!file || !out) {
    PrintMessage("ERROR (LoadCreateBListExOpenFile): Missing param(s)");
    return 0;
  }
  *out = nullptr;
  std::int64_t size = 0;
  ReadNumberOpenFile(file, &size);
  if (size < 1 || size > kMaxBListExSize) {
    PrintMessage("ERROR (LoadCreateBListExOpenFile): Size out of range (%d)", ForPrint(size));
    return 0;
  }
  CBListEx* list = new (std::nothrow) CBListEx;
  if (!list) {
    PrintMessage("ERROR (LoadCreateBListExOpenFile): Failed to create object");
    return 0;
  }
  if (!InitBListEx(list, static_cast<int>(size))) {
    PrintMessage("ERROR (LoadCreateBListExOpenFile): Failed to init object");
    delete list;
    return 0;
  }
  int read = 0;
  while (char* word = ReadWordAfterBlankOpenFile(file)) {
    if (read >= size) {
      PrintMessage("ERROR (LoadCreateBListExOpenFile): List exceeds declared size");
      delete list;
      return 0;
    }
    list->Bytes()[read++] = static_cast<std::uint8_t>(LeadingNumber(word));
  }
  *out = list;
  return 1;
}

// ---- Word lists ----

int LoadCreateWORDArrayOpenFile(std::FILE* file, int max, std::uint16_t** values, int* count) {
  // The line carries no count; max only bounds it. A longer line prints a message and still
  // succeeds with its first max values. The caller frees the array.
  if (!file || !values || !count) {
    PrintMessage("ERROR (LoadCreateWORDArrayOpenFile): Missing param(s)");
    return 0;
  }
  *values = nullptr;
  *count = 0;
  if (max < 1 || max > INT16_MAX) {
    PrintMessage("ERROR (LoadCreateWORDArrayOpenFile): Max size out of range (%d)", static_cast<std::int16_t>(max));
    return 0;
  }
  // The number of words is known only after reading, so they go into a buffer of max elements
  // first and are then copied to an array of the exact length.
  std::vector<std::uint16_t> buffer;
  if (!ResizeZeroed(buffer, max)) {
    PrintMessage("ERROR (LoadCreateWORDArrayOpenFile): Could not allocate array buffer of %d elements", max);
    return 0;
  }
  int read = ReadLineValues(file, max, "ERROR (LoadCreateWORDArrayOpenFile): Array exceeds max size (%d)", max,
                            StoreWord, buffer.data());
  // An empty line is a success with count 0, and the one-byte block keeps its array from being
  // null.
  std::uint16_t* array = static_cast<std::uint16_t*>(std::malloc(read ? read * sizeof(std::uint16_t) : 1));
  if (!array) {
    PrintMessage("ERROR (LoadCreateWORDArrayOpenFile): Could not allocate array of %d elements", read);
    return 0;
  }
  std::copy(buffer.begin(), buffer.begin() + read, array);
  *values = array;
  *count = read;
  return 1;
}

CWList* LoadCreateWORDListOpenFile(std::FILE* file, int max) {
  std::uint16_t* values = nullptr;
  int count = 0;
  if (!LoadCreateWORDArrayOpenFile(file, max, &values, &count)) return nullptr;
  CWList* list = new (std::nothrow) CWList;
  if (list) {
    // The exception is caught here so that control still reaches the free of values below.
    try {
      list->Words().assign(values, values + count);
    } catch (...) {
      delete list;
      list = nullptr;
    }
  }
  std::free(values);
  if (!list) PrintMessage("ERROR (LoadCreateWORDListOpenFile): Failed to create object");
  return list;
}

// A size of 0 means the line starts with its own count; any other size is taken as given and all
// words are values. The list gets the full size, with zeros for words the line lacks.
CWList* LoadCreateWListSWOpenFile(std::FILE* file, std::uint16_t size) {
  std::uint16_t* values = nullptr;
  std::uint16_t actualSize = 0;
  if (!ReadSizedWordArraySW(file, &values, size, &actualSize, nullptr)) return nullptr;
  CWList* list = new (std::nothrow) CWList;
  if (list) {
    try {
      list->Words().assign(values, values + actualSize);
    } catch (...) {
      delete list;
      list = nullptr;
    }
  }
  std::free(values);
  if (!list) PrintMessage("ERROR (LoadCreateWListSWOpenFile): Failed to create object");
  return list;
}

// No count is written, so the line reads back through a reader that is told the size or a maximum,
// unless prefix supplies the count. An empty list writes nothing at all, not even the prefix, and
// counts as success.
int WriteSizedWordArraySW(std::FILE* file, const CWList* list, const char* prefix) {
  if (!file || !list) {
    PrintMessage("ERROR (WriteSizedWordArraySW): Missing or invalid parameter(s)");
    return 0;
  }
  if (list->GetCount() == 0) return 1;
  if (prefix) std::fputs(prefix, file);
  for (std::uint16_t v : list->Words()) std::fprintf(file, "%d ", v);
  std::fputc('\n', file);
  // The stream's error mark stays set once raised, so an earlier failed write on the same file
  // also gives 0 here.
  return std::ferror(file) ? 0 : 1;
}

// ---- Word arrays ----

void ZeroWordArray(CWordArray* array) {
  if (!array) return;
  array->Items().clear();
  array->SetCount(0);
}

// Takes over buffer, which must come from malloc or its kin: it is freed on every path, even
// without an array.
void SetWordArrayBuffer(CWordArray* array, std::uint16_t* buffer, int capacity, int count) {
  if (!array) {
    std::free(buffer);
    return;
  }
  ZeroWordArray(array);
  if (buffer && capacity > 0) {
    try {
      // Copies capacity elements, not just count, so the spare room behind the used part is kept.
      array->Items().assign(buffer, buffer + capacity);
    } catch (...) {
      array->Items().clear();
    }
  }
  array->SetCount(count);
  std::free(buffer);
}

// n is the room wanted beyond the current count, not a total. Growing by at least 8 saves repeated
// resizing for single appends: capacity 10, count 9 and n 3 give capacity 18. The count itself
// does not change.
int GrowWordArray(CWordArray* array, int n) {
  if (!array || n < 0) return 0;
  if (array->GetCapacity() >= array->GetCount() + n) return 1;
  try {
    array->Items().resize(static_cast<std::size_t>(array->GetCapacity()) + std::max(n, 8), 0);
  } catch (...) {
    return 0;
  }
  return 1;
}

int AppendWordArray(CWordArray* array, std::uint16_t value) { return AppendWordArrayN(array, &value, 1); }

int AppendWordArrayN(CWordArray* array, const std::uint16_t* values, int n) {
  if (!array || !values || n < 0 || !GrowWordArray(array, n)) return 0;
  int count = array->GetCount();
  // GetItems is asked after the growth because a resize may move the storage. For the same reason
  // values must not point into this array.
  std::copy(values, values + n, array->GetItems() + count);
  array->SetCount(count + n);
  return 1;
}

int WordArrayContains(const CWordArray* array, std::uint16_t value) {
  if (!array || !array->GetItems()) return 0;
  const std::uint16_t* items = array->GetItems();
  // Only the first GetCount items are searched, so the zeros in spare room do not make 0 appear to
  // be contained.
  return std::find(items, items + array->GetCount(), value) != items + array->GetCount() ? 1 : 0;
}

// ---- Sized arrays on one line ----

int ReadSizedWordArray(std::FILE* file, std::uint16_t** values, std::int16_t* count, int limit) {
  return ReadSized(file, values, count, limit, "ReadSizedWordArray", StoreWord);
}

int ReadSizedByteArray(std::FILE* file, std::uint8_t** values, std::int16_t* count, int limit) {
  return ReadSized(file, values, count, limit, "ReadSizedByteArray", StoreByte);
}

// With size 0 the line "4 7 8" gives 7, 8, 0, 0, sizeOut 4 and readCount 2; with size 4 the same
// line gives 4, 7, 8, 0 and readCount 3. On failure sizeOut and readCount are left untouched.
int ReadSizedWordArraySW(std::FILE* file, std::uint16_t** values, std::uint16_t size, std::uint16_t* sizeOut,
                         std::uint16_t* readCount) {
  if (values) *values = nullptr;
  if (!file || !values) {
    PrintMessage("ERROR (ReadSizedWordArraySW): Missing or invalid parameter(s)");
    return 0;
  }
  std::int64_t n = size;
  if (n == 0) {
    ReadNumberOpenFile(file, &n);
    if (n < 0 || n > kMaxSizedCount) {
      PrintMessage("ERROR (ReadSizedWordArraySW): Invalid list size %d", ForPrint(n));
      return 0;
    }
  }
  if (n == 0) {
    PrintMessage("ERROR (ReadSizedWordArraySW): Invalid list size 0");
    return 0;
  }
  // Zeroed, so the values the line does not give are defined.
  std::uint16_t* array = static_cast<std::uint16_t*>(std::calloc(static_cast<std::size_t>(n), sizeof(std::uint16_t)));
  if (!array) {
    PrintMessage("ERROR (ReadSizedWordArraySW): Could not allocate list size %d", static_cast<int>(n));
    return 0;
  }
  int read = ReadLineValues(file, static_cast<int>(n), "ERROR (ReadSizedWordArraySW): Allocation size %d too small",
                            static_cast<int>(n), StoreWord, array);
  *values = array;
  if (sizeOut) *sizeOut = static_cast<std::uint16_t>(n);
  if (readCount) *readCount = static_cast<std::uint16_t>(read);
  return 1;
}

// Puts the count in front, the form ReadSizedWordArray expects: 5 and 6 become "2 5 6 ". An empty
// array is refused, as the reader refuses a count of 0.
int WriteSizedWordArray(std::FILE* file, const std::uint16_t* values, std::int16_t count) {
  if (!file || !values || count < 1) {
    PrintMessage("ERROR (WriteSizedWordArray): Missing or invalid parameter(s)");
    return 0;
  }
  std::fprintf(file, "%d ", count);
  for (int i = 0; i < count; ++i) std::fprintf(file, "%d ", values[i]);
  std::fputc('\n', file);
  return std::ferror(file) ? 0 : 1;
}
