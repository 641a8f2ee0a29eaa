// The memo's line interface, its string list, and files and streams.

#include "MemoFixture.h"

#include "controls/XQZMemoStrings.h"
#include "framework/XQZExceptions.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace memotest;

namespace {

// Two- and three-line texts with CR LF between lines and no break after the last, the starting
// point of most cases below.
const QString A_B = QStringLiteral("A\r\nB");
const QString A_B_C = QStringLiteral("A\r\nB\r\nC");

// One table row: the memo text before the call, the call made on the memo, the text expected after
// it, and the undo depth expected right after the call.
struct LineCase
{
    const char *Name;
    QString Before;
    std::function<void(TXQZCustomMemo &)> Action;
    QString After;
    // Zero means the call is expected to record no undo step, and the loop below then skips the
    // check that undoing restores the old text.
    int UndoDepth;
};

// A file that cannot be opened reads as the marker bytes, so it compares unequal to the expected
// contents instead of passing as an empty file.
QByteArray ReadFile(const QString &AName)
{
    QFile file(AName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed open stops only this helper, as ASSERT returns from the function it is in; the calling
// test goes on.
void WriteFile(const QString &AName, const QByteArray &ABytes)
{
    QFile file(AName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ABytes);
}

} // namespace

TEST(MemoLines, LineOperations)
{
    const QString X = QStringLiteral("X");
    // Indexes are clamped: -1 inserts before the first line, 5 appends after the last. Empty text
    // counts as one empty line, so inserting at 0 gives "\r\nX" and at 1 gives "X\r\n". MoveLine
    // and ExchangeLines are expected to leave two undo steps, refused calls and AddLine none.
    const QList<LineCase> cases = {
        {"SetLine", A_B_C, [&](TXQZCustomMemo &m) { m.SetLine(1, X); }, "A\r\nX\r\nC", 1},
        {"InsertAtLine negative", A_B, [&](TXQZCustomMemo &m) { m.InsertAtLine(-1, X); }, "X\r\nA\r\nB", 1},
        {"InsertAtLine 0", A_B, [&](TXQZCustomMemo &m) { m.InsertAtLine(0, X); }, "X\r\nA\r\nB", 1},
        {"InsertAtLine 1", A_B, [&](TXQZCustomMemo &m) { m.InsertAtLine(1, X); }, "A\r\nX\r\nB", 1},
        {"InsertAtLine beyond", A_B, [&](TXQZCustomMemo &m) { m.InsertAtLine(5, X); }, "A\r\nB\r\nX", 1},
        {"InsertAtLine 0 of empty", "", [&](TXQZCustomMemo &m) { m.InsertAtLine(0, X); }, "\r\nX", 1},
        {"InsertAtLine 1 of empty", "", [&](TXQZCustomMemo &m) { m.InsertAtLine(1, X); }, "X\r\n", 1},
        {"DeleteLine last", A_B, [&](TXQZCustomMemo &m) { m.DeleteLine(1); }, "A\r\n", 1},
        {"DeleteLine first", A_B, [&](TXQZCustomMemo &m) { m.DeleteLine(0); }, "B", 1},
        {"DeleteLine outside", A_B, [&](TXQZCustomMemo &m) { m.DeleteLine(2); }, A_B, 0},
        {"MoveLine down", A_B_C, [&](TXQZCustomMemo &m) { m.MoveLine(0, 1); }, "B\r\nA\r\nC", 2},
        {"MoveLine to the end", A_B_C, [&](TXQZCustomMemo &m) { m.MoveLine(0, 9); }, "B\r\nC\r\nA", 2},
        {"MoveLine the last up", A_B_C, [&](TXQZCustomMemo &m) { m.MoveLine(2, 0); }, "C\r\nA\r\nB", 2},
        {"MoveLine invalid", A_B_C, [&](TXQZCustomMemo &m) { m.MoveLine(3, 0); }, A_B_C, 0},
        {"ExchangeLines", A_B_C, [&](TXQZCustomMemo &m) { m.ExchangeLines(0, 2); }, "C\r\nB\r\nA", 2},
        {"ExchangeLines backwards", A_B_C, [&](TXQZCustomMemo &m) { m.ExchangeLines(2, 1); }, "A\r\nC\r\nB", 2},
        {"AddLine", A_B, [&](TXQZCustomMemo &m) { m.AddLine(X); }, "A\r\nB\r\nX", 0},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh memo per case, so undo history and text never carry over between rows.
        auto memo = MakeMemo(c.Before, 200);
        c.Action(*memo);
        EXPECT_EQ(memo->Text(), c.After);
        EXPECT_EQ(memo->UndoDepth(), c.UndoDepth);
        // Undoing every step brings the old text back.
        while (memo->CanUndo())
            memo->Undo();
        // Cases with depth 0 either changed nothing or, like AddLine, are not expected to be
        // undone, so their text is not compared with the old one.
        if (c.UndoDepth > 0) {
            EXPECT_EQ(memo->Text(), c.Before);
        }
    }
}

TEST(MemoLines, SetLineOutsideTheLinesIsRefused)
{
    auto memo = MakeMemo(A_B, 200);
    for (int index : {-1, 2, 7}) {
        try {
            memo->SetLine(index, QStringLiteral("X"));
            ADD_FAILURE() << "index " << index << " accepted";
        } catch (const EAssertionFailed &e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("index %1").arg(index))) << e.what();
        }
        EXPECT_EQ(memo->Text(), A_B);
    }
}

