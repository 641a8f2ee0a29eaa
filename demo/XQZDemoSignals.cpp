/*
 * Installs handlers for SIGTERM, SIGINT and SIGUSR1 that write the signal number as one byte to a
 * pipe. A socket notifier on the read end runs ReadPipe in the event loop, which calls OnSnapshot
 * for SIGUSR1 and OnClose for the others.
 */
#include "demo/XQZDemoSignals.h"

#include "framework/XQZExceptions.h"
#include "framework/XQZUserDialogs.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

int TXQZDemoSignals::FPipe[2] = {-1, -1};

namespace {
const int SIGNALS[] = {SIGTERM, SIGINT, SIGUSR1};
}

TXQZDemoSignals::TXQZDemoSignals(QObject *AOwner) : QObject(AOwner)
{
    // With O_NONBLOCK, a full pipe drops the byte instead of blocking the handler, and ReadPipe's
    // loop ends once the pipe is drained.
    if (::pipe2(FPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw Exception(QStringLiteral("Cannot create the signal pipe."));
    FNotifier = new QSocketNotifier(FPipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] { ReadPipe(); });
    struct sigaction action = {};
    action.sa_handler = &TXQZDemoSignals::Handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : SIGNALS)
        sigaction(s, &action, nullptr);
}

TXQZDemoSignals::~TXQZDemoSignals()
{
    for (int s : SIGNALS)
        std::signal(s, SIG_DFL);
    ::close(FPipe[0]);
    ::close(FPipe[1]);
    FPipe[0] = FPipe[1] = -1;
}

void TXQZDemoSignals::Handler(int ASignal)
{
    // Only async-signal-safe work here.
    const unsigned char b = static_cast<unsigned char>(ASignal);
    if (FPipe[1] >= 0)
        (void)!::write(FPipe[1], &b, 1);
}

void TXQZDemoSignals::ReadPipe()
{
    unsigned char buffer[64];
    ssize_t n;
    // Several signals queued before one notification are all handled. An exception from a callback
    // is reported, and the remaining bytes still run.
    while ((n = ::read(FPipe[0], buffer, sizeof buffer)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            try {
                if (buffer[i] == SIGUSR1) {
                    if (OnSnapshot)
                        OnSnapshot();
                } else if (OnClose) {
                    OnClose();
                }
            } catch (...) {
                TXQZUserDialogs::HandleException(nullptr);
            }
        }
    }
}
