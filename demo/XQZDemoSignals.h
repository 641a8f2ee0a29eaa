#pragma once
// Unix signals turned into calls on the user-interface thread: SIGTERM and
// SIGINT ask the program to close (as a desktop session's logout does),
// SIGUSR1 asks for a state snapshot. The handlers only write the signal's
// number to a pipe; a socket notifier reads it in the event loop.
#include <QObject>

#include <functional>

class QSocketNotifier;

class TXQZDemoSignals : public QObject
{
    Q_OBJECT
public:
    // One object per process; installs the handlers, which the destructor
    // restores to the default.
    explicit TXQZDemoSignals(QObject *AOwner = nullptr);
    ~TXQZDemoSignals() override;

    std::function<void()> OnClose;
    std::function<void()> OnSnapshot;

private:
    void ReadPipe();
    static void Handler(int ASignal);

    static int FPipe[2];
    QSocketNotifier *FNotifier = nullptr; // child
};
