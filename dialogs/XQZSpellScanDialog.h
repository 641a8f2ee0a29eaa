#pragma once
// The full spell check: a non-visual component that walks the misspelled
// words of an ordered list of text controls, one error at a time. It selects
// each error in its control through the control's spell link, brings the
// control into view and focus, and tells the application through OnChange
// that the current error (or what it should show) may have changed, and
// through OnFinished that the walk ended. The application builds the panel
// (word, suggestions, Skip, Replace, Add to dictionary, Ignore all, Cancel)
// and drives the walk.
//
// The walk is asynchronous: Execute returns at once with the first error
// selected, and the user may keep typing, moving the caret or clicking into
// another listed control. Steps and edits are reported later by one timer
// (owned by the dialog's notifier) that coalesces every request: 1 ms after a
// step, Delay ms after an edit, counted from the newest request, so a burst of
// typing yields one OnChange. The events report the state when the timer
// fires, not the steps that led there.
//
// A walk goes forward only: it starts at the first error of the first
// control, continues after the caret of the control that has the focus (or
// was visited last) and never wraps around. Controls without a spell link, or
// whose link is inactive or bound to another checker than the dialog's, are
// passed over; a control destroyed during a walk leaves the list silently.
// Each link serves one walk at a time.

#include "framework/XQZExport.h"
#include "dialogs/XQZSpellDialogs.h"
#include "framework/XQZObject.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>

class QTimer;
class QWidget;
class TAsyncNotifier;
class TXQZSpellLink;

// Where the search for the current control starts.
enum TXQZSpellCtrlOrigin
{
    coFirst = 0,   // before the first control of the list
    coFocused = 1, // the listed control with the focus, else the one visited last
    coNext = 2     // the control after the one visited last
};

// Events of the full spell check (Sender first, results by reference).
//  - OnNextControl chooses the control after C (C is nullptr when the walk
//    chooses its first control); leaving C unchanged follows the list.
//  - OnShowControl may bring C into view itself and set AHandled.
//  - OnSuggest may edit the suggestions for AWord.
//  - OnFinished: the walk ended, ACanceled when by Cancel (or a change of checker).
using TXQZSpellNextControl = std::function<void(QObject *Sender, QWidget *&C)>;
using TXQZSpellShowControl = std::function<void(QObject *Sender, QWidget *C, bool &AHandled)>;
using TXQZSpellOnSuggest = std::function<void(QObject *Sender, const QString &AWord, QStringList &ASuggestions)>;
using TXQZSpellOnFinished = std::function<void(QObject *Sender, bool ACanceled)>;

class XQZ_EXPORT TXQZSpellScanDialog : public TXQZSpellDialog
{
    Q_OBJECT
    Q_PROPERTY(int Delay READ Delay WRITE SetDelay)

public:
    static constexpr int DEF_DELAY = 200; // ms

    explicit TXQZSpellScanDialog(QObject *AOwner = nullptr);
    // Ends a running walk without any event.
    ~TXQZSpellScanDialog() override;

    // Starts a walk over the controls in the given order; a running walk is
    // cancelled first. True when an error was found and selected. A control
    // listed twice, a nullptr, or a control that takes part in another walk is
    // an assertion failure that leaves everything as it was (and a running
    // walk going on). When the links of the controls cannot spell because no
    // spelling dictionary is switched on, nothing starts: the user is told why
    // and the answer is false (no event follows).
    bool Execute(const QList<QWidget *> &AControls);
    bool Execute(std::initializer_list<QWidget *> AControls) { return Execute(QList<QWidget *>(AControls)); }
    bool Execute(QWidget *AControl) { return Execute(QList<QWidget *>{AControl}); }
    // A walk over an empty list: OnNextControl supplies the controls.
    bool Execute() override;

