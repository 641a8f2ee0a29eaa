// memo-edit: a small text editor made of one memo that fills the window,
// spelled live with the en_US package that lies beside the program
// (dictionaries/en_US.oxt), with word wrap on.
//
//   memo-edit FILE [--dictionary FILE] [--screenshot PNG] [--state-file FILE]
//
// FILE is opened (and created when missing). Ctrl+S saves it in the form it
// was loaded in: with its byte-order mark and encoding, or as system text
// when it had none. The title shows the file name, marked while modified.
// The context menu of a marked word offers the checker's suggestions.
// --screenshot renders the window to a PNG once it has been painted the
// first time and exits; without a display it runs on the offscreen platform.
// --state-file lets a script read the window back (see ExampleSupport.h).

#include "ExampleSupport.h"
#include "controls/XQZMemo.h"
#include "controls/XQZMemoStrings.h"
#include "framework/XQZUserDialogs.h"
#include "spell/XQZSpellChecker.h"
#include "spell/XQZSpellLink.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QShortcut>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>
#include <exception>
#include <optional>

namespace {

// The editor window: the memo, the file it shows and the form to save in.
class TMemoEditor : public QWidget
{
public:
    TMemoEditor(const QString &AFileName, TXQZSpellChecker *AChecker)
        : FFileName(AFileName)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        setObjectName(QStringLiteral("MemoEditor"));
        FMemo = new TXQZMemo(this);
        FMemo->setObjectName(QStringLiteral("Memo"));
        FMemo->SetScrollBars(skVertical);
        FMemo->SetWordWrap(true);
        layout->addWidget(FMemo);
        FMemo->SetSpellChecker(AChecker);
        FMemo->SetOnModified([this](QObject *) { UpdateTitle(); });
        auto *save = new QShortcut(QKeySequence::Save, this);
        connect(save, &QShortcut::activated, this, [this] { Save(); });
        resize(640, 420);
    }

    TXQZMemo *Memo() const { return FMemo; }

    // Opens the file, or starts it empty when it does not exist yet.
    void Open()
    {
        if (QFile::exists(FFileName)) {
            QFile file(FFileName);
            if (file.open(QIODevice::ReadOnly))
                FBom = TXQZMemoStrings::DetectBom(file.peek(3));
            // Without a byte-order mark the file is system text, loaded and
            // saved as it stands.
            if (FBom)
                FMemo->Lines()->LoadFromFile(FFileName, FBom);
            else
                FMemo->Lines()->LoadFromFile(FFileName);
        } else {
            FMemo->Lines()->SaveToFile(FFileName);
        }
        FMemo->SetModified(false);
        UpdateTitle();
    }

    void Save()
    {
        try {
            if (FBom)
                FMemo->Lines()->SaveToFile(FFileName, *FBom);
            else
                FMemo->Lines()->SaveToFile(FFileName);
            FMemo->SetModified(false);
            UpdateTitle();
        } catch (...) {
            TXQZUserDialogs::HandleException(this);
        }
    }

private:
    void UpdateTitle()
    {
        setWindowTitle(QStringLiteral("%1%2 - memo-edit")
                           .arg(QFileInfo(FFileName).fileName(), FMemo->Modified() ? QStringLiteral(" *") : QString()));
    }

    QString FFileName;
    TXQZMemo *FMemo = nullptr;
    std::optional<QStringConverter::Encoding> FBom;
};

bool WantsScreenshot(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0 || std::strncmp(argv[i], "--screenshot=", 13) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // A picture needs no screen: without a display, draw offscreen.
    if (WantsScreenshot(argc, argv) && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("memo-edit"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    QApplication::setFont(font);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A small text editor with live spelling."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The text file to edit."));
    const QCommandLineOption dictionaryOption(QStringLiteral("dictionary"),
                                              QStringLiteral("The dictionary package (.oxt) to spell with."),
                                              QStringLiteral("FILE"));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
                                              QStringLiteral("Render the window to a PNG file and exit."),
                                              QStringLiteral("PNG"));
    parser.addOption(dictionaryOption);
    parser.addOption(screenshotOption);
    parser.addOption(StateFileOption());
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        Err() << "memo-edit: give exactly one FILE to edit\n";
        return 2;
    }

    const QString package = parser.isSet(dictionaryOption)
                                ? parser.value(dictionaryOption)
                                : DefaultExamplePackage();
    TXQZSpellChecker checker;
    try {
        OpenExamplePackage(checker, package, QString());
    } catch (const std::exception &e) {
        Err() << "memo-edit: " << e.what() << '\n';
        return 1;
    }

    TMemoEditor editor(parser.positionalArguments().constFirst(), &checker);
    try {
        editor.Open();
    } catch (const std::exception &e) {
        Err() << "memo-edit: " << e.what() << '\n';
        return 1;
    }

    if (parser.isSet(screenshotOption)) {
        const QString shot = parser.value(screenshotOption);
        new AfterFirstPaint(editor.Memo(), [&editor, shot] {
            int status = 0;
            if (!editor.grab().save(shot, "PNG")) {
                Err() << "memo-edit: cannot write " << shot << '\n';
                status = 1;
            }
            QCoreApplication::exit(status);
        });
    }
    EnableStateFile(&editor, parser.value(StateFileOption()));
    editor.show();
    editor.Memo()->setFocus();
    return QApplication::exec();
}
