/*
 * Builds the demo's main window: a left panel with two single-line edits and a memo that share one
 * spell checker with live spelling, a live-spell checkbox and two buttons, and a right scan panel
 * that shows the word a full spell check stopped at and its suggestions. The constructor creates
 * the checker and both dialogs, wires the scan dialog's callbacks, builds the widgets, fills in
 * sample texts and then loads the configuration, collecting failures in FStartErrors. The first
 * showEvent queues a call that shows those failures and then offers configuration while no
 * dictionary is really active. Every scan change or finish refreshes the scan panel from the scan
 * dialog's state. Each click handler runs inside a try/catch that passes exceptions to
 * TXQZUserDialogs::HandleException.
 */
#include "demo/MainFormUnit.h"

#include "controls/XQZEdit.h"
#include "controls/XQZMemo.h"
#include "controls/XQZMemoStrings.h"
#include "demo/XQZDemoConfig.h"
#include "demo/XQZSpellDemoUtils.h"
#include "dialogs/XQZSpellDialogs.h"
#include "dialogs/XQZSpellScanDialog.h"
#include "framework/XQZCaret.h"
#include "framework/XQZScrollBar.h"
#include "framework/XQZUserDialogs.h"
#include "spell/XQZDictionary.h"
#include "spell/XQZSpellChecker.h"
#include "spell/XQZSpellObject.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

// Asked by AskConfigure; answering no sets FDeclined, so the question is not asked again in this
// session.
const QString TMainForm::NOT_CONFIGURED_QUESTION = QStringLiteral("No dictionaries configured. Show configuration dialog?");
// Shown by SpellScanDialogFinished only when the scan ran to its end rather than being canceled.
const QString TMainForm::FINISHED_MESSAGE = QStringLiteral("Spell checking finished.");

namespace {

// The personal word list, kept beside the configuration file.
const QString PERSONAL_FILE_NAME = QStringLiteral("personal.dic");

const QString FONT_FAMILY = QStringLiteral("DejaVu Sans");
// Pixel sizes for the form's default font, the two panel titles, and the word under check in the
// scan panel.
constexpr int FORM_FONT_PX = 11;
constexpr int TITLE_FONT_PX = 21;
constexpr int WORD_FONT_PX = 16;
// Caret blink period in milliseconds, given to the caret of each of the three edit controls.
constexpr int CARET_BLINK_MS = 530;

QFont PixelFont(int APixels)
{
    // The size is set in pixels rather than points, so the form's pixel margins and fixed sizes
    // keep their proportion to the text.
    QFont font(FONT_FAMILY);
    font.setPixelSize(APixels);
    return font;
}

// Puts W into ALayout with margins of its own (left, top, right, bottom):
// the margins of neighbours add up, as the form's alignment has it.
void AddWithMargins(QVBoxLayout *ALayout, QWidget *W, int L, int T, int R, int B, int AStretch = 0)
{
    auto *box = new QVBoxLayout;
    box->setContentsMargins(L, T, R, B);
    box->setSpacing(0);
    box->addWidget(W);
    // The stretch goes on the wrapping box, so a widget added with stretch 1 (the memo, the
    // suggestion list) takes the spare height.
    ALayout->addLayout(box, AStretch);
}

// A word-wrapped label with dark grey text set through its palette, used for the explanations
// under the two buttons.
QLabel *GreyLabel(const QString &AText, QWidget *AParent)
{
    auto *label = new QLabel(AText, AParent);
    label->setWordWrap(true);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(78, 78, 78));
    label->setPalette(p);
    return label;
}

// The fairy's song, with fifteen words whose two adjacent letters are swapped.
const char *const MEMO_TEXT =
    "Over hill, over dael,\r\n"
    "Thorough bsuh, thorough brier,\r\n"
    "Over park, over plae,\r\n"
    "Thorough flood, thorough frie,\r\n"
    "I do wadner everywhere,\r\n"
    "Swifter than the moon's sphree;\r\n"
    "And I serve the fairy qeuen,\r\n"
    "To dew her orbs upon the geren.\r\n"
    "The cowslips tlal her pensioners be:\r\n"
    "In their gold cotas sptos you see;\r\n"
    "Those be rubeis, fairy favors,\r\n"
    "In those frekcles live their savors:\r\n"
    "I must go seek some dewdrops hree\r\n"
    "And hang a pealr in every cowslip's ear.\r\n";

} // namespace

