/*
 * Sends every question, message and file choice through one replaceable object: Current() returns
 * the object a TXQZUserDialogsScope put in FCurrent, else a function-local
 * TXQZStandardUserDialogs. The static exception helpers turn an exception into text and pass it to
 * Current()->Error, so a scoped answering object also receives reported errors. The standard
 * dialogs are modal Qt boxes built on the stack, each with a fixed object name and run with
 * exec().
 */
#include "framework/XQZUserDialogs.h"

#include "framework/XQZExceptions.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace {

QString CaptionOrAppName(const QString &ACaption)
{
    return ACaption.isEmpty() ? QGuiApplication::applicationDisplayName() : ACaption;
}

// Shared body of Information and Error: one Ok button, and plain text, so markup or angle brackets
// in AText show literally.
void ShowMessage(QWidget *AParent, QMessageBox::Icon AIcon, const char *AName, const QString &ACaption,
                 const QString &AText)
{
    QMessageBox box(AIcon, CaptionOrAppName(ACaption), AText, QMessageBox::Ok, AParent);
    box.setObjectName(QLatin1String(AName));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

// ===========================================================================
// TXQZUserDialogs

TXQZUserDialogs *TXQZUserDialogs::FCurrent = nullptr;

TXQZUserDialogs::TXQZUserDialogs() = default;
TXQZUserDialogs::~TXQZUserDialogs() = default;

bool TXQZUserDialogs::Confirm(QWidget *AParent, const QString &ACaption, const QString &AText)
{
    // Only dbYes gives true; the standard box closed without a button answers dbNo here, because
    // Cancel is not offered.
    return Ask(AParent, ACaption, AText, TXQZDialogButtons{dbYes, dbNo}) == dbYes;
}

TXQZUserDialogs *TXQZUserDialogs::Current()
{
    if (FCurrent)
        return FCurrent;
    // Created on first use and kept for the life of the process; it holds no
    // state, so no order of destruction matters.
    static TXQZStandardUserDialogs standard;
    return &standard;
}

QString TXQZUserDialogs::ExceptionMessage(const std::exception &AError)
{
    // The component set's own exceptions supply Message(); for any other std::exception type the
    // cast yields null and what() is used.
    if (const auto *own = dynamic_cast<const Exception *>(&AError))
        return own->Message();
    return QString::fromLocal8Bit(AError.what());
}

void TXQZUserDialogs::ShowException(QWidget *AParent, const std::exception &AError)
{
    Current()->Error(AParent, QString(), ExceptionMessage(AError));
}

void TXQZUserDialogs::HandleException(QWidget *AParent) noexcept
{
    QString message;
    try {
        // Rethrows the exception being handled so its type can be examined; outside a catch block
        // there is none, and throw; then calls std::terminate.
        throw;
    } catch (const std::exception &e) {
        message = ExceptionMessage(e);
    } catch (...) {
        message = QStringLiteral("Unknown error");
    }
    try {
        Current()->Error(AParent, QString(), message);
    } catch (...) {
        // Showing the message failed as well: the standard error stream is
        // the last place left, and nothing may leave this function.
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
}

// ===========================================================================
// TXQZStandardUserDialogs

TXQZDialogButton TXQZStandardUserDialogs::Ask(QWidget *AParent, const QString &ACaption, const QString &AText,
                                              TXQZDialogButtons AButtons)
{
    // An empty set would give a box without any button, so it is treated as a Yes/No question.
    if (AButtons.IsEmpty())
        AButtons = TXQZDialogButtons{dbYes, dbNo};
    QMessageBox box(QMessageBox::Question, CaptionOrAppName(ACaption), AText, QMessageBox::NoButton, AParent);
    box.setObjectName(QStringLiteral("ConfirmDialog"));
    box.setTextFormat(Qt::PlainText);
    struct Offer { TXQZDialogButton Button; QMessageBox::StandardButton Standard; };
    // The order of this table decides the first-offered fallback; for example, offering only
    // {dbAll, dbNo} gives dbNo, and {dbAll} alone gives dbAll.
    static const Offer offers[] = {{dbYes, QMessageBox::Yes}, {dbAll, QMessageBox::YesToAll},
                                   {dbNo, QMessageBox::No}, {dbCancel, QMessageBox::Cancel}};
    QMessageBox::StandardButtons standard;
    for (const Offer &o : offers)
        if (AButtons.Contains(o.Button))
            standard |= o.Standard;
    box.setStandardButtons(standard);
    // Closing the box without a button: Cancel, else No, else the first offered.
    TXQZDialogButton fallback = dbYes;
    if (AButtons.Contains(dbCancel))
        fallback = dbCancel;
    else if (AButtons.Contains(dbNo))
        fallback = dbNo;
    else
        for (const Offer &o : offers)
            if (AButtons.Contains(o.Button)) {
                fallback = o.Button;
                break;
            }
    box.exec();
    // The Contains test is needed: button() is null for a standard button the box lacks, and
    // clickedButton() is null when no button was clicked, so without it an absent button would
    // match.
    for (const Offer &o : offers)
        if (AButtons.Contains(o.Button) && box.clickedButton() == box.button(o.Standard))
            return o.Button;
    return fallback;
}

void TXQZStandardUserDialogs::Information(QWidget *AParent, const QString &ACaption, const QString &AText)
{
    ShowMessage(AParent, QMessageBox::Information, "InformationDialog", ACaption, AText);
}

void TXQZStandardUserDialogs::Error(QWidget *AParent, const QString &ACaption, const QString &AText)
{
    ShowMessage(AParent, QMessageBox::Critical, "ErrorDialog", ACaption, AText);
}

bool TXQZStandardUserDialogs::OpenFile(QWidget *AParent, const TXQZOpenFileOptions &AOptions, QString &AFileName)
{
    QString folder = AOptions.InitialDir;
    // Without InitialDir the preset name's folder is used; a bare name resolves against the
    // current directory.
    if (folder.isEmpty() && !AOptions.FileName.isEmpty())
        folder = QFileInfo(AOptions.FileName).absolutePath();
    QFileDialog dialog(AParent, AOptions.Title, folder);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    // Qt's own dialog: the same on every desktop, and scriptable.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters = QtNameFilters(AOptions.Filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(AOptions.DefaultExt);
    if (!AOptions.FileName.isEmpty())
        dialog.selectFile(AOptions.FileName);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    // Even on acceptance an empty selection returns false, leaving AFileName unchanged.
    if (chosen.isEmpty())
        return false;
    AFileName = chosen.first();
    return true;
}

QStringList TXQZStandardUserDialogs::QtNameFilters(const QString &AFilter)
{
    QStringList result;
    const QStringList parts = AFilter.split(QLatin1Char('|'));
    // Pieces pair up as description then patterns; a trailing description without patterns is
    // dropped, so "Text|*.txt|All" gives only "Text (*.txt)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        // Trimming can turn entries like " " into empty strings that SkipEmptyParts did not catch;
        // removing them keeps "Any| ; " from adding a filter.
        patterns.removeAll(QString());
        if (patterns.isEmpty())
            continue;
        result.append(QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' '))));
    }
    return result;
}

// ===========================================================================
// TXQZUserDialogsScope

TXQZUserDialogsScope::TXQZUserDialogsScope(TXQZUserDialogs *ADialogs) : FPrevious(TXQZUserDialogs::FCurrent)
{
    // The previous pointer is saved first, so nested scopes restore in reverse order; a null
    // ADialogs makes Current() fall back to the standard dialogs.
    TXQZUserDialogs::FCurrent = ADialogs;
}

TXQZUserDialogsScope::~TXQZUserDialogsScope()
{
    TXQZUserDialogs::FCurrent = FPrevious;
}
