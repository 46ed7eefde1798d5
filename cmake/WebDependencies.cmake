# The libraries of the browser build, under the target names the desktop build finds them by:
# SQLite and Bullet built for the web by scripts/setup-web, the header-only ones from Debian's
# own headers (through a folder of links, since /usr/include as a whole would shadow the
# browser's C library).
set(BRISKTIDE_WEB_THIRD_PARTY "${CMAKE_BINARY_DIR}/third_party" CACHE PATH
  "SQLite and Bullet built for the web (scripts/setup-web)")
set(third "${BRISKTIDE_WEB_THIRD_PARTY}")
if(NOT EXISTS "${third}/lib/libsqlite3.a" OR NOT EXISTS "${third}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "No web builds of SQLite and Bullet in ${third}: run scripts/setup-web")
endif()

set(web_headers "${CMAKE_BINARY_DIR}/debian-headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(dir fmt nlohmann glm stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup-web")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${web_headers}/${dir}" SYMBOLIC)
endforeach()
if(NOT EXISTS "/usr/include/tiny_gltf.h")
  message(FATAL_ERROR "/usr/include/tiny_gltf.h is missing: run scripts/setup")
endif()
file(CREATE_LINK "/usr/include/tiny_gltf.h" "${web_headers}/tiny_gltf.h" SYMBOLIC)

add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 INTERFACE "${third}/include")
target_link_libraries(SQLite::SQLite3 INTERFACE "${third}/lib/libsqlite3.a")

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE "${third}/include/bullet")
target_link_libraries(PkgConfig::BULLET INTERFACE "${third}/lib/libBulletDynamics.a"
  "${third}/lib/libBulletCollision.a" "${third}/lib/libLinearMath.a")

add_library(brisktide_debian_headers INTERFACE)
target_include_directories(brisktide_debian_headers SYSTEM INTERFACE "${web_headers}")
add_library(nlohmann_json::nlohmann_json ALIAS brisktide_debian_headers)
add_library(glm::glm ALIAS brisktide_debian_headers)
add_library(fmt::fmt INTERFACE IMPORTED)
target_link_libraries(fmt::fmt INTERFACE brisktide_debian_headers)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
# No threads in the page: the save is written on the main loop.
add_library(Threads::Threads INTERFACE IMPORTED)

# Exceptions are part of the game's error paths; the browser's own exception handling is the
# cheap kind.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
set(BRISKTIDE_ASSETS_PATH "/assets")
# <coroutine> under its standard name (web/include/coroutine).
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/include")
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The model reader: Debian ships it built for the desktop only, so the page compiles its one
# header here, over the stb headers the text and picture caches use (the picture cache holds
# stb_image's body, the window's screenshots stb_image_write's).
set(gltf_source "${CMAKE_BINARY_DIR}/model_reader.cpp")
file(WRITE "${gltf_source}" "#include <stb/stb_image.h>\n"
  "#include <stb/stb_image_write.h>\n#define TINYGLTF_NO_INCLUDE_STB_IMAGE\n"
  "#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE\n#define TINYGLTF_IMPLEMENTATION\n"
  "#include <tiny_gltf.h>\n")
add_library(brisktide_model_reader STATIC "${gltf_source}")
target_include_directories(brisktide_model_reader SYSTEM PUBLIC "${web_headers}")
add_library(TinyGLTF::TinyGLTF ALIAS brisktide_model_reader)
