// Parses roadmerge's command line into AppOptions and checks what can be checked before
// anything is built: unknown options, frame counts and seeds that are not integers, a missing
// script file, a save path that cannot be written. A failure is one message for stderr.
#pragma once

#include "app/AppOptions.h"

#include <string>

namespace app {

struct ParsedCommandLine {
  AppOptions options;
  std::string error;  // empty when the line is good
  bool ok() const { return error.empty(); }
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

// One line per option, for --help.
std::string HelpText();

// Empty when a database at `path` can be created or opened for writing; otherwise why not.
// Nothing is created or changed on disk.
std::string CheckSavePathWritable(const std::filesystem::path& path);

}  // namespace app
