// Stepping the script runner through a 1,000-line loop of built-in statements, against a plain walk of the lines.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_ratio.h"

#include "script/command_table.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "script/script_loader.h"

namespace {

constexpr int kLoopLines = 1000;

void SetArgs(CScriptLine* line, std::initializer_list<const char*> args) {
  line->AllocScriptLineArgs(static_cast<int>(args.size()));
  int i = 0;
  for (const char* a : args) line->SetScriptLineArgCopy(i++, a);
}

// Line 1 resets the safety count, the last line jumps back to 1; between them a mix of statements that do not
// jump (state checks that fail, Def lines, NOOPs).
CScriptProgram* MakeLoopProgram() {
  auto* program = new CScriptProgram;
  program->Init(kLoopLines, 0);
  for (int i = 0; i < kLoopLines; ++i) {
    auto* line = new CScriptLine;
    if (i == 0) {
      line->code = kCmdSetSafety;
      SetArgs(line, {"2000"});
    } else if (i == kLoopLines - 1) {
      line->code = kCmdGoto;
      SetArgs(line, {"P1"});
    } else if (i % 3 == 0) {
      line->code = kCmdCheckState;
      SetArgs(line, {"ERROR", "1"});
    } else if (i % 3 == 1) {
      line->code = kCmdDef;
      SetArgs(line, {"value", "7"});
    } else {
      line->code = kCmdNoop;
    }
    program->Add(static_cast<std::uint16_t>(i + 1), line);
  }
  return program;
}

void BM_StepBuiltInLoop(benchmark::State& state) {
  CScriptProgram* program = MakeLoopProgram();
  CScriptEngine engine;
  engine.AttachScriptProgram(program);
  bench::TimeWithRatio(
      state,
      [&] {
        // As at the start of a turn's run, so that the run's work ceiling never ends the measured loop.
        engine.ResetScriptWorkCount();
        for (int i = 0; i < kLoopLines; ++i) benchmark::DoNotOptimize(engine.StepScriptEngine());
      },
      [&] {
        unsigned sum = 0;
        for (int i = 0; i < kLoopLines; ++i) sum += static_cast<const CScriptLine*>(program->GetAt(i))->code;
        benchmark::DoNotOptimize(sum);
      });
  if (engine.IsScriptDone()) state.SkipWithError("the loop ended");
  state.SetItemsProcessed(state.iterations() * kLoopLines);
  FreeScriptProgram(program);
}
BENCHMARK(BM_StepBuiltInLoop)->UseManualTime();

}  // namespace
