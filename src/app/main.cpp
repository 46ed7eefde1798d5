/*
 * Passes the command line to the shared host, with the run function picked at build time or none.
 */
#include "app/Host.h"

#if BRISKTIDE_WINDOWED_HOST
#include "app/WindowedHost.h"
#elif BRISKTIDE_WEB_HOST
#include "app/WebHost.h"
#endif

int main(int argc, char** argv) {
#if BRISKTIDE_WINDOWED_HOST
    return bt::RunHost(argc, argv, bt::RunWindowed);
#elif BRISKTIDE_WEB_HOST
    return bt::RunHost(argc, argv, bt::RunWeb);
#else
    return bt::RunHost(argc, argv, nullptr);
#endif
}
