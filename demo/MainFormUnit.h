#pragma once
// The demonstration program's main window: two single-line edits and a memo
// with misspelled sample text, all bound to one spell checker; a check box
// that switches live spelling in all three; "Full spell check", which walks
// their errors in a side panel (Skip/Continue, Replace, the suggestions,
// "Cancel"); and "Config dialog", which opens the dictionary configuration.
// The configuration is loaded when the form is created and saved when the
// window closes.
#include <QString>
#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class TXQZDemoConfig;
class TXQZEdit;
class TXQZMemo;
class TXQZSpellChecker;
class TXQZSpellConfigDialog;
class TXQZSpellScanDialog;

class TMainForm : public QWidget
{
    Q_OBJECT
public:
    static const QString NOT_CONFIGURED_QUESTION;
    static const QString FINISHED_MESSAGE;

    // AConfigFile: the configuration file to load now and save at close.
    explicit TMainForm(const QString &AConfigFile, QWidget *AParent = nullptr);
    ~TMainForm() override;

    // At least one switched-on spelling dictionary is loaded in the engine.
    bool IsConfigured() const;
    void Configure();
    void SetLiveSpell(bool AValue);
    void UpdateScanPanel();

    // Handlers, public so that tests can call them like a click.
    void ConfigButtonClick();
    void LiveSpellCheckBoxClick();
    void FullSpellButtonClick();
    void SkipButtonClick();
    void ReplaceButtonClick();
    void AddWordButtonClick();
    void IgnoreAllButtonClick();
    void SuggestionListDblClick();
    void Label5Click();

    // The failures of loading the configuration, shown once after the
    // window is first shown; empty when all went well.
    QStringList LoadErrors() const;
    // Saves the configuration; on failure the error is reported and false
    // returned. Runs when the window closes.
    bool SaveConfig();

    TXQZSpellChecker *SpellChecker() const { return FSpellChecker; }
    TXQZSpellScanDialog *SpellScanDialog() const { return FSpellScanDialog; }
    TXQZSpellConfigDialog *SpellConfigDialog() const { return FSpellConfigDialog; }
    TXQZEdit *XQZEdit1() const { return FXQZEdit1; }
    TXQZEdit *XQZEdit2() const { return FXQZEdit2; }
    TXQZMemo *XQZMemo1() const { return FXQZMemo1; }
    QCheckBox *LiveSpellCheckBox() const { return FLiveSpellCheckBox; }
    QWidget *ScanPanel() const { return FScanPanel; }
    QLabel *WordLabel() const { return FWordLabel; }
    QToolButton *SkipButton() const { return FSkipButton; }
    QToolButton *ReplaceButton() const { return FReplaceButton; }
    QToolButton *AddWordButton() const { return FAddWordButton; }
    QToolButton *IgnoreAllButton() const { return FIgnoreAllButton; }
    QListWidget *SuggestionList() const { return FSuggestionList; }

    // Called once after the window is first shown: reports load failures,
    // then asks for the configuration dialog while nothing is configured.
    void FirstShown();
    // Asks "No dictionaries configured..." unless configured or the user
    // declined once in this run.
    void AskConfigure();

signals:
    void Shown();

protected:
    void showEvent(QShowEvent *AEvent) override;
    void closeEvent(QCloseEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void BuildForm();
    QWidget *BuildMainPanel();
    QWidget *BuildScanPanel();
    void SetSampleTexts();
    void SpellScanDialogChange();
    void SpellScanDialogFinished(bool ACanceled);

    TXQZSpellChecker *FSpellChecker = nullptr; // children from here on
    TXQZSpellConfigDialog *FSpellConfigDialog = nullptr;
    TXQZSpellScanDialog *FSpellScanDialog = nullptr;
    TXQZEdit *FXQZEdit1 = nullptr;
    TXQZEdit *FXQZEdit2 = nullptr;
    TXQZMemo *FXQZMemo1 = nullptr;
    QCheckBox *FLiveSpellCheckBox = nullptr;
    QPushButton *FFullSpellButton = nullptr;
    QPushButton *FConfigButton = nullptr;
    QWidget *FScanPanel = nullptr;
    QLabel *FLabel5 = nullptr;
    QLabel *FWordLabel = nullptr;
    QToolButton *FSkipButton = nullptr;
    QToolButton *FReplaceButton = nullptr;
    QToolButton *FAddWordButton = nullptr;
    QToolButton *FIgnoreAllButton = nullptr;
    // What went wrong while starting (packages, the personal word list),
    // shown once the window is up.
    QStringList FStartErrors;
    QListWidget *FSuggestionList = nullptr;

    std::unique_ptr<TXQZDemoConfig> FConfig;
    bool FWasShown = false;
    bool FDeclined = false; // the user answered No to the question
    bool FClosed = false;
};
