// xqzspell-demo: the demonstration program of the spelling components.
//
//   xqzspell-demo [--config FILE] [--state-file FILE] [--screenshot PNG]
//
// --config picks the configuration file (default: config.ini beside the
// program, or in the user's configuration folder when that folder is not
// writable). --state-file makes the program write a JSON snapshot of its
// visible widgets to FILE each time it receives SIGUSR1, and once when the
// main window is first shown. --screenshot renders the main window to a PNG
// once live spelling has marked the sample texts, and exits; without a
// display it runs on the offscreen platform. SIGTERM and SIGINT close the
// window in order, saving the configuration.
#include "demo/MainFormUnit.h"
#include "demo/XQZDemoConfig.h"
#include "demo/XQZDemoSignals.h"
#include "demo/XQZDemoState.h"
#include "demo/XQZSpellDemoUtils.h"
#include "framework/XQZUserDialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFont>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

bool HasArgument(int argc, char **argv, const char *AName)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], AName) == 0 || std::strncmp(argv[i], AName, std::strlen(AName)) == 0)
            return true;
    return false;
}

// A display that can show a window and be answered by somebody.
bool HasDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
    return !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

// Unattended runs (the screenshot): messages go to standard error, every
// question is answered No, no file dialog opens.
class TUnattendedDialogs : public TXQZUserDialogs
{
public:
    TXQZDialogButton Ask(QWidget *, const QString &, const QString &AText, TXQZDialogButtons AButtons) override
    {
        std::fprintf(stderr, "xqzspell-demo: %s (answered No)\n", AText.toLocal8Bit().constData());
        return AButtons.Contains(dbNo) ? dbNo : dbCancel;
    }
    void Information(QWidget *, const QString &, const QString &AText) override { Print(AText); }
    void Error(QWidget *, const QString &, const QString &AText) override { Print(AText); }
    bool OpenFile(QWidget *, const TXQZOpenFileOptions &, QString &) override { return false; }

private:
    static void Print(const QString &AText) { std::fprintf(stderr, "xqzspell-demo: %s\n", AText.toLocal8Bit().constData()); }
};

void WriteState(const QString &AFileName)
{
    if (AFileName.isEmpty())
        return;
    try {
        TXQZDemoState::WriteFile(AFileName);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "xqzspell-demo: %s\n", TXQZUserDialogs::ExceptionMessage(e).toLocal8Bit().constData());
    }
}

// Closes the open dialogs, then the main window (which saves the configuration).
void CloseInOrder(TMainForm &AForm)
{
    for (int i = 0; i < 16; ++i) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == &AForm)
            break;
        modal->close();
        if (modal->isVisible())
            modal->hide();
    }
    AForm.close();
    QCoreApplication::exit(0);
}

} // namespace

int main(int argc, char **argv)
{
    InitDemoUtils();
    const bool screenshot = HasArgument(argc, argv, "--screenshot");
    if (screenshot && !HasDisplay() && qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!TXQZSpellDemoUtils::IsSpellSupported()) {
        if (HasDisplay()) {
            QApplication app(argc, argv);
            return TXQZSpellDemoUtils::CheckDLL(true);
        }
        return TXQZSpellDemoUtils::CheckDLL(false);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("xqzspell-demo"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The demonstration program of the XQZ spelling components."));
    parser.addHelpOption();
    const QCommandLineOption configOption(QStringLiteral("config"), QStringLiteral("The configuration file."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
                                              QStringLiteral("Render the window to a PNG file and exit."),
                                              QStringLiteral("PNG"));
    const QCommandLineOption stateOption(QStringLiteral("state-file"),
                                         QStringLiteral("Write the widgets' state to FILE on SIGUSR1."),
                                         QStringLiteral("FILE"));
    parser.addOptions({configOption, screenshotOption, stateOption});
    parser.process(app);

    TUnattendedDialogs unattended;
    std::unique_ptr<TXQZUserDialogsScope> unattendedScope;
    if (parser.isSet(screenshotOption))
        unattendedScope = std::make_unique<TXQZUserDialogsScope>(&unattended);

    const QString configFile = parser.isSet(configOption)
                                   ? parser.value(configOption)
                                   : TXQZDemoConfig::DefaultFileName(TXQZSpellDemoUtils::GetAppDir());
    const QString stateFile = parser.value(stateOption);

    TMainForm form(configFile);
    TXQZDemoSignals signalPipe;
    signalPipe.OnClose = [&form] { CloseInOrder(form); };
    signalPipe.OnSnapshot = [stateFile] { WriteState(stateFile); };
    QObject::connect(&form, &TMainForm::Shown, &form, [stateFile] { WriteState(stateFile); });

    int status = 0;
    if (parser.isSet(screenshotOption)) {
        const QString shot = parser.value(screenshotOption);
        // The marks are drawn with the first paint; the short wait lets the
        // window settle at its final size first.
        QObject::connect(&form, &TMainForm::Shown, &form, [&form, &status, shot] {
            QTimer::singleShot(300, &form, [&form, &status, shot] {
                if (!form.grab().save(shot, "PNG")) {
                    std::fprintf(stderr, "xqzspell-demo: cannot write %s\n", shot.toLocal8Bit().constData());
                    status = 1;
                }
                form.close();
            });
        });
    }
    form.show();
    const int result = app.exec();
    return status != 0 ? status : result;
}
