// A small limit on the size of the files this process writes (as `ulimit -f` sets one): a write past it
// fails part way, or, where the writer does not ignore the signal it raises, ends the process as SIGXFSZ
// does by default (the handling is set to that default while the limit holds, so a writer that forgets
// it is caught). The old limit and signal handling come back when it goes. It refuses root as well, where
// a folder's permissions would not.
#pragma once

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        fSignalSet = ::sigaction(SIGXFSZ, &standard, &fOldSignal) == 0;
        if (::getrlimit(RLIMIT_FSIZE, &fOldLimit) != 0) return;
        rlimit small = fOldLimit;
        small.rlim_cur = bytes;
        fLimitSet = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        if (fLimitSet) ::setrlimit(RLIMIT_FSIZE, &fOldLimit);
        if (fSignalSet) ::sigaction(SIGXFSZ, &fOldSignal, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool InForce() const { return fSignalSet && fLimitSet; }

private:
    struct sigaction fOldSignal {};
    rlimit fOldLimit{};
    bool fSignalSet = false;
    bool fLimitSet = false;
};
