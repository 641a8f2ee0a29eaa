#pragma once
// A window with standard edits spelled by a fake checker, a full spell check
// over them, and the means to drive it the way the event loop does: posted
// caret checks are delivered, the notifier's timer is fired by hand (never
// waited for), and every OnChange and OnFinished is recorded together with
// the word the dialog showed then.

#include "spell/FakeSpellParties.h"
#include "support/ScriptedUserDialogs.h"

#include "controls/XQZSpellEdit.h"
#include "dialogs/XQZSpellScanDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace scan {

class ScanFixture : public ::testing::Test
{
public:
    struct Event
    {
        bool Finished;
        bool Canceled;
        QString Word; // ErrorText when OnChange came
    };

protected:

    ScanFixture()
    {
        Checker.Wrong = {QStringLiteral("baad"), QStringLiteral("wrng"), QStringLiteral("errr"),
                         QStringLiteral("lne"), QStringLiteral("xyzzy"), QStringLiteral("qqq")};
        Checker.Suggestions.insert(QStringLiteral("baad"), {QStringLiteral("bad"), QStringLiteral("bald")});
        Checker.Suggestions.insert(QStringLiteral("wrng"), {QStringLiteral("wrong")});
        Window = std::make_unique<QWidget>();
        Window->setObjectName(QStringLiteral("Window"));
        new QVBoxLayout(Window.get());
        Window->resize(400, 300);
        Dialog = std::make_unique<TXQZSpellScanDialog>();
        Dialog->OnChange = [this](QObject *) { Events.append({false, false, Dialog->ErrorText()}); };
        Dialog->OnFinished = [this](QObject *, bool ACanceled) { Events.append({true, ACanceled, QString()}); };
    }

    ~ScanFixture() override
    {
        Dialog.reset();
        Window.reset();
        QCoreApplication::sendPostedEvents();
    }

    // Adds a spelled edit to the window; AChecker nullptr leaves it without checker.
    template <typename TEdit>
    TEdit *Add(const QString &AText, TXQZSpellBase *AChecker)
    {
        auto *e = new TEdit(Window.get());
        e->setObjectName(QStringLiteral("Edit%1").arg(Window->layout()->count()));
        if constexpr (std::is_same_v<TEdit, QLineEdit>)
            e->setText(AText);
        else
            e->setPlainText(AText);
        Window->layout()->addWidget(e);
        TXQZSpellEdit::Add(e)->Link()->SetSpellChecker(AChecker);
        return e;
    }
    QLineEdit *AddLine(const QString &AText) { return Add<QLineEdit>(AText, &Checker); }
    QPlainTextEdit *AddPlain(const QString &AText) { return Add<QPlainTextEdit>(AText, &Checker); }

    // Shows the window and makes it the active one, so that focus is real.
    void Show()
    {
        Window->show();
        QApplication::setActiveWindow(Window.get());
        Window->activateWindow();
        QCoreApplication::processEvents();
        Settle();
    }

    // Delivers the adapters' posted caret checks (no timer fires).
    static void Settle() { QCoreApplication::sendPostedEvents(); }

    QTimer *Timer() const { return Dialog->NotifierTimer(); }
    bool Pending() const { return Timer()->isActive(); }

    // Fires the notifier's timer as the event loop would, when it runs.
    void Fire()
    {
        Settle();
        if (!Timer()->isActive())
            return;
        QTimerEvent tick(Timer()->timerId());
        QCoreApplication::sendEvent(Timer(), &tick);
    }

    // The events of one fire, then forgets them.
    QList<Event> FireAndTake()
    {
        Fire();
        QList<Event> taken = Events;
        Events.clear();
        return taken;
    }

    static void Type(QWidget *E, const QString &AText)
    {
        for (const QChar c : AText) {
            QKeyEvent press(QEvent::KeyPress, c.isLetter() ? int(c.toUpper().unicode()) : int(Qt::Key_Space),
                            Qt::NoModifier, QString(c));
            QApplication::sendEvent(E, &press);
            QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(E, &release);
        }
        Settle();
    }

    static void MoveCaret(QWidget *E, int APos)
    {
        if (auto *line = qobject_cast<QLineEdit *>(E)) {
            line->setCursorPosition(APos);
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(E)) {
            QTextCursor c = plain->textCursor();
            c.setPosition(APos);
            plain->setTextCursor(c);
        }
        Settle();
    }

    static QString TextOf(QWidget *E)
    {
        if (auto *line = qobject_cast<QLineEdit *>(E))
            return line->text();
        if (auto *plain = qobject_cast<QPlainTextEdit *>(E))
            return plain->toPlainText();
        return QString();
    }

    static QString Selected(QWidget *E)
    {
        if (auto *line = qobject_cast<QLineEdit *>(E))
            return line->selectedText();
        if (auto *plain = qobject_cast<QPlainTextEdit *>(E))
            return plain->textCursor().selectedText();
        return QString();
    }

    fakes::FakeChecker Checker;
    ScriptedUserDialogs UserDialogs;
    std::unique_ptr<QWidget> Window;
    std::unique_ptr<TXQZSpellScanDialog> Dialog;
    QList<Event> Events;
};

inline bool IsChange(const QList<ScanFixture::Event> &AEvents, const QString &AWord)
{
    return AEvents.size() == 1 && !AEvents[0].Finished && AEvents[0].Word == AWord;
}

inline bool IsFinished(const QList<ScanFixture::Event> &AEvents, bool ACanceled)
{
    return AEvents.size() == 1 && AEvents[0].Finished && AEvents[0].Canceled == ACanceled;
}

} // namespace scan
