// The developer tools of the special tools menu; the tools side provides them.
#pragma once

#include <cstdint>

// Each runs its tool on the main text display and returns when the user leaves it; 1 ok, 0 failed.
int UIVectorFrameDisplay(std::uint16_t dataSet);
int UISoundTest();
int UIBitmapConversion();
int UIImageViewer();
int UIDataFileStripTool();
int UICombinedFileTool();
