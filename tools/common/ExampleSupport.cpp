#include "ExampleSupport.h"

#include "spell/XQZSpellChecker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

QTextStream &Err()
{
    static QTextStream stream(stderr);
    return stream;
}

AfterFirstPaint::AfterFirstPaint(QWidget *AWidget, std::function<void()> AAction)
    : QObject(AWidget), FAction(std::move(AAction))
{
    AWidget->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::Paint && FAction) {
        AWatched->removeEventFilter(this);
        // Once this paint and the work it posted are done.
        QTimer::singleShot(0, this, [action = std::move(FAction)] { action(); });
        FAction = nullptr;
    }
    return false;
}

QString DefaultExamplePackage()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/dictionaries/en_US.oxt");
}

void OpenExamplePackage(TXQZSpellChecker &AChecker, const QString &APackage, const QString &APersonalFile)
{
    if (!QFile::exists(APackage))
        throw EXQZDictFile(QStringLiteral("Dictionary package not found: %1").arg(APackage));
    if (!APersonalFile.isEmpty())
        AChecker.SetPersonalFileName(APersonalFile);
    TXQZDictFile *file = AChecker.Files()->Add();
    file->SetFileName(APackage);
    file->SetActive(true);
    AChecker.OpenAll(false, TXQZDictKinds{dkSpell});
    if (!AChecker.HasActiveDicts(TXQZDictKinds{dkSpell}))
        throw EXQZDictFile(QStringLiteral("No spelling dictionary in %1").arg(APackage));
}
