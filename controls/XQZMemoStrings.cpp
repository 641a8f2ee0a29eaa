/*
 * Presents the memo's text as a list of lines and loads and saves that text. Lines are counted,
 * read, inserted, deleted, moved and exchanged through the memo's own editing calls, using line
 * positions from the memo's layout; a final break does not open a counted line. Edits of several
 * steps run inside the memo's update bracket, which is closed again on an exception. Loading and
 * saving use either the system encoding as is, or an explicit or BOM-detected encoding with
 * normalized breaks and a final CRLF. Decoding or encoding that would lose characters throws.
 */
#include "controls/XQZMemoStrings.h"

#include "controls/XQZCustomMemo.h"
#include "framework/XQZExceptions.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr const char *UNIT = "XQZCustomMemo";
const QString CRLF = QStringLiteral("\r\n");

QString EncodingName(QStringConverter::Encoding AEncoding)
{
    // When the encoding has no name, the messages call it "system".
    const char *name = QStringConverter::nameForEncoding(AEncoding);
    return name ? QString::fromLatin1(name) : QStringLiteral("system");
}

QString Decode(const QByteArray &ABytes, QStringConverter::Encoding AEncoding, qsizetype ASkip)
{
    const bool utf16 = AEncoding == QStringConverter::Utf16 || AEncoding == QStringConverter::Utf16LE
                    || AEncoding == QStringConverter::Utf16BE;
    // A stateless decoder keeps an odd last byte to itself instead of failing.
    if (utf16 && (ABytes.size() - ASkip) % 2 != 0)
        throw Exception(QStringLiteral("The text is not valid %1: it ends inside a character")
                            .arg(EncodingName(AEncoding)));
    QStringDecoder decoder(AEncoding, QStringConverter::Flag::Stateless);
    // The first ASkip bytes (the BOM) are cut off before decoding, so they never reach the text.
    QString text = decoder.decode(QByteArrayView(ABytes).sliced(ASkip));
    // Replacing what cannot be read would lose it on the next save.
    if (decoder.hasError())
        throw Exception(QStringLiteral("The text is not valid %1: it cannot be loaded without losing characters")
                            .arg(EncodingName(AEncoding)));
    return text;
}

QByteArray Encode(const QString &AText, QStringConverter::Encoding AEncoding, bool ABom)
{
    // With ABom set, the encoding's byte order mark goes in front of the bytes; a character that
    // cannot be represented throws rather than being written as a replacement.
    QStringEncoder encoder(AEncoding, ABom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    QByteArray bytes = encoder.encode(AText);
    if (encoder.hasError())
        throw Exception(QStringLiteral("The text cannot be written as %1 without losing characters")
                            .arg(EncodingName(AEncoding)));
    return bytes;
}

bool EndsWithBreak(const TXQZTextStore &AText)
{
    const QChar last = AText.At(AText.Length() - 1);
    // Either a CR or an LF as the last character counts as a final break.
    return !AText.IsEmpty() && (last == QLatin1Char('\n') || last == QLatin1Char('\r'));
}

void WriteAll(QIODevice &AStream, const QByteArray &ABytes)
{
    // A short write counts as a failure and reports the device's own error text.
    if (AStream.write(ABytes) != ABytes.size())
        throw Exception(QStringLiteral("Writing the text failed: %1").arg(AStream.errorString()));
}

QByteArray ReadAll(QIODevice &AStream)
{
    // An unreadable device throws instead of yielding an empty text that would then be loaded.
    if (!AStream.isReadable())
        throw Exception(QStringLiteral("Reading the text failed: %1").arg(AStream.errorString()));
    return AStream.readAll();
}

// Qt's own error text, with the file named.
[[noreturn]] void FileError(const QString &AAction, const QString &AFileName, const QString &AReason)
{
    throw Exception(QStringLiteral("Cannot %1 \"%2\": %3").arg(AAction, AFileName, AReason));
}

} // namespace

