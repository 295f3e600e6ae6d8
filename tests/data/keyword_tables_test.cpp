// Keyword tables: every row of every table, the number rule, widths and the reverse tables.
#include "data/keyword_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One parser with its table, so that a single loop can check them all. The result is widened to
// int because the parsers return different types.
struct Parser {
  const char* name;
  const CKeywordTable* table;
  int (*parse)(const char*);
};

// #fn turns the function's name into the trace text. The lambda captures nothing, so it converts
// to the plain function pointer in Parser, and its cast hides the parser's own return type.
#define PARSER(fn, table) {#fn, &table, [](const char* w) { return static_cast<int>(fn(w)); }}

// A parser is covered by the loop below through its row here, so a new one needs a row as well.
const Parser kParsers[] = {
    PARSER(ParseEncType, kEncTypeTable),         PARSER(ParseBehavior, kBehaviorTable),
    PARSER(ParseItemType, kItemTypeTable),       PARSER(ParseItemRefType, kItemRefTypeTable),
    PARSER(ParseLinkType, kLinkTypeTable),       PARSER(ParseLocationKind, kLocationKindTable),
    PARSER(ParsePosType, kPosTypeTable),         PARSER(ParsePowerType, kPowerTypeTable),
    PARSER(ParseEffectKind, kEffectKindTable),   PARSER(ParseModType, kModTypeTable),
    PARSER(ParseResKind, kResKindTable),         PARSER(ParseSpellEffect, kSpellEffectTable),
    PARSER(ParseSaveType, kSaveTypeTable),       PARSER(ParseOfferKind, kOfferKindTable),
    PARSER(ParseAIAttackType, kAIAttackTypeTable), PARSER(ParseSBField, kSBFieldTable),
    PARSER(ParseSecurity, kSecurityTable),       PARSER(ParseFXColor, kFXColorTable),
    PARSER(ParsePartySplit, kPartySplitTable),
};

TEST(KeywordTablesTest, EveryRowAndTheNumberRuleOfEveryParser) {
  for (const Parser& p : kParsers) {
    SCOPED_TRACE(p.name);
    const int width = p.table->width;
    // The expectations below take whatever is not 8 to be 16, so another width has to stop the
    // test here.
    ASSERT_TRUE(width == 8 || width == 16);
    for (int i = 0; i < p.table->count; ++i) {
      const CKeywordRow& row = p.table->rows[i];
      EXPECT_EQ(p.parse(row.word), row.value) << row.word;
      // Exact and case-sensitive: neither lower case nor a trailing blank matches.
      std::string lower(row.word);
      // Lowered by hand for A to Z, so the locale has no say in it. A word that has no capitals
      // stays the same and is left out of the mismatch check.
      for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      if (lower != row.word) {
        EXPECT_EQ(p.parse(lower.c_str()), 0) << lower;
      }
      EXPECT_EQ(p.parse((std::string(row.word) + " ").c_str()), 0) << row.word;
    }
    EXPECT_EQ(p.parse("UNKNOWNWORD"), 0);
    EXPECT_EQ(p.parse(""), 0);
    EXPECT_EQ(p.parse(nullptr), 0);
    EXPECT_EQ(p.parse("12abc"), 12);
    EXPECT_EQ(p.parse("9"), 9);
    EXPECT_EQ(p.parse("  7"), 7);
    // Numbers keep the low bits of the table's width: 300 - 256 = 44 in 8 bits, 70000 - 65536 =
    // 4464 in 16 bits, and 70000 leaves 112 in 8 bits.
    EXPECT_EQ(p.parse("-1"), width == 8 ? 255 : 65535);
    EXPECT_EQ(p.parse("300"), width == 8 ? 44 : 300);
    EXPECT_EQ(p.parse("70000"), width == 8 ? 112 : 4464);
    // Far beyond 32 bits: no overflow, a value of the table's width.
    const int huge = p.parse("999999999999999999999999");
    EXPECT_LE(huge, width == 8 ? 255 : 65535);
  }
}

