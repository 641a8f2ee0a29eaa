// qml-edit: a Qt Quick text area in a window, spelled live with the en_US
// package that lies beside the program (dictionaries/en_US.oxt) through the
// QML module XQZSpell; the right mouse button opens the spelling menu.
//
//   qml-edit [FILE] [--package OXT] [--personal FILE] [--screenshot PNG]
//            [--state-file FILE]
//
// FILE is shown (a sample text with misspelled words without one).
// --screenshot renders the window to a PNG once live spelling has marked
// the text and exits; without a display it runs on the offscreen platform.
// --state-file writes the editor's state as JSON (text, caret, the marked
// words with their window rectangles, the open menu's entries) whenever a
// frame shows something new, for scripts that drive the program.

#include "quick/XQZQuickSpellChecker.h"
#include "quick/XQZQuickSpellHighlighter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>
#include <QSGRendererInterface>
#include <QTextStream>
#include <QTimer>

#include <cstring>
#include <exception>

namespace {

QTextStream &Err()
{
    static QTextStream stream(stderr);
    return stream;
}

const char SAMPLE_TEXT[] =
    "Welcome to qml-edit, a smal editor made of one text area.\n"
    "Misspelled words get a wavy underline while you type; the word you are "
    "typing stays unmarked until you leave it or stop for a moment.\n"
    "Right-click a marked word to choose a sugestion, add it to the dictionary "
    "or ignore it.\n";

QRectF ItemRect(QQuickItem *AItem, int AStart, int AEnd)
{
    QRectF first;
    QRectF last;
    QMetaObject::invokeMethod(AItem, "positionToRectangle", Q_RETURN_ARG(QRectF, first), Q_ARG(int, AStart));
    QMetaObject::invokeMethod(AItem, "positionToRectangle", Q_RETURN_ARG(QRectF, last), Q_ARG(int, AEnd));
    return AItem->mapRectToScene(QRectF(first.topLeft(), QPointF(last.left(), first.bottom())));
}

QJsonObject RectJson(const QRectF &R)
{
    return QJsonObject{{"x", R.x()}, {"y", R.y()}, {"width", R.width()}, {"height", R.height()}};
}

// Writes the state file whenever a frame shows a state not written yet.
class TStateWriter : public QObject
{
public:
    TStateWriter(QQuickWindow *AWindow, const QString &AFileName)
        : QObject(AWindow), FWindow(AWindow), FFileName(AFileName)
    {
        connect(AWindow, &QQuickWindow::frameSwapped, this, [this] { QTimer::singleShot(0, this, [this] { Write(); }); });
    }

    void Write()
    {
        try {
            const QByteArray json = QJsonDocument(State()).toJson();
            if (json == FLast)
                return;
            QSaveFile file(FFileName);
            if (file.open(QIODevice::WriteOnly) && file.write(json) == json.size() && file.commit())
                FLast = json;
            else
                Err() << "qml-edit: cannot write " << FFileName << ": " << file.errorString() << Qt::endl;
        } catch (const std::exception &e) {
            Err() << "qml-edit: state: " << e.what() << Qt::endl;
        }
    }

private:
    QJsonObject State()
    {
        auto *editor = FWindow->findChild<QQuickItem *>(QStringLiteral("editor"));
        auto *spelling = FWindow->findChild<TXQZQuickSpellHighlighter *>(QStringLiteral("highlighter"));
        auto *menu = FWindow->findChild<QObject *>(QStringLiteral("menu"));
        QJsonObject state{{"window", RectJson(QRectF(FWindow->position(), FWindow->size()))}};
        if (!editor || !spelling)
            return state;
        state.insert("text", editor->property("text").toString());
        state.insert("cursor", editor->property("cursorPosition").toInt());
        state.insert("caretWordHidden", spelling->caretWordHidden());
        QJsonArray marks;
        for (const QVariant &m : spelling->marks()) {
            const QVariantMap mark = m.toMap();
            const int start = mark.value("start").toInt();
            const int length = mark.value("length").toInt();
            marks.append(QJsonObject{{"word", mark.value("word").toString()},
                                     {"start", start},
                                     {"rect", RectJson(ItemRect(editor, start, start + length))}});
        }
        state.insert("marks", marks);
        QJsonObject menuState{{"visible", menu && menu->property("visible").toBool()}};
        QJsonArray entries;
        const int count = menu ? menu->property("count").toInt() : 0;
        for (int i = 0; i < count; ++i) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, i));
            const QVariant text = item ? item->property("text") : QVariant();
            entries.append(QJsonObject{{"text", text.isValid() ? text.toString() : QStringLiteral("-")},
                                       {"rect", item ? RectJson(item->mapRectToScene(item->boundingRect()))
                                                     : QJsonObject()}});
        }
        menuState.insert("entries", entries);
        state.insert("menu", menuState);
        return state;
    }

    QQuickWindow *FWindow;
    QString FFileName;
    QByteArray FLast;
};

} // namespace

