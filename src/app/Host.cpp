#include "app/Host.h"

namespace bt {

int RunHost(int, char**) { return 0; }

}  // namespace bt
