// Templates from data files filled by the engine itself: data text is never handed to printf.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// One value a template may take: a text for "%s", a number for "%d", "%i" and "%u".
struct CTemplateArg {
  static CTemplateArg Text(const char* text) { return {true, text ? text : "", 0}; }
  static CTemplateArg Number(std::int64_t number) { return {false, nullptr, number}; }

  bool isText;
  const char* text;
  std::int64_t number;
};

// Fills a template with its values in order. A conversion ("%", flags "-+ 0#", a width, a precision and
// an "h", "hh", "l" or "ll" size) is filled when its type fits the next value: "s" a text, "d", "i" or "u"
// a number ("u" shows the number as an unsigned 32-bit value, "h" and "hh" cut it as printf would). Any
// other "%" stays as it stands and takes no value; "%%" gives "%". Widths and precisions are held to
// kMaxTemplateWidth, so a template from a file cannot ask for an unbounded text.
std::string FillTemplate(const char* templateText, std::span<const CTemplateArg> args);

constexpr int kMaxTemplateWidth = 255;
