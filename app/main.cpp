// roadmerge: the game in a window, or headless (--headless --frames N) for tests, balance
// runs and benchmarks. See --help.
#include "app/AppOptions.h"
#include "app/CommandLine.h"
#include "app/ExitCodes.h"
#include "app/HeadlessRunner.h"
#include "app/Script.h"
#include "app/Version.h"
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace {

int Run(int argc, char** argv);

}  // namespace

int main(int argc, char** argv) {
  // An allocation failure outside the places that handle it (the scene's build, the frames)
  // still ends with a message and an exit code, not an abort.
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("roadmerge: out of memory\n", stderr);
    return app::kExitStartFailed;
  }
}

namespace {

int Run(int argc, char** argv) {
  const app::ParsedCommandLine parsed = app::ParseCommandLine(argc, argv);
  if (!parsed.ok()) {
    std::fprintf(stderr, "roadmerge: %s\n", parsed.error.c_str());
    return parsed.cannotStart ? app::kExitStartFailed : app::kExitBadCommandLine;
  }
  app::AppOptions options = parsed.options;
  if (options.help) {
    const std::string help = app::HelpText();
    std::fwrite(help.data(), 1, help.size(), stdout);
    return app::kExitOk;
  }
  if (options.listBonusPolicies) {
    for (const std::string& word : app::BotBonusPolicies()) std::printf("%s\n", word.c_str());
    return app::kExitOk;
  }
  if (options.version) {
    std::printf("roadmerge %s\n", app::Version());
    return app::kExitOk;
  }
  if (options.verbose) engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
  // A malformed script stops here, before the store is opened or anything is played.
  if (!options.scriptPath.empty()) {
    auto script = std::make_shared<app::Script>(app::LoadScript(options.scriptPath));
    if (!script->ok()) {
      std::fprintf(stderr, "roadmerge: %s\n", script->error.c_str());
      return app::kExitBadCommandLine;
    }
    options.script = std::move(script);  // the run plays this one; the file is not read again
  }
  if (options.headless) return app::RunHeadless(options);
  // A mistyped developer setting would otherwise open the window as if it were not set.
  if (const std::string why = app::CheckWindowSettings(std::getenv("ROADMERGE_WINDOW_SIZE"), std::getenv("ROADMERGE_GL"));
      !why.empty()) {
    std::fprintf(stderr, "roadmerge: %s\n", why.c_str());
    return app::kExitBadCommandLine;
  }
#ifdef ROADMERGE_HAS_WINDOW
  return app::RunWindow(options);
#else
  std::fprintf(stderr, "roadmerge: this build has no window; run with --headless --frames N\n");
  return app::kExitNoWindow;
#endif
}

}  // namespace
