// The input actions of a --script file, one per line, parsed fully before the run so that a
// malformed line stops the program before anything is played. '#' starts a comment. The file
// is read once; a run of identical lines is kept as one action with a repeat count, so a
// long script of taps or waits costs little memory.
//   wait N                      N frames without input
//   tap                         a tap on the tap area
//   click buy                   the buy button
//   click settings|music|sound  the settings button, or a switch of its panel
//   bonus detail|income|firerate  a bonus button (waits until the choice shows); the words are
//                                 those of game/upgrades/BonusKinds.h
//   rebuild                     the REBUILD button (waits until the workshop is complete and
//                               nothing covers the button)
//   box                         a tap on the detail box
//   box-entry N                 the N-th entry of the box panel in display order, from 0
//   box-close                   the panel's close button
//   drag X,Z TARGET             the detail in cell (X, 0, Z), dragged to TARGET: X,Z, weapon,
//                               car, box or off (the drag surface beside the board)
//   key Q|W|E|R                 a debug key
//   quit                        end the run now
#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Keyboard.h"
#include "scenes/GameSceneProbe.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ScriptAction {
  enum class Kind { Wait, Tap, ClickBuy, ClickSettings, Bonus, Box, BoxEntry, BoxClose, Drag, Key, Quit, Rebuild };
  Kind kind = Kind::Wait;
  int line = 0;             // 1-based line of the script
  int count = 0;            // Wait: frames; BoxEntry: index
  scenes::BonusKind bonus = scenes::BonusKind::Detail;
  scenes::SettingsButton setting = scenes::SettingsButton::Open;
  engine::Vec2i from{0};    // Drag: cell (x, z)
  scenes::DragTarget target;
  engine::Key key = engine::Key::Q;
  int64_t repeat = 1;       // identical lines in a row
};

struct Script {
  std::vector<ScriptAction> actions;
  std::string error;  // "line N: ..." when the text is malformed
  bool ok() const { return error.empty(); }
};

Script ParseScript(std::string_view text);
// Reads and parses `path`; a file that cannot be read is an error too.
Script LoadScript(const std::filesystem::path& path);

}  // namespace app
