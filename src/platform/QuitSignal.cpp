// The quit signals: a flag the handler sets and the frame loop reads.
#include "platform/QuitSignal.h"

#include <csignal>

namespace platform {
namespace {

volatile std::sig_atomic_t signalled = 0;

extern "C" void onQuitSignal(int) { signalled = 1; }

}  // namespace

void QuitSignal::install()
{
    std::signal(SIGTERM, onQuitSignal);
    std::signal(SIGINT, onQuitSignal);
}

bool QuitSignal::received() { return signalled != 0; }

}  // namespace platform
