/*
 * Refills a stream buffer by polling the descriptor together with the stop wake descriptor, ending
 * the stream on a stop request, end of input or error.
 */
#include "app/ConsoleInput.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "app/StopSignals.h"

namespace bt {

ConsoleInput::ConsoleInput(int fd) : fd_(fd) {
    setg(buffer_.data(), buffer_.data(), buffer_.data());
}

ConsoleInput::int_type ConsoleInput::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    for (;;) {
        if (StopSignals::Requested()) return traits_type::eof();
        pollfd waits[2] = {{fd_, POLLIN, 0}, {StopSignals::WakeFd(), POLLIN, 0}};
        int ready = ::poll(waits, waits[1].fd >= 0 ? 2 : 1, -1);
        if (ready < 0) {
            // An interrupted wait goes back to the stop check before polling again.
            if (errno == EINTR) continue;
            return traits_type::eof();
        }
        if (StopSignals::Requested()) return traits_type::eof();
        // Only the wake descriptor fired, so a read here could block.
        if (waits[0].revents == 0) continue;
        ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return traits_type::eof();
        setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
        // The conversion keeps a 0xFF byte distinct from eof.
        return traits_type::to_int_type(*gptr());
    }
}

}  // namespace bt
