// The user-dialog indirection: scopes put an answering object in place and
// restore the previous one, exceptions become error messages, and the
// file-open filter is turned into Qt's form. The standard dialogs are looked
// at while they are open (their modal loop is ended from a zero timer).

#include "framework/XQZExceptions.h"
#include "framework/XQZUserDialogs.h"
#include "support/ScriptedUserDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

TEST(UserDialogs, ScopesNestAndRestoreTheObjectBefore)
{
    // Outside any scope, Current() is the standard implementation. It is kept so the last check
    // can show that both scripted objects, once destroyed, leave it back in place.
    TXQZUserDialogs *standard = TXQZUserDialogs::Current();
    ASSERT_NE(dynamic_cast<TXQZStandardUserDialogs *>(standard), nullptr);
    {
        ScriptedUserDialogs outer;
        EXPECT_EQ(TXQZUserDialogs::Current(), &outer);
        {
            ScriptedUserDialogs inner;
            EXPECT_EQ(TXQZUserDialogs::Current(), &inner);
            // The call goes through Current() rather than through inner directly, to show that
            // calls reach the innermost object. The outer object, while shadowed, records nothing.
            TXQZUserDialogs::Current()->Information(nullptr, QStringLiteral("c"), QStringLiteral("inner"));
            EXPECT_EQ(inner.Texts(ScriptedUserDialogs::Kind::Information), QStringList{QStringLiteral("inner")});
            EXPECT_TRUE(outer.Calls.isEmpty());
        }
        // Destroying inner restores outer, the object before it, and not the standard one, so
        // scopes behave as a stack.
        EXPECT_EQ(TXQZUserDialogs::Current(), &outer);
    }
    EXPECT_EQ(TXQZUserDialogs::Current(), standard);
}

TEST(UserDialogs, ConfirmIsYesOnlyForYes)
{
    ScriptedUserDialogs dialogs;
    // The test expects each Confirm to take the next scripted answer in order. Only dbYes gives
    // true, so dbNo and dbCancel both count as refusal.
    dialogs.AskAnswers = {dbYes, dbNo, dbCancel};
    EXPECT_TRUE(dialogs.Confirm(nullptr, QString(), QStringLiteral("one")));
    EXPECT_FALSE(dialogs.Confirm(nullptr, QString(), QStringLiteral("two")));
    EXPECT_FALSE(dialogs.Confirm(nullptr, QString(), QStringLiteral("three")));
}

TEST(UserDialogs, HandledExceptionsBecomeErrorMessages)
{
    ScriptedUserDialogs dialogs;
    // Three kinds are thrown: the project's Exception, a std::exception subclass, and an int,
    // which has no message at all.
    const std::function<void()> throwers[] = {
        [] { throw Exception(QStringLiteral("own message")); },
        [] { throw std::runtime_error("library message"); },
        [] { throw 42; },
    };
    for (const auto &thrower : throwers) {
        try {
            thrower();
        } catch (...) {
            // HandleException takes no exception argument, so it works on the exception currently
            // being handled. That is why it is called inside the catch block, and it reports to
            // dialogs, the current object.
            TXQZUserDialogs::HandleException(nullptr);
        }
    }
    // The messages appear in the order thrown. The int carries no text, so it yields the generic
    // "Unknown error".
    EXPECT_EQ(dialogs.Errors(), (QStringList{QStringLiteral("own message"), QStringLiteral("library message"),
                                             QStringLiteral("Unknown error")}));
}

