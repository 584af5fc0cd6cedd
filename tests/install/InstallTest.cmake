# cmake -DBUILD=... -DSOURCE=... -DWORK=... -DVERSION=... -DWINDOW=ON|OFF -P InstallTest.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere)

function(expect what)
  if(NOT (${ARGN}))
    message(FATAL_ERROR "install test: ${what}")
  endif()
endfunction()

# Runs PROGRAM ARGS... from a folder with no data in it; sets rc, out, err.
function(play program)
  execute_process(COMMAND ${program} ${ARGN} WORKING_DIRECTORY ${WORK}/elsewhere
                  RESULT_VARIABLE code OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  set(rc "${code}" PARENT_SCOPE)
  set(out "${stdout}" PARENT_SCOPE)
  set(err "${stderr}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix RESULT_VARIABLE code
                OUTPUT_QUIET ERROR_VARIABLE installErr)
expect("cmake --install failed: ${installErr}" code EQUAL 0)
# A prefix is a folder like any other: the installed tree works wherever it is put.
file(RENAME ${WORK}/prefix ${WORK}/moved)
set(root ${WORK}/moved)
foreach(file bin/roadmerge share/roadmerge/assets/config/WeaponConfig.json share/roadmerge/assets/content/Details.json
             share/roadmerge/assets/layout/ScreenLayout.json share/roadmerge/assets/audio/cues.json
             share/doc/roadmerge/CHANGELOG.md)
  expect("${file} is not installed" EXISTS ${root}/${file})
endforeach()
if(WINDOW)
  expect("no desktop entry" EXISTS ${root}/share/applications/roadmerge.desktop)
  file(READ ${root}/share/applications/roadmerge.desktop entry)
  expect("the desktop entry names no program: ${entry}" entry MATCHES "\nExec=[^\n]*/bin/roadmerge\n")
  expect("the desktop entry names no icon: ${entry}" entry MATCHES "\nIcon=roadmerge\n")
  foreach(size 48 128 256)
    set(icon ${root}/share/icons/hicolor/${size}x${size}/apps/roadmerge.png)
    expect("no ${size} px icon" EXISTS ${icon})
    file(READ ${icon} header LIMIT 24 HEX)
    # The PNG signature, then the IHDR chunk whose width is the size.
    math(EXPR width "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${width}" 2 -1 width)
    string(LENGTH "${width}" n)
    while(n LESS 8)
      string(PREPEND width "0")
      math(EXPR n "${n} + 1")
    endwhile()
    expect("the ${size} px icon is not a PNG of that size (${header})" header MATCHES "^89504e470d0a1a0a0000000d49484452${width}")
  endforeach()
endif()

play(${root}/bin/roadmerge --version)
expect("--version printed '${out}' (exit ${rc})" rc EQUAL 0 AND out STREQUAL "roadmerge ${VERSION}\n")

play(${root}/bin/roadmerge --headless --frames 120 --bot --seed 3 --save ${WORK}/installed.sqlite3)
expect("the installed program failed (exit ${rc}): ${err}" rc EQUAL 0)
expect("the summary lacks the version: ${out}" out MATCHES "\"version\":\"${VERSION}\"")
expect("the run was not saved: ${out}" out MATCHES "\"saved\":true")

# Copied with its data beside it (what a zip of the program holds), it plays too.
file(MAKE_DIRECTORY ${WORK}/copy)
file(COPY ${BUILD}/bin/roadmerge DESTINATION ${WORK}/copy)
file(COPY ${SOURCE}/assets DESTINATION ${WORK}/copy)
play(${WORK}/copy/roadmerge --headless --frames 60 --save ${WORK}/copy.sqlite3)
expect("the copied program failed (exit ${rc}): ${err}" rc EQUAL 0)

# Copied alone, it says where it looked instead of playing data it was never given.
file(MAKE_DIRECTORY ${WORK}/alone)
file(COPY ${BUILD}/bin/roadmerge DESTINATION ${WORK}/alone)
play(${WORK}/alone/roadmerge --headless --frames 60 --save ${WORK}/alone.sqlite3)
expect("a program without data exited ${rc}: ${err}" rc EQUAL 1 AND err MATCHES "${WORK}/alone/assets" AND err MATCHES "--assets DIR")

file(REMOVE_RECURSE ${WORK})
