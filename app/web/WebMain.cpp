// roadmerge in the browser: the same game session as the window program, drawn with WebGL2
// into the page's canvas and stepped once per animation frame, so the browser gets control
// back after every frame. The page (roadmerge.html) sizes the canvas to the screen.
#include "app/AppOptions.h"
#include "app/web/WebFrameLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

#include <cstdio>
#include <exception>
#include <string_view>

int main(int argc, char** argv) {
  // The page passes --verbose when its address asks for it (roadmerge.html?verbose): the
  // debug lines (every tap, ...) then reach the console too.
  // roadmerge.html?developer brings the time-scale keys (Q, W, E, R); a player's page has none.
  app::AppOptions options;
  options.timeKeys = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--verbose") engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
    if (std::string_view(argv[i]) == "--developer") options.timeKeys = true;
  }
  // The build packs the assets and the fonts into the page's file system.
  options.assetsDir = "/assets";
  options.savePath = engine::PreferenceStore::DefaultPath();
  try {
    app::WebFrameLoop::Start(options, "/fonts");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "roadmerge: %s\n", e.what());
    return 1;
  }
  return 0;
}
