// Templates from data files filled by the engine itself: data text is never handed to printf.
#include "framework/text_template.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// One parsed conversion: everything between the "%" and the type letter, already bounded.
struct CConversion {
  char flags[6] = {};
  int flagCount = 0;
  int width = -1;
  int precision = -1;
  int sizeShift = 0;  // 0 none, 1 "h", 2 "hh"; "l" and "ll" change nothing for 64-bit values
  char type = 0;
  const char* end = nullptr;  // the character after the type letter
};

int ReadDigits(const char** cursor) {
  int value = 0;
  while (**cursor >= '0' && **cursor <= '9') {
    value = std::min(value * 10 + (**cursor - '0'), kMaxTemplateWidth);
    ++*cursor;
  }
  return value;
}

// false when the text after "%" is no conversion this filler knows.
bool ParseConversion(const char* start, CConversion* out) {
  const char* p = start;
  while (*p && std::strchr("-+ 0#", *p)) {
    if (out->flagCount < 5 && !std::strchr(out->flags, *p)) out->flags[out->flagCount++] = *p;
    ++p;
  }
  if (*p >= '0' && *p <= '9') out->width = ReadDigits(&p);
  if (*p == '.') {
    ++p;
    out->precision = ReadDigits(&p);
  }
  if (*p == 'h') {
    ++p;
    out->sizeShift = 1;
    if (*p == 'h') {
      ++p;
      out->sizeShift = 2;
    }
  } else if (*p == 'l') {
    ++p;
    if (*p == 'l') ++p;
  }
  if (*p != 's' && *p != 'd' && *p != 'i' && *p != 'u') return false;
  out->type = *p;
  out->end = p + 1;
  return true;
}

bool Fits(const CConversion& conversion, const CTemplateArg& arg) {
  return (conversion.type == 's') == arg.isText;
}

// A text is padded here; the format built for a number holds only flags, digits and a fixed type, so it is safe
// for snprintf.
void AppendConversion(std::string* out, const CConversion& conversion, const CTemplateArg& arg) {
  if (conversion.type == 's') {
    // A precision bounds the text; without one the whole text is appended after the padding.
    std::size_t length = std::strlen(arg.text);
    if (conversion.precision >= 0) length = std::min<std::size_t>(length, conversion.precision);
    const std::size_t width = conversion.width > 0 ? static_cast<std::size_t>(conversion.width) : 0;
    const std::size_t pad = width > length ? width - length : 0;
    const bool left = std::strchr(conversion.flags, '-') != nullptr;
    if (!left) out->append(pad, ' ');
    out->append(arg.text, length);
    if (left) out->append(pad, ' ');
    return;
  }
  char format[32];
  int n = std::snprintf(format, sizeof(format), "%%%s", conversion.flags);
  if (conversion.width >= 0) n += std::snprintf(format + n, sizeof(format) - n, "%d", conversion.width);
  if (conversion.precision >= 0) n += std::snprintf(format + n, sizeof(format) - n, ".%d", conversion.precision);
  char piece[2 * kMaxTemplateWidth + 32];
  if (conversion.type == 'u') {
    std::uint64_t value = static_cast<std::uint32_t>(arg.number);
    if (conversion.sizeShift == 1) value = static_cast<std::uint16_t>(value);
    if (conversion.sizeShift == 2) value = static_cast<std::uint8_t>(value);
    std::snprintf(format + n, sizeof(format) - n, "llu");
    std::snprintf(piece, sizeof(piece), format, static_cast<unsigned long long>(value));
  } else {
    std::int64_t value = arg.number;
    if (conversion.sizeShift == 1) value = static_cast<std::int16_t>(value);
    if (conversion.sizeShift == 2) value = static_cast<std::int8_t>(value);
    std::snprintf(format + n, sizeof(format) - n, "lld");
    std::snprintf(piece, sizeof(piece), format, static_cast<long long>(value));
  }
  out->append(piece);
}

}  // namespace

std::string FillTemplate(const char* templateText, std::span<const CTemplateArg> args) {
  std::string out;
  if (!templateText) return out;
  std::size_t next = 0;
  const char* p = templateText;
  while (*p) {
    if (*p != '%') {
      out.push_back(*p++);
      continue;
    }
    if (p[1] == '%') {
      out.push_back('%');
      p += 2;
      continue;
    }
    CConversion conversion;
    if (next < args.size() && ParseConversion(p + 1, &conversion) && Fits(conversion, args[next])) {
      AppendConversion(&out, conversion, args[next++]);
      p = conversion.end;
      continue;
    }
    out.push_back(*p++);
  }
  return out;
}
