# The browser build (configured by scripts/build-web through emcmake): the same folder
# libraries, linked against WebAssembly builds of SDL2, SDL2_ttf, FreeType, SDL2_mixer and Bullet made
# from Debian's source packages by scripts/web-deps (ROADMERGE_WEB_PREFIX), and the
# header-only libraries (glm, nlohmann-json, stb) from the Debian packages' include folders.
set(ROADMERGE_WEB_PREFIX "" CACHE PATH "Install prefix of the WebAssembly libraries (scripts/web-deps prints it)")
set(ROADMERGE_WEB_OUT "${CMAKE_SOURCE_DIR}/build-web" CACHE PATH "Folder of the page: html, js, wasm, data")
if(NOT EXISTS "${ROADMERGE_WEB_PREFIX}/lib/libSDL2.a" OR NOT EXISTS "${ROADMERGE_WEB_PREFIX}/lib/libSDL2_mixer.a")
  message(FATAL_ERROR "ROADMERGE_WEB_PREFIX (${ROADMERGE_WEB_PREFIX}) lacks the WebAssembly SDL2 or SDL2_mixer: run scripts/web-deps")
endif()

# Exceptions are part of the game's error handling (configuration errors, JSON); the
# browser's own exception handling is smaller and faster than emulating it in JavaScript.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

# Only these Debian include folders, never /usr/include itself (its C library is the host's).
set(web_include "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${web_include}")
foreach(dir glm nlohmann stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: scripts/install-deps installs its Debian package")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${web_include}/${dir}" SYMBOLIC)
endforeach()

add_library(roadmerge_web_headers INTERFACE)
target_include_directories(roadmerge_web_headers SYSTEM INTERFACE "${web_include}")
add_library(glm::glm ALIAS roadmerge_web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS roadmerge_web_headers)

add_library(roadmerge_bullet INTERFACE)
target_include_directories(roadmerge_bullet SYSTEM INTERFACE "${ROADMERGE_WEB_PREFIX}/include/bullet")
target_link_libraries(roadmerge_bullet INTERFACE "${ROADMERGE_WEB_PREFIX}/lib/libBulletDynamics.a"
                      "${ROADMERGE_WEB_PREFIX}/lib/libBulletCollision.a" "${ROADMERGE_WEB_PREFIX}/lib/libLinearMath.a")

add_library(roadmerge_web_sdl2 INTERFACE)
target_include_directories(roadmerge_web_sdl2 SYSTEM INTERFACE "${ROADMERGE_WEB_PREFIX}/include/SDL2"
                           "${web_include}")
target_link_libraries(roadmerge_web_sdl2 INTERFACE "${ROADMERGE_WEB_PREFIX}/lib/libSDL2.a")
add_library(SDL2::SDL2 ALIAS roadmerge_web_sdl2)
add_library(roadmerge_web_sdl2_ttf INTERFACE)
target_link_libraries(roadmerge_web_sdl2_ttf INTERFACE "${ROADMERGE_WEB_PREFIX}/lib/libSDL2_ttf.a"
                      "${ROADMERGE_WEB_PREFIX}/lib/libfreetype.a" roadmerge_web_sdl2)
add_library(SDL2_ttf::SDL2_ttf ALIAS roadmerge_web_sdl2_ttf)

add_library(roadmerge_web_sdl2_mixer INTERFACE)
target_link_libraries(roadmerge_web_sdl2_mixer INTERFACE "${ROADMERGE_WEB_PREFIX}/lib/libSDL2_mixer.a" roadmerge_web_sdl2)
add_library(SDL2_mixer::SDL2_mixer ALIAS roadmerge_web_sdl2_mixer)

# Without -pthread the C library's thread calls are single-threaded stand-ins.
add_library(Threads::Threads INTERFACE IMPORTED)
