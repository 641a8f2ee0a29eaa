#pragma once
// What the example programs (standard-edits, edit-examples, memo-edit) share:
// their error stream, the screenshot trigger and the checker they spell with.

#include <QObject>
#include <QString>
#include <QTextStream>

#include <functional>

class QWidget;
class TXQZSpellChecker;

// Standard error as a text stream.
QTextStream &Err();

// Calls AAction once, after the first paint of AWidget has completed (and
// the work that paint posted).
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QWidget *AWidget, std::function<void()> AAction);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    std::function<void()> FAction;
};

// For scripts that drive an example: the option "--state-file FILE", and
// what it does when given. The program then writes a JSON snapshot of its
// visible named widgets (rectangles on the screen, texts, whether an edit can
// undo) to FILE once its window has been painted the first time and again on
// every SIGUSR1; SIGTERM and SIGINT close the window. A script knows from a
// fresh snapshot that the program still answers.
class QCommandLineOption;
const QCommandLineOption &StateFileOption();
void EnableStateFile(QWidget *AWindow, const QString &AFileName);

// The package beside the program: dictionaries/en_US.oxt.
QString DefaultExamplePackage();

// Opens APackage in AChecker and switches its spelling dictionaries on, with
// the personal word list APersonalFile when it is not empty (set first, so
// that its words reach every dictionary as it loads). Raises when the package
// is missing or holds no spelling dictionary, naming it.
void OpenExamplePackage(TXQZSpellChecker &AChecker, const QString &APackage, const QString &APersonalFile);