TEST(UserDialogs, FiltersTurnIntoQtNameFilters)
{
    struct Case { const char *Filter; QStringList Expected; };
    // The filter is "description|patterns" pairs, with ';' between patterns, and becomes
    // "description (p1 p2)". An empty string or a description without patterns gives nothing, and
    // a pair with empty patterns is dropped while the next pair is still kept.
    const Case cases[] = {
        {"Dictionary files|*.oxt", {QStringLiteral("Dictionary files (*.oxt)")}},
        {"Text|*.txt;*.text|All files|*",
         {QStringLiteral("Text (*.txt *.text)"), QStringLiteral("All files (*)")}},
        {"", {}},
        {"Only a description", {}},
        {"Empty patterns||Good|*.a", {QStringLiteral("Good (*.a)")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TXQZStandardUserDialogs::QtNameFilters(QString::fromUtf8(c.Filter)), c.Expected) << c.Filter;
}

// Runs AAct on the modal widget as soon as the modal loop runs.
void WhenModal(std::function<void(QWidget *)> AAct)
{
    // A zero timer runs when the event loop next processes events, which is inside the dialog's
    // modal loop, because Ask and OpenFile block there. WhenModal must therefore be called before
    // the dialog call, not after it.
    QTimer::singleShot(0, qApp, [AAct] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        AAct(modal);
    });
}

TEST(StandardUserDialogs, AskOffersTheButtonsAndAnswersTheOneClicked)
{
    TXQZStandardUserDialogs dialogs;
    QStringList seen;
    WhenModal([&](QWidget *AModal) {
        auto *box = qobject_cast<QMessageBox *>(AModal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->objectName(), QStringLiteral("ConfirmDialog"));
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Replace"));
        seen.append(box->text());
        EXPECT_NE(box->button(QMessageBox::YesToAll), nullptr);
        EXPECT_NE(box->button(QMessageBox::Cancel), nullptr);
        // Clicking ends the modal loop. YesToAll maps back to dbAll, which becomes Ask's result.
        box->button(QMessageBox::YesToAll)->click();
    });
    EXPECT_EQ(dialogs.Ask(nullptr, QStringLiteral("Replace"), QStringLiteral("Replace this one?"),
                          TXQZDialogButtons{dbYes, dbNo, dbCancel, dbAll}),
              dbAll);
    // Checking seen proves the callback ran exactly once. Otherwise, checks inside a callback that
    // never ran would go unnoticed.
    EXPECT_EQ(seen, QStringList{QStringLiteral("Replace this one?")});

    // Closed without a button: Cancel when offered, else No.
    WhenModal([](QWidget *AModal) { static_cast<QDialog *>(AModal)->reject(); });
    EXPECT_EQ(dialogs.Ask(nullptr, QString(), QStringLiteral("?"), TXQZDialogButtons{dbYes, dbNo, dbCancel}),
              dbCancel);
    WhenModal([](QWidget *AModal) { static_cast<QDialog *>(AModal)->reject(); });
    EXPECT_EQ(dialogs.Ask(nullptr, QString(), QStringLiteral("?"), TXQZDialogButtons{dbYes, dbNo}), dbNo);
}

TEST(StandardUserDialogs, OpenFileIsQtsOwnDialogWithFilterExtensionAndFolder)
{
    // An existing a.oxt is needed so that the typed name "a", completed with the default suffix,
    // names a real file.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile package(dir.filePath(QStringLiteral("a.oxt")));
    ASSERT_TRUE(package.open(QIODevice::WriteOnly));
    package.close();

    TXQZStandardUserDialogs dialogs;
    TXQZOpenFileOptions options;
    options.Filter = QStringLiteral("Dictionary files|*.oxt");
    options.DefaultExt = QStringLiteral("oxt");
    options.InitialDir = dir.path();
    WhenModal([&](QWidget *AModal) {
        auto *dialog = qobject_cast<QFileDialog *>(AModal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), QStringLiteral("OpenDialog"));
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Dictionary files (*.oxt)")});
        EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("oxt"));
        EXPECT_EQ(dialog->directory().absolutePath(), QDir(dir.path()).absolutePath());
        // A name typed without extension gets the default one.
        dialog->selectFile(QStringLiteral("a"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QString chosen = QStringLiteral("unchanged");
    ASSERT_TRUE(dialogs.OpenFile(nullptr, options, chosen));
    // canonicalFilePath needs an existing file and resolves symlinks in the temporary path, so
    // both sides compare equal only if the chosen file is the one created.
    EXPECT_EQ(QFileInfo(chosen).canonicalFilePath(), QFileInfo(package.fileName()).canonicalFilePath());

    WhenModal([](QWidget *AModal) { static_cast<QDialog *>(AModal)->reject(); });
    chosen = QStringLiteral("unchanged");
    // Cancelling returns false, and the "unchanged" sentinel shows that the out-parameter is not
    // written at all.
    EXPECT_FALSE(dialogs.OpenFile(nullptr, options, chosen));
    EXPECT_EQ(chosen, QStringLiteral("unchanged"));
}

} // namespace
