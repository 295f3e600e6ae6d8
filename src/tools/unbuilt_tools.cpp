// The developer tools until they are built: each says so and fails.
#include "contracts/developer_tools.h"

#include "framework/console.h"

namespace {

int Unbuilt(const char* tool) {
  PrintMessage("ERROR (%s): The developer tools are not built yet", tool);
  return 0;
}

}  // namespace

int UIVectorFrameDisplay(std::uint16_t) { return Unbuilt("UIVectorFrameDisplay"); }
int UISoundTest() { return Unbuilt("UISoundTest"); }
int UIBitmapConversion() { return Unbuilt("UIBitmapConversion"); }
int UIImageViewer() { return Unbuilt("UIImageViewer"); }
int UIDataFileStripTool() { return Unbuilt("UIDataFileStripTool"); }
int UICombinedFileTool() { return Unbuilt("UICombinedFileTool"); }