TXQZMemoStrings::TXQZMemoStrings(TXQZCustomMemo *AMemo)
    : TXQZObject(AMemo)
    , FMemo(AMemo)
{
}

TXQZMemoStrings::~TXQZMemoStrings() = default;

// ===========================================================================
// The list

int TXQZMemoStrings::Count() const
{
    // An empty text has no lines. Otherwise the layout's lines are counted, less one when the text
    // ends in a break: a layout with 3 lines for "a\r\nb\r\n" gives a Count of 2.
    const TXQZTextStore &text = FMemo->TextStore();
    if (text.IsEmpty())
        return 0;
    const int lines = FMemo->DisplayText()->LineCount();
    return EndsWithBreak(text) ? lines - 1 : lines;
}

void TXQZMemoStrings::CheckIndex(int AIndex, int ACount, const char *AWhat) const
{
    // With ACount 0, every index fails, and the message shows the range as 0 … -1.
    if (AIndex < 0 || AIndex >= ACount)
        throw EAssertionFailed(QStringLiteral("%1: line index %2 is outside 0 … %3")
                                   .arg(QLatin1String(AWhat))
                                   .arg(AIndex)
                                   .arg(ACount - 1),
                               UNIT, __LINE__);
}

void TXQZMemoStrings::LineRange(int AIndex, int &AStart, int &ALength, int &ABreak) const
{
    int full = 0;
    // Both calls return the same start: the first gives the length without the break, the second
    // the length with it. Their difference is the break's length, for example 2 for CRLF and 0 for
    // a line with no break.
    FMemo->DisplayText()->GetLineInfo(AIndex, false, AStart, ALength);
    FMemo->DisplayText()->GetLineInfo(AIndex, true, AStart, full);
    ABreak = full - ALength;
}

QString TXQZMemoStrings::GetLine(int AIndex) const
{
    CheckIndex(AIndex, Count(), "GetLine");
    return FMemo->DisplayText()->Lines(AIndex);
}

void TXQZMemoStrings::SetLine(int AIndex, const QString &AValue)
{
    CheckIndex(AIndex, Count(), "SetLine");
    FMemo->SetLine(AIndex, AValue);
}

QString TXQZMemoStrings::Text() const
{
    return FMemo->Text();
}

void TXQZMemoStrings::SetText(const QString &AValue)
{
    FMemo->SetText(AValue);
}

void TXQZMemoStrings::Insert(int AIndex, const QString &S)
{
    const int count = Count();
    // AIndex equal to the count is allowed and appends; CheckIndex with count + 1 only raises the
    // error for indexes outside 0 … count.
    if (AIndex < 0 || AIndex > count)
        CheckIndex(AIndex, count + 1, "Insert");
    if (AIndex < count) {
        int start = 0, length = 0, brk = 0;
        LineRange(AIndex, start, length, brk);
        // The new text and a CRLF go in at that line's start, so the old line moves down
        // unchanged.
        FMemo->Insert(start, S + CRLF);
        return;
    }
    // Appending keeps the text's style: a text whose lines all end with a
    // break gets one more such line.
    const TXQZTextStore &text = FMemo->TextStore();
    const int end = text.Length() + 1;
    // Into an empty text, a non-empty line goes in without a break. An empty line needs a CRLF,
    // because otherwise the text would stay empty and Count would stay 0.
    if (text.IsEmpty())
        FMemo->Insert(1, S.isEmpty() ? CRLF : S);
    else if (EndsWithBreak(text))
        FMemo->Insert(end, S + CRLF);
    else if (S.isEmpty())
        FMemo->Insert(end, CRLF + CRLF);  // a break alone would only end the last line
    else
        FMemo->Insert(end, CRLF + S);
}

int TXQZMemoStrings::Add(const QString &S)
{
    const int index = Count();
    // The returned index is the count before the insert, which is where the appended text begins.
    Insert(index, S);
    return index;
}

