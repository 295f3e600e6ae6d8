// The vector frame renderer: element goldens, placement and scale, mirroring, conditions, nesting, failures.
#include "graphics/vector_renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "graphics/vector_test_util.h"
#include "support/console_capture.h"

namespace {

using vectortest::Art;
using vectortest::BlackImage;
using vectortest::LoadFrames;

class VectorRendererTest : public ::testing::Test {
 protected:
  // Frame 1 of the text drawn into a fresh black target; the render's result.
  int Render(const std::string& frames, int w, int h, float scale = 1.0f, int bx = 0, int by = 0,
             std::uint16_t id = 1) {
    set = LoadFrames(dir, "FS: 40\n" + frames, &log);
    EXPECT_TRUE(set) << log;
    target = BlackImage(w, h);
    renderer.SetVFrameRendererTarget(target.get());
    renderer.SetVFrameRendererSet(set.get());
    ConsoleCapture capture;
    const int result = renderer.RenderVFrameByID(id, bx, by, scale, scale);
    log = capture.Take();
    return result;
  }
  std::string Drawn() const { return Art(*target); }

  TempDir dir;
  std::unique_ptr<CVFrameSet> set;
  std::unique_ptr<CBArray> target;
  CVFRenderer renderer;
  std::string log;
};

TEST_F(VectorRendererTest, EachDrawingElementMatchesItsGolden) {
  vectortest::WriteImage(dir, "red.til", 2, 2, 255, 0, 0);
  struct Case {
    const char* name;
    const char* elements;
    const char* golden;
  };
  const Case cases[] = {
      {"line", "LINE 0 0 5 0\nCOLOR 255 0 0\nLINE 1 1 1 3\n",
       "WWWWWW\n.R....\n.R....\n.R....\n"},
      {"box", "COLOR 0 255 0\nBOX 4 3 2 1\n", "......\n..GGG.\n..GGG.\n..GGG.\n"},
      {"vfill", "VFILL 1 1 3 1\n", "......\n.WWW..\n.WWW..\n.WWW..\n"},
      {"vfill toward row 0", "TYPE 1\nVFILL 1 2 2 2\n", ".WW...\n.WW...\n.WW...\n......\n"},
      {"hfill", "HFILL 3 0 3 1\n", "...WWW\n...WWW\n......\n......\n"},
      {"hfillfvl both sides", "HFILLFVL 2 1 2 2\n", "......\nWWWWWW\nWWWWWW\n......\n"},
      {"hfillfvl left", "HFILLFVL 2 2 3 1\n", "......\n......\nWWW...\nWWW...\n"},
      {"pixels", "COLOR 0 0 255\nPIXELS 2 0 0 5 3\n", "B.....\n......\n......\n.....B\n"},
      {"pattern box", "PPATBOX 6 4 1 1 -OFFSET 1 0 -FAST\n", ".W.W.W\n......\n.W.W.W\n......\n"},
      {"image keyed black", "IMAGE red.til\nOFFSET 4 2\nIMAGE red.til\n", "RR....\nRR....\n....RR\n....RR\n"},
      {"cline truncating", "CLINE 0 0 5 3 -RT 1\n", "WW....\n..WW..\n....W.\n.....W\n"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Render(std::string("F: 1 12\n") + c.elements, 6, 4), 1) << c.name << log;
    EXPECT_EQ(Drawn(), c.golden) << c.name;
  }
}

TEST_F(VectorRendererTest, OffsetIsInTargetCellsForEndsAndScaledForImages) {
  vectortest::WriteImage(dir, "red.til", 1, 1, 255, 0, 0);
  ASSERT_EQ(Render("F: 1 3\nOFFSET 4 0\nLINE 0 0 10 0\nIMAGE red.til\n", 16, 2, 0.5f), 1) << log;
  EXPECT_EQ(Drawn(), "..R.WWWWWW......\n................\n");
  // The image's corner is the offset times the render scale: (2, 0), while the line moved a whole row.
  ASSERT_EQ(Render("F: 1 3\nOFFSET 4 1\nLINE 0 0 10 0\nIMAGE red.til\n", 16, 2, 0.5f), 1) << log;
  EXPECT_EQ(Drawn(), "..R.............\n....WWWWWW......\n");
  ASSERT_EQ(Render("F: 1 2\nOFFSET 4 0\nIMAGE red.til\n", 16, 1, 0.5f, 3), 1);
  EXPECT_EQ(Drawn(), ".....R..........\n");
  // At full scale the image lands on the offset itself.
  ASSERT_EQ(Render("F: 1 2\nOFFSET 4 0\nIMAGE red.til\n", 16, 1, 1.0f, 3), 1);
  EXPECT_EQ(Drawn(), ".......R........\n");
}

TEST_F(VectorRendererTest, MirrorFlagsTurnEachEndAboutTheTarget) {
  ASSERT_EQ(Render("F: 1 3\nREV 1 0 1 0\nLINE 0 1 0 1\n", 16, 3), 1);
  EXPECT_EQ(Drawn(), "................\n...............W\n................\n");
  // Only the first end is mirrored: the line runs across the whole row.
  ASSERT_EQ(Render("F: 1 3\nREV 1 0 0 0\nLINE 0 0 0 0\n", 16, 1), 1);
  EXPECT_EQ(Drawn(), "WWWWWWWWWWWWWWWW\n");
  ASSERT_EQ(Render("F: 1 3\nREV 0 1 0 1\nLINE 2 0 2 0\n", 4, 3), 1);
  EXPECT_EQ(Drawn(), "....\n....\n..W.\n");
  // Mirroring does not apply to pixel blocks.
  ASSERT_EQ(Render("F: 1 3\nREV 15 0 0 0\nPIXELS 1 0 0\n", 4, 1), 1);
  EXPECT_EQ(Drawn(), "W...\n");
}

TEST_F(VectorRendererTest, ConditionOnScaleChoosesABranch) {
  const std::string frame =
      "F: 1 11\nCSCALE 0.5 0.5\nCOLOR 255 0 0\nBOX 0 0 0 0\nCELSE\nOFFSET 1 0\nCOLOR 0 255 0\nBOX 0 0 0 0\n"
      "CEND\nOFFSET 2 0\nCOLOR 0 0 255\nBOX 0 0 0 0\n";
  struct Case {
    float scale;
    const char* golden;
  };
  for (const Case& c : {Case{1.0f, "R.B\n"}, Case{0.5f, "R.B\n"}, Case{0.25f, ".GB\n"}}) {
    ASSERT_EQ(Render(frame, 3, 1, c.scale), 1) << c.scale;
    EXPECT_EQ(Drawn(), c.golden) << c.scale;
  }
  // Either axis below its threshold takes the second branch.
  set = LoadFrames(dir, "FS: 1\n" + frame);
  target = BlackImage(3, 1);
  renderer.SetVFrameRendererTarget(target.get());
  renderer.SetVFrameRendererSet(set.get());
  ASSERT_EQ(renderer.RenderVFrameByID(1, 0, 0, 1.0f, 0.25f), 1);
  EXPECT_EQ(Drawn(), ".GB\n");
}

TEST_F(VectorRendererTest, AdjustmentsApplyOnlyBelowFullScale) {
  const std::string frame = "F: 1 3\nRA 2 0\nRA2 1 0\nLINE 0 0 4 0\n";
  ASSERT_EQ(Render(frame, 8, 1, 1.0f), 1);
  EXPECT_EQ(Drawn(), "WWWWW...\n");
  // At 0.5: x1 = 0 * 0.5 + 2, x2 = 4 * 0.5 + 1.
  ASSERT_EQ(Render(frame, 8, 1, 0.5f), 1);
  EXPECT_EQ(Drawn(), "..WW....\n");
}

TEST_F(VectorRendererTest, FrameElementDrawsInPlaceAndResetsTheDrawingState) {
  ASSERT_EQ(Render("F: 1 4\nCOLOR 255 0 0\nFRAME 2\nBOX 1 0 1 0\n"
                   "F: 2 2\nCOLOR 0 0 255\nBOX 0 0 0 0\n",
                   3, 1),
            1);
  // The box after FRAME is white, not red.
  EXPECT_EQ(Drawn(), "BW.\n");
}

// One renderer draws many placements and may be given other targets: what it keeps from one render (the state a
// FRAME element resets to, the target's sides for mirroring) must follow each render's own placement and target.
TEST_F(VectorRendererTest, KeptTermsFollowEachRendersPlacementAndTarget) {
  const std::string nested = "F: 1 3\nFRAME 2\nLINE 2 0 2 0\nF: 2 1\nTEST\n";
  struct Case {
    float scale;
    int bx;
    const char* drawn;
  } cases[] = {{1.0f, 0, "..W....\n"}, {1.0f, 3, ".....W.\n"}, {0.5f, 3, "....W..\n"}, {0.5f, 0, ".W.....\n"}};
  for (const Case& c : cases) {
    ASSERT_EQ(Render(nested, 7, 1, c.scale, c.bx), 1) << c.bx;
    EXPECT_EQ(Drawn(), c.drawn) << c.scale << " " << c.bx;
  }
  const std::string mirrored = "F: 1 4\nREV 1 0 1 0\nFRAME 2\nREV 1 0 1 0\nLINE 0 0 0 0\nF: 2 1\nTEST\n";
  ASSERT_EQ(Render(mirrored, 16, 1), 1);
  EXPECT_EQ(Drawn(), "...............W\n");
  // A narrower target given next mirrors about its own width.
  ASSERT_EQ(Render(mirrored, 8, 1), 1);
  EXPECT_EQ(Drawn(), ".......W\n");
}

TEST_F(VectorRendererTest, NestingStopsAtThirtyTwoLevels) {
  auto chain = [](int frames) {
    std::string text;
    for (int i = 1; i < frames; ++i) text += "F: " + std::to_string(i) + " 1\nFRAME " + std::to_string(i + 1) + "\n";
    return text + "F: " + std::to_string(frames) + " 1\nBOX 0 0 0 0\n";
  };
  EXPECT_EQ(Render(chain(32), 1, 1), 1);
  EXPECT_EQ(Drawn(), "W\n");
  EXPECT_EQ(Render(chain(33), 1, 1), 0);
  EXPECT_EQ(Drawn(), ".\n");
  EXPECT_EQ(Render("F: 1 2\nBOX 0 0 0 0\nFRAME 1\n", 1, 1), 0);
  EXPECT_EQ(renderer.RenderVFrame(nullptr, 0, 0, 1.0f, 1.0f, 0), 0);
  EXPECT_EQ(renderer.RenderVFrame(set->GetByID(1), 0, 0, 1.0f, 1.0f, 32), 0);
}

TEST_F(VectorRendererTest, ARenderStopsPastItsElementBound) {
  // 31 frames of two FRAME elements each would draw the last frame's box 2^31 times.
  std::string text;
  for (int i = 1; i < 32; ++i) {
    const std::string next = "FRAME " + std::to_string(i + 1) + "\n";
    text += "F: " + std::to_string(i) + " 2\n" + next + next;
  }
  text += "F: 32 1\nBOX 0 0 0 0\nF: 33 1\nBOX 1 0 1 0\n";
  EXPECT_EQ(Render(text, 2, 1), 0);
  EXPECT_EQ(log, "ERROR (RenderVFrame): More than 1048576 elements in one render\n");
  EXPECT_EQ(Drawn(), "W.\n");
  // The next render has its own bound.
  ConsoleCapture capture;
  EXPECT_EQ(renderer.RenderVFrameByID(33, 0, 0, 1.0f, 1.0f), 1);
  EXPECT_EQ(capture.Take(), "");
  EXPECT_EQ(Drawn(), "WW\n");
}

TEST_F(VectorRendererTest, FailingElementKeepsWhatWasDrawnBefore) {
  struct Case {
    const char* name;
    const char* elements;
  };
  const Case cases[] = {
      {"line end outside", "LINE 0 0 9 0\n"},
      {"box end outside", "BOX 0 0 0 -1\n"},
      {"frame absent", "FRAME 9\n"},
      {"imageref onto a line", "IMAGEREF 0 1\n"},
      {"imageref frame absent", "IMAGEREF 7 1\n"},
      {"pattern box too large", "PPATBOX 5 1 0 0 -FAST\n"},
      {"vfill outside", "VFILL 0 0 0 4\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Render(std::string("F: 1 4\nBOX 0 0 0 0\n") + c.elements + "BOX 1 0 1 0\n", 3, 2), 0) << c.name;
    EXPECT_EQ(Drawn(), "W..\n...\n") << c.name;
  }
  // Without a frame set, FRAME and IMAGEREF fail too.
  set = LoadFrames(dir, "FS: 1\nF: 1 2\nBOX 0 0 0 0\nFRAME 1\n");
  CVFRenderer bare;
  target = BlackImage(1, 1);
  bare.SetVFrameRendererTarget(target.get());
  EXPECT_EQ(bare.RenderVFrameByID(1, 0, 0, 1.0f, 1.0f), 0);
  EXPECT_EQ(bare.RenderVFrame(set->GetByID(1), 0, 0, 1.0f, 1.0f, 0), 0);
  EXPECT_EQ(Drawn(), "W\n");
}

TEST_F(VectorRendererTest, ImageRefFindsTheImageOfAPosition) {
  vectortest::WriteImage(dir, "red.til", 1, 1, 255, 0, 0);
  vectortest::WriteImage(dir, "green.til", 1, 1, 0, 255, 0);
  ASSERT_EQ(Render("F: 1 4\nOFFSET 1 0\nIMAGEREF 0 3\nIMAGE green.til\nIMAGEREF 2 1\n"
                   "F: 2 1\nIMAGE red.til\n",
                   3, 1),
            1)
      << log;
  EXPECT_EQ(Drawn(), ".R.\n");
  // The red image at the offset covers the green one drawn there before.
}

TEST_F(VectorRendererTest, PixelBlocksFollowTheScaleAndStayInsideTheTarget) {
  ASSERT_EQ(Render("F: 1 1\nPIXELS 2 0 0 2 1\n", 6, 4, 2.0f), 1);
  EXPECT_EQ(Drawn(), "WW....\nWW....\n....WW\n....WW\n");
  ASSERT_EQ(Render("F: 1 1\nPIXELS 2 0 0 8 4\n", 4, 2, 0.25f), 1);
  EXPECT_EQ(Drawn(), "W...\n..W.\n");
  // Blocks across the edges are cut; those wholly outside draw nothing.
  ASSERT_EQ(Render("F: 1 1\nPIXELS 3 0 0 2 1 -32768 32767\n", 4, 3, 3.0f, -1, -1), 1);
  EXPECT_EQ(Drawn(), "WW..\nWW..\n....\n");
}

TEST_F(VectorRendererTest, ExtremeDataNeverWritesOutsideTheTarget) {
  vectortest::WriteImage(dir, "red.til", 3, 3, 255, 0, 0);
  const char* frames[] = {
      "F: 1 2\nSCALE 1e30 1e30\nPIXELS 2 1 1 -1 -1\n",
      "F: 1 2\nSCALE 1e30 -1e30\nIMAGE red.til\n",
      "F: 1 3\nOFFSET 32767 -32768\nSCALE 1e-30 1e-30\nPPATBOX 4096 4096 0 0\n",
      "F: 1 2\nRA 1e30 -1e30\nPIXELS 1 5 5\n",
      "F: 1 2\nSCALE -3 -3\nIMAGE red.til\n",
      "F: 1 2\nSCALE 100 100\nIMAGE red.til\n",
      "F: 1 2\nOFFSET -32768 32767\nIMAGE red.til\n",
  };
  for (const char* f : frames) {
    Render(f, 4, 4, 0.5f, 2, 2);
    Render(f, 4, 4, 3.0e38f, 2147483647, -2147483647);
  }
}

TEST_F(VectorRendererTest, TraceAndStateDumpPrintTheirLines) {
  ASSERT_EQ(Render("F: 1 3\nDBGON\nLINE 0 0 3 0\nDBG\n", 4, 1), 1);
  EXPECT_NE(log.find("*** LINE:  E#2  TP: 0 0 3 0\n"), std::string::npos) << log;
  EXPECT_NE(log.find("x1: 0 * 1 (0) + 0  OS: 0 + 0 + 0  R: 0\n"), std::string::npos) << log;
  EXPECT_NE(log.find("x2: 3 * 1 (3) + 0  OS: 0 + 0 + 0  R: 0\n"), std::string::npos) << log;
  EXPECT_NE(log.find("*** DBG: E#3\nX: ST 0  SC 1  ESC 1  OS 0  EOS 0\n"), std::string::npos) << log;
}

// Random frame sets of every element kind, nested and conditional, some with ends outside the target, drawn at
// the placements of a first-person view. The hash of every render's pixels and result was recorded from the plain
// element-by-element renderer: a faster path must draw exactly the same.
TEST_F(VectorRendererTest, RandomFramesDrawTheRecordedPixels) {
  vectortest::WriteImage(dir, "red.til", 3, 2, 255, 0, 0);
  std::uint32_t state = 12345;
  auto next = [&state](int n) {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fff) % n;
  };
  auto coord = [&](int extent) { return std::to_string(next(extent + 8) - 2); };
  auto scale = [&] {
    static const char* kScales[] = {"1", "0.5", "2", "0.75", "1.5", "-1", "0.3"};
    return std::string(kScales[next(7)]);
  };
  auto element = [&](int frame, int frames) -> std::string {
    const std::string x1 = coord(64), y1 = coord(48), x2 = coord(64), y2 = coord(48);
    const std::string ends = x1 + " " + y1 + " " + x2 + " " + y2 + "\n";
    switch (next(21)) {
      case 0: case 1: return "COLOR " + std::to_string(next(256)) + " " + std::to_string(next(256)) + " 7\n";
      case 2: case 3: return "LINE " + ends;
      case 4: return "BOX " + ends;
      case 5: return "VFILL " + ends;
      case 6: return "HFILL " + ends;
      case 7: return "HFILLFVL " + x1 + " " + y1 + " " + y2 + " " + std::to_string(next(4)) + "\n";
      case 8: return "CLINE " + x1 + " " + y1 + " " + x2 + " " + y2 + " -RT " + std::to_string(next(2)) + " -RAM 0.5\n";
      case 9: return "PIXELS 3 " + x1 + " " + y1 + " " + x2 + " " + y2 + " " + coord(64) + " " + coord(48) + "\n";
      case 10: return "PPATBOX " + std::to_string(next(20)) + " " + std::to_string(next(20)) + " " +
                      std::to_string(next(3)) + " 1" + (next(2) ? " -FAST\n" : " -OFFSET 1 1\n");
      case 11: return "SCALE " + scale() + " " + scale() + "\n";
      case 12: return "OFFSET " + std::to_string(next(40) - 8) + " " + std::to_string(next(30) - 8) + "\n";
      case 13: return next(2) ? "RA 0.5 -1.25\n" : "RA2 -0.75 1.5\n";
      case 14: return "REV " + std::to_string(next(2)) + " " + std::to_string(next(2)) + " " +
                      std::to_string(next(2)) + " " + std::to_string(next(2)) + "\n";
      case 15: return "TYPE " + std::to_string(next(4)) + "\n";
      case 16: return std::string("CSCALE ") + (next(2) ? "0.5 0.5\n" : "0.2 0.9\n");
      case 17: return next(2) ? "CELSE\n" : "CEND\n";
      case 18: return "IMAGE red.til\n";
      case 19: return "IMAGEREF 0 1\n";
      default: return frame < frames ? "FRAME " + std::to_string(frame + 1 + next(frames - frame)) + "\n" : "TEST\n";
    }
  };
  struct Placement {
    int x, y;
    float scale;
  };
  static constexpr Placement kPlacements[] = {{0, 0, 1.0f}, {16, 8, 0.5f}, {24, 12, 0.25f}, {28, 14, 0.125f},
                                              {31, 15, 1.0f / 1024}, {5, -3, 0.75f}};
  std::uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](std::uint64_t v) { hash = (hash ^ v) * 1099511628211ull; };
  int drawn = 0;
  constexpr int kFrames = 5;
  // Renders every frame of the set at every placement into a fresh target, mixing each result and the target
  // into the hash; a point given is drawn after each render.
  auto renderScene = [&](const std::string& text, const VFPixelsRec* point) {
    set = LoadFrames(dir, text, &log);
    ASSERT_TRUE(set) << log << text;
    target = BlackImage(64, 48);
    renderer.SetVFrameRendererTarget(target.get());
    renderer.SetVFrameRendererSet(set.get());
    for (const Placement& p : kPlacements) {
      for (std::uint16_t id = 1; id <= kFrames; ++id) {
        const int result = renderer.RenderVFrameByID(id, p.x, p.y, p.scale, p.scale);
        drawn += result;
        mix(static_cast<std::uint64_t>(result));
        if (point) renderer.DrawVFramePixels(point);
        for (int i = 0; i < target->ByteSize(); ++i) mix(target->Data()[i]);
      }
    }
  };
  for (int scene = 0; scene < 60; ++scene) {
    std::string text = "FS: 40\n";
    for (int f = 1; f <= kFrames; ++f) {
      const int count = 1 + next(12);
      text += "F: " + std::to_string(f) + " " + std::to_string(count) + "\n";
      // Position 1 an image, so IMAGEREF 0 1 sometimes finds one.
      if (next(2)) text += "IMAGE red.til\n";
      else text += element(f, kFrames);
      for (int e = 1; e < count; ++e) text += element(f, kFrames);
    }
    renderScene(text, nullptr);
  }
  EXPECT_GT(drawn, 600);
  EXPECT_EQ(hash, 6111540696916597084ull) << drawn;

