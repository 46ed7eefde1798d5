#pragma once

// Where the tests find the game binary, the e2e scripts and the assets of this checkout.
// Kept out of the compile flags of every test so that the objects do not depend on where the
// checkout sits.
namespace bt::test {

[[nodiscard]] const char* GameBinary() noexcept;  // the built game, brisktide
[[nodiscard]] const char* E2eDir() noexcept;      // tests/e2e of the checkout
[[nodiscard]] const char* AssetsDir() noexcept;   // assets/ of the checkout

}  // namespace bt::test