TMainForm::TMainForm(const QString &AConfigFile, QWidget *AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("XQZ Spell Demo"));
    setFont(PixelFont(FORM_FONT_PX));
    resize(724, 541);

    // The checker is a child of the form; the config dialog edits it, and the edits are hooked to
    // it in BuildMainPanel.
    FSpellChecker = new TXQZSpellChecker(this);
    FSpellChecker->setObjectName(QStringLiteral("SpellChecker"));
    FSpellConfigDialog = new TXQZSpellConfigDialog(this);
    FSpellConfigDialog->setObjectName(QStringLiteral("SpellConfigDialog"));
    FSpellConfigDialog->SetSpellChecker(FSpellChecker);
    FSpellScanDialog = new TXQZSpellScanDialog(this);
    FSpellScanDialog->setObjectName(QStringLiteral("SpellScanDialog"));
    // The object argument of both callbacks is ignored; each path ends in UpdateScanPanel.
    FSpellScanDialog->OnChange = [this](QObject *) { SpellScanDialogChange(); };
    FSpellScanDialog->OnFinished = [this](QObject *, bool ACanceled) { SpellScanDialogFinished(ACanceled); };

    // BuildForm must come first: SetSampleTexts writes into the edits it creates.
    BuildForm();
    SetSampleTexts();

    // FormCreate: the configuration. Failures are collected and shown once
    // the window is up.
    // The words the user teaches live beside the configuration, so that a
    // copied demo folder carries them; they are set before any dictionary
    // is switched on.
    try {
        // The file sits in the config file's absolute directory, e.g. a config at "demo/spell.cfg"
        // gives "<absolute path of demo>/personal.dic"; a throw here is only recorded, and loading
        // goes on.
        FSpellChecker->SetPersonalFileName(QFileInfo(AConfigFile).absoluteDir().filePath(PERSONAL_FILE_NAME));
    } catch (const std::exception &e) {
        FStartErrors.append(TXQZUserDialogs::ExceptionMessage(e));
    }
    FConfig = std::make_unique<TXQZDemoConfig>(FSpellChecker);
    FConfig->Load(AConfigFile);
    // Load failures are taken from Errors() and join any personal-file failure, to be shown
    // together by FirstShown.
    FStartErrors.append(FConfig->Errors());
    // Also written to stderr at once, since no window exists yet to show them.
    for (const QString &e : std::as_const(FStartErrors))
        std::fprintf(stderr, "%s\n", e.toLocal8Bit().constData());
}

TMainForm::~TMainForm()
{
    // The scan ends without events before the controls go.
    FSpellScanDialog->OnChange = nullptr;
    FSpellScanDialog->OnFinished = nullptr;
}

void TMainForm::BuildForm()
{
    // The main panel takes all spare width (stretch 1); the scan panel keeps its fixed width and
    // stays hidden until a scan is active.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BuildMainPanel(), 1);
    layout->addWidget(BuildScanPanel());
}

