// The gathered game-command table: the topic files' rows, indexed by code for the executor.
#include "script_commands/script_command_rows.h"

#include <array>
#include <vector>

#include "script/command_table.h"

namespace {

using TopicRows = std::span<const CScriptCommandRow> (*)();

// One entry per topic file.
constexpr std::array<TopicRows, 2> kTopics{GetMessageCommandRows, GetEffectCommandRows};

struct GatheredRows {
  std::vector<CScriptCommandRow> rows;
  // Indexed by code; the first row of a code wins (the table test refuses a second).
  std::vector<const CScriptCommandRow*> byCode;
};

const GatheredRows& Gathered() {
  static const GatheredRows gathered = [] {
    GatheredRows g;
    for (TopicRows topic : kTopics) {
      for (const CScriptCommandRow& row : topic()) g.rows.push_back(row);
    }
    g.byCode.assign(kLastGameCommandCode + 1, nullptr);
    for (const CScriptCommandRow& row : g.rows) {
      if (row.code <= kLastGameCommandCode && !g.byCode[row.code]) g.byCode[row.code] = &row;
    }
    return g;
  }();
  return gathered;
}

}  // namespace

std::span<const CScriptCommandRow> GetScriptCommandRows() { return Gathered().rows; }

const CScriptCommandRow* FindScriptCommandRow(std::uint16_t code) {
  const GatheredRows& g = Gathered();
  return code < g.byCode.size() ? g.byCode[code] : nullptr;
}
