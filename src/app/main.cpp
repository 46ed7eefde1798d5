#include "app/Host.h"

#if BRISKTIDE_WINDOWED_HOST
#include "app/WindowedHost.h"
#endif

int main(int argc, char** argv) {
#if BRISKTIDE_WINDOWED_HOST
    return bt::RunHost(argc, argv, bt::RunWindowed);
#else
    return bt::RunHost(argc, argv, nullptr);
#endif
}