QWidget *TMainForm::BuildMainPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("MainPanel"));
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    auto *label1 = new QLabel(QStringLiteral("TXQZEdit"), panel);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFont(PixelFont(TITLE_FONT_PX));
    AddWithMargins(v, label1, 16, 24, 16, 8);

    FXQZEdit1 = new TXQZEdit(panel);
    FXQZEdit1->setObjectName(QStringLiteral("XQZEdit1"));
    AddWithMargins(v, FXQZEdit1, 16, 8, 16, 8);
    FXQZEdit2 = new TXQZEdit(panel);
    FXQZEdit2->setObjectName(QStringLiteral("XQZEdit2"));
    AddWithMargins(v, FXQZEdit2, 16, 8, 16, 8);

    auto *label2 = new QLabel(QStringLiteral("TXQZMemo"), panel);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setFont(PixelFont(TITLE_FONT_PX));
    AddWithMargins(v, label2, 16, 24, 16, 8);

    FXQZMemo1 = new TXQZMemo(panel);
    FXQZMemo1->setObjectName(QStringLiteral("XQZMemo1"));
    FXQZMemo1->SetScrollBars(skBoth);
    // Scroll bar backgrounds filled with a blue brush; the arrows and the
    // handle stay the style's. The memo makes its bars when it lays out, so
    // the rule goes on the memo and reaches every bar it makes.
    FXQZMemo1->setStyleSheet(QStringLiteral("QScrollBar { background: blue; }"));
    AddWithMargins(v, FXQZMemo1, 16, 8, 16, 8, 1);

    // Each control is cast to TXQZBaseEdit so edits and memo fit one initializer list; all three
    // get the same checker, live spelling, the full context menu and the blink rate.
    for (TXQZBaseEdit *e : {static_cast<TXQZBaseEdit *>(FXQZEdit1), static_cast<TXQZBaseEdit *>(FXQZEdit2),
                            static_cast<TXQZBaseEdit *>(FXQZMemo1)}) {
        e->SetSpellChecker(FSpellChecker);
        e->Spelling()->SetLiveSpell(true);
        // The context menu also offers "Add to dictionary" and "Ignore all".
        e->Spelling()->SetPopupMenu(FULL_POPUPMENU);
        e->Caret()->SetBlinkRate(CARET_BLINK_MS);
    }

    FLiveSpellCheckBox = new QCheckBox(QStringLiteral("Live spell enabled"), panel);
    FLiveSpellCheckBox->setObjectName(QStringLiteral("LiveSpellCheckBox"));
    // Checked to match the live spelling switched on in the loop above.
    FLiveSpellCheckBox->setChecked(true);
    // clicked fires only on user clicks, not on setChecked, so SetLiveSpell updating the box does
    // not call this handler again.
    connect(FLiveSpellCheckBox, &QCheckBox::clicked, this, [this] {
        try {
            LiveSpellCheckBoxClick();
        } catch (...) {
            TXQZUserDialogs::HandleException(this);
        }
    });
    AddWithMargins(v, FLiveSpellCheckBox, 16, 8, 16, 8);

    // Adds a row 25 pixels high with a 128 by 25 button pushed left by a stretch; the click calls
    // the given member handler inside a try/catch, and the button is returned.
    auto buttonPanel = [&](const QString &APanelName, const QString &AButtonName, const QString &ACaption,
                           void (TMainForm::*AHandler)()) {
        auto *p = new QWidget(panel);
        p->setObjectName(APanelName);
        p->setFixedHeight(25);
        auto *h = new QHBoxLayout(p);
        h->setContentsMargins(0, 0, 0, 0);
        auto *b = new QPushButton(ACaption, p);
        b->setObjectName(AButtonName);
        b->setFixedSize(128, 25);
        h->addWidget(b);
        h->addStretch(1);
        connect(b, &QPushButton::clicked, this, [this, AHandler] {
            try {
                (this->*AHandler)();
            } catch (...) {
                TXQZUserDialogs::HandleException(this);
            }
        });
        AddWithMargins(v, p, 16, 8, 16, 4);
        return b;
    };
    FFullSpellButton = buttonPanel(QStringLiteral("Panel1"), QStringLiteral("FullSpellButton"),
                                   QStringLiteral("Full spell check"), &TMainForm::FullSpellButtonClick);
    // Its top margin of 0 puts it right under the button row, which keeps a bottom margin of 4.
    auto *label3 = GreyLabel(QStringLiteral("Full spell check feature allows to check misspellings in one to more "
                                            "controls siumltaneously from top to bottom. The API works in "
                                            "asynchronous mode allowing the user to edit text freely."),
                             panel);
    label3->setObjectName(QStringLiteral("Label3"));
    AddWithMargins(v, label3, 16, 0, 16, 8);
    FConfigButton = buttonPanel(QStringLiteral("Panel2"), QStringLiteral("ConfigButton"),
                                QStringLiteral("Config dialog"), &TMainForm::ConfigButtonClick);
    auto *label4 = GreyLabel(QStringLiteral("Configuration dialog allows to set up dictionary files and select used "
                                            "dictionaries. Configuration can be saved into stream, file or registry."),
                             panel);
    label4->setObjectName(QStringLiteral("Label4"));
    AddWithMargins(v, label4, 16, 0, 16, 16);
    return panel;
}

