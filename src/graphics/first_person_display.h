// The first-person display: the current map seen from the party's eyes, drawn from vector tiles and frames.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/cell_array.h"
#include "graphics/vector_renderer.h"

class CGMap;
class CVFrameSet;
class CVTileSet;

constexpr const char* kVConfigFileName = "VConfig.dat";
// Border modes; any other value draws the line box.
constexpr std::uint8_t kFPBorderLineBox = 0;
constexpr std::uint8_t kFPBorderNone = 1;
constexpr std::uint8_t kFPBorderFrame = 2;
constexpr std::uint8_t kFPBorderTile = 3;
// Position keys a vector tile is asked for.
constexpr std::uint8_t kFPKeyCentre = 0;
constexpr std::uint8_t kFPKeyLeft = 1;
constexpr std::uint8_t kFPKeyRight = 2;
constexpr std::uint8_t kFPKeyLeftFar = 3;
constexpr std::uint8_t kFPKeyRightFar = 4;
constexpr std::uint8_t kFPKeyLeftSecond = 5;
constexpr std::uint8_t kFPKeyRightSecond = 6;
// Bounds of what "VConfig.dat" may ask for.
constexpr int kMaxFPTargetSide = 4096;
constexpr int kMaxFPDepth = 255;
constexpr int kFPAnimSteps = 24;

// Map cell (x, y) is entry x + y * mapWidth of the map's cells and the overlay map; the view map entry of slot s
// and distance d is s * depth + d. The map and both sets belong to their owners.
class CMVDisplay {
 public:
  CMVDisplay();
  ~CMVDisplay();
  CMVDisplay(const CMVDisplay&) = delete;
  CMVDisplay& operator=(const CMVDisplay&) = delete;

  // --- Set-up: size and depth only before Init ---
  int SetTargetSize(int width, int height);
  int SetDepth(int n);
  int SetRenderOffset(int x, int y);
  int SetSideOffset(int x, int y);
  int SetBorder(std::uint8_t mode, std::uint16_t id);
  void GetBorder(std::uint8_t* mode, std::uint16_t* id) const {
    if (mode) *mode = borderMode_;
    if (id) *id = borderID_;
  }
  int Init(int screenX, int screenY, int scale);
  void GetTargetSize(int* width, int* height) const;
  int GetDepth() const { return depth_; }
  int SetTileAndFrameSets(CVTileSet* tiles, CVFrameSet* frames);
  CVFrameSet* GetVFrameSet() const { return frameSet_; }
  CVTileSet* GetVTileSet() const { return tileSet_; }
  CBArray* GetTarget() const { return target_.get(); }
  CVFRenderer* GetRenderer() const { return renderer_.get(); }

  // --- Map and viewer ---
  int SetMap(CGMap* map);
  int SetPosition(int x, int y, std::uint8_t facing);
  int GetPosition(int* x, int* y, std::uint8_t* facing) const;
  int SetBlank(std::uint8_t flag);
  std::uint8_t GetBlank() const { return blank_; }

  // --- Overlay map (owned) ---
  CBArray* CreateOverlayMap();
  int SetOverlayCell(int x, int y, std::uint16_t id);
  int MoveOverlayCell(int x, int y, int x2, int y2);
  // The array becomes the display's; the one it had is freed. Null only frees.
  int SetOverlayMap(std::unique_ptr<CBArray> overlay);
  CBArray* GetOverlayMap() const { return overlay_.get(); }
  std::unique_ptr<CBArray> DetachOverlayMap();

  // --- Animation ---
  int SetAnimation(std::uint8_t on);
  std::uint8_t GetAnimation() const { return animationOn_; }
  int SetAnimRate(std::uint16_t rate);
  int GetAnimStep() const { return animStep_; }
  int SetAnimStep(int n);
  int AdvanceAnimStep(int n);
  int Animate(std::uint32_t ticks);

  // --- View map and drawing ---
  int CreateSTMap();
  int GetBorderTile(std::uint16_t* tile, std::uint16_t* overlay, int column, int row) const;
  std::uint16_t GetViewTile(int slot, int distance) const;
  std::uint16_t GetViewOverlay(int slot, int distance) const;
  // Where and at what scale a distance is drawn.
  void GetDistancePlacement(int distance, int* x, int* y, float* scale) const;
  int Render();
  int Display();
  int ClearAndDisplay();
  int FullRedraw();
  // The developer benchmark menu (through the console).
  int Benchmark();

 private:
  bool OnMap(int x, int y) const { return x >= 0 && y >= 0 && x < mapWidth_ && y < mapHeight_; }
  std::uint16_t MapCell(int x, int y) const;
  // 0 when there is no overlay map of the map's size.
  std::uint16_t OverlayCell(int x, int y) const;
  bool OverlayFits() const;
  // Draws at the placement of a distance, as worked out for the render under way.
  int DrawAtDistance(std::uint16_t frameID, int distance);
  // The placement of every distance, each from the one before, for one render.
  void UpdatePlacements();
  // The frame a tile ID shows for a key; false when the lookup fails. No tile gives frame 0.
  bool TileFrame(std::uint16_t id, std::uint8_t key, int distance, std::uint16_t* frame) const;
  int RenderBorder();
  int RenderSide(int slot, std::uint8_t key, std::uint8_t farKey, std::uint8_t secondKey, int farDistance,
                 bool farBlocked, bool ownCell);

  int screenX_ = 0, screenY_ = 0;
  int scale_ = 1;
  std::uint8_t blank_ = 0;
  std::unique_ptr<CBArray> target_;
  int width_ = 256, height_ = 128;
  std::unique_ptr<CVFRenderer> renderer_;
  int renderOffsetX_ = 0, renderOffsetY_ = 0;
  int sideOffsetX_ = 64, sideOffsetY_ = 32;
  CVFrameSet* frameSet_ = nullptr;
  CVTileSet* tileSet_ = nullptr;
  int animStep_ = 0;
  CGMap* map_ = nullptr;
  const CBArray* mapCells_ = nullptr;
  int mapWidth_ = 0, mapHeight_ = 0;
  std::vector<std::uint16_t> viewTiles_;
  std::vector<std::uint16_t> viewOverlays_;
  struct Placement {
    int x, y;
    float scale;
  };
  // By distance; sized by Init, filled by each render.
  std::vector<Placement> placements_;
  int slots_ = 3;
  int depth_ = 12;
  int centre_ = 1;
  int x_ = 0, y_ = 0;
  std::uint8_t facing_ = 0;
  std::unique_ptr<CBArray> overlay_;
  std::uint8_t animationOn_ = 1;
  std::uint16_t animRate_ = 1;
  std::uint8_t borderMode_ = kFPBorderLineBox;
  std::uint16_t borderID_ = 0;
  bool initialised_ = false;
};

// Reads "DATA<dataSet>/VConfig.dat" into the display (before its Init); 1 or 0.
int LoadCVMDisplayConfig(CMVDisplay* display, int dataSet);
