/*
 * Shared helpers for the example programs: a stderr stream, a one-shot action after a widget's
 * first paint, the state-file option, and opening a dictionary package. EnableStateFile joins
 * these by giving the window a signal object and an AfterFirstPaint, both writing through
 * WriteState, which reports failures on Err rather than throwing. OpenExamplePackage checks the
 * package exists, adds it, opens it, then checks that spelling came on.
 */
#include "ExampleSupport.h"

#include "demo/XQZDemoSignals.h"
#include "demo/XQZDemoState.h"
#include "spell/XQZSpellChecker.h"

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

QTextStream &Err()
{
    // Created on first call and shared by every caller.
    static QTextStream stream(stderr);
    return stream;
}

AfterFirstPaint::AfterFirstPaint(QWidget *AWidget, std::function<void()> AAction)
    : QObject(AWidget), FAction(std::move(AAction))
{
    // Parented to the widget, so it is destroyed with it.
    AWidget->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::Paint && FAction) {
        AWatched->removeEventFilter(this);
        // Once this paint and the work it posted are done.
        QTimer::singleShot(0, this, [action = std::move(FAction)] { action(); });
        // The moved-from function is left unspecified; nulling it keeps the check above false, so
        // the action runs at most once.
        FAction = nullptr;
    }
    // Returning false lets the paint still reach the widget.
    return false;
}

const QCommandLineOption &StateFileOption()
{
    static const QCommandLineOption option(
        QStringLiteral("state-file"),
        QStringLiteral("Write the widgets' state to FILE once shown and on SIGUSR1; SIGTERM closes."),
        QStringLiteral("FILE"));
    return option;
}

namespace {

void WriteState(const QString &AFileName)
{
    try {
        TXQZDemoState::WriteFile(AFileName);
    } catch (const std::exception &e) {
        Err() << QCoreApplication::applicationName() << ": " << e.what() << Qt::endl;
    }
}

} // namespace

void EnableStateFile(QWidget *AWindow, const QString &AFileName)
{
    // An empty name hooks no signals and writes nothing.
    if (AFileName.isEmpty())
        return;
    auto *signalPipe = new TXQZDemoSignals(AWindow);
    signalPipe->OnSnapshot = [AFileName] { WriteState(AFileName); };
    signalPipe->OnClose = [AWindow] { AWindow->close(); };
    new AfterFirstPaint(AWindow, [AFileName] { WriteState(AFileName); });
}

QString DefaultExamplePackage()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/dictionaries/en_US.oxt");
}

void OpenExamplePackage(TXQZSpellChecker &AChecker, const QString &APackage, const QString &APersonalFile)
{
    if (!QFile::exists(APackage))
        throw EXQZDictFile(QStringLiteral("Dictionary package not found: %1").arg(APackage));
    if (!APersonalFile.isEmpty())
        AChecker.SetPersonalFileName(APersonalFile);
    TXQZDictFile *file = AChecker.Files()->Add();
    file->SetFileName(APackage);
    file->SetActive(true);
    AChecker.OpenAll(false, TXQZDictKinds{dkSpell});
    // OpenAll can finish without any spelling dictionary active; this turns that case into an
    // error naming the package.
    if (!AChecker.HasActiveDicts(TXQZDictKinds{dkSpell}))
        throw EXQZDictFile(QStringLiteral("No spelling dictionary in %1").arg(APackage));
}
