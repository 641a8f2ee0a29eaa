#pragma once
// The dictionary configuration form that TXQZSpellConfigDialog::Execute shows
// modally. It lists the package files of the dialog's spell checker and the
// dictionaries of the open files, each with a check box that switches the
// file or dictionary on and off, and lets the user add a package file (Add),
// remove one (Remove) and point an entry at another file (double click). Every
// change goes straight to the checker's model; there is no OK or Cancel, only
// "Close".
//
// The lists are a view of the model, refilled after every change: rows are
// reused in place and get all their values anew; a refill never counts as a
// user's check. Failures (a broken package, an unreadable file, a file listed
// already) are shown through the user dialogs (framework/XQZUserDialogs.h)
// with the file named; the model and the lists then stay as they were.
//
// Widgets carry object names for scripts: "FilesView", "DictsView",
// "AddButton", "RemoveButton", "CloseButton", "ClientPanel", "FilesPanel",
// "ButtonsPanel"; the form itself is "XQZSpellConfigForm".

#include "framework/XQZExport.h"
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <exception>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TXQZDictFile;
class TXQZDictionary;
class TXQZSpellChecker;
class TXQZSpellConfigDialog;
struct TXQZOpenFileOptions;

class XQZ_EXPORT TXQZSpellConfigForm : public QDialog
{
    Q_OBJECT

public:
    // The file-open dialog's filter and default extension.
    static const QString OPEN_FILTER;      // "Dictionary files|*.oxt"
    static const QString OPEN_DEFAULT_EXT; // "oxt"

    // Shows a form for the dialog modally over AParent and frees it when it
    // closes, also when an exception leaves it.
    static void Execute(TXQZSpellConfigDialog *ADlg, QWidget *AParent = nullptr);

    explicit TXQZSpellConfigForm(QWidget *AParent = nullptr);
    ~TXQZSpellConfigForm() override;

    // Binds the form to the dialog: caption, whether files are shown, the
    // open dialog's start folder; then fills the lists.
    void Init(TXQZSpellConfigDialog *ADlg);

    void UpdateView();
    void UpdateFiles();
    void UpdateDicts();
    // The "Languages" text: the display names of the dictionary's locales
    // that have one, joined by ", ".
    static QString LocalesToStr(const TXQZDictionary *D);

    // The widgets, for programs and tests that drive the form.
    QTreeWidget *FilesView() const { return FFilesView; }
    QTreeWidget *DictsView() const { return FDictsView; }
    QPushButton *AddButton() const { return FAddButton; }
    QPushButton *RemoveButton() const { return FRemoveButton; }
    QPushButton *CloseButton() const { return FCloseButton; }
    // The file or dictionary a row shows.
    static TXQZDictFile *RowFile(const QTreeWidgetItem *AItem);
    static TXQZDictionary *RowDict(const QTreeWidgetItem *AItem);

    // The handlers, public so that a script can call them like a click.
    void AddButtonClick();
    void RemoveButtonClick();
    void FilesViewDblClick();
    void FilesViewItemChecked(QTreeWidgetItem *AItem);
    void DictsViewItemChecked(QTreeWidgetItem *AItem);
    void FilesViewSelectItem();

private:
    // What a change of the model is measured by: the files with their open
    // state and the switched-on dictionaries.
    struct XQZ_EXPORT TModelState
    {
        QStringList Files;
        QList<bool> Open;
        QStringList ActiveDicts;
        bool operator==(const TModelState &A) const
        {
            return Files == A.Files && Open == A.Open && ActiveDicts == A.ActiveDicts;
        }
        bool operator!=(const TModelState &A) const { return !(*this == A); }
    };

    void BuildWidgets();
    TXQZSpellChecker *Checker() const;
    TModelState State() const;
    // Tells the dialog when the model differs from ABefore.
    void ModifiedSince(const TModelState &ABefore);
    void Modified();
    TXQZOpenFileOptions OpenOptions() const;
    // The entry other than AExcept that names the same file as AFileName.
    TXQZDictFile *FindListed(const QString &AFileName, const TXQZDictFile *AExcept) const;
    // The file or dictionary of a row, when it still exists.
    TXQZDictFile *LiveFile(const QTreeWidgetItem *AItem) const;
    TXQZDictionary *LiveDict(const QTreeWidgetItem *AItem) const;
    TXQZDictFile *SelectedFile() const;
    // Shows a failure concerning a package file, with the file named.
    void ShowFailure(const QString &AFileName, const std::exception &AError);
    // Points AFile back at its old name and state after a failed re-point.
    void RestoreFile(TXQZDictFile *AFile, const QString &AFileName, bool AActive, const QStringList &ADicts);

    QWidget *FClientPanel = nullptr;
    QWidget *FFilesPanel = nullptr;
    QTreeWidget *FFilesView = nullptr;
    QTreeWidget *FDictsView = nullptr;
    QWidget *FButtonsPanel = nullptr;
    QPushButton *FAddButton = nullptr;
    QPushButton *FRemoveButton = nullptr;
    QPushButton *FCloseButton = nullptr;

    QPointer<TXQZSpellConfigDialog> FDialog; // not owned
    bool FUpdating = false;
    QString FInitialDir;
};
