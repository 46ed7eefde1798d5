/*
 * Returns the checkout's paths from macros that the build must define for this file.
 */
#include "support/TestPaths.h"

namespace bt::test {

const char* GameBinary() noexcept {
    return BRISKTIDE_BINARY;
}
const char* E2eDir() noexcept {
    return BRISKTIDE_E2E_DIR;
}
const char* AssetsDir() noexcept {
    return BRISKTIDE_ASSETS_DIR;
}

}  // namespace bt::test