QWidget *TMainForm::BuildScanPanel()
{
    FScanPanel = new QWidget(this);
    FScanPanel->setObjectName(QStringLiteral("ScanPanel"));
    FScanPanel->setFixedWidth(270);
    // The Base role with auto fill paints the panel in the palette's base color, setting it apart
    // from the main panel.
    FScanPanel->setBackgroundRole(QPalette::Base);
    FScanPanel->setAutoFillBackground(true);
    FScanPanel->hide();
    auto *v = new QVBoxLayout(FScanPanel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    // Label5 acts as a link (underlined, highlight color, pointing cursor); a QLabel has no click
    // signal, so its clicks are caught in eventFilter.
    FLabel5 = new QLabel(QStringLiteral("Cancel"), FScanPanel);
    FLabel5->setObjectName(QStringLiteral("Label5"));
    FLabel5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont underlined = FLabel5->font();
    underlined.setUnderline(true);
    FLabel5->setFont(underlined);
    FLabel5->setForegroundRole(QPalette::Highlight);
    FLabel5->setCursor(Qt::PointingHandCursor);
    FLabel5->installEventFilter(this);
    AddWithMargins(v, FLabel5, 8, 8, 8, 0);

    FWordLabel = new QLabel(QStringLiteral("WordLabel"), FScanPanel);
    FWordLabel->setObjectName(QStringLiteral("WordLabel"));
    FWordLabel->setFont(PixelFont(WORD_FONT_PX));
    AddWithMargins(v, FWordLabel, 8, 12, 8, 8);

    // The button rows use fixed geometry instead of a layout: two 124-wide buttons at x 8 and 138
    // leave 6 pixels between them and, since 138 + 124 = 262, 8 pixels at the right of the
    // 270-wide panel.
    auto *panel3 = new QWidget(FScanPanel);
    panel3->setObjectName(QStringLiteral("Panel3"));
    panel3->setFixedHeight(25);
    FSkipButton = new QToolButton(panel3);
    FSkipButton->setObjectName(QStringLiteral("SkipButton"));
    FSkipButton->setText(QStringLiteral("Skip"));
    FSkipButton->setGeometry(8, 0, 124, 25);
    FReplaceButton = new QToolButton(panel3);
    FReplaceButton->setObjectName(QStringLiteral("ReplaceButton"));
    FReplaceButton->setText(QStringLiteral("Replace"));
    FReplaceButton->setGeometry(138, 0, 124, 25);
    v->addWidget(panel3);
    auto *panel4 = new QWidget(FScanPanel);
    panel4->setObjectName(QStringLiteral("Panel4"));
    panel4->setFixedHeight(25);
    FAddWordButton = new QToolButton(panel4);
    FAddWordButton->setObjectName(QStringLiteral("AddWordButton"));
    FAddWordButton->setText(QStringLiteral("Add to dictionary"));
    FAddWordButton->setGeometry(8, 0, 124, 25);
    FIgnoreAllButton = new QToolButton(panel4);
    FIgnoreAllButton->setObjectName(QStringLiteral("IgnoreAllButton"));
    FIgnoreAllButton->setText(QStringLiteral("Ignore all"));
    FIgnoreAllButton->setGeometry(138, 0, 124, 25);
    v->addWidget(panel4);
    // Wraps a member handler in a slot that routes any exception to HandleException, as the main
    // panel's buttons do.
    auto guarded = [this](void (TMainForm::*AHandler)()) {
        return [this, AHandler] {
            try {
                (this->*AHandler)();
            } catch (...) {
                TXQZUserDialogs::HandleException(this);
            }
        };
    };
    connect(FSkipButton, &QToolButton::clicked, this, guarded(&TMainForm::SkipButtonClick));
    connect(FReplaceButton, &QToolButton::clicked, this, guarded(&TMainForm::ReplaceButtonClick));
    connect(FAddWordButton, &QToolButton::clicked, this, guarded(&TMainForm::AddWordButtonClick));
    connect(FIgnoreAllButton, &QToolButton::clicked, this, guarded(&TMainForm::IgnoreAllButtonClick));

    FSuggestionList = new QListWidget(FScanPanel);
    FSuggestionList->setObjectName(QStringLiteral("SuggestionList"));
    // A double-click replaces with the chosen suggestion, the same path as the Replace button.
    connect(FSuggestionList, &QListWidget::itemDoubleClicked, this, guarded(&TMainForm::SuggestionListDblClick));
    AddWithMargins(v, FSuggestionList, 8, 8, 8, 8, 1);
    return FScanPanel;
}

void TMainForm::SetSampleTexts()
{
    // Each text holds misspelled words, so live spelling marks them as soon as a dictionary is
    // active.
    FXQZEdit1->SetText(QStringLiteral("John Smiht"));
    FXQZEdit2->SetText(QStringLiteral("A Fariy Song"));
    FXQZMemo1->SetText(QString::fromUtf8(MEMO_TEXT));
}

QStringList TMainForm::LoadErrors() const
{
    // A copy, so callers cannot change the stored list.
    return FStartErrors;
}

bool TMainForm::IsConfigured() const
{
    // Only a dictionary the engine actually holds spells anything.
    for (const TXQZDictionary *d : FSpellChecker->Dictionaries(TXQZDictKinds{dkSpell}, true))
        if (d->RealActive())
            return true;
    // Also false when no spell dictionary is listed at all.
    return false;
}

void TMainForm::Configure()
{
    // The dialog opens in the default dictionaries folder, so dictionary files can be picked
    // without browsing.
    FSpellConfigDialog->SetInitialDir(TXQZSpellDemoUtils::DefaultDictsFolder());
    FSpellConfigDialog->Execute(this);
    // The dialog closed: ask again while there is still nothing to spell with.
    AskConfigure();
}

// Together with Configure this repeats the question after each dialog until a dictionary is
// active, the user declines, or the form has closed.
void TMainForm::AskConfigure()
{
    if (FDeclined || FClosed || IsConfigured())
        return;
    if (TXQZUserDialogs::Current()->Confirm(this, QString(), NOT_CONFIGURED_QUESTION))
        Configure();
    else
        FDeclined = true;
}

void TMainForm::FirstShown()
{
    // Taken as a copy before the modal dialog opens.
    const QStringList errors = FStartErrors;
    if (!errors.isEmpty())
        TXQZUserDialogs::Current()->Error(this, QString(), errors.join(QStringLiteral("\n")));
    AskConfigure();
}

void TMainForm::ConfigButtonClick()
{
    Configure();
}

// Applies one setting to all three controls and keeps the checkbox in step when the change comes
// from code.
void TMainForm::SetLiveSpell(bool AValue)
{
    FXQZEdit1->Spelling()->SetLiveSpell(AValue);
    FXQZEdit2->Spelling()->SetLiveSpell(AValue);
    FXQZMemo1->Spelling()->SetLiveSpell(AValue);
    FLiveSpellCheckBox->setChecked(AValue);
}

void TMainForm::LiveSpellCheckBoxClick()
{
    SetLiveSpell(FLiveSpellCheckBox->isChecked());
}

void TMainForm::FullSpellButtonClick()
{
    // Live spelling is forced on before the scan, which then covers the three controls in this
    // order.
    SetLiveSpell(true);
    FSpellScanDialog->Execute({FXQZEdit1, FXQZEdit2, FXQZMemo1});
}

void TMainForm::SkipButtonClick()
{
    FSpellScanDialog->Skip();
}

void TMainForm::ReplaceButtonClick()
{
    // Replace reuses the double-click handler, so both need a selected current suggestion.
    SuggestionListDblClick();
}

void TMainForm::AddWordButtonClick()
{
    FSpellScanDialog->AddToDictionary();
}

void TMainForm::IgnoreAllButtonClick()
{
    FSpellScanDialog->IgnoreAll();
}

void TMainForm::SuggestionListDblClick()
{
    const QListWidgetItem *item = FSuggestionList->currentItem();
    // Nothing happens unless the current item is also selected.
    if (item && item->isSelected())
        FSpellScanDialog->Replace(item->text());
}

void TMainForm::Label5Click()
{
    FSpellScanDialog->Cancel();
}

void TMainForm::SpellScanDialogChange()
{
    UpdateScanPanel();
}

void TMainForm::SpellScanDialogFinished(bool ACanceled)
{
    if (!ACanceled)
        TXQZUserDialogs::Current()->Information(this, QString(), FINISHED_MESSAGE);
    UpdateScanPanel();
}

void TMainForm::UpdateScanPanel()
{
    const bool active = FSpellScanDialog->Active();
    // Visibility follows Active, and the word label is updated even when the panel is hidden.
    FScanPanel->setVisible(active);
    FWordLabel->setText(FSpellScanDialog->ErrorText());
    if (!active)
        return;
    QStringList suggestions;
    FSpellScanDialog->Suggest(suggestions);
    {
        // One repaint for the whole refill, also when it fails half way.
        FSuggestionList->setUpdatesEnabled(false);
        struct TEnd
        {
            QListWidget *L;
            ~TEnd() { L->setUpdatesEnabled(true); }
        } end{FSuggestionList};
        FSuggestionList->clear();
        FSuggestionList->addItems(suggestions);
        // The first suggestion is selected so that Replace, which needs a selected current item,
        // works at once.
        if (FSuggestionList->count() > 0)
            FSuggestionList->setCurrentRow(0);
    }
    const bool onError = FSpellScanDialog->IsOnError();
    // Off an error the button reads Continue and the other actions are disabled; Replace also
    // needs at least one suggestion.
    FSkipButton->setText(onError ? QStringLiteral("Skip") : QStringLiteral("Continue"));
    FSkipButton->setEnabled(active);
    FReplaceButton->setEnabled(onError && FSuggestionList->count() > 0);
    FAddWordButton->setEnabled(onError);
    FIgnoreAllButton->setEnabled(onError);
    FSuggestionList->setEnabled(onError);
}

// A failure goes to stderr and to an error dialog, and false is returned; closeEvent does not use
// the result.
bool TMainForm::SaveConfig()
{
    try {
        FConfig->Save();
        return true;
    } catch (const std::exception &e) {
        const QString message = TXQZUserDialogs::ExceptionMessage(e);
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        TXQZUserDialogs::Current()->Error(this, QString(), message);
        return false;
    }
}

void TMainForm::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    // FWasShown limits the rest to the first show; later shows only run the base handler.
    if (FWasShown)
        return;
    FWasShown = true;
    // After the window is up, so that the question has a window to sit on.
    QTimer::singleShot(0, this, [this] {
        try {
            emit Shown();
            FirstShown();
        } catch (...) {
            TXQZUserDialogs::HandleException(this);
        }
    });
}

void TMainForm::closeEvent(QCloseEvent *AEvent)
{
    // Saved here rather than in the destructor: a failure is reported and
    // the program still quits normally.
    try {
        // FClosed makes the cancel and save happen once even if close is requested again, and it
        // also stops AskConfigure from asking.
        if (!FClosed) {
            FClosed = true;
            FSpellScanDialog->Cancel();
            SaveConfig();
        }
    } catch (...) {
        TXQZUserDialogs::HandleException(this);
    }
    // The close is accepted even when cancelling or saving threw.
    AEvent->accept();
}

bool TMainForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Only a left-button release on Label5 counts as a click; it is consumed by returning true,
    // and all other events go to the base filter.
    if (AWatched == FLabel5 && AEvent->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(AEvent)->button() == Qt::LeftButton) {
        try {
            Label5Click();
        } catch (...) {
            TXQZUserDialogs::HandleException(this);
        }
        return true;
    }
    return QWidget::eventFilter(AWatched, AEvent);
}