  // Frames of colours, lines and boxes only, small enough that far placements shrink them to one cell (and the
  // last frame nests the others): they must draw, and leave the colour, as when their elements run one by one.
  // A PIXELS point drawn after each render shows the colour the render left.
  auto leafElement = [&](int extent) -> std::string {
    const std::string ends = coord(extent) + " " + coord(extent) + " " + coord(extent) + " " + coord(extent) + "\n";
    switch (next(7)) {
      case 0: case 1: return "COLOR " + std::to_string(next(256)) + " " + std::to_string(next(256)) + " 9\n";
      case 2: case 3: return "LINE " + ends;
      case 4: return "BOX " + ends;
      case 5: return "TEST\n";
      default: return "FRAME " + std::to_string(1 + next(4)) + "\n";
    }
  };
  VFPixelsRec point;
  point.count = 2;
  point.values = {3, 2};
  hash = 14695981039346656037ull;
  drawn = 0;
  for (int scene = 0; scene < 60; ++scene) {
    std::string text = "FS: 10\n";
    for (int f = 1; f <= kFrames; ++f) {
      const int count = 1 + next(8);
      text += "F: " + std::to_string(f) + " " + std::to_string(count) + "\n";
      for (int e = 0; e < count; ++e) {
        std::string line = leafElement(f == 1 ? 2 : 24);
        if (f < kFrames && line.rfind("FRAME", 0) == 0) line = "TEST\n";
        text += line;
      }
    }
    renderScene(text, &point);
  }
  EXPECT_GT(drawn, 900);
  EXPECT_EQ(hash, 14209059275859175559ull) << drawn;
}

TEST_F(VectorRendererTest, TargetsMustHoldFourBytePixels) {
  CBArray twoByte;
  ASSERT_EQ(twoByte.Create(4, 4, 2), 1);
  EXPECT_EQ(renderer.SetVFrameRendererTarget(&twoByte), 0);
  CBArray empty;
  EXPECT_EQ(renderer.SetVFrameRendererTarget(&empty), 0);
  EXPECT_EQ(renderer.RenderVFrameByID(1, 0, 0, 1.0f, 1.0f), 0);
}

}  // namespace