TEST(KeywordTablesTest, EdgeCasesOfTheTables) {
  EXPECT_EQ(ParseBehavior("HOSTILE"), 3);
  EXPECT_EQ(ParseBehavior("hostile"), 0);
  // The word exists in the table of names but not in the one for parsing, so it reads as unknown.
  EXPECT_EQ(ParseBehavior("TEST"), 0);
  EXPECT_EQ(ParseItemType("ICONTAINER"), 16);
  EXPECT_EQ(ParseItemType("CONTAINER"), 12);
  // A word that merely begins with a table word is no match, and having no digits either it gives
  // 0.
  EXPECT_EQ(ParseItemType("CONTAINERS"), 0);
  EXPECT_EQ(ParseLocationKind("4"), 4);
  EXPECT_EQ(ParseSecurity("SAFE"), 101);
  EXPECT_EQ(ParseSecurity("100"), 100);
  EXPECT_EQ(ParseFXColor("-1"), 65535);
  EXPECT_EQ(ParseModType("-1"), 255);
  EXPECT_EQ(ParseSBField("300"), 44);
  // The same 0 that an unknown word gives, so a caller cannot tell the two apart by the result.
  EXPECT_EQ(ParseOfferKind("NONE"), 0);
  // Shared words keep each table's own number.
  EXPECT_EQ(ParseEncType("SCRIPT"), 6);
  EXPECT_EQ(ParseItemType("SCRIPT"), 17);
  EXPECT_EQ(ParsePowerType("SCRIPT"), 13);
  EXPECT_EQ(ParseSpellEffect("SCRIPT"), 9);
  EXPECT_EQ(ParseLinkType("NORMAL"), 1);
  EXPECT_EQ(ParseAIAttackType("ZOOM"), 3);
}

// Ties a value-to-word function to its own table and to the table that reads the words back.
struct Namer {
  const char* name;
  const CKeywordTable* names;
  const CKeywordTable* parseTable;
  const char* (*get)(std::uint8_t);
};

const Namer kNamers[] = {
    {"GetBehaviorKeyword", &kBehaviorNames, &kBehaviorTable, GetBehaviorKeyword},
    {"GetItemRefTypeKeyword", &kItemRefTypeNames, &kItemRefTypeTable, GetItemRefTypeKeyword},
    {"GetLinkTypeKeyword", &kLinkTypeNames, &kLinkTypeTable, GetLinkTypeKeyword},
    {"GetModTypeKeyword", &kModTypeNames, &kModTypeTable, GetModTypeKeyword},
    {"GetResKindKeyword", &kResKindNames, &kResKindTable, GetResKindKeyword},
};

TEST(KeywordTablesTest, NamedValuesParseBackExceptTheBehaviourTest) {
  for (const Namer& n : kNamers) {
    SCOPED_TRACE(n.name);
    int named = 0;
    // Walks the whole 8-bit range, so gaps are met as null and skipped. The count of named values
    // must equal the row count, which fails if two rows share a value.
    for (int v = 0; v < 256; ++v) {
      const char* word = n.get(static_cast<std::uint8_t>(v));
      if (!word) continue;
      ++named;
      const int parsed = ParseKeyword(*n.parseTable, word);
      // Value 13 is the one exception: it has a name, but the parse table does not take that name
      // back.
      if (n.get == GetBehaviorKeyword && v == 13) {
        EXPECT_STREQ(word, "TEST");
        EXPECT_EQ(parsed, 0);
      } else {
        EXPECT_EQ(parsed, v) << word;
      }
    }
    EXPECT_EQ(named, n.names->count);
  }
}

TEST(KeywordTablesTest, ValuesWithoutWords) {
  // Value 0 differs by table: modifiers and resources name it, while behaviours, item references
  // and links give null. Callers have to check for null before printing.
  EXPECT_STREQ(GetModTypeKeyword(0), "NONE");
  EXPECT_EQ(GetModTypeKeyword(7), nullptr);
  EXPECT_EQ(GetItemRefTypeKeyword(0), nullptr);
  EXPECT_EQ(GetItemRefTypeKeyword(4), nullptr);
  EXPECT_EQ(GetBehaviorKeyword(0), nullptr);
  EXPECT_EQ(GetBehaviorKeyword(9), nullptr);
  EXPECT_EQ(GetBehaviorKeyword(10), nullptr);
  EXPECT_STREQ(GetBehaviorKeyword(13), "TEST");
  EXPECT_EQ(GetBehaviorKeyword(14), nullptr);
  EXPECT_EQ(GetLinkTypeKeyword(0), nullptr);
  EXPECT_STREQ(GetLinkTypeKeyword(5), "ENTERBORDER");
  EXPECT_STREQ(GetResKindKeyword(0), "NONE");
  EXPECT_EQ(GetResKindKeyword(4), nullptr);
}

}  // namespace