TEST(MemoLines, GetLineAndRowOutsideGiveNothing)
{
    auto memo = MakeMemo(A_B, 200);
    // Reading outside the lines returns an empty string instead of throwing as SetLine does.
    EXPECT_EQ(memo->GetLineText(1), QStringLiteral("B"));
    EXPECT_EQ(memo->GetLineText(2), QString());
    EXPECT_EQ(memo->GetLineText(-1), QString());
    EXPECT_EQ(memo->GetRowText(5), QString());
    int start = 0;
    int count = 0;
    memo->GetLineParas(0, start, count);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(count, 3);
    memo->GetLineParas(4, start, count);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(count, 0);
}

// ---------------------------------------------------------------------------
// The string list

TEST(MemoStrings, BehavesLikeAStringList)
{
    auto memo = MakeMemo(QString(), 200);
    TXQZMemoStrings *lines = memo->Lines();
    EXPECT_EQ(lines->Count(), 0);
    EXPECT_EQ(lines->Add(QStringLiteral("x")), 0);
    EXPECT_EQ(lines->Add(QStringLiteral("y")), 1);
    EXPECT_EQ(lines->ToStringList(), (QStringList{"x", "y"}));
    EXPECT_EQ(lines->Add(QString()), 2);
    EXPECT_EQ(lines->ToStringList(), (QStringList{"x", "y", ""}));
    lines->Insert(0, QStringLiteral("w"));
    EXPECT_EQ(lines->ToStringList(), (QStringList{"w", "x", "y", ""}));
    // Exchange swaps two entries; Move takes one out and reinserts it at the target, so Move(3, 0)
    // and Move(0, 3) undo each other.
    lines->Exchange(0, 3);
    EXPECT_EQ(lines->ToStringList(), (QStringList{"", "x", "y", "w"}));
    lines->Move(3, 0);
    EXPECT_EQ(lines->ToStringList(), (QStringList{"w", "", "x", "y"}));
    lines->Move(0, 3);
    EXPECT_EQ(lines->ToStringList(), (QStringList{"", "x", "y", "w"}));
    // Deleting from the end empties the list, one line at a time.
    int guard = 10;
    // The guard caps the loop at ten passes, so a Delete that fails to shrink the list ends the
    // test instead of hanging it.
    while (lines->Count() > 0 && guard-- > 0) {
        const int before = lines->Count();
        lines->Delete(before - 1);
        EXPECT_EQ(lines->Count(), before - 1);
    }
    EXPECT_EQ(memo->Text(), QString());
}

TEST(MemoStrings, TextEndingWithABreakHasNoExtraLine)
{
    auto memo = MakeMemo(QStringLiteral("a\r\nb\r\n"), 200);
    TXQZMemoStrings *lines = memo->Lines();
    // A final break closes the last line instead of opening an empty one, and Add keeps that break
    // after the new line.
    EXPECT_EQ(lines->Count(), 2);
    EXPECT_EQ(lines->Add(QStringLiteral("c")), 2);
    EXPECT_EQ(memo->Text(), QStringLiteral("a\r\nb\r\nc\r\n"));
    lines->Delete(2);
    EXPECT_EQ(memo->Text(), QStringLiteral("a\r\nb\r\n"));
    // Index 2 is past the two lines, so both reading and writing it throw and the text stays as it
    // was.
    EXPECT_THROW(lines->GetLine(2), EAssertionFailed);
    EXPECT_THROW(lines->SetLine(2, QStringLiteral("z")), EAssertionFailed);
    EXPECT_EQ(memo->Text(), QStringLiteral("a\r\nb\r\n"));
}

TEST(MemoStrings, AssignAndAddStrings)
{
    auto memo = MakeMemo(QString(), 200);
    // Assign ends every line with CR LF, the last one too.
    memo->Lines()->Assign(QStringList{"one", "two"});
    EXPECT_EQ(memo->Text(), QStringLiteral("one\r\ntwo\r\n"));
    memo->Lines()->AddStrings(QStringList{"three", "four"});
    EXPECT_EQ(memo->Lines()->ToStringList(), (QStringList{"one", "two", "three", "four"}));
    auto other = MakeMemo(QString(), 200);
    // Copying from another memo's list yields the same text, trailing break included.
    other->Lines()->Assign(*memo->Lines());
    EXPECT_EQ(other->Text(), memo->Text());
}

