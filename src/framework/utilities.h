// Small shared helpers: time seed and text, heap texts, case-insensitive compares, bits, array moves, pixels.
#pragma once

#include <cstddef>
#include <cstdint>

// Time.
int GetTimeSeed();
// "H:%d M:%d S:%d MS:%d" of the local time, cut to size.
void GetTimeText(char* out, std::size_t size);

// Heap texts (freed with std::free).
char* AllocString(const char* text);
int UpdateAllocString(char** text, const char* newText);

// Case.
void LowerCaseCopy(const char* source, char* target, int n);
// Lower-cased copy of at most 511 characters in the shared line buffer, terminated.
char* LowerCaseScratch(const char* text);
int EqualNoCaseN(const char* a, const char* b, int n);

// Scanning texts.
void SkipSpaces(const char** cursor, int max);
void SkipSpaces(char** cursor, int max);
int IsDigitChar(int c);
// Takes the next word off a text (at most 4096 characters looked at) into word, cut to wordSize - 1.
int ParseStringArg(const char** cursor, char* word, std::size_t wordSize);
int ParseStringArg(char** cursor, char* word, std::size_t wordSize);
int FilterPrintableKey(int key);

// Bits.
std::uint8_t* SetBits(std::uint8_t* value, std::uint8_t mask, int on);
int TestBits(int value, int mask);
std::uint8_t BitRangeMask(int low, int high);

int GreatestCommonDivisor(int a, int b);
int MoveShortArrayItem(std::int16_t* values, int size, std::uint16_t from, std::uint16_t to);
int MoveShortArrayItem(std::uint16_t* values, int size, std::uint16_t from, std::uint16_t to);
int MoveIntArrayItem(std::int32_t* values, int size, std::uint16_t from, std::uint16_t to);

// Pixels: byte 0 blue, 1 green, 2 red, 3 zero.
std::uint8_t* PackRGBPixel(std::uint8_t* cell, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
void UnpackRGBPixel(std::uint32_t pixel, std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue);
int CellEqualsValue(int x, int y, const std::uint8_t* value, const std::uint8_t* cells, int width, int height,
                    int bytesPerCell);

// The cheat menu's random-number check.
int UtilityBenchmarks();
