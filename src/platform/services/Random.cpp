/*
 * Builds the shared generator on first use, seeding it from std::random_device.
 */
#include "platform/services/Random.h"

#include <random>

namespace bt {

RandomSource& Random::Global() {
    static RandomSource global(std::random_device{}());
    return global;
}

}  // namespace bt
