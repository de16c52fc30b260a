// The watch that ends a system message box and the program on a signal to quit.
#include "oslayer/QuitSignalsEndBox.h"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace os {

namespace {

int sWakeFd = -1;     // the write end the handler writes into while a watch lives
pid_t sWatcher = -1;  // the process whose watch it is

void OnQuitSignal(int sig)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    if (sWakeFd >= 0) {
        const ssize_t written = ::write(sWakeFd, &byte, 1);
        (void)written;
    }
    errno = saved;
}

// The parent's process id of /proc/PID/stat: the field after the command's closing parenthesis and the state.
pid_t ParentOf(const char* pid)
{
    const std::string path = std::string("/proc/") + pid + "/stat";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char text[512];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return -1;
    text[n] = '\0';
    const char* close = std::strrchr(text, ')');
    if (!close) return -1;
    char state = 0;
    long parent = -1;
    if (std::sscanf(close + 1, " %c %ld", &state, &parent) != 2) return -1;
    return pid_t(parent);
}

// In a process forked while a watch lives (the box's own, which SDL forks to show it): the watch's thread is
// not there, so the inherited handler would write into a pipe nobody reads and a signal could end nothing.
// The process takes each signal's default action instead, and ends when the program does, killed or not.
void TakeDefaultQuitActionsInChild()
{
    if (sWakeFd < 0) return;
    sWakeFd = -1;
    for (const int sig : QuitSignalsEndBox::kSignals) {
        struct sigaction now {};
        if (::sigaction(sig, nullptr, &now) != 0 || now.sa_handler != &OnQuitSignal) continue;
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        ::sigaction(sig, &standard, nullptr);
    }
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != sWatcher) ::_exit(128 + SIGTERM); // the program went before the request took hold
}

// The box's process is ended, then the program, by the signal's default action (as if nothing had caught it).
[[noreturn]] void EndBoxAndProgram(int sig)
{
    // A box whose process SDL was making just as the signal came is caught by a second look.
    EndChildProcesses();
    ::usleep(20000);
    EndChildProcesses();
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(sig, &standard, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr); // the watch's thread holds it back
    ::kill(::getpid(), sig);
    // Were the signal held back somewhere after all, the program still ends as the shell reports a signal's end.
    ::_exit(128 + sig);
}

// The watch's thread: a signal's number read from the pipe ends the box and the program; 0 stops it.
void Watch(int readEnd)
{
    for (;;) {
        pollfd wait{readEnd, POLLIN, 0};
        if (::poll(&wait, 1, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        unsigned char byte = 0;
        const ssize_t n = ::read(readEnd, &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || byte == 0) return;
        EndBoxAndProgram(byte);
    }
}

} // namespace

int EndChildProcesses()
{
    int ended = 0;
    DIR* proc = ::opendir("/proc");
    if (!proc) return 0;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
        if (ParentOf(entry->d_name) != self) continue;
        if (::kill(pid_t(std::atol(entry->d_name)), SIGKILL) == 0) ++ended;
    }
    ::closedir(proc);
    return ended;
}

QuitSignalsEndBox::QuitSignalsEndBox()
{
    static const bool forkWatched = ::pthread_atfork(nullptr, nullptr, &TakeDefaultQuitActionsInChild) == 0;
    (void)forkWatched;
    if (::pipe2(fWake, O_CLOEXEC) != 0) {
        fWake[0] = fWake[1] = -1;
        return;
    }
    ::fcntl(fWake[1], F_SETFL, O_NONBLOCK); // a handler never waits on a full pipe
    sWatcher = ::getpid();
    sWakeFd = fWake[1];
    // The watch holds the quit signals back (a thread starts with its maker's mask), as the display library's
    // threads do, so that the handler runs on a thread of the program's: a signal sent while the box lives has
    // its byte ahead of the stop the box's end writes. Taken on the watch's thread, it could be handled after
    // the stop, and went to the handler from before as if it had come after the box.
    sigset_t quit;
    sigemptyset(&quit);
    for (const int sig : kSignals) sigaddset(&quit, sig);
    sigset_t mask;
    ::pthread_sigmask(SIG_BLOCK, &quit, &mask);
    try {
        fWatch = std::thread(&Watch, fWake[0]);
    } catch (const std::system_error&) {
    }
    ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    if (!fWatch.joinable()) { // no thread to be had: the box goes unwatched, as with no pipe
        sWakeFd = -1;
        ::close(fWake[0]);
        ::close(fWake[1]);
        fWake[0] = fWake[1] = -1;
        return;
    }
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction now {};
        if (::sigaction(kSignals[i], nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
        struct sigaction catcher {};
        catcher.sa_handler = &OnQuitSignal;
        catcher.sa_flags = SA_RESTART;
        sigemptyset(&catcher.sa_mask);
        fCaught[i] = ::sigaction(kSignals[i], &catcher, &fBefore[i]) == 0;
    }
}

QuitSignalsEndBox::~QuitSignalsEndBox()
{
    if (fWake[1] < 0) {
        RestoreHandlers();
        return;
    }
    // The watch stops before the handlers change: a watch that read a signal first is ending the program,
    // taking the signal's default action, and the join waits for that end. Handlers put back meanwhile would
    // take the signal the watch then sends itself, and the program would go on, or end without the signal.
    const unsigned char stop = 0;
    while (::write(fWake[1], &stop, 1) < 0 && errno == EINTR) {
    }
    if (fWatch.joinable()) fWatch.join();
    RestoreHandlers();
    sWakeFd = -1;
    // A signal that came after the watch had stopped reading waits in the pipe: it goes to the handlers put
    // back, as if it had come a moment later.
    ::fcntl(fWake[0], F_SETFL, O_NONBLOCK);
    unsigned char byte = 0;
    for (;;) {
        const ssize_t n = ::read(fWake[0], &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (byte != 0) ::raise(byte);
    }
    ::close(fWake[0]);
    ::close(fWake[1]);
}

void QuitSignalsEndBox::RestoreHandlers()
{
    for (size_t i = 0; i < std::size(kSignals); ++i)
        if (fCaught[i]) ::sigaction(kSignals[i], &fBefore[i], nullptr);
}

} // namespace os
