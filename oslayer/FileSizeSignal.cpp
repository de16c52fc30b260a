// The file-size signal ignored around writes, counted so that nested and concurrent writers share it.
#include "oslayer/FileSizeSignal.h"

#include <csignal>
#include <mutex>

namespace os {

namespace {

std::mutex sMutex;
int sWriters = 0;              // writers under way
struct sigaction sBefore {};   // the handling they found
bool sChanged = false;         // sBefore holds what to put back

} // namespace

FileSizeSignalIgnored::FileSizeSignalIgnored()
{
    const std::lock_guard<std::mutex> lock(sMutex);
    if (sWriters++ > 0) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sChanged = ::sigaction(SIGXFSZ, &ignore, &sBefore) == 0;
}

FileSizeSignalIgnored::~FileSizeSignalIgnored()
{
    const std::lock_guard<std::mutex> lock(sMutex);
    if (--sWriters > 0 || !sChanged) return;
    ::sigaction(SIGXFSZ, &sBefore, nullptr);
    sChanged = false;
}

} // namespace os
