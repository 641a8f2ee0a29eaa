// A form made in Qt Designer (form.ui: a single-line edit and a memo of the
// installed component set), built with uic. Types into both controls as a
// user would and counts the signals the program connected to. Exits 0 when
// every control reported its text change and the memo its modification.
#include "ui_form.h"

#include <QApplication>
#include <QKeyEvent>

#include <cstdio>

namespace {

void Type(QWidget *AWidget, const QString &AText)
{
    for (const QChar c : AText) {
        QKeyEvent press(QEvent::KeyPress, int(c.toUpper().unicode()), Qt::NoModifier, QString(c));
        QApplication::sendEvent(AWidget, &press);
        QKeyEvent release(QEvent::KeyRelease, int(c.toUpper().unicode()), Qt::NoModifier, QString(c));
        QApplication::sendEvent(AWidget, &release);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    Ui::NotesForm form;
    form.setupUi(&window);
    window.show();

    int memoText = 0, titleText = 0;
    QList<bool> memoModified;
    QObject::connect(form.notes, &TXQZBaseEdit::textChanged, [&] { ++memoText; });
    QObject::connect(form.notes, &TXQZBaseEdit::modificationChanged, [&](bool AModified) { memoModified << AModified; });
    QObject::connect(form.title, &TXQZBaseEdit::textChanged, [&] { ++titleText; });

    Type(form.title, QStringLiteral("plan"));
    Type(form.notes, QStringLiteral("hello"));
    std::printf("title textChanged: %d\nnotes textChanged: %d\nnotes modificationChanged:", titleText, memoText);
    for (bool m : memoModified)
        std::printf(" %s", m ? "true" : "false");
    std::printf("\nnotes text: %s\nscroll bars: %d lined: %d cue banner: %s\n", qPrintable(form.notes->Text()),
                int(form.notes->ScrollBars()), int(form.notes->Lined()), qPrintable(form.title->CueBanner()));
    const bool ok = titleText == 4 && memoText == 5 && memoModified == QList<bool>{true}
                    && form.notes->Text() == QStringLiteral("hello") && form.notes->ScrollBars() == skVertical
                    && form.notes->Lined() && form.title->CueBanner() == QStringLiteral("Title");
    return ok ? 0 : 1;
}
