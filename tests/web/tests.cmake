# The browser build's test: headless Chromium plays build-web/ (made by scripts/build-web,
# which ./test runs first). Skipped, and said so, when there is no browser build or no node.
find_program(ROADMERGE_NODE node)
if(ROADMERGE_NODE)
  add_test(NAME web.BrowserPlaysOnAPhoneScreen
           COMMAND ${ROADMERGE_NODE} --test ${CMAKE_CURRENT_LIST_DIR}/browser.test.mjs)
  set_tests_properties(web.BrowserPlaysOnAPhoneScreen PROPERTIES
    ENVIRONMENT "ROADMERGE_WEB_DIR=${CMAKE_SOURCE_DIR}/build-web;ROADMERGE_WEB_TEST_OUT=${CMAKE_BINARY_DIR}/web-test"
    SKIP_REGULAR_EXPRESSION "# SKIP no browser build"
    TIMEOUT 900)
endif()