int main(int argc, char **argv)
{
    // A screenshot needs no display: the offscreen platform serves it, drawn
    // by the scene graph's software renderer.
    bool screenshot = false;
    for (int i = 1; i < argc; ++i)
        screenshot = screenshot || std::strcmp(argv[i], "--screenshot") == 0;
    if (screenshot && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("qml-edit"));
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A Qt Quick text area spelled live."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("Text file to show."), QStringLiteral("[FILE]"));
    const QString appDir = QCoreApplication::applicationDirPath();
    const QCommandLineOption packageOption(QStringLiteral("package"), QStringLiteral("Dictionary package (.oxt)."),
                                           QStringLiteral("OXT"), appDir + QStringLiteral("/dictionaries/en_US.oxt"));
    const QCommandLineOption personalOption(QStringLiteral("personal"), QStringLiteral("Personal word list."),
                                            QStringLiteral("FILE"));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
                                              QStringLiteral("Render the window to a PNG file and exit."),
                                              QStringLiteral("PNG"));
    const QCommandLineOption stateOption(QStringLiteral("state-file"),
                                         QStringLiteral("Write the editor's state as JSON to FILE."),
                                         QStringLiteral("FILE"));
    parser.addOptions({packageOption, personalOption, screenshotOption, stateOption});
    parser.process(app);

    QString text = QString::fromUtf8(SAMPLE_TEXT);
    if (!parser.positionalArguments().isEmpty()) {
        QFile file(parser.positionalArguments().first());
        if (!file.open(QIODevice::ReadOnly)) {
            Err() << "qml-edit: cannot read " << file.fileName() << ": " << file.errorString() << Qt::endl;
            return 2;
        }
        text = QString::fromUtf8(file.readAll());
    }

    // The program's shared checker, which the highlighter spells with.
    TXQZQuickSpellChecker *checker = TXQZQuickSpellChecker::Default();
    if (parser.isSet(personalOption))
        checker->SetPersonalFile(parser.value(personalOption));
    if (!checker->openPackage(parser.value(packageOption))) {
        Err() << "qml-edit: " << checker->ErrorString() << Qt::endl;
        return 2;
    }

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    QGuiApplication::setFont(font);

    QQmlApplicationEngine engine;
    // The module XQZSpell lies beside the program.
    engine.addImportPath(appDir);
    engine.rootContext()->setContextProperty(QStringLiteral("initialText"), text);
    engine.load(QUrl(QStringLiteral("qrc:/qml-edit/main.qml")));
    if (engine.rootObjects().isEmpty()) {
        Err() << "qml-edit: the window could not be made" << Qt::endl;
        return 2;
    }
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 2;
    if (parser.isSet(stateOption))
        new TStateWriter(window, parser.value(stateOption));

    if (parser.isSet(screenshotOption)) {
        const QString png = parser.value(screenshotOption);
        // The first frame records the marks; the next one shows them.
        auto frames = std::make_shared<int>(0);
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [window, png, frames] {
            if (++*frames != 2)
                return;
            QTimer::singleShot(0, window, [window, png] {
                const QImage image = window->grabWindow();
                if (image.isNull() || !image.save(png)) {
                    Err() << "qml-edit: cannot write " << png << Qt::endl;
                    QCoreApplication::exit(2);
                    return;
                }
                QCoreApplication::quit();
            });
        });
        // A frame that changes nothing is not drawn on every platform.
        QTimer::singleShot(200, window, [window] { window->requestUpdate(); });
    }
    return app.exec();
}
