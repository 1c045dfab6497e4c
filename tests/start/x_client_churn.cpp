// x-client-churn STOPFILE [TIMES]: an X client that connects to $DISPLAY, takes the server's
// greeting and leaves, a few milliseconds apart, until STOPFILE exists (TIMES at most). On a
// server with no other client each leave resets the server.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>

int main(int argc, char **argv) {
    if (argc < 2) return 2;
    const long times = argc > 2 ? std::atol(argv[2]) : 20000;
    for (long i = 0; i < times && access(argv[1], F_OK) != 0; ++i) {
        xcb_disconnect(xcb_connect(nullptr, nullptr));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
}
