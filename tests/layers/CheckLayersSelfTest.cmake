# Runs the layer check on a small tree (fixture/) in which some includes break the rules and
# the others keep them; the check must fail, naming exactly the ones that break them.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_LIST_DIR}/fixture -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(text "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with includes against the layers:\n${text}")
endif()
set(expected
    "engine/core/Up.h: \"game/ui/View.h\" is in game, above or beside engine"
    "utils/Beside.h: \"persistent_storage/Record.h\" is in persistent_storage, above or beside utils"
    "game/ui/View.h: \"scenes/Builder.h\" is in scenes, above or beside game"
    "game/ui/View.h: \"engine/render/Renderer.h\" belongs to the windowed program"
    "game/ui/View.h: \"Sibling.h\" is not written from the top of the tree"
    "game/merge/Rule.h: \"game/ui/View.h\" is in game/ui, above or beside game/merge"
    "game/base/Shared.h: \"game/Installer.h\" is right in game/"
    "game/extras/Loose.h: game/extras is in no game folder"
    "8 include(s) run against the layers")
foreach(line IN LISTS expected)
  string(FIND "${text}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not say: ${line}\nIt said:\n${text}")
  endif()
endforeach()
foreach(kept "Object.h\" is" "utils/Beside.h\" is" "Commented" "startup/Start.h" "app/window" "tests/"
             "Shared.h\" is" "Holder.h" "merge/Sibling.h" "game/Installer.h:")
  string(FIND "${text}" "${kept}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check refused an include that keeps the layers (${kept}):\n${text}")
  endif()
endforeach()
message("the check names the eight includes against the layers and no other")
