// Vector frames: positions, deletion by ID, deep copy, recolouring and the images of a frame.
#include "graphics/vector_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "support/console_capture.h"

namespace {

// Returns a 2 by 2 image of four-byte cells, zeroed except for its first byte. Tests tell images
// apart, and a copy from its source, by reading that byte back through Data()[0].
std::unique_ptr<CBArray> Image(std::uint8_t first) {
  auto image = std::make_unique<CBArray>();
  image->Create(2, 2, 4);
  image->Fill(0);
  image->Data()[0] = first;
  return image;
}

// Positions run from 1 to the capacity. An add returns the position it filled, or 0 when the frame
// is full, so each expected result here also pins where the element went.
TEST(VectorFrameTest, ElementsFillTheFirstEmptyPositionUpToTheCapacity) {
  CVFrame frame;
  ASSERT_EQ(frame.Init(3), 1);
  // A frame takes its capacity once. The refused call leaves it at 3, which the later adds show by
  // still reaching position 3.
  EXPECT_EQ(frame.Init(2), 0);
  EXPECT_EQ(frame.AddElement(kVFLine, VFLineRec{1, 2, 3, 4}), 1);
  EXPECT_EQ(frame.AddElement(kVFCEnd, std::monostate()), 2);
  // Storing kVFEmpty frees position 1, so the next add returns 1 although position 2 is taken, and
  // the one after it skips on to 3.
  EXPECT_EQ(frame.SetElement(1, kVFEmpty, std::monostate()), 1);
  EXPECT_EQ(frame.AddElement(kVFColor, VFColorRec{1, 2, 3}), 1);
  EXPECT_EQ(frame.AddElement(kVFTest, std::monostate()), 3);
  EXPECT_EQ(frame.AddElement(kVFTest, std::monostate()), 0);
  EXPECT_EQ(frame.GetType(1), kVFColor);
  EXPECT_EQ(frame.GetType(0), 0);
  EXPECT_EQ(frame.GetType(4), 0);
  // Position 1 now holds a colour, and asking for a record of another type gives null instead of a
  // misread one.
  EXPECT_EQ(frame.GetRecord<VFLineRec>(1), nullptr);
  CVFrame tooBig;
  EXPECT_EQ(tooBig.Init(kMaxVFrameElements + 1), 0);
  EXPECT_EQ(tooBig.Init(-1), 0);
}

// Capacity is only the highest position allowed, while GetStoredEnd tells how far elements have
// really been stored. A frame of the largest capacity therefore starts with a stored end of 0.
TEST(VectorFrameTest, RoomIsMadeAsElementsAreStored) {
  CVFrame frame;
  ASSERT_EQ(frame.Init(kMaxVFrameElements), 1);
  EXPECT_EQ(frame.GetCapacity(), kMaxVFrameElements);
  EXPECT_EQ(frame.GetStoredEnd(), 0);
  // A position that holds nothing yet reads as empty; one past the capacity does not exist.
  ASSERT_NE(frame.GetElement(100), nullptr);
  EXPECT_EQ(frame.GetElement(100)->type, kVFEmpty);
  EXPECT_EQ(frame.GetElement(kMaxVFrameElements + 1), nullptr);
  // Storing an empty element past the stored end succeeds but makes no room, because such a
  // position already reads as empty.
  EXPECT_EQ(frame.SetElement(100, kVFEmpty, std::monostate()), 1);
  EXPECT_EQ(frame.GetStoredEnd(), 0);
  EXPECT_EQ(frame.AddElement(kVFTest, std::monostate()), 1);
  EXPECT_EQ(frame.GetStoredEnd(), 1);
  ASSERT_EQ(frame.SetElement(kMaxVFrameElements, kVFColor, VFColorRec{1, 2, 3}), 1);
  EXPECT_EQ(frame.GetRecord<VFColorRec>(kMaxVFrameElements)->blue, 3);
  EXPECT_EQ(frame.SetElement(kMaxVFrameElements + 1, kVFTest, std::monostate()), 0);
  // Adds still take the first empty position.
  EXPECT_EQ(frame.AddElement(kVFTest, std::monostate()), 2);
}

TEST(VectorFrameTest, DeleteByIDEmptiesTheSlot) {
  CVFrameSet set;
  ASSERT_EQ(set.Init(2), 1);
  auto frame = std::make_unique<CVFrame>();
  frame->Init(1);
  ASSERT_EQ(set.AddCircular(5, &frame), 1);
  // The three refused calls (null set, ID 0, an ID not in the set) must leave frame 5 alone, or
  // the delete after them would not return 1.
  EXPECT_EQ(DeleteVFrameByID(nullptr, 5), 0);
  EXPECT_EQ(DeleteVFrameByID(&set, 0), 0);
  EXPECT_EQ(DeleteVFrameByID(&set, 6), 0);
  EXPECT_EQ(DeleteVFrameByID(&set, 5), 1);
  EXPECT_EQ(set.GetByID(5), nullptr);
  // Looking at the slot itself shows that it was emptied, not just that the ID can no longer be
  // found.
  EXPECT_EQ(set.GetAt(0), nullptr);
}

// Position 3 is never set, so a copy that packed its elements together would move those at 4 and 5
// and fail here.
TEST(VectorFrameTest, CopyIsDeepAndKeepsPositions) {
  CVFrame source;
  ASSERT_EQ(source.Init(5), 1);
  source.SetElement(1, kVFImage, Image(7));
  source.SetElement(2, kVFPixels, VFPixelsRec{4, {1, 2, 3, 4}});
  source.SetElement(4, kVFCLine, VFCLineRec{1, 2, 3, 4, 1, 0.5f});
  source.SetElement(5, kVFCElse, std::monostate());
  CVFrame target;
  ASSERT_EQ(InitByCopyVFrame(&source, &target), 1);
  ASSERT_EQ(target.GetCapacity(), 5);
  EXPECT_EQ(target.GetType(3), kVFEmpty);
  EXPECT_EQ(target.GetType(5), kVFCElse);
  ASSERT_NE(target.GetImageAt(1), nullptr);
  EXPECT_NE(target.GetImageAt(1), source.GetImageAt(1));
  // Writing 9 into the source after the copy must not reach the target, which still reads 7.
  source.GetImageAt(1)->Data()[0] = 9;
  EXPECT_EQ(target.GetImageAt(1)->Data()[0], 7);
  EXPECT_EQ(target.GetRecord<VFPixelsRec>(2)->values, (std::vector<std::int16_t>{1, 2, 3, 4}));
  EXPECT_EQ(target.GetRecord<VFCLineRec>(4)->shift, 0.5f);

  ConsoleCapture capture;
  EXPECT_EQ(InitByCopyVFrame(&source, &target), 0);
  EXPECT_EQ(capture.Take(), "ERROR (InitByCopyVFrame): Frame already initialized\n");
  // A source without positions leaves the target as it is.
  CVFrame empty;
  // This returns 1 although the target is already initialized, so an empty source has to be
  // noticed before the target is checked.
  EXPECT_EQ(InitByCopyVFrame(&empty, &target), 1);
  // An element whose record is missing ends the copy at its position.
  CVFrame broken;
  broken.Init(2);
  // The type and the record need not match for a copy: a box holding a line record passes, while
  // the colour without a record at position 2 stops it. Position 1 stays copied in the target
  // after the failure.
  broken.SetElement(1, kVFBox, VFLineRec{});
  broken.SetElement(2, kVFColor, std::monostate());
  CVFrame partial;
  capture.Take();
  EXPECT_EQ(InitByCopyVFrame(&broken, &partial), 0);
  EXPECT_EQ(capture.Take(), "ERROR (InitByCopyVFrame): Copy failed for entity 2\n");
  EXPECT_EQ(partial.GetType(1), kVFBox);
}

TEST(VectorFrameTest, RecolouringChangesOnlyEqualColours) {
  CVFrame frame;
  frame.Init(4);
  frame.AddElement(kVFColor, VFColorRec{255, 0, 0});
  frame.AddElement(kVFColor, VFColorRec{255, 0, 1});
  frame.AddElement(kVFColor, std::monostate());
  const VFColorRec red{255, 0, 0}, blue{0, 0, 255};
  ConsoleCapture capture;
  // Position 1 equals red in all three parts and turns blue; position 2 differs by 1 in its blue
  // part and stays. The colour without a record at position 3 makes the result 0, but the change
  // already made at position 1 is kept.
  EXPECT_EQ(ReplaceVFColor(&frame, &red, &blue), 0);
  EXPECT_EQ(capture.Take(), "ERROR (ReplaceVFColor): Missing frame 3\n");
  EXPECT_EQ(*frame.GetRecord<VFColorRec>(1), blue);
  EXPECT_EQ(*frame.GetRecord<VFColorRec>(2), (VFColorRec{255, 0, 1}));
  capture.Take();
  EXPECT_EQ(ReplaceVFColor(nullptr, &red, &blue), 0);
  EXPECT_EQ(GetVFrameImage(nullptr, 1), nullptr);
  EXPECT_EQ(capture.Take(), "ERROR (ReplaceVFColor): Missing param(s)\nERROR (ReplaceVFColor): Missing param(s)\n");
}

TEST(VectorFrameTest, ImagesAreCountedFromOneInPositionOrder) {
  CVFrame frame;
  frame.Init(4);
  frame.SetElement(2, kVFImage, Image(1));
  frame.SetElement(4, kVFImage, Image(2));
  // The line between the two images takes a position but no image number, so image 1 is at
  // position 2 and image 2 at position 4.
  frame.SetElement(3, kVFLine, VFLineRec{});
  // Number 0 gives the first image, the same as number 1.
  EXPECT_EQ(GetVFrameImage(&frame, 0)->Data()[0], 1);
  EXPECT_EQ(GetVFrameImage(&frame, 1)->Data()[0], 1);
  EXPECT_EQ(GetVFrameImage(&frame, 2)->Data()[0], 2);
  EXPECT_EQ(GetVFrameImage(&frame, 3), nullptr);
  EXPECT_TRUE(VFrameHoldsImage(&frame, GetVFrameImage(&frame, 2)));
}

}  // namespace
