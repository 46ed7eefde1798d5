# After each link of the page: the app's files beside it (manifest, icons, the page's icon) and
# the offline worker, whose cache is named after a hash of everything it keeps, so a new build
# is a new cache. Run as cmake -DWEB_DIR=... -DOUT_DIR=... -P WebOffline.cmake.
file(COPY "${WEB_DIR}/manifest.webmanifest" "${WEB_DIR}/icons/favicon.ico" DESTINATION "${OUT_DIR}")
file(COPY "${WEB_DIR}/icons/icon-192.png" "${WEB_DIR}/icons/icon-512.png" DESTINATION "${OUT_DIR}/icons")
set(parts "")
foreach(file brisktide.html brisktide.js brisktide.wasm brisktide.data manifest.webmanifest
        favicon.ico icons/icon-192.png icons/icon-512.png)
  file(SHA256 "${OUT_DIR}/${file}" one)
  string(APPEND parts "${one}")
endforeach()
string(SHA256 whole "${parts}")
string(SUBSTRING "${whole}" 0 16 BUILD_HASH)
configure_file("${WEB_DIR}/offline.js" "${OUT_DIR}/offline.js" @ONLY)
