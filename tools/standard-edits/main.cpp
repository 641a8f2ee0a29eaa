// standard-edits: a window with a QLineEdit and a QPlainTextEdit, spelled
// live by a spell checker with the en_US package that lies beside the
// program (dictionaries/en_US.oxt). Misspelled words get a red wavy
// underline while the user types; the context menu of a marked word offers
// the suggestions.
//
//   standard-edits [--dictionary FILE] [--personal FILE] [--screenshot FILE [--words FILE]]
//                  [--state-file FILE]
//
// --personal names the personal word list that "Add to dictionary" in the
// context menu appends to (by default the user's own).
//
// --screenshot renders the window to a PNG once it has been painted the
// first time and exits. --words then also writes, for every displayed line
// of both edits, where it is in the window and which of its words the
// checker rejects, one line each:
//   line <edit> <left> <right> <top> <height> <word>:<0|1> ...
// (1 for a misspelled word), so that a test can look at the picture.
//
// --state-file lets a script read the window back (see ExampleSupport.h).

#include "ExampleSupport.h"
#include "controls/XQZSpellEdit.h"
#include "spell/XQZSpellChecker.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

const char SINGLE_LINE[] = "Ths line has a smple mistake";
const char MULTI_LINE[] =
    "The quick brown fox jumpd over the lazy dog.\n"
    "Live speling marks every wrong word at once.\n"
    "This third line is spelled correctly.\n"
    "Anothr line with two erors in it.";

// The displayed lines of one spelled edit, with the checker's verdict on
// each word, in the form described at the top.
void WriteWords(QTextStream &AOut, const QString &AName, QWidget *AEdit, const QString &AText,
                TXQZSpellChecker &AChecker, QWidget *AWindow)
{
    TXQZSpellEdit *adapter = TXQZSpellEdit::Find(AEdit);
    if (!adapter)
        return;
    TXQZSpellLink *link = adapter->Link();
    QWidget *target = adapter->PaintTarget();
    const QPoint targetTopLeft = target->mapTo(AWindow, QPoint(0, 0));
    const int height = AEdit->fontMetrics().height();
    const int lines = adapter->LineCount();
    for (int i = 0; i < lines; ++i) {
        const int start = adapter->LineIndex(i);
        const int end = i + 1 < lines ? adapter->LineIndex(i + 1) : int(AText.size());
        QPoint origin;
        if (start < 0 || !adapter->LineOrigin(i, origin))
            continue;
        const QPoint top = target->mapTo(AWindow, origin);
        AOut << "line " << AName << ' ' << targetTopLeft.x() << ' ' << targetTopLeft.x() + target->width()
             << ' ' << top.y() << ' ' << height;
        // Each word with 1 when live spelling marks it (alone or inside a
        // marked run), else 0.
        const TXQZWordScanner &scanner = link->Scanner();
        QList<QPair<int, int>> marked;
        scanner.ForEachError(
            AText.constData() + start, end - start,
            [&](const QChar *AWord, int ACount) { return AChecker.Spell(QString(AWord, ACount)); },
            [&](int AStart, int ACount) { marked.append({AStart, AStart + ACount}); });
        scanner.ForEachWord(AText.constData() + start, end - start, [&](int AStart, int ACount) {
            bool wrong = false;
            for (const auto &m : std::as_const(marked))
                wrong = wrong || (AStart >= m.first && AStart + ACount <= m.second);
            AOut << ' ' << AText.mid(start + AStart, ACount) << ':' << (wrong ? 1 : 0);
        });
        AOut << '\n';
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("standard-edits"));
    // One explicit font: the window looks the same on every machine.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    QApplication::setFont(font);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Live spelling in Qt's standard edit widgets."));
    parser.addHelpOption();
    const QCommandLineOption dictionaryOption(QStringLiteral("dictionary"),
                                              QStringLiteral("The dictionary package (.oxt) to spell with."),
                                              QStringLiteral("FILE"));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
                                              QStringLiteral("Render the window to a PNG file and exit."),
                                              QStringLiteral("FILE"));
    const QCommandLineOption wordsOption(QStringLiteral("words"),
                                         QStringLiteral("With --screenshot: write the lines and words shown."),
                                         QStringLiteral("FILE"));
    const QCommandLineOption personalOption(QStringLiteral("personal"),
                                            QStringLiteral("The personal word list (words taught with \"Add to dictionary\")."),
                                            QStringLiteral("FILE"));
    parser.addOption(dictionaryOption);
    parser.addOption(personalOption);
    parser.addOption(screenshotOption);
    parser.addOption(wordsOption);
    parser.addOption(StateFileOption());
    parser.process(app);
    if (parser.isSet(wordsOption) && !parser.isSet(screenshotOption)) {
        Err() << "standard-edits: --words needs --screenshot\n";
        return 2;
    }

    const QString package = parser.isSet(dictionaryOption)
                                ? parser.value(dictionaryOption)
                                : DefaultExamplePackage();
    TXQZSpellChecker checker;
    try {
        OpenExamplePackage(checker, package, parser.value(personalOption));
    } catch (const std::exception &e) {
        Err() << "standard-edits: " << e.what() << '\n';
        return 1;
    }

    QWidget window;
    window.setObjectName(QStringLiteral("StandardEdits"));
    window.setWindowTitle(QStringLiteral("Live spelling in standard edits"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Single line (QLineEdit):")));
    auto *lineEdit = new QLineEdit(QString::fromUtf8(SINGLE_LINE));
    lineEdit->setObjectName(QStringLiteral("LineEdit"));
    layout->addWidget(lineEdit);
    layout->addWidget(new QLabel(QStringLiteral("Several lines (QPlainTextEdit):")));
    auto *plainEdit = new QPlainTextEdit(QString::fromUtf8(MULTI_LINE));
    plainEdit->setObjectName(QStringLiteral("PlainTextEdit"));
    layout->addWidget(plainEdit);
    auto *close = new QPushButton(QStringLiteral("Close"));
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);
    layout->addWidget(close, 0, Qt::AlignRight);

    try {
        TXQZSpellChecker::EnableControl(lineEdit, &checker);
        TXQZSpellChecker::EnableControl(plainEdit, &checker);
    } catch (const std::exception &e) {
        Err() << "standard-edits: " << e.what() << '\n';
        return 1;
    }

    window.resize(560, 260);
    if (parser.isSet(screenshotOption)) {
        // No text caret in the picture: the button has the focus.
        close->setFocus();
        const QString shot = parser.value(screenshotOption);
        const QString words = parser.value(wordsOption);
        new AfterFirstPaint(&window, [&, shot, words] {
            int status = 0;
            if (!window.grab().save(shot, "PNG")) {
                Err() << "standard-edits: cannot write " << shot << '\n';
                status = 1;
            } else if (!words.isEmpty()) {
                QSaveFile out(words);
                if (out.open(QIODevice::WriteOnly | QIODevice::Text)) {
                    QTextStream stream(&out);
                    WriteWords(stream, QStringLiteral("single"), lineEdit, lineEdit->displayText(), checker, &window);
                    WriteWords(stream, QStringLiteral("multi"), plainEdit, plainEdit->toPlainText(), checker,
                               &window);
                    stream.flush();
                }
                if (!out.commit()) {
                    Err() << "standard-edits: cannot write " << words << '\n';
                    status = 1;
                }
            }
            QCoreApplication::exit(status);
        });
    }
    EnableStateFile(&window, parser.value(StateFileOption()));
    window.show();
    return QApplication::exec();
}
