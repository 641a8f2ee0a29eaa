/*
 * Implements the spell checker's settings dialog. It has two check-box lists, one of dictionary
 * package files and one of the dictionaries they provide, plus Add, Remove and Close buttons.
 * Execute builds the form and runs it modally, and Init binds it to a TXQZSpellConfigDialog whose
 * Allow hooks filter what is shown or changed. Each handler changes the checker's model directly
 * and refills both lists through UpdateView. It reports Modified only when the file names, open
 * flags or active dictionaries differ from a snapshot taken before the change. FUpdating keeps the
 * lists' own itemChanged signals during a refill from being taken as user actions.
 */
#include "dialogs/XQZSpellConfig.h"

#include "dialogs/XQZSpellDialogs.h"
#include "framework/XQZExceptions.h"
#include "framework/XQZUserDialogs.h"
#include "spell/XQZSpellChecker.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// Used as the window title unless Init receives a dialog with a non-empty Caption.
const QString FORM_CAPTION = QStringLiteral("Spelling check settings");

// Row data: the file or dictionary shown, as an address (rows own nothing).
constexpr int ROW_OBJECT = Qt::UserRole;

// Repaints a list once after its rows were rewritten.
class TUpdateBracket
{
public:
    // Remembers whether updates were already off, so a widget that was frozen before is restored
    // to frozen rather than forced on.
    explicit TUpdateBracket(QWidget *AWidget) : FWidget(AWidget), FWas(AWidget->updatesEnabled())
    {
        FWidget->setUpdatesEnabled(false);
    }
    ~TUpdateBracket() { FWidget->setUpdatesEnabled(FWas); }

private:
    QWidget *FWidget;
    bool FWas;
};

// Each list is a flat two-column tree with no expand decorations and at most one selected row; the
// first column is 150 pixels wide and the second takes the rest.
QTreeWidget *MakeList(QWidget *AParent, const char *AName, const QString &AFirst, const QString &ASecond)
{
    auto *view = new QTreeWidget(AParent);
    view->setObjectName(QLatin1String(AName));
    view->setColumnCount(2);
    view->setHeaderLabels({AFirst, ASecond});
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Captions are not edited in place.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setColumnWidth(0, 150);
    view->header()->setStretchLastSection(true);
    return view;
}

// Takes row AIndex of the list, appending one when the list is shorter.
QTreeWidgetItem *RowAt(QTreeWidget *AView, int AIndex)
{
    // Rows are reused in place rather than cleared: a refill rewrites row k and appends only past
    // the end, so the items stay the same when the same objects are listed again.
    if (AIndex < AView->topLevelItemCount())
        return AView->topLevelItem(AIndex);
    auto *item = new QTreeWidgetItem(AView);
    // There is no ItemIsEditable flag: only the code sets captions, while the user may still
    // toggle the check box.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    return item;
}

// Deletes from the end after a refill wrote ACount rows; with 5 rows and ACount 3, rows 4 and 3
// are removed.
void TrimRows(QTreeWidget *AView, int ACount)
{
    while (AView->topLevelItemCount() > ACount)
        delete AView->takeTopLevelItem(AView->topLevelItemCount() - 1);
}

void FillRow(QTreeWidgetItem *AItem, const void *AObject, const QString &ACaption, bool AChecked,
             const QString &ASecond)
{
    // The row keeps a bare address; RowFile and RowDict cast it back, and LiveFile and LiveDict
    // check that it is still in the checker.
    AItem->setData(0, ROW_OBJECT, QVariant::fromValue(const_cast<void *>(AObject)));
    AItem->setText(0, ACaption);
    // Setting the check state emits itemChanged; during UpdateView FUpdating is set, so the check
    // handlers ignore it.
    AItem->setCheckState(0, AChecked ? Qt::Checked : Qt::Unchecked);
    AItem->setText(1, ASecond);
}

bool SameFile(const QString &A, const QString &B)
{
    const QFileInfo a(A);
    const QFileInfo b(B);
    // canonicalFilePath is empty for a path that does not exist, so the code then compares the
    // cleaned absolute paths instead. For example, "/d/./a.oxt" and "/d/a.oxt" match either way,
    // but a symbolic link matches its target only when both exist.
    const QString ca = a.canonicalFilePath();
    const QString cb = b.canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath());
}

} // namespace

