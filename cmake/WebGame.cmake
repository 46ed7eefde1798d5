# The game as a browser page: brisktide.html with its script, wasm and packed assets.
# The renderer is the desktop's on WebGL 2; the SDL window's input and sound stay behind.
file(GLOB web_render_sources CONFIGURE_DEPENDS src/render/*.cpp)
list(FILTER web_render_sources EXCLUDE REGEX ".*/(SdlInput|MixerAudioDevice)\\.cpp$")
add_executable(brisktide src/app/main.cpp src/app/WebHost.cpp ${web_render_sources})
target_link_libraries(brisktide PRIVATE brisktide_platform brisktide_gameplay brisktide_app TinyGLTF::TinyGLTF)
target_compile_definitions(brisktide PRIVATE BRISKTIDE_WEB_HOST=1)
set_target_properties(brisktide PROPERTIES SUFFIX ".html")

set(web_dir "${CMAKE_SOURCE_DIR}/web")
set(dejavu /usr/share/fonts/truetype/dejavu)  # the fonts the text cache opens, at the same paths
set(comfortaa /usr/share/fonts/truetype/comfortaa)
set(web_exports "_main,_brisktide_console_line,_brisktide_page_leaving,_brisktide_frame_ms,_brisktide_ask_picture")
string(APPEND web_exports ",_brisktide_restore_row,_brisktide_store_every_row,_brisktide_browser_storage")  # the save's rows
target_link_options(brisktide PRIVATE
  "SHELL:--shell-file ${web_dir}/shell.html"
  "SHELL:--pre-js ${web_dir}/page.js"
  "SHELL:--pre-js ${web_dir}/saveRows.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${dejavu}/DejaVuSans.ttf@${dejavu}/DejaVuSans.ttf"
  "SHELL:--preload-file ${dejavu}/DejaVuSans-Bold.ttf@${dejavu}/DejaVuSans-Bold.ttf"
  "SHELL:--preload-file ${comfortaa}/Comfortaa-Bold.ttf@${comfortaa}/Comfortaa-Bold.ttf"
  -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sINVOKE_RUN=0
  -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=${web_exports}"
  "-sEXPORTED_RUNTIME_METHODS=callMain,FS,IDBFS,ccall"
  -sENVIRONMENT=web
  -sMINIFY_HTML=0)
set_property(TARGET brisktide APPEND PROPERTY LINK_DEPENDS
  "${web_dir}/shell.html" "${web_dir}/page.js" "${web_dir}/saveRows.js")
# Repacked when an asset changes.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_property(TARGET brisktide APPEND PROPERTY LINK_DEPENDS ${web_assets})
# Page script blocks (EM_ASM, EM_JS) name their arguments $0, $1...
set_source_files_properties(src/app/WebHost.cpp src/render/WebAudioDevice.cpp PROPERTIES
  COMPILE_OPTIONS -Wno-dollar-in-identifier-extension)
# Installable and offline: the manifest, icons and the offline worker beside the page.
add_custom_command(TARGET brisktide POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DWEB_DIR=${web_dir} -DOUT_DIR=$<TARGET_FILE_DIR:brisktide>
          -P ${CMAKE_SOURCE_DIR}/cmake/WebOffline.cmake
  VERBATIM)
set_property(TARGET brisktide APPEND PROPERTY LINK_DEPENDS
  "${web_dir}/offline.js" "${web_dir}/manifest.webmanifest")
