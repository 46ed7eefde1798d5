#pragma once
// The game in a browser page. The page's animation frames drive the loop; the save folder is
// kept in the browser's IndexedDB by the page's script, which copies it out after every commit
// and when the page is hidden or left; the page (and its tests) can run console lines on the
// live game. `--headless` runs the console as on the desktop, inside the page.

#include "app/HostOptions.h"

namespace bt {

int RunWeb(const HostOptions& options);

}  // namespace bt