// The same filter and default extension serve both adding a package and replacing one by
// double-click.
const QString TXQZSpellConfigForm::OPEN_FILTER = QStringLiteral("Dictionary files|*.oxt");
const QString TXQZSpellConfigForm::OPEN_DEFAULT_EXT = QStringLiteral("oxt");

void TXQZSpellConfigForm::Execute(TXQZSpellConfigDialog *ADlg, QWidget *AParent)
{
    // The form lives on the stack for the modal run only; however it is closed, control returns
    // here.
    TXQZSpellConfigForm form(AParent);
    form.Init(ADlg);
    form.exec();
}

TXQZSpellConfigForm::TXQZSpellConfigForm(QWidget *AParent) : QDialog(AParent)
{
    BuildWidgets();
}

TXQZSpellConfigForm::~TXQZSpellConfigForm()
{
    // The lists emit while they are torn down; nothing of that is a user's action.
    FUpdating = true;
}

void TXQZSpellConfigForm::BuildWidgets()
{
    setObjectName(QStringLiteral("XQZSpellConfigForm"));
    setWindowTitle(FORM_CAPTION);
    setFixedSize(509, 315);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    FClientPanel = new QWidget(this);
    FClientPanel->setObjectName(QStringLiteral("ClientPanel"));
    auto *client = new QVBoxLayout(FClientPanel);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);

    FFilesPanel = new QWidget(FClientPanel);
    FFilesPanel->setObjectName(QStringLiteral("FilesPanel"));
    // The fixed height means that hiding this panel in Init gives the dictionaries list, which has
    // stretch 1, all the freed space.
    FFilesPanel->setFixedHeight(129);
    auto *files = new QVBoxLayout(FFilesPanel);
    files->setContentsMargins(8, 8, 8, 0);
    FFilesView = MakeList(FFilesPanel, "FilesView", QStringLiteral("Dictionary files"), QStringLiteral("Path"));
    files->addWidget(FFilesView);
    client->addWidget(FFilesPanel);

    auto *dictsBox = new QVBoxLayout;
    dictsBox->setContentsMargins(8, 8, 8, 8);
    FDictsView = MakeList(FClientPanel, "DictsView", QStringLiteral("Dictionaries"), QStringLiteral("Languages"));
    dictsBox->addWidget(FDictsView);
    client->addLayout(dictsBox, 1);
    outer->addWidget(FClientPanel, 1);

    FButtonsPanel = new QWidget(this);
    FButtonsPanel->setObjectName(QStringLiteral("ButtonsPanel"));
    FButtonsPanel->setFixedWidth(110);
    auto *buttons = new QVBoxLayout(FButtonsPanel);
    buttons->setContentsMargins(4, 8, 12, 8);
    buttons->setSpacing(6);
    const auto makeButton = [this](const char *AName, const QString &ACaption) {
        auto *b = new QPushButton(ACaption, FButtonsPanel);
        b->setObjectName(QLatin1String(AName));
        b->setFixedSize(94, 25);
        // With auto-default off, no button becomes the default that the Enter key would press.
        b->setAutoDefault(false);
        return b;
    };
    FAddButton = makeButton("AddButton", QStringLiteral("Add"));
    FRemoveButton = makeButton("RemoveButton", QStringLiteral("Remove"));
    FCloseButton = makeButton("CloseButton", QStringLiteral("Close"));
    buttons->addWidget(FAddButton);
    buttons->addWidget(FRemoveButton);
    buttons->addStretch(1);
    buttons->addWidget(FCloseButton);
    outer->addWidget(FButtonsPanel);

    // Every handler is a Qt entry point: nothing may leave it.
    const auto guarded = [this](auto AHandler) {
        // The generic lambda swallows whatever arguments the signal carries, so one wrapper serves
        // clicked, itemDoubleClicked and itemSelectionChanged alike.
        return [this, AHandler](auto &&...) {
            try {
                (this->*AHandler)();
            } catch (...) {
                TXQZUserDialogs::HandleException(this);
            }
        };
    };
    connect(FAddButton, &QPushButton::clicked, this, guarded(&TXQZSpellConfigForm::AddButtonClick));
    connect(FRemoveButton, &QPushButton::clicked, this, guarded(&TXQZSpellConfigForm::RemoveButtonClick));
    // Close only ends the dialog: each change was applied to the checker when it was made.
    connect(FCloseButton, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(FFilesView, &QTreeWidget::itemDoubleClicked, this, guarded(&TXQZSpellConfigForm::FilesViewDblClick));
    connect(FFilesView, &QTreeWidget::itemSelectionChanged, this,
            guarded(&TXQZSpellConfigForm::FilesViewSelectItem));
    // itemChanged fires for every data change of a row, not only its check box, so the handlers
    // compare the row with the model before acting.
    connect(FFilesView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *AItem, int) {
        try {
            FilesViewItemChecked(AItem);
        } catch (...) {
            TXQZUserDialogs::HandleException(this);
        }
    });
    connect(FDictsView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *AItem, int) {
        try {
            DictsViewItemChecked(AItem);
        } catch (...) {
            TXQZUserDialogs::HandleException(this);
        }
    });
}