void TXQZMemoStrings::AddStrings(const QStringList &AStrings)
{
    // EndUpdate runs on the normal path and on the exception path, so the bracket does not stay
    // open.
    BeginUpdate();
    try {
        for (const QString &s : AStrings)
            Add(s);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TXQZMemoStrings::GetAsStrings(QStringList &AStrings) const
{
    AStrings = ToStringList();
}

QStringList TXQZMemoStrings::ToStringList() const
{
    QStringList list;
    const int count = Count();
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(FMemo->DisplayText()->Lines(i));
    return list;
}

void TXQZMemoStrings::Delete(int AIndex)
{
    CheckIndex(AIndex, Count(), "Delete");
    int start = 0, length = 0, brk = 0;
    LineRange(AIndex, start, length, brk);
    if (brk > 0 || AIndex == 0) {
        FMemo->Cut(start, length + brk);
        return;
    }
    // The last line has no break of its own: the break in front of it goes.
    int prevStart = 0, prevLength = 0, prevBreak = 0;
    LineRange(AIndex - 1, prevStart, prevLength, prevBreak);
    FMemo->Cut(start - prevBreak, length + prevBreak);
}

void TXQZMemoStrings::Move(int ACurIndex, int ANewIndex)
{
    const int count = Count();
    CheckIndex(ACurIndex, count, "Move");
    CheckIndex(ANewIndex, count, "Move");
    if (ACurIndex == ANewIndex)
        return;
    BeginUpdate();
    try {
        const QString line = GetLine(ACurIndex);
        Delete(ACurIndex);
        Insert(ANewIndex, line);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TXQZMemoStrings::Exchange(int AIndex1, int AIndex2)
{
    const int count = Count();
    CheckIndex(AIndex1, count, "Exchange");
    CheckIndex(AIndex2, count, "Exchange");
    if (AIndex1 == AIndex2)
        return;
    // Only the characters change places; every break stays where it is.
    const QString line1 = GetLine(AIndex1);
    const QString line2 = GetLine(AIndex2);
    BeginUpdate();
    try {
        // Both texts are read before either line is written, because the first SetLine changes one
        // of them.
        FMemo->SetLine(AIndex2, line1);
        FMemo->SetLine(AIndex1, line2);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TXQZMemoStrings::Clear()
{
    FMemo->Clear();
}

void TXQZMemoStrings::BeginUpdate()
{
    FMemo->BeginUpdate();
}

void TXQZMemoStrings::EndUpdate()
{
    FMemo->EndUpdate();
}

void TXQZMemoStrings::Assign(const TXQZMemoStrings &ASource)
{
    SetText(ASource.Text());
}

void TXQZMemoStrings::Assign(const QStringList &ASource)
{
    QString text;
    // Each string gets its own CRLF, so a, b becomes "a\r\nb\r\n".
    for (const QString &s : ASource)
        text += s + CRLF;
    SetText(text);
}

// ===========================================================================
// Formats

QByteArray TXQZMemoStrings::EncodeSystem(const QString &AText)
{
    // The system encoding writes no BOM and leaves line breaks as they are.
    return Encode(AText, QStringConverter::System, false);
}

QByteArray TXQZMemoStrings::EncodeLines(const QString &AText, QStringConverter::Encoding AEncoding)
{
    // A non-empty text always ends with a CRLF in the output, and a BOM is requested.
    QString text = TXQZBaseEdit::NormalizeLineBreaks(AText);
    if (!text.isEmpty() && !text.endsWith(CRLF))
        text += CRLF;
    return Encode(text, AEncoding, true);
}

TXQZMemoStrings::TEncoding TXQZMemoStrings::DetectBom(const QByteArray &ABytes)
{
    // Only the UTF-8 and UTF-16 marks are checked; with no mark the result is nullopt, and the
    // caller decides the encoding.
    if (ABytes.startsWith("\xEF\xBB\xBF"))
        return QStringConverter::Utf8;
    if (ABytes.startsWith("\xFF\xFE"))
        return QStringConverter::Utf16LE;
    if (ABytes.startsWith("\xFE\xFF"))
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

void TXQZMemoStrings::LoadText(const QString &AText)
{
    BeginUpdate();
    try {
        // The new text is shown from the top, with the caret at position 1 and no selection.
        FMemo->SetText(AText);
        FMemo->ScrollTo(0, 0);
        FMemo->SetCurrentChar(1);
        FMemo->SetSelLength(0);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// ===========================================================================
// Streams

void TXQZMemoStrings::LoadFromStream(QIODevice &AStream)
{
    const QString text = Decode(ReadAll(AStream), QStringConverter::System, 0);
    // This variant decodes in the system encoding and keeps breaks as read; with FAdditiveLoad
    // set, the text is appended to the current text instead of replacing it.
    LoadText(FAdditiveLoad ? FMemo->Text() + text : text);
}

void TXQZMemoStrings::SaveToStream(QIODevice &AStream) const
{
    WriteAll(AStream, EncodeSystem(FMemo->Text()));
}

TXQZMemoStrings::TEncoding TXQZMemoStrings::LoadFromStream(QIODevice &AStream, TEncoding AEncoding)
{
    const QByteArray bytes = ReadAll(AStream);
    const TEncoding bom = DetectBom(bytes);
    // An explicit encoding wins over the BOM, and the BOM wins over the system encoding. The BOM
    // is skipped only when it names the encoding actually used: a UTF-8 BOM read as UTF-16LE stays
    // in the decoded data.
    const QStringConverter::Encoding encoding = AEncoding ? *AEncoding : bom ? *bom : QStringConverter::System;
    qsizetype skip = 0;
    if (bom && *bom == encoding)
        skip = *bom == QStringConverter::Utf8 ? 3 : 2;
    QString text = TXQZBaseEdit::NormalizeLineBreaks(Decode(bytes, encoding, skip));
    if (!text.isEmpty() && !text.endsWith(CRLF))
        text += CRLF;
    LoadText(text);
    // Returns the BOM's encoding only when the BOM was skipped; otherwise it returns nullopt, both
    // when no BOM was found and when another encoding was used.
    return skip > 0 ? bom : std::nullopt;
}

void TXQZMemoStrings::SaveToStream(QIODevice &AStream, QStringConverter::Encoding AEncoding) const
{
    WriteAll(AStream, EncodeLines(FMemo->Text(), AEncoding));
}

// ===========================================================================
// Files

void TXQZMemoStrings::LoadFromFile(const QString &AFileName)
{
    QFile file(AFileName);
    // A failed open throws with Qt's reason and the file name.
    if (!file.open(QIODevice::ReadOnly))
        FileError(QStringLiteral("open"), AFileName, file.errorString());
    LoadFromStream(file);
}

TXQZMemoStrings::TEncoding TXQZMemoStrings::LoadFromFile(const QString &AFileName, TEncoding AEncoding)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        FileError(QStringLiteral("open"), AFileName, file.errorString());
    return LoadFromStream(file, AEncoding);
}

namespace {

void SaveBytes(const QString &AFileName, const QByteArray &ABytes)
{
    // The old file is replaced only once the new one is complete.
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly))
        FileError(QStringLiteral("save"), AFileName, file.errorString());
    // A short write or a failed commit throws; an uncommitted QSaveFile discards its temporary
    // file, leaving the old file in place.
    if (file.write(ABytes) != ABytes.size() || !file.commit())
        FileError(QStringLiteral("save"), AFileName, file.errorString());
}

} // namespace

void TXQZMemoStrings::SaveToFile(const QString &AFileName) const
{
    SaveBytes(AFileName, EncodeSystem(FMemo->Text()));
}

void TXQZMemoStrings::SaveToFile(const QString &AFileName, QStringConverter::Encoding AEncoding) const
{
    // Same format as the encoding variant of SaveToStream: normalized breaks, a final CRLF and a
    // BOM.
    SaveBytes(AFileName, EncodeLines(FMemo->Text(), AEncoding));
}
