#pragma once
// User dialogs: questions, messages and the file-open dialog.
//
// Every place of the component set (and of programs built on it) that needs
// an answer from the user, or tells the user something, goes through the one
// object TXQZUserDialogs::Current() instead of calling QMessageBox or
// QFileDialog itself. By default that object is a TXQZStandardUserDialogs,
// which shows Qt's message boxes and Qt's own (non-native) file dialog, so
// that the dialogs can also be driven under a virtual display.
//
// Tests, and scripted runs, put an answering object of their own in place for
// a scope, so that no modal loop ever runs:
//
//     class TAnswers : public TXQZUserDialogs { ... answer from a script ... };
//     TAnswers answers;
//     {
//         TXQZUserDialogsScope scope(&answers);
//         form.AddButton()->click();   // asks answers.OpenFile(...)
//     }                                // the previous object is current again
//
// Scopes nest; each one restores the object that was current when it began.
// Everything here belongs to the user-interface thread.
//
// Exceptions reaching a Qt entry point (slot, event handler, timer) are
// reported with HandleException from inside the catch block:
//
//     try { ... } catch (...) { TXQZUserDialogs::HandleException(this); }

#include "framework/XQZExport.h"
#include "framework/XQZSet.h"

#include <QString>
#include <QStringList>

#include <exception>

class QWidget;

// The buttons a question offers, and the answer given.
enum TXQZDialogButton
{
    dbYes,
    dbNo,
    dbCancel,
    dbAll     // "Yes to all"
};
using TXQZDialogButtons = TXQZSet<TXQZDialogButton>;

// What the file-open dialog is asked to show.
struct XQZ_EXPORT TXQZOpenFileOptions
{
    // Window title; empty keeps the dialog's own.
    QString Title;
    // Pairs of description and patterns separated by "|", patterns of one
    // pair separated by ";": "Dictionary files|*.oxt" or
    // "Text|*.txt;*.text|All files|*". Empty: every file.
    QString Filter;
    // Extension (without dot) added to a typed name that has none: "oxt".
    QString DefaultExt;
    // The folder the dialog starts in; empty: the folder of FileName, else
    // the current folder.
    QString InitialDir;
    // A file name to preset (full path or bare name); may be empty.
    QString FileName;
};

class XQZ_EXPORT TXQZUserDialogs
{
public:
    TXQZUserDialogs();
    virtual ~TXQZUserDialogs();
    TXQZUserDialogs(const TXQZUserDialogs &) = delete;
    TXQZUserDialogs &operator=(const TXQZUserDialogs &) = delete;

    // A question with the offered buttons (at least one). Returns the button
    // chosen; a dialog closed without a button answers dbCancel when offered,
    // else dbNo when offered, else the first button offered. An empty caption
    // is the application's name.
    virtual TXQZDialogButton Ask(QWidget *AParent, const QString &ACaption, const QString &AText,
                                 TXQZDialogButtons AButtons) = 0;
    // A message the user acknowledges.
    virtual void Information(QWidget *AParent, const QString &ACaption, const QString &AText) = 0;
    virtual void Error(QWidget *AParent, const QString &ACaption, const QString &AText) = 0;
    // The file-open dialog for one existing file. True, with AFileName set to
    // the full path chosen, when the user confirmed; false when cancelled
    // (AFileName is then left as it was).
    virtual bool OpenFile(QWidget *AParent, const TXQZOpenFileOptions &AOptions, QString &AFileName) = 0;

    // A yes/no question: true for Yes.
    bool Confirm(QWidget *AParent, const QString &ACaption, const QString &AText);

    // The object every dialog goes through (never nullptr).
    static TXQZUserDialogs *Current();

    // Shows an exception as an error: the message of the component set's
    // exceptions, what() of others.
    static void ShowException(QWidget *AParent, const std::exception &AError);
    // Inside a catch block: shows the exception being handled (also one that
    // is no std::exception). Never throws.
    static void HandleException(QWidget *AParent) noexcept;
    // The message text of an exception, as ShowException shows it.
    static QString ExceptionMessage(const std::exception &AError);

private:
    friend class TXQZUserDialogsScope;
    static TXQZUserDialogs *FCurrent;
};

// The dialogs of Qt: QMessageBox and the non-native QFileDialog. The dialogs
// carry object names for scripts: "ConfirmDialog", "InformationDialog",
// "ErrorDialog" and "OpenDialog".
class XQZ_EXPORT TXQZStandardUserDialogs : public TXQZUserDialogs
{
public:
    TXQZDialogButton Ask(QWidget *AParent, const QString &ACaption, const QString &AText,
                         TXQZDialogButtons AButtons) override;
    void Information(QWidget *AParent, const QString &ACaption, const QString &AText) override;
    void Error(QWidget *AParent, const QString &ACaption, const QString &AText) override;
    bool OpenFile(QWidget *AParent, const TXQZOpenFileOptions &AOptions, QString &AFileName) override;

    // A filter of TXQZOpenFileOptions in QFileDialog's form:
    // "Dictionary files|*.oxt" gives {"Dictionary files (*.oxt)"}. A
    // description without patterns is left out.
    static QStringList QtNameFilters(const QString &AFilter);
};

// Makes ADialogs the current object until the scope ends; then the object
// current before is restored. ADialogs must outlive the scope.
class XQZ_EXPORT TXQZUserDialogsScope
{
public:
    explicit TXQZUserDialogsScope(TXQZUserDialogs *ADialogs);
    ~TXQZUserDialogsScope();
    TXQZUserDialogsScope(const TXQZUserDialogsScope &) = delete;
    TXQZUserDialogsScope &operator=(const TXQZUserDialogsScope &) = delete;

private:
    TXQZUserDialogs *FPrevious;
};
