// Generator of the sample scenario's tile frames and "TILESET.dat" (run by hand; its output lives in game/DATA1).
// Usage: make_sample_tiles <folder>
#include <cstdio>
#include <string>

#include "framework/last_error.h"
#include "graphics/cell_array.h"

namespace {

// Draws twelve small frames in memory, saves each under a number, then writes the text that ties
// those numbers to tiles. Each picture starts as a Canvas of one colour and is drawn over in later
// calls, so what is drawn last lies on top. Colours reach the cell arrays as the four bytes of a
// Pixel. The frame numbers in main and in kTileSetText must be changed together.
constexpr int kSide = 32;

struct Colour {
  std::uint8_t r, g, b;
};

// One cell's bytes in the order blue, green, red, zero. get() points into the object itself, so a
// temporary Pixel serves only for the call it is written in.
struct Pixel {
  std::uint8_t bytes[4];
  explicit Pixel(Colour c) : bytes{c.b, c.g, c.r, 0} {}
  const std::uint8_t* get() const { return bytes; }
};

const Colour kGrass = {62, 138, 52};
const Colour kGrassDark = {44, 104, 38};
const Colour kGrassLight = {96, 170, 70};
const Colour kWater = {36, 78, 168};
const Colour kWaterLight = {92, 146, 220};
const Colour kMortar = {70, 66, 62};
const Colour kStone = {142, 136, 128};
const Colour kStoneLight = {168, 162, 152};
const Colour kSkin = {232, 190, 150};
const Colour kTunic = {180, 40, 36};
const Colour kBoots = {60, 40, 24};
const Colour kBlack = {0, 0, 0};
// The tunics of the other figures: archer, villager, guard, brute.
const Colour kArcherTunic = {46, 120, 52};
const Colour kVillagerTunic = {150, 110, 60};
const Colour kGuardTunic = {50, 70, 170};
const Colour kBruteTunic = {70, 60, 56};
const Colour kSpark = {255, 244, 170};

CBArray Canvas(Colour base) {
  CBArray a;
  a.Create(kSide, kSide, 4);
  Pixel p(base);
  a.FillPattern(p.get(), 4);
  return a;
}

// Shared by the plain grass frame and by Figure, so a figure's ground matches the tiles around it.
void Grass(CBArray* a) {
  a->DrawPattern(1, 2, 30, 28, Pixel(kGrassDark).get(), 4, 5, 0, 0);
  a->DrawPattern(3, 5, 28, 26, Pixel(kGrassLight).get(), 6, 4, 2, 1);
}

// Two rows of waves that drift right by phase cells per frame.
CBArray Water(int phase) {
  CBArray a = Canvas(kWater);
  Pixel light(kWaterLight);
  for (int row = 6; row < kSide; row += 10) {
    for (int x = phase; x < kSide; x += 11) {
      // The falling stroke is cut at the last column: from x = 30 it ends at 31, not 35. The
      // rising stroke is left out when it would pass the edge.
      const int end = x + 5 < kSide ? x + 5 : kSide - 1;
      a.DrawLine(light.get(), x, row, end, row + 2);
      if (end + 4 < kSide) a.DrawLine(light.get(), end, row + 2, end + 4, row);
    }
  }
  return a;
}

CBArray Wall() {
  CBArray a = Canvas(kMortar);
  Pixel stone(kStone), edge(kStoneLight);
  for (int course = 0; course < 4; ++course) {
    const int y0 = course * 8 + 1, y1 = course * 8 + 7;
    // Odd courses start half a stone to the left. Their first stone, at x = -8, is clipped to
    // columns 0 to 7 and their last, at x = 24, to 25 to 31.
    const int shift = course % 2 ? 8 : 0;
    for (int x = -shift; x < kSide; x += 16) {
      const int x0 = x + 1 < 0 ? 0 : x + 1;
      const int x1 = x + 15 >= kSide ? kSide - 1 : x + 15;
      a.FillBox(stone.get(), x0, y0, x1, y1);
      a.DrawHRun(edge.get(), x0, x1, y1);
    }
  }
  return a;
}

// A small figure standing on grass in a tunic of the colour; row 0 is the bottom row.
CBArray Figure(Colour tunic) {
  CBArray a = Canvas(kGrass);
  Grass(&a);
  CBArray head;
  head.Create(8, 8, 4);
  const std::uint8_t key[4] = {0, 0, 0, 0};
  // The head's background gets the same bytes as the key passed to BlitScaled, so the grass shows
  // around the circle.
  head.Fill(0);
  CBAFillCircle(&head, Pixel(kSkin).get(), 4, 4);
  a.FillBox(Pixel(kBoots).get(), 12, 3, 14, 6);
  a.FillBox(Pixel(kBoots).get(), 17, 3, 19, 6);
  a.FillBox(Pixel(tunic).get(), 11, 7, 20, 19);
  a.FillBox(Pixel(kSkin).get(), 9, 10, 10, 17);
  a.FillBox(Pixel(kSkin).get(), 21, 10, 22, 17);
  a.BlitScaled(head, 12, 20, 1.0f, 1.0f, key);
  return a;
}

// An effect frame laid over a cell: black is left out, so only the sparks show; the two frames trade places.
CBArray Sparkle(int phase) {
  CBArray a = Canvas(kBlack);
  Pixel spark(kSpark);
  // Centres stay at least two cells from the edges because each arm reaches two cells out: {8, 9}
  // covers columns 6 to 10 and rows 7 to 11.
  const int points[2][3][2] = {{{8, 9}, {22, 14}, {13, 24}}, {{16, 6}, {7, 19}, {24, 25}}};
  for (const auto& point : points[phase]) {
    const int x = point[0], y = point[1];
    a.DrawHRun(spark.get(), x - 2, x + 2, y);
    a.FillBox(spark.get(), x, y - 2, x, y + 2);
  }
  return a;
}

// The FS line repeats kSide and the 4 bytes per cell. Tile 2 cycles through the three water
// frames; tiles 5 and 10 share frames 7 and 8.
const char* const kTileSetText =
    "VORANTHIELKOSS DATA V1\n"
    "# The sample scenario's frames and tiles; the frames are made by generators/make_sample_tiles.\n"
    "FS: 1 32 32 4 64\n"
    "F: 1 12\n"
    "END\n"
    "TS: 1 64 1\n"
    "T: 1 1 ; UNBLOCKED LAND 0 \"grass\"\n"
    "T: 2 2 3 4 ; UNBLOCKED WATER 0 \"water\"\n"
    "T: 3 5 ; BLOCKED BLOCKED 0 \"wall\"\n"
    "T: 4 6 ; UNBLOCKED LAND 0 \"hero\"\n"
    "T: 5 7 8 ; CLEAR LAND 0 \"sparkle\"\n"
    "T: 6 9 ; UNBLOCKED LAND 0 \"archer\"\n"
    "T: 7 10 ; UNBLOCKED LAND 0 \"villager\"\n"
    "T: 8 11 ; UNBLOCKED LAND 0 \"guard\"\n"
    "T: 9 12 ; UNBLOCKED LAND 0 \"brute\"\n"
    "# The steam vent of the cave: the sparkle's frames, and the scalding steam of effects.dat (7).\n"
    "T: 10 7 8 ; UNBLOCKED LAND 7 \"vent\"\n";

bool SaveFrame(const std::string& folder, int id, const CBArray& frame) {
  const std::string path = folder + "/" + std::to_string(id) + ".til";
  if (frame.Save(path.c_str())) return true;
  std::fprintf(stderr, "%s\n", GetLastErrorText());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  CBArray grass = Canvas(kGrass);
  Grass(&grass);
  bool ok = SaveFrame(folder, 1, grass);
  // The save stands before "&& ok", so later frames are still written after a failure, while ok
  // stays false. Phases 0, 4 and 8 nearly divide the wave spacing of 11, so the return to the
  // first frame is a step of 3.
  for (int phase = 0; phase < 3; ++phase) ok = SaveFrame(folder, 2 + phase, Water(phase * 4)) && ok;
  ok = SaveFrame(folder, 5, Wall()) && ok;
  ok = SaveFrame(folder, 6, Figure(kTunic)) && ok;
  for (int phase = 0; phase < 2; ++phase) ok = SaveFrame(folder, 7 + phase, Sparkle(phase)) && ok;
  // The order must follow tiles 6 to 9 of the text: archer is frame 9, brute frame 12.
  const Colour tunics[] = {kArcherTunic, kVillagerTunic, kGuardTunic, kBruteTunic};
  for (int i = 0; i < 4; ++i) ok = SaveFrame(folder, 9 + i, Figure(tunics[i])) && ok;
  std::FILE* f = std::fopen((folder + "/TILESET.dat").c_str(), "wb");
  if (!f || std::fputs(kTileSetText, f) < 0) ok = false;
  // Buffered text may reach the disk only at the close, so a failed close counts as a failed
  // write.
  if (f && std::fclose(f) != 0) ok = false;
  return ok ? 0 : 1;
}
