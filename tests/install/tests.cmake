# The program can move: installed into a fresh prefix that is then moved, and copied beside a
# copy of its data, it plays a headless run from a folder that holds no data of its own.
add_test(NAME install.TheInstalledProgramPlaysFromAMovedPrefix
         COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DSOURCE=${CMAKE_SOURCE_DIR}
                 -DWORK=${CMAKE_BINARY_DIR}/install-test -DVERSION=${PROJECT_VERSION} -DWINDOW=${ROADMERGE_WINDOW}
                 -P ${CMAKE_CURRENT_LIST_DIR}/InstallTest.cmake)
# It installs what the build made, so no other test may build or install beside it.
set_tests_properties(install.TheInstalledProgramPlaysFromAMovedPrefix PROPERTIES RUN_SERIAL TRUE TIMEOUT 300)
