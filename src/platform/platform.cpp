// The installed platform, and the code-page conversion and audio-format check shared by both implementations.
#include "platform/platform.h"

namespace plat {
namespace {

// A function-local static is built on first use, so Install and Get work even when called while
// other files' globals are still being set up.
std::unique_ptr<Platform>& Slot() {
  static std::unique_ptr<Platform> installed;
  return installed;
}

// Code page 1252's characters 0x80-0x9F; 0 marks the five unassigned ones.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char32_t Cp1252ToCode(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) return kCp1252High[c - 0x80] ? kCp1252High[c - 0x80] : U'?';
  return c;
}

// Three bytes are the longest form needed, as no code from Cp1252ToCode exceeds 0x2122. 0x20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

char CodeToCp1252(char32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code < 0x100)) return static_cast<char>(code);
  // The table's zero entries cannot match here, because code 0 has already returned above. 0x0152
  // sits at index 12 and gives 0x8C.
  for (int i = 0; i < 32; ++i) {
    if (kCp1252High[i] == code) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

bool IsSupportedAudioFormat(const AudioFormat& format) {
  return format.rate > 0 && format.channels >= 1 && format.channels <= 8 &&
         (format.bitsPerSample == 8 || format.bitsPerSample == 16);
}

void Install(std::unique_ptr<Platform> platform) {
  // Emptying the slot first means the old platform's destructor runs while IsInstalled() is false,
  // not with its successor already in place. A null argument leaves nothing installed.
  Slot().reset();
  Slot() = std::move(platform);
}

// Valid only between Install and Uninstall, since an empty slot has nothing to refer to.
Platform& Get() { return *Slot(); }

bool IsInstalled() { return Slot() != nullptr; }

void Uninstall() { Slot().reset(); }

std::string Cp1252ToUtf8(const char* text, std::size_t count) {
  std::string out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) AppendUtf8(out, Cp1252ToCode(static_cast<unsigned char>(text[i])));
  return out;
}

std::string Utf8ToCp1252(const std::string& text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t code;
    int extra;
    if (c < 0x80) {
      code = c;
      extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
      code = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      code = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      code = c & 0x07;
      extra = 3;
    } else {
      out += '?';
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      // Stops at the end of the text or at a byte that is not of the form 10xxxxxx.
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    out += CodeToCp1252(code);
    i += extra + 1;
  }
  return out;
}

}  // namespace plat