    // Leaves the current error and selects the next one. False when the walk
    // ended (or none was running).
    bool Skip();
    // Replaces the error under the caret of the current control with AWord,
    // then selects the next error. The word is replaced only while the caret
    // is on the error the dialog reported last (by a step or OnChange); on
    // another error nothing is replaced and a change is reported, so that the
    // panel shows that error first.
    bool Replace(const QString &AWord);
    // Teach the error under the caret of the current control to the checker
    // (AddToDictionary: for good, in the personal word list; IgnoreAll: until
    // the checker goes), which clears its marks in every control, then select
    // the next error. The same rule as for Replace guards the word. A word the
    // personal list cannot save is still correct for this session: the walk
    // moves on and the failure passes on.
    bool AddToDictionary();
    bool IgnoreAll();
    // Ends the walk; OnFinished(true) follows.
    void Cancel();
    // Appends the suggestions for the error under the caret of the current
    // control (AResult is not cleared), then OnSuggest.
    void Suggest(QStringList &AResult);

    bool Active() const { return FActive; }
    // The current control: the listed one with the focus, else the one visited last.
    QWidget *Control();
    // The error under its caret; empty when the caret is off an error.
    QString ErrorText();
    bool IsOnError();

    // Milliseconds of quiet after an edit before OnChange; below 1 counts as 1.
    int Delay() const { return FDelay; }
    void SetDelay(int Value) { FDelay = Value; }

    // The walk order (for diagnostics and tests) and the notifier's timer.
    const QList<QWidget *> &Controls() const { return FControls; }
    int LastIndex() const { return FLastIndex; }
    QTimer *NotifierTimer() const;

    // OnNextControl, OnShowControl and OnSuggest answer through reference
    // arguments and stay handlers only; OnChange and OnFinished are followed
    // by the signals changed() and finished(bool).
    TXQZSpellNextControl OnNextControl;
    TXQZSpellShowControl OnShowControl;
    TXQZSpellOnSuggest OnSuggest;
    TNotifyEvent OnChange;
    TXQZSpellOnFinished OnFinished;

signals:
    // After OnChange: the current error, or what the panel shows, may have changed.
    void changed();
    // After OnFinished: the walk ended, canceled when by Cancel.
    void finished(bool canceled);

public:

    // The message shown when Execute does not start for want of a dictionary.
    static const QString NO_DICTIONARY_MESSAGE;

protected:
    virtual void DoNextControl(QWidget *&C);
    virtual bool DoShowControl(QWidget *C);
    virtual void DoSuggest(const QString &AWord, QStringList &AResult);
    // A new checker (or its destruction) ends the walk as a cancel.
    void SpellCheckerChanged() override;

private:
    friend class TAsyncNotifier;

    // The error the dialog reported last: what the panel shows.
    struct XQZ_EXPORT TReportedError
    {
        QPointer<QWidget> Control;
        int FragmentId = -1;
        int Start = -1;
        int Count = 0;
        QString Text;
    };

    void Finish(bool ACancel);
    bool NextError(bool AFromStart);
    bool GetControlEx(QWidget *&C, TXQZSpellLink *&ALink, TXQZSpellCtrlOrigin AOrigin);
    QWidget *GetBase() const;
    bool IsValid(QWidget *C, TXQZSpellLink *&ALink);
    void NextBase(QWidget *C);
    void InsertControl(int AIndex, QWidget *C);
    void RemoveControl(QWidget *C);
    void SetAsArray(const QList<QWidget *> &AControls);
    void ShowControl(QWidget *C);
    // Throws before anything changes when the list cannot be walked.
    void CheckControls(const QList<QWidget *> &AControls) const;
    // False when the links that would be walked cannot spell for want of a
    // switched-on spelling dictionary.
    bool CanSpell(const QList<QWidget *> &AControls);
    // Records the error under the caret of the current control as reported.
    void RememberError();
    bool IsReported(QWidget *C, TXQZSpellLink *ALink);
    bool Teach(bool AAdd);

    bool FActive = false;
    bool FCanceled = false;
    QList<QWidget *> FControls;
    QList<QMetaObject::Connection> FControlConnections; // parallel to FControls
    int FLastIndex = -1;
    std::unique_ptr<TAsyncNotifier> FNotifier;
    int FDelay = DEF_DELAY;
    TReportedError FReported;
};