void TXQZSpellConfigForm::Init(TXQZSpellConfigDialog *ADlg)
{
    FDialog = ADlg;
    if (ADlg && !ADlg->Caption().isEmpty())
        setWindowTitle(ADlg->Caption());
    // With no dialog the files part stays visible; Checker is then null as well, so both lists
    // stay empty.
    const bool showFiles = !ADlg || ADlg->ShowFiles();
    FFilesPanel->setVisible(showFiles);
    FAddButton->setVisible(showFiles);
    FRemoveButton->setVisible(showFiles);
    FInitialDir = ADlg ? ADlg->InitialDir() : QString();
    UpdateView();
}

TXQZSpellChecker *TXQZSpellConfigForm::Checker() const
{
    return FDialog ? FDialog->SpellChecker() : nullptr;
}

// --- Filling the lists ---------------------------------------------------------

void TXQZSpellConfigForm::UpdateView()
{
    // Re-entry guard: a refill requested from inside a refill, for example through selection
    // signals while rows are trimmed, is dropped.
    if (FUpdating)
        return;
    FUpdating = true;
    // The local object clears the flag on every exit, including when a refill raises.
    struct Reset
    {
        bool &Flag;
        ~Reset() { Flag = false; }
    } reset{FUpdating};
    UpdateFiles();
    UpdateDicts();
    // Computed after the refill, since trimming rows can remove the selected one.
    FRemoveButton->setEnabled(!FFilesView->selectedItems().isEmpty());
}

void TXQZSpellConfigForm::UpdateFiles()
{
    TUpdateBracket bracket(FFilesView);
    int k = 0;
    if (TXQZSpellChecker *checker = Checker()) {
        const QList<TXQZDictFile *> files = checker->Files()->List();
        for (TXQZDictFile *file : files) {
            // k counts only the rows shown, so the rows follow the order of the files the hook
            // lets through.
            if (!FDialog->AllowShowFile(file))
                continue;
            // The caption is the bare file name, so "/dicts/en.oxt" shows as "en.oxt", with the
            // full path in the second column.
            FillRow(RowAt(FFilesView, k), file, QFileInfo(file->FileName()).fileName(), file->Active(),
                    file->FileName());
            ++k;
        }
    }
    TrimRows(FFilesView, k);
}

void TXQZSpellConfigForm::UpdateDicts()
{
    TUpdateBracket bracket(FDictsView);
    int k = 0;
    if (TXQZSpellChecker *checker = Checker()) {
        const QList<TXQZDictionary *> dicts = checker->Dictionaries();
        for (TXQZDictionary *dict : dicts) {
            if (!FDialog->AllowShowDict(dict))
                continue;
            FillRow(RowAt(FDictsView, k), dict, dict->Name(), dict->Active(), LocalesToStr(dict));
            ++k;
        }
    }
    TrimRows(FDictsView, k);
}

QString TXQZSpellConfigForm::LocalesToStr(const TXQZDictionary *D)
{
    QString result;
    // Locales without a display name are skipped; the names "English", "" and "Welsh" give
    // "English, Welsh", and none gives an empty column.
    for (const TXQZDictLocale &locale : D->Locales()) {
        if (locale.DisplayName.isEmpty())
            continue;
        if (!result.isEmpty())
            result += QStringLiteral(", ");
        result += locale.DisplayName;
    }
    return result;
}

// --- Rows and the model ----------------------------------------------------------

TXQZDictFile *TXQZSpellConfigForm::RowFile(const QTreeWidgetItem *AItem)
{
    // Casts back whatever address FillRow stored, without any check; callers go through LiveFile
    // before touching the file.
    return AItem ? static_cast<TXQZDictFile *>(AItem->data(0, ROW_OBJECT).value<void *>()) : nullptr;
}

