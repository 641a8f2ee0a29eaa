#pragma once
// User dialogs answered from a script, for tests: every question, message and
// file-open request is recorded, and answered from the queues the test fills
// beforehand. A request nothing was queued for fails the test (and answers as
// a cancel), so no modal loop ever runs. Construct it, then it is current
// until it goes out of scope.

#include "framework/XQZUserDialogs.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <optional>

class ScriptedUserDialogs : public TXQZUserDialogs
{
public:
    enum class Kind { Ask, Information, Error, OpenFile };

    struct Call
    {
        Kind What;
        QString Caption;
        QString Text;
        TXQZOpenFileOptions Options; // OpenFile only
    };

    // Answers, taken front first. An OpenFile answer of nullopt cancels.
    QList<TXQZDialogButton> AskAnswers;
    QList<std::optional<QString>> OpenAnswers;

    QList<Call> Calls;

    ScriptedUserDialogs() : FScope(this) {}

    TXQZDialogButton Ask(QWidget *, const QString &ACaption, const QString &AText,
                         TXQZDialogButtons AButtons) override
    {
        Calls.append({Kind::Ask, ACaption, AText, {}});
        if (AskAnswers.isEmpty()) {
            ADD_FAILURE() << "unexpected question: " << AText.toStdString();
            return AButtons.Contains(dbCancel) ? dbCancel : dbNo;
        }
        return AskAnswers.takeFirst();
    }

    void Information(QWidget *, const QString &ACaption, const QString &AText) override
    {
        Calls.append({Kind::Information, ACaption, AText, {}});
    }

    void Error(QWidget *, const QString &ACaption, const QString &AText) override
    {
        Calls.append({Kind::Error, ACaption, AText, {}});
    }

    bool OpenFile(QWidget *, const TXQZOpenFileOptions &AOptions, QString &AFileName) override
    {
        Calls.append({Kind::OpenFile, AOptions.Title, QString(), AOptions});
        if (OpenAnswers.isEmpty()) {
            ADD_FAILURE() << "unexpected file-open dialog";
            return false;
        }
        const std::optional<QString> answer = OpenAnswers.takeFirst();
        if (!answer)
            return false;
        AFileName = *answer;
        return true;
    }

    // The texts of the calls of one kind, in order.
    QStringList Texts(Kind AKind) const
    {
        QStringList result;
        for (const Call &c : Calls)
            if (c.What == AKind)
                result.append(c.Text);
        return result;
    }
    QStringList Errors() const { return Texts(Kind::Error); }

private:
    TXQZUserDialogsScope FScope;
};
