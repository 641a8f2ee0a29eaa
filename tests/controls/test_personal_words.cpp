// Teaching a word to the checker clears its marks in every attached edit at
// once: from the checker, and from the context menu of one of them.

#include "SpellEditFixture.h"

#include "spell/XQZSpellChecker.h"
#include "support/OxtFixtures.h"
#include "support/ScriptedUserDialogs.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTemporaryDir>

using namespace spelledit;

namespace {

const QString LINE_TEXT = QStringLiteral("Zanzibar is a city and Qwertz is a key");
const QString PLAIN_TEXT = QStringLiteral("the apple of Zanzibar\nthe Qwertz tree");

class TaughtWords : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Checker.SetPersonalFileName(FDir.filePath(QStringLiteral("personal.dic")));
        TXQZDictFile *f = Checker.Files()->Add();
        f->SetFileName(OxtFixtures::Write(OxtFixtures::TinyPackage(), FDir.path(), QStringLiteral("tiny.oxt")));
        f->SetActive(true);
        for (TXQZDictionary *d : Checker.Dictionaries())
            if (d->Name() == QLatin1String("TinyUtf8"))
                d->SetActive(true);
        Line = MakeEdit(Kind::Line, LINE_TEXT);
        Plain = MakeEdit(Kind::Plain, PLAIN_TEXT);
        TXQZSpellChecker::EnableControl(Line.get(), &Checker);
        TXQZSpellChecker::EnableControl(Plain.get(), &Checker);
    }

    // The misspelled words of an edit, walked from its start.
    static QStringList Errors(QWidget *AEdit)
    {
        TXQZSpellLink *link = TXQZSpellLink::GetFrom(AEdit);
        QStringList words;
        for (bool more = link->MoveToNextError(true); more; more = link->MoveToNextError(false)) {
            QString w;
            if (link->GetCaretError(w))
                words.append(w);
        }
        return words;
    }

    QTemporaryDir FDir;
    TXQZSpellChecker Checker;
    std::unique_ptr<QWidget> Line;
    std::unique_ptr<QWidget> Plain;
};

} // namespace

TEST_F(TaughtWords, AddingAWordClearsItsMarksInEveryEdit)
{
    ASSERT_EQ(Errors(Line.get()), (QStringList{"Zanzibar", "Qwertz"}));
    ASSERT_EQ(Errors(Plain.get()), (QStringList{"Zanzibar", "Qwertz"}));
    Checker.AddToDictionary(QStringLiteral("Zanzibar"));
    EXPECT_EQ(Errors(Line.get()), QStringList{"Qwertz"});
    EXPECT_EQ(Errors(Plain.get()), QStringList{"Qwertz"});
    Checker.IgnoreAll(QStringLiteral("Qwertz"));
    EXPECT_TRUE(Errors(Line.get()).isEmpty());
    EXPECT_TRUE(Errors(Plain.get()).isEmpty());
}

// Right-clicking the word in the single-line edit and choosing the entry
// clears it in the other edit too.
TEST_F(TaughtWords, MenuEntryOfOneEditClearsTheOther)
{
    TXQZSpellEdit *adapter = TXQZSpellEdit::Find(Line.get());
    ASSERT_NE(adapter, nullptr);
    for (const char *entry : {"Add to dictionary", "Ignore all"}) {
        SCOPED_TRACE(entry);
        // The first error of the line: Zanzibar first, then Qwertz.
        const QString word = Errors(Line.get()).value(0);
        ASSERT_FALSE(word.isEmpty());
        QPoint at;
        ASSERT_TRUE(adapter->PosFromChar(int(LINE_TEXT.indexOf(word)) + 1, at));
        at += QPoint(2, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, Line->mapToGlobal(at));
        QApplication::sendEvent(Line.get(), &event);
        QMenu *menu = adapter->LastMenu();
        ASSERT_NE(menu, nullptr);
        QAction *chosen = nullptr;
        for (QAction *a : menu->actions())
            if (a->text() == QLatin1String(entry))
                chosen = a;
        ASSERT_NE(chosen, nullptr);
        chosen->trigger();
        menu->close();
        QCoreApplication::processEvents();
        EXPECT_FALSE(Errors(Line.get()).contains(word));
        EXPECT_FALSE(Errors(Plain.get()).contains(word));
    }
    EXPECT_TRUE(Errors(Plain.get()).isEmpty());
    // Only the added word went to the file.
    QFile file(FDir.filePath(QStringLiteral("personal.dic")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Zanzibar\n"));
}

// A list that cannot be saved: choosing the entry tells the user, naming the
// file, and the word is correct for the session all the same.
TEST_F(TaughtWords, FailedSaveFromTheMenuIsReported)
{
    const QString blocked = FDir.filePath(QStringLiteral("blocker/personal.dic"));
    Checker.SetPersonalFileName(blocked);
    QFile blocker(FDir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TXQZSpellLink *link = TXQZSpellLink::GetFrom(Plain.get());
    ASSERT_TRUE(link->MoveToNextError(true));
    QMenu menu;
    link->FillPopupMenu(&menu, 0, &FULL_POPUPMENU);
    QAction *add = nullptr;
    for (QAction *a : menu.actions())
        if (a->text() == QLatin1String("Add to dictionary"))
            add = a;
    ASSERT_NE(add, nullptr);
    ScriptedUserDialogs dialogs;
    add->trigger();
    ASSERT_EQ(dialogs.Errors().size(), 1);
    EXPECT_TRUE(dialogs.Errors().first().contains(blocked)) << dialogs.Errors().first().toStdString();
    EXPECT_EQ(Errors(Plain.get()), QStringList{"Qwertz"});
    EXPECT_EQ(Errors(Line.get()), QStringList{"Qwertz"});
}