TXQZDictionary *TXQZSpellConfigForm::RowDict(const QTreeWidgetItem *AItem)
{
    return AItem ? static_cast<TXQZDictionary *>(AItem->data(0, ROW_OBJECT).value<void *>()) : nullptr;
}

TXQZDictFile *TXQZSpellConfigForm::LiveFile(const QTreeWidgetItem *AItem) const
{
    TXQZSpellChecker *checker = Checker();
    TXQZDictFile *file = RowFile(AItem);
    // A row can outlast its file, for example when the list is not yet refilled, so the address
    // counts only while the checker's collection still holds it.
    return checker && file && checker->Files()->IndexOf(file) >= 0 ? file : nullptr;
}

TXQZDictionary *TXQZSpellConfigForm::LiveDict(const QTreeWidgetItem *AItem) const
{
    TXQZSpellChecker *checker = Checker();
    TXQZDictionary *dict = RowDict(AItem);
    return checker && dict && checker->Dicts()->All().contains(dict) ? dict : nullptr;
}

TXQZDictFile *TXQZSpellConfigForm::SelectedFile() const
{
    const QList<QTreeWidgetItem *> selected = FFilesView->selectedItems();
    return selected.isEmpty() ? nullptr : LiveFile(selected.first());
}

// The snapshot ModifiedSince compares: each file's name and open flag in collection order, plus
// the active dictionaries.
TXQZSpellConfigForm::TModelState TXQZSpellConfigForm::State() const
{
    TModelState state;
    if (TXQZSpellChecker *checker = Checker()) {
        for (TXQZDictFile *file : checker->Files()->List()) {
            state.Files.append(file->FileName());
            state.Open.append(file->Active());
        }
        state.ActiveDicts = checker->Dicts()->ActiveDicts();
    }
    return state;
}

void TXQZSpellConfigForm::Modified()
{
    if (FDialog)
        FDialog->Modified();
}

void TXQZSpellConfigForm::ModifiedSince(const TModelState &ABefore)
{
    // Only a real change counts: a failed add or switch leaves the model as it was.
    if (State() != ABefore)
        Modified();
}

TXQZOpenFileOptions TXQZSpellConfigForm::OpenOptions() const
{
    TXQZOpenFileOptions options;
    options.Filter = OPEN_FILTER;
    options.DefaultExt = OPEN_DEFAULT_EXT;
    options.InitialDir = FInitialDir;
    return options;
}

TXQZDictFile *TXQZSpellConfigForm::FindListed(const QString &AFileName, const TXQZDictFile *AExcept) const
{
    if (TXQZSpellChecker *checker = Checker())
        for (TXQZDictFile *file : checker->Files()->List())
            if (file != AExcept && SameFile(file->FileName(), AFileName))
                return file;
    return nullptr;
}

void TXQZSpellConfigForm::ShowFailure(const QString &AFileName, const std::exception &AError)
{
    QString message = TXQZUserDialogs::ExceptionMessage(AError);
    // The file name is prefixed only when the message lacks it, so "cannot open" becomes
    // "/d/a.oxt: cannot open".
    if (!AFileName.isEmpty() && !message.contains(AFileName))
        message = QStringLiteral("%1: %2").arg(AFileName, message);
    TXQZUserDialogs::Current()->Error(this, windowTitle(), message);
}

// --- Handlers ------------------------------------------------------------------------

void TXQZSpellConfigForm::AddButtonClick()
{
    TXQZSpellChecker *checker = Checker();
    // Without a checker there is nothing to add to, and neither the user nor the dialog is asked.
    if (!checker)
        return;
    QString fileName;
    if (!TXQZUserDialogs::Current()->OpenFile(this, OpenOptions(), fileName))
        return;
    // The dialog's hook may veto the chosen file before anything changes.
    if (!FDialog->AllowFileAdd(fileName))
        return;
    // A package listed twice would list its dictionaries twice under one full id.
    if (FindListed(fileName, nullptr)) {
        TXQZUserDialogs::Current()->Error(
            this, windowTitle(), QStringLiteral("%1: the dictionary package is already in the list").arg(fileName));
        return;
    }
    // Taken before Add, because Add changes the collection even when opening then fails.
    const TModelState before = State();
    TXQZDictFile *file = checker->Files()->Add();
    try {
        file->SetFileName(fileName);
        // A package that cannot be opened is not kept: the new entry is deleted again and the
        // failure is shown.
        file->Open();
    } catch (const Exception &e) {
        delete file; // leaves the collection
        ShowFailure(fileName, e);
    } catch (...) {
        // Errors of other kinds also drop the new entry, then pass on to the guarded handler that
        // reports them.
        delete file;
        throw;
    }
    UpdateView();
    ModifiedSince(before);
}

