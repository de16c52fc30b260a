// A named pipe standing where a file belongs, for tests of readers that must refuse it: should a reader
// wait on the pipe for a writer, the rescuer opens the other end after the tests' patience, so the test fails
// (the rescue is noted) instead of hanging. A reader that refuses the pipe ends the watch at once.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "tests/support/Patience.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testpipe {

class PipeRescuer {
public:
    // Makes the pipe at `path` (nothing may be there) and starts watching it.
    explicit PipeRescuer(std::string path) : fPath(std::move(path))
    {
        fMade = ::mkfifo(fPath.c_str(), 0600) == 0;
        if (fMade) fThread = std::thread([this] { Watch(); });
    }
    ~PipeRescuer()
    {
        Stop();
        ::unlink(fPath.c_str());
    }
    PipeRescuer(const PipeRescuer&) = delete;
    PipeRescuer& operator=(const PipeRescuer&) = delete;

    bool Made() const { return fMade; }
    // Stops watching; true when a reader had to be rescued (it waited on the pipe).
    bool Stop()
    {
        fStop = true;
        if (fThread.joinable()) fThread.join();
        return fRescued;
    }

private:
    void Watch()
    {
        using namespace std::chrono;
        // A reader that refuses the pipe has opened and closed it long before the pause is over, however
        // loaded the machine.
        const auto start = steady_clock::now();
        while (!fStop && steady_clock::now() - start < testpatience::kPatience)
            std::this_thread::sleep_for(milliseconds(20));
        while (!fStop) {
            // Succeeds only while a reader holds the pipe open (or waits in its open).
            const int fd = ::open(fPath.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                fRescued = true;
                ::close(fd); // the reader sees the end of the file
            }
            std::this_thread::sleep_for(milliseconds(20));
        }
    }

    std::string fPath;
    bool fMade = false;
    std::atomic<bool> fStop{false};
    std::atomic<bool> fRescued{false};
    std::thread fThread;
};

} // namespace testpipe
