// Tests of the gathered game-command table against the command-name table and the not-built list.
#include "script_commands/script_command_rows.h"

#include <gtest/gtest.h>

#include <map>

#include "script/command_table.h"
#include "script_commands/unbuilt_script_commands.h"

// Every game command has a handler row or waits on the not-built list, never both and never neither; rows
// and list name only game commands of the command-name table, each once.
TEST(ScriptCommandRows, EveryGameCommandIsHandledOrListedAsNotBuilt) {
  std::map<int, int> rows;
  std::map<int, int> unbuilt;
  for (const CScriptCommandRow& row : GetScriptCommandRows()) {
    EXPECT_NE(row.handler, nullptr) << row.code;
    EXPECT_EQ(FindScriptCommandRow(row.code), &row) << "a second row for code " << row.code;
    ++rows[row.code];
  }
  for (std::uint16_t code : GetUnbuiltScriptCommands()) {
    EXPECT_TRUE(IsUnbuiltScriptCommand(code)) << code;
    ++unbuilt[code];
  }
  for (const auto* list : {&rows, &unbuilt}) {
    for (const auto& [code, count] : *list) {
      EXPECT_EQ(count, 1) << "code " << code << " listed " << count << " times";
      EXPECT_NE(GetScriptCommandName(static_cast<std::uint16_t>(code)), nullptr) << "no command word: " << code;
      EXPECT_FALSE(IsBuiltInScriptCode(static_cast<std::uint16_t>(code))) << "a built-in statement: " << code;
      EXPECT_NE(code, kCmdTest) << "Test has no action";
    }
  }
  for (const CScriptCommandName& word : GetScriptCommandTable()) {
    if (IsBuiltInScriptCode(word.code) || word.code == kCmdTest) continue;
    const bool handled = rows.count(word.code) != 0;
    const bool listed = unbuilt.count(word.code) != 0;
    EXPECT_TRUE(handled != listed) << word.name << (handled ? " has a row and is listed as not built"
                                                            : " has no row and is not listed as not built");
  }
}