void TXQZSpellConfigForm::RemoveButtonClick()
{
    TXQZDictFile *file = SelectedFile();
    // The hook may refuse the removal, in which case the file stays and nothing is refilled.
    if (!file || !FDialog->AllowFileRemove(file))
        return;
    const TModelState before = State();
    delete file; // closes it and leaves the collection
    UpdateView();
    ModifiedSince(before);
}

void TXQZSpellConfigForm::FilesViewDblClick()
{
    // A double-click replaces the selected entry's package with another file while keeping the
    // entry itself.
    TXQZDictFile *file = SelectedFile();
    if (!file)
        return;
    TXQZOpenFileOptions options = OpenOptions();
    options.FileName = file->FileName();
    QString fileName;
    if (!TXQZUserDialogs::Current()->OpenFile(this, options, fileName))
        return;
    // The entry itself is excluded, so choosing its own file again is allowed and simply reopens
    // it.
    if (FindListed(fileName, file)) {
        TXQZUserDialogs::Current()->Error(
            this, windowTitle(), QStringLiteral("%1: the dictionary package is already in the list").arg(fileName));
        return;
    }
    const TModelState before = State();
    const QString oldName = file->FileName();
    const bool wasActive = file->Active();
    // Recorded by full id so that RestoreFile can reopen the same dictionaries after the old
    // package is loaded again; only the active dictionaries of this file are kept.
    QStringList oldDicts;
    for (TXQZDictionary *dict : Checker()->Dicts()->All())
        if (dict->Source() == file && dict->Active())
            oldDicts.append(dict->FullId());
    try {
        file->SetFileName(fileName); // another name closes the file first
        file->Open();
    } catch (const Exception &e) {
        ShowFailure(fileName, e);
        // The entry keeps the package it had rather than a name that fails.
        RestoreFile(file, oldName, wasActive, oldDicts);
    }
    UpdateView();
    ModifiedSince(before);
}

void TXQZSpellConfigForm::RestoreFile(TXQZDictFile *AFile, const QString &AFileName, bool AActive,
                                      const QStringList &ADicts)
{
    try {
        // A file that was closed is only renamed back. One that was open is reopened, together
        // with each of its dictionaries whose full id was recorded as active.
        AFile->SetFileName(AFileName);
        if (!AActive)
            return;
        AFile->Open();
        for (TXQZDictionary *dict : Checker()->Dicts()->All())
            if (dict->Source() == AFile && ADicts.contains(dict->FullId()))
                dict->Open();
    } catch (const Exception &e) {
        // If the restore fails too, that failure is shown, and the refill then shows whatever
        // state the file is left in.
        ShowFailure(AFileName, e);
    }
}

void TXQZSpellConfigForm::FilesViewItemChecked(QTreeWidgetItem *AItem)
{
    if (FUpdating)
        return;
    TXQZDictFile *file = LiveFile(AItem);
    if (!file)
        return;
    const bool checked = AItem->checkState(0) == Qt::Checked;
    if (checked == file->Active())
        return; // another change of the row than its check box
    const TModelState before = State();
    try {
        // If switching fails, the refill that follows puts the check box back to the model's real
        // state.
        file->SetActive(checked);
    } catch (const Exception &e) {
        ShowFailure(file->FileName(), e);
    }
    // The refill shows the real state and the dictionaries that came or went.
    UpdateView();
    ModifiedSince(before);
}

void TXQZSpellConfigForm::DictsViewItemChecked(QTreeWidgetItem *AItem)
{
    if (FUpdating)
        return;
    TXQZDictionary *dict = LiveDict(AItem);
    if (!dict)
        return;
    const bool checked = AItem->checkState(0) == Qt::Checked;
    if (checked == dict->Active())
        return;
    const TModelState before = State();
    try {
        dict->SetActive(checked);
    } catch (const Exception &e) {
        // A dictionary without a source file is reported without a file name prefix.
        ShowFailure(dict->Source() ? dict->Source()->FileName() : QString(), e);
    }
    UpdateView();
    ModifiedSince(before);
}

void TXQZSpellConfigForm::FilesViewSelectItem()
{
    // A selection change refills the lists, which also updates whether Remove is enabled.
    UpdateView();
}
