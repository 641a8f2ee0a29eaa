#pragma once
// The spelling dialog components: TXQZSpellDialog, the base that holds the
// spell checker a dialog works on, and TXQZSpellConfigDialog, which lets the
// user manage the checker's dictionary package files and switch dictionaries
// on and off. The full spell check, the other descendant of the base, is
// TXQZSpellScanDialog (dialogs/XQZSpellScanDialog.h).
//
// Dialogs are non-visual QObject components owned by their form. They refer
// to their checker without owning it: when the checker is destroyed, the
// dialog's SpellChecker becomes nullptr (and a running full spell check is
// cancelled).

#include "framework/XQZExport.h"
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;
class TXQZDictFile;
class TXQZDictionary;
class TXQZSpellChecker;
class TXQZSpellConfigForm;

class XQZ_EXPORT TXQZSpellDialog : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString About READ About WRITE SetAbout)

public:
    explicit TXQZSpellDialog(QObject *AOwner = nullptr);
    // Lets go of the checker (SetSpellChecker(nullptr)).
    ~TXQZSpellDialog() override;

    // Runs the dialog; true when it did what it is for (the descendant says what).
    virtual bool Execute() = 0;

    TXQZSpellChecker *SpellChecker() const { return FSpellChecker; }
    // Assigning the current checker again does nothing; any other value is
    // stored and reported to SpellCheckerChanged.
    void SetSpellChecker(TXQZSpellChecker *Value);

    // Design-time information text; no run-time effect.
    QString About() const { return FAbout; }
    void SetAbout(const QString &) {}

protected:
    // Called after every change of SpellChecker, also when the checker is
    // destroyed. Empty here.
    virtual void SpellCheckerChanged();

private:
    // The checker is being destroyed (its own destructor has run).
    void Notification(QObject *AComponent);

    QString FAbout;
    TXQZSpellChecker *FSpellChecker = nullptr;
    QMetaObject::Connection FCheckerConnection;
};

// Events of the configuration dialog. Sender first; the veto or filter result
// enters as true.
using TXQZFileAddEvent = std::function<void(QObject *Sender, const QString &AFileName, bool &Allow)>;
using TXQZFileActionEvent = std::function<void(QObject *Sender, TXQZDictFile *AFile, bool &Allow)>;
using TXQZDictActionEvent = std::function<void(QObject *Sender, TXQZDictionary *ADict, bool &AShow)>;

// The dictionary configuration dialog: Execute shows the configuration form
// (TXQZSpellConfigForm) modally over the checker's model and answers whether
// anything was changed. Every change goes straight to the checker; the dialog
// neither loads nor saves a configuration.
class XQZ_EXPORT TXQZSpellConfigDialog : public TXQZSpellDialog
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString InitialDir READ InitialDir WRITE SetInitialDir)
    Q_PROPERTY(bool ShowFiles READ ShowFiles WRITE SetShowFiles)

public:
    explicit TXQZSpellConfigDialog(QObject *AOwner = nullptr);
    ~TXQZSpellConfigDialog() override;

    // Without a spell checker: false, nothing shown. Otherwise shows the form
    // modally (over the active window) and returns true when the user changed
    // anything.
    bool Execute() override;
    // The same with the form's parent window given.
    bool Execute(QWidget *AParent);

    // The form's caption; empty keeps "Spelling check settings".
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &Value) { FCaption = Value; }
    // The folder the file-open dialog starts in.
    QString InitialDir() const { return FInitialDir; }
    void SetInitialDir(const QString &Value) { FInitialDir = Value; }
    // Whether the form shows the file list with its Add and Remove buttons.
    bool ShowFiles() const { return FShowFiles; }
    void SetShowFiles(bool Value) { FShowFiles = Value; }

    // Veto on adding a file, veto on removing one, and filters of the two
    // lists. They answer through a reference argument, so they stay handlers
    // and have no signals.
    TXQZFileAddEvent OnAddFile;
    TXQZFileActionEvent OnRemoveFile;
    TXQZFileActionEvent OnShowFile;
    TXQZDictActionEvent OnShowDictionary;

protected:
    // The form's questions; each starts with true and asks its event.
    virtual bool AllowFileAdd(const QString &AFileName);
    virtual bool AllowFileRemove(TXQZDictFile *AFile);
    virtual bool AllowShowFile(TXQZDictFile *AFile);
    virtual bool AllowShowDict(TXQZDictionary *ADict);
    // The form changed the checker's model.
    virtual void Modified();

private:
    friend class TXQZSpellConfigForm;

    QString FCaption;
    QString FInitialDir;
    bool FShowFiles = true;
    bool FExecResult = false;
};
