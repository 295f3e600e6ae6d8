// The vector-frame file: keywords and their records, the ring of frames, options, image steps and bad input.
#include "graphics/vector_frame_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/vector_test_util.h"
#include "support/console_capture.h"

namespace {

using vectortest::LoadFrames;

// log holds the console output of the latest LoadFrames call, so checks on it speak only about the
// load just made.
class VectorFrameFileTest : public ::testing::Test {
 protected:
  // The added line end ties a message to the end of a line; text in front of it is allowed. A
  // message ending in "file name " therefore matches only when the printed name is empty.
  bool Logged(const std::string& line) const { return log.find(line + "\n") != std::string::npos; }
  TempDir dir;
  std::string log;
};

TEST_F(VectorFrameFileTest, EveryKeywordMakesItsRecord) {
  vectortest::WriteImage(dir, "a.til", 2, 2, 0, 0, 0);
  // The frame has 24 positions for 24 known keywords, so "UNKNOWN" or the LINE inside the block
  // comment would overflow it and fail the load if they made a record. The PIXELS values run on
  // into the next line and end at "extra"; the CLINE options end at "ignored".
  auto set = LoadFrames(dir,
                        "VORANTHIELKOSS V1\n# comment\n/*\nLINE 9 9 9 9\n*/\nFS: 4\n"
                        "F: 7 24\nLINE 1 -2 3 4\nIMAGE a.til\nIMAGEREF 3 2\nVFILL 1 2 3 4\nHFILL 5 6 7 8\n"
                        "HFILLFVL 1 2 3 2\nBOX 0 0 1 1\nFRAME 9\nCOLOR 256 1 2\nREV 1 0 0 5\nSCALE 0.5 +2\n"
                        "OFFSET -3 4\nRA 1.5 2.5\nRA2 .25 1e1\nTYPE 259\nCSCALE 0.5 0.5\nCEND\nCELSE\n"
                        "PIXELS 3 1 2 3 4\n5 6 extra\nCLINE 0 0 5 5 -RT 1 -RAM 0.5 ignored\n"
                        "PPATBOX 4 3 1 2 -OFFSET 257 2 -FAST\nDBGON\nDBG\nTEST\nUNKNOWN 1 2\n",
                        &log);
  ASSERT_TRUE(set) << log;
  const CVFrame* f = set->GetByID(7);
  ASSERT_NE(f, nullptr);
  const std::uint16_t types[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
  for (int i = 0; i < 24; ++i) EXPECT_EQ(f->GetType(i + 1), types[i]) << i;
  EXPECT_EQ(f->GetRecord<VFLineRec>(1)->y1, -2);
  EXPECT_EQ(f->GetRecord<VFImageRefRec>(3)->position, 2);
  EXPECT_EQ(f->GetRecord<VFHFillFVLRec>(6)->side, 2);
  EXPECT_EQ(f->GetRecord<VFFrameRec>(8)->frameID, 9);
  // Byte fields keep the low 8 bits: 256 becomes 0 here, the type 259 becomes 3 and the column
  // offset 257 becomes 1.
  EXPECT_EQ(*f->GetRecord<VFColorRec>(9), (VFColorRec{0, 1, 2}));
  // The four numbers are switches for bits 0 to 3, and 5 counts as set just like 1: "1 0 0 5"
  // gives 1 + 8 = 9.
  EXPECT_EQ(f->GetRecord<VFRevRec>(10)->flags, 0x09);
  EXPECT_EQ(f->GetRecord<VFFloatPairRec>(11)->y, 2.0f);
  EXPECT_EQ(f->GetRecord<VFOffsetRec>(12)->x, -3);
  EXPECT_EQ(f->GetRecord<VFFloatPairRec>(14)->x, 0.25f);
  EXPECT_EQ(f->GetRecord<VFTypeRec>(15)->type, 3);
  // A pixel has two values, so the 3 in the line stands for 6 numbers.
  EXPECT_EQ(f->GetRecord<VFPixelsRec>(19)->count, 6);
  EXPECT_EQ(f->GetRecord<VFPixelsRec>(19)->values, (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(f->GetRecord<VFCLineRec>(20)->roundingType, 1);
  EXPECT_EQ(f->GetRecord<VFCLineRec>(20)->shift, 0.5f);
  const VFPPatBoxRec* box = f->GetRecord<VFPPatBoxRec>(21);
  EXPECT_EQ(box->flags, kPPatBoxFast);
  EXPECT_EQ(box->columnOffset, 1);
  EXPECT_EQ(box->rowOffset, 2);
  EXPECT_EQ(box->rowGap, 2);
}

TEST_F(VectorFrameFileTest, RingOfFramesReplacesTheOldest) {
  // Frame 3 finds both slots taken and goes into slot 0, over frame 1; frame 2 stays in slot 1.
  // CLINE without options must leave rounding and shift at 0.
  auto set = LoadFrames(dir, "FS: 2\nF: 1 0\nF: 2 0\nF: 3 1\nCLINE 1 1 2 2\n", &log);
  ASSERT_TRUE(set) << log;
  EXPECT_EQ(set->GetByID(1), nullptr);
  ASSERT_NE(set->GetByID(3), nullptr);
  EXPECT_EQ(set->GetIDAt(0), 3);
  EXPECT_EQ(set->GetIDAt(1), 2);
  EXPECT_EQ(set->GetByID(3)->GetRecord<VFCLineRec>(1)->roundingType, 0);
  EXPECT_EQ(set->GetByID(3)->GetRecord<VFCLineRec>(1)->shift, 0.0f);
}

TEST_F(VectorFrameFileTest, DeclaredPositionsCostNothingUntilUsed) {
  // Every frame declares the most positions a frame may have; the file is a few kilobytes.
  std::string text = "FS: 2000\n";
  // Storing all declared positions up front would take 2000 x 65535 = 131,070,000 entries.
  for (int id = 1; id <= 2000; ++id) text += "F: " + std::to_string(id) + " 65535\n";
  text += "TEST\n";
  auto set = LoadFrames(dir, text, &log);
  ASSERT_TRUE(set) << log;
  for (std::uint16_t id : {1, 2000}) {
    const CVFrame* f = set->GetByID(id);
    ASSERT_NE(f, nullptr) << id;
    EXPECT_EQ(f->GetCapacity(), 65535) << id;
    // The single TEST goes to the last frame, so its stored part ends at 1, while frame 1 has the
    // full capacity and nothing stored.
    EXPECT_EQ(f->GetStoredEnd(), id == 2000 ? 1 : 0) << id;
  }
}

TEST_F(VectorFrameFileTest, StartPairTakesElementsAndFrames) {
  CVFrameSet start;
  ASSERT_EQ(start.Init(3), 1);
  CVFrame frame;
  frame.Init(1);
  // With a start pair the file needs no "FS:" line: elements before the first "F:" go into the
  // start frame and new frames into the start set. The results are therefore read from these two
  // objects and not from the return value.
  const CVFrameLoadStart pair{&start, &frame};
  LoadFrames(dir, "BOX 0 0 1 1\nF: 4 1\nTEST\n", &log, &pair);
  EXPECT_EQ(frame.GetType(1), kVFBox);
  ASSERT_NE(start.GetByID(4), nullptr);
  // A failing line keeps what the start set got before it.
  LoadFrames(dir, "F: 5 1\nTEST\nTEST\n", &log, &pair);
  EXPECT_NE(start.GetByID(5), nullptr);
  EXPECT_NE(log.find("ERROR (LoadCreateVFrameSet): Failed"), std::string::npos);
  // A second "FS:" makes a new set (the caller's) and leaves the start set alone.
  auto made = LoadFrames(dir, "FS: 1\nF: 6 0\n", &log, &pair);
  ASSERT_TRUE(made);
  EXPECT_NE(made->GetByID(6), nullptr);
  EXPECT_EQ(start.GetByID(6), nullptr);
}

TEST_F(VectorFrameFileTest, FullRingNeverReplacesTheStartFrame) {
  // The start frame sits in the start set's only slot: the next "F:" line would free it under the caller.
  CVFrameSet start;
  ASSERT_EQ(start.Init(1), 1);
  auto held = std::make_unique<CVFrame>();
  ASSERT_EQ(held->Init(2), 1);
  // AddCircular takes the frame over through held, so the raw pointer is saved first.
  CVFrame* frame = held.get();
  ASSERT_EQ(start.AddCircular(1, &held), 1);
  const CVFrameLoadStart pair{&start, frame};
  LoadFrames(dir, "BOX 0 0 1 1\nF: 2 1\nTEST\n", &log, &pair);
  EXPECT_TRUE(Logged("ERROR (LoadCreateVFrameSet): Frame 2 would replace the start frame")) << log;
  EXPECT_TRUE(Logged("ERROR (LoadCreateVFrameSet): Failed")) << log;
  ASSERT_EQ(start.GetByID(1), frame);
  EXPECT_EQ(frame->GetType(1), kVFBox);
  EXPECT_EQ(start.GetByID(2), nullptr);
  // Another frame of a full ring is replaced as before and the load goes on.
  CVFrameSet ring;
  ASSERT_EQ(ring.Init(2), 1);
  auto oldest = std::make_unique<CVFrame>();
  auto newer = std::make_unique<CVFrame>();
  CVFrame* startFrame = newer.get();
  ASSERT_EQ(ring.AddCircular(1, &oldest), 1);
  ASSERT_EQ(ring.AddCircular(3, &newer), 1);
  // Frame 1 went in first and is the next to be replaced, so frame 2 takes its slot and the start
  // frame, stored as 3, is left alone.
  const CVFrameLoadStart other{&ring, startFrame};
  LoadFrames(dir, "F: 2 1\nTEST\n", &log, &other);
  EXPECT_EQ(log, "");
  EXPECT_EQ(ring.GetByID(1), nullptr);
  ASSERT_NE(ring.GetByID(2), nullptr);
  EXPECT_EQ(ring.GetByID(2)->GetType(1), kVFTest);
  EXPECT_EQ(ring.GetByID(3), startFrame);
}

TEST_F(VectorFrameFileTest, ImageStepsChangeTheCurrentImage) {
  vectortest::WriteImage(dir, "a.til", 4, 4, 0, 0, 0);
  vectortest::WriteImage(dir, "g.til", 2, 2, 0, 255, 0);
  // The box paints the upper left 2 x 2 cells red, ICCOPYIMAGE puts the green image at column 2,
  // row 2, and the line paints two blue cells in row 3. ICREPIMAGECOLOR then turns green into the
  // current blue, which gives "..BB" and "BBBB". IMAGEREFCOPY makes its copy the current image, so
  // the white row appears in image 2 and image 1 stays as it was.
  auto set = LoadFrames(dir,
                        "FS: 2\nF: 1 3\nIMAGE a.til\nICCOLOR 255 0 0\nICIMAGEBOX 0 0 1 1\n"
                        "ICCOPYIMAGE g.til 2 2 0 0 1 1\nICCOLOR 0 0 255\nICIMAGELINE 0 3 1 3\n"
                        "ICREPIMAGECOLOR 0 255 0\nIMAGEREFCOPY 1 1\nICCOLOR 255 255 255\nICIMAGEVFILL 0 3 3 3\n",
                        &log);
  ASSERT_TRUE(set) << log;
  const CVFrame* f = set->GetByID(1);
  EXPECT_EQ(vectortest::Art(*GetVFrameImage(f, 1)), "RR..\nRR..\n..BB\nBBBB\n");
  EXPECT_EQ(vectortest::Art(*GetVFrameImage(f, 2)), "RR..\nRR..\n..BB\nWWWW\n");
}

TEST_F(VectorFrameFileTest, BadLinesFailTheLoadWithTheirMessages) {
  vectortest::WriteImage(dir, "a.til", 4, 4, 0, 0, 0);
  vectortest::WriteImage(dir, "wide.til", 2, 2, 0, 0, 0, 2);
  vectortest::WriteImage(dir, "huge.til", 4097, 1, 0, 0, 0);
  // The file is empty because a subfolder is allowed in a name: this path must fail as an image
  // and not as a file name.
  dir.Write("sub/b.til", "");
  struct Case {
    const char* text;
    const char* message;  // besides the failure line, or ""
  };
  // 65536 positions is one over the maximum, 40000 is over the 16-bit 32767, and "PIXELS 2" needs
  // 4 values but gets 3. The image a.til has columns and rows 0 to 3, so a 4 is already outside,
  // for the target of a copy as for its source. A second "FS:" starts a set without a current
  // frame, so a TEST right after it has nowhere to go.
  const Case cases[] = {
      {"LINE 0 0 1 1\n", ""},
      {"F: 1 1\n", ""},
      {"FS: 1\nF: 1 2\nTEST\nTEST\nTEST\n", ""},
      {"FS: -1\n", ""},
      {"FS: 70000\n", ""},
      {"FS: 1\nF: 70000 1\n", ""},
      {"FS: 1\nF: 1 65536\n", ""},
      {"FS: 1\nF: 1 1\nLINE 0 0 1\n", ""},
      {"FS: 1\nF: 1 1\nLINE 0 0 1 40000\n", ""},
      {"FS: 1\nF: 1 1\nSCALE 1 x\n", ""},
      {"FS: 1\nF: 1 1\nSCALE inf 1\n", ""},
      {"FS: 1\nF: 1 1\nPIXELS 2 1 2 3\n", ""},
      {"FS: 1\nF: 1 1\nPIXELS -1\n", ""},
      {"FS: 1\nF: 1 1\nPIXELS 99999999 1 1\n", ""},
      {"FS: 1\nF: 1 1\nCLINE 0 0 1 1 -RT\n", "ERROR (LoadCreateVFrameSet/CLINE/RT): Missing param"},
      {"FS: 1\nF: 1 1\nCLINE 0 0 1 1 -RAM x\n", "ERROR (LoadCreateVFrameSet/CLINE/RAM): Missing param"},
      {"FS: 1\nF: 1 1\nCLINE 0 0 1 1 -XX 1\n", "ERROR (LoadCreateVFrameSet/CLINE): Invalid option: -XX"},
      {"FS: 1\nF: 1 1\nPPATBOX 1 1 0 0 -OFFSET\n", "ERROR (LoadCreateVFrameSet/PPATBOX/OFFSET): Missing param X"},
      {"FS: 1\nF: 1 1\nPPATBOX 1 1 0 0 -OFFSET 1\n", "ERROR (LoadCreateVFrameSet/PPATBOX/OFFSET): Missing param Y"},
      {"FS: 1\nF: 1 1\nPPATBOX 1 1 0 0 -SLOW\n", "ERROR (LoadCreateVFrameSet/PPATBOX): Invalid option: -SLOW"},
      {"FS: 1\nF: 1 1\nPPATBOX 5000 1 0 0\n", ""},
      {"FS: 1\nF: 1 1\nPPATBOX 1 1 256 0\n", ""},
      {"FS: 1\nF: 1 1\nIMAGE ../a.til\n", "ERROR (LoadCreateVFrameSet/IMAGE): Invalid file name ../a.til"},
      {"FS: 1\nF: 1 1\nIMAGE /etc/passwd\n", "ERROR (LoadCreateVFrameSet/IMAGE): Invalid file name /etc/passwd"},
      {"FS: 1\nF: 1 1\nIMAGE\n", "ERROR (LoadCreateVFrameSet/IMAGE): Invalid file name "},
      {"FS: 1\nF: 1 1\nIMAGE missing.til\n", "ERROR (LoadCreateVFrameSet/IMAGE): Invalid image missing.til"},
      {"FS: 1\nF: 1 1\nIMAGE wide.til\n", "ERROR (LoadCreateVFrameSet/IMAGE): Invalid image wide.til"},
      {"FS: 1\nF: 1 1\nIMAGE huge.til\n", "ERROR (LoadCreateVFrameSet/IMAGE): Invalid image huge.til"},
      {"FS: 1\nF: 1 1\nIMAGE sub/b.til\n", "ERROR (LoadCreateVFrameSet/IMAGE): Invalid image sub/b.til"},
      {"FS: 1\nF: 1 1\nICCOLOR 1 2 3\n", ""},
      {"FS: 1\nF: 1 2\nIMAGE a.til\nICIMAGEBOX 0 0 4 0\n", "ERROR (ICIMAGEBOX): Failed"},
      {"FS: 1\nF: 1 2\nIMAGE a.til\nICIMAGELINE 0 0 0 9\n", "ERROR (ICIMAGELINE): Failed"},
      {"FS: 1\nF: 1 2\nIMAGE a.til\nICIMAGEVFILL 9 0 0 0\n", "ERROR (ICIMAGEVFILL): Failed"},
      {"FS: 1\nF: 1 2\nIMAGE a.til\nICIMAGEBOX 0 0 -1 0\n", ""},
      {"FS: 1\nF: 1 2\nIMAGE a.til\nICCOPYIMAGE a.til 0 0 0 0 4 0\n", "ERROR (ICCOPYIMAGE): Failed"},
      {"FS: 1\nF: 1 2\nIMAGE a.til\nICCOPYIMAGE a.til 4 0 0 0 1 1\n", "ERROR (ICCOPYIMAGE): Failed"},
      {"FS: 1\nF: 1 2\nIMAGE a.til\nICCOPYIMAGE ../a.til 0 0 0 0 1 1\n",
       "ERROR (ICCOPYIMAGE): Invalid file name ../a.til"},
      {"FS: 1\nF: 1 2\nIMAGEREFCOPY 5 1\n", "ERROR (IMAGEREFCOPY): Could not get frame 5"},
      {"FS: 1\nF: 1 2\nIMAGE a.til\nIMAGEREFCOPY 1 2\n", "ERROR (IMAGEREFCOPY): Could not get image 2"},
      {"FS: 1\nF: 1 1\nIMAGE a.til\nIMAGEREFCOPY 1 1\n",
       "ERROR (IMAGEREFCOPY): Could not create add new image to frame"},
      // The frame that held the current image was replaced and freed: no image is current any more.
      {"FS: 1\nF: 1 1\nIMAGE a.til\nF: 2 1\nICIMAGEBOX 0 0 0 0\n", ""},
      {"FS: 1\nF: 1 1\nIMAGE a.til\nFS: 1\nICREPIMAGECOLOR 0 0 0\n", ""},
      {"FS: 1\nF: 1 1\nFS: 1\nTEST\n", ""},
  };
  for (const Case& c : cases) {
    // No set is handed out even if frames were read before the bad line. The closing failure line
    // is required in each case, the specific message only where the table gives one.
    EXPECT_FALSE(LoadFrames(dir, c.text, &log)) << c.text;
    EXPECT_TRUE(Logged("ERROR (LoadCreateVFrameSet): Failed")) << c.text << log;
    if (*c.message) {
      EXPECT_TRUE(Logged(c.message)) << c.text << log;
    }
  }
}

// Each line of a few bytes can load or copy a whole image again: the images of one file are bounded together
// (16 images of 1024 x 1024 cells), so a short file cannot make the loader hold gigabytes.
TEST_F(VectorFrameFileTest, ImagesOfOneFileAreBoundedTogether) {
  vectortest::WriteImage(dir, "big.til", 1024, 1024, 0, 0, 0);
  // One loaded image and 15 copies make 16 x 1,048,576 = 16,777,216 cells, exactly the bound,
  // which is still accepted. The frame has 20 positions, so a 17th image cannot fail for want of a
  // position.
  std::string atBound = "FS: 1\nF: 1 20\nIMAGE big.til\n";
  for (int i = 0; i < 15; ++i) atBound += "IMAGEREFCOPY 1 1\n";
  struct Case {
    const char* lastLine;
    bool loads;
  };
  const Case cases[] = {{"", true}, {"IMAGEREFCOPY 1 1\n", false}, {"IMAGE big.til\n", false}};
  for (const Case& c : cases) {
    auto set = LoadFrames(dir, atBound + c.lastLine, &log);
    EXPECT_EQ(set != nullptr, c.loads) << c.lastLine << log;
    // Comparing with !c.loads also requires that the message is absent when the load succeeds.
    EXPECT_EQ(Logged("ERROR (LoadCreateVFrameSet): More than 16777216 image cells in one file"), !c.loads)
        << c.lastLine << log;
  }
}

TEST_F(VectorFrameFileTest, MissingFileAndEmptyFile) {
  ConsoleCapture capture;
  // The loader is called directly because LoadFrames takes the text of a file. A missing file
  // gives null without a message.
  EXPECT_EQ(LoadCreateVFrameSet(dir.Path().c_str(), "none.dat", nullptr), nullptr);
  EXPECT_EQ(capture.Take(), "");
  // A file with nothing but comments has no "FS:" line, so there is no set; this is not treated as
  // an error and nothing is printed.
  EXPECT_FALSE(LoadFrames(dir, "# nothing\n", &log));
  EXPECT_EQ(log, "");
}

}  // namespace