// ---------------------------------------------------------------------------
// Files and streams

TEST(MemoFiles, EncodedFilesLoadAndSaveBackByteForByte)
{
    // CR LF line ends and a character outside the BMP.
    const QString text = QStringLiteral("caf\u00e9 ") + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("\r\nzwei\r\n");
    // Each encoding is written with a byte order mark, which the load below must find on its own.
    const QList<QStringConverter::Encoding> encodings = {QStringConverter::Utf8, QStringConverter::Utf16LE,
                                                          QStringConverter::Utf16BE};
    QTemporaryDir dir;
    for (QStringConverter::Encoding encoding : encodings) {
        SCOPED_TRACE(QStringConverter::nameForEncoding(encoding));
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        const QByteArray bytes = encoder.encode(text);
        const QString name = dir.filePath(QStringLiteral("in.txt"));
        WriteFile(name, bytes);
        auto memo = MakeMemo(QStringLiteral("old"), 200);
        // No encoding is given, so the loader picks one from the byte order mark and returns it.
        const auto bom = memo->Lines()->LoadFromFile(name, std::nullopt);
        ASSERT_TRUE(bom.has_value());
        EXPECT_EQ(*bom, encoding);
        EXPECT_EQ(memo->Text(), text);
        // Loading puts the caret on the first character.
        EXPECT_EQ(memo->CurrentChar(), 1);
        const QString out = dir.filePath(QStringLiteral("out.txt"));
        // Saving in the detected encoding must give back the mark and every byte as read.
        memo->SaveToFile(out, encoding);
        EXPECT_EQ(ReadFile(out), bytes);
    }
}

TEST(MemoFiles, Utf16LittleEndianBytes)
{
    auto memo = MakeMemo(QStringLiteral("ab"), 200);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    memo->Lines()->SaveToStreamW(buffer);
    // The expected bytes end with a line break the memo text lacks, as the read-back text "ab\r\n"
    // below confirms.
    EXPECT_EQ(buffer.data(), QByteArray::fromHex("FFFE610062000D000A00"));
    buffer.seek(0);
    auto loaded = MakeMemo(QString(), 200);
    loaded->Lines()->LoadFromStreamW(buffer);
    EXPECT_EQ(loaded->Text(), QStringLiteral("ab\r\n"));
}

TEST(MemoFiles, SystemTextAsItStands)
{
    auto memo = MakeMemo(QStringLiteral("a\r\nb"), 200);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    memo->Lines()->SaveToStream(buffer);
    // The plain stream save writes the text as it stands, adding no break after the last line.
    EXPECT_EQ(buffer.data(), QByteArray("a\r\nb"));
    buffer.seek(0);
    // In additive mode the loaded text is appended to the current text instead of replacing it,
    // with no break put between.
    memo->Lines()->SetAdditiveLoadFrom(true);
    memo->Lines()->LoadFromStream(buffer);
    EXPECT_EQ(memo->Text(), QStringLiteral("a\r\nba\r\nb"));
}

TEST(MemoFiles, AFailedSaveLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("keep.txt"));
    WriteFile(name, QByteArray("old contents\r\n"));
    // A lone surrogate cannot be written as UTF-8.
    auto memo = MakeMemo(QStringLiteral("new ") + QChar(0xD800), 200);
    // The encoding error must come before the existing file is touched.
    EXPECT_THROW(memo->SaveToFile(name, QStringConverter::Utf8), Exception);
    EXPECT_EQ(ReadFile(name), QByteArray("old contents\r\n"));
    // A folder that does not exist: an error naming the file.
    try {
        memo->SetText(QStringLiteral("fine"));
        memo->SaveToFile(dir.filePath(QStringLiteral("missing/x.txt")));
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("missing/x.txt"))) << e.what();
    }
    // After both failed saves the folder holds only the first file, so neither save left a partial
    // or extra file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.txt"});
}

TEST(MemoFiles, AFailedLoadLeavesTheText)
{
    QTemporaryDir dir;
    auto memo = MakeMemo(QStringLiteral("keep me"), 200);
    // A missing file, bytes that do not decode as UTF-8, and a UTF-16 file of odd length must each
    // throw without changing the memo text.
    EXPECT_THROW(memo->LoadFromFile(dir.filePath(QStringLiteral("none.txt"))), Exception);
    const QString bad = dir.filePath(QStringLiteral("bad.txt"));
    WriteFile(bad, QByteArray("ok \xC3\x28 broken"));
    EXPECT_THROW(memo->LoadFromFile(bad, QStringConverter::Utf8), Exception);
    // An odd number of bytes is no UTF-16.
    WriteFile(bad, QByteArray("\xFF\xFE\x61\x00\x62"));
    EXPECT_THROW(memo->LoadFromFile(bad, std::nullopt), Exception);
    EXPECT_EQ(memo->Text(), QStringLiteral("keep me"));
}
