// A system message box that a signal to quit ends with the program: a logout's SIGTERM, Ctrl+C's SIGINT, a
// closed terminal's SIGHUP.
#pragma once

#include <csignal>
#include <thread>

namespace os {

// Lives around a system message box that holds its thread until it is answered (SDL shows the box in a child
// process and waits for it). Meanwhile no event is read, so the quit event that SDL makes of these signals would
// wait for the answer, and the program for a kill -9. While one lives, such a signal ends the box's process, so
// that nothing stays on the screen, and then the program, by the signal's own default action: the box's question
// has no answer that anything after it could act on, and a logout wants the program gone. A signal that was
// ignored when the box opened stays ignored. One at a time: a box holds its thread. The box's own process
// (or any other forked while one lives) takes each signal's default action again and ends with the program,
// so that nothing stays on the screen when the program is killed outright.
class QuitSignalsEndBox {
public:
    QuitSignalsEndBox();
    ~QuitSignalsEndBox();
    QuitSignalsEndBox(const QuitSignalsEndBox&) = delete;
    QuitSignalsEndBox& operator=(const QuitSignalsEndBox&) = delete;

    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

private:
    void RestoreHandlers();

    struct sigaction fBefore[3] {};
    bool fCaught[3] = {};
    int fWake[2] = {-1, -1}; // the handler's byte: the signal's number, or 0 to stop the watch
    std::thread fWatch;
};

// Ends every child process of this program at once (SIGKILL): the box's, which would otherwise stay on the
// screen when the program has gone. The number ended.
int EndChildProcesses();

} // namespace os
