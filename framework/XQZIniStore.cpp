/*
 * Reads and writes INI-style configuration text held in memory. The base class builds integer and
 * boolean access on ReadString and WriteString. The memory class keeps sections in order, each
 * with its entries in order, and matches names without regard to case. SetText parses text into
 * that list and Text writes it back, while the byte and device methods add encoding and error
 * checks around them.
 */
#include "framework/XQZIniStore.h"

#include "framework/XQZExceptions.h"

#include <QFileDevice>
#include <QIODevice>

namespace {

const QChar QUOTE = QLatin1Char('"');

// Whitespace as INI parsing trims it: every code unit up to the space.
QString TrimIni(const QString &S)
{
    // Example: a tab, a key and a trailing space trim to the key alone; every control character
    // counts as whitespace, not only spaces and tabs.
    int b = 0;
    int e = S.size();
    while (b < e && S.at(b).unicode() <= 32)
        ++b;
    while (e > b && S.at(e - 1).unicode() <= 32)
        --e;
    return S.mid(b, e - b);
}

bool SameText(const QString &A, const QString &B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// Position of the '=' that ends the key of an entry line, or -1. A key that
// starts with a double quote may itself hold '=' inside its quotes.
int FindKeyEnd(const QString &ALine)
{
    // Example: for "a=b"=c the closing quote is at 4, so the search starts at 5 and finds the '='
    // there. Without a closing quote the search starts at 0 and takes the first '='.
    int from = 0;
    if (ALine.startsWith(QUOTE)) {
        for (int i = 1; i < ALine.size(); ++i) {
            if (ALine.at(i) != QUOTE)
                continue;
            if (i + 1 < ALine.size() && ALine.at(i + 1) == QUOTE) {
                ++i; // a doubled quote inside the key
                continue;
            }
            from = i + 1;
            break;
        }
    }
    return ALine.indexOf(QLatin1Char('='), from);
}

} // namespace

QString XQZQuoteIniKey(const QString &AText)
{
    // Every quote inside is doubled, so a"b becomes "a""b"; FindKeyEnd and XQZUnquoteIniKey read
    // that form back.
    QString r;
    r.reserve(AText.size() + 2);
    r += QUOTE;
    for (QChar c : AText) {
        r += c;
        if (c == QUOTE)
            r += QUOTE;
    }
    r += QUOTE;
    return r;
}

QString XQZUnquoteIniKey(const QString &AKey)
{
    // Anything after the closing quote is dropped: "a""b"x gives a"b.
    if (!AKey.startsWith(QUOTE))
        return AKey;
    QString r;
    r.reserve(AKey.size());
    for (int i = 1; i < AKey.size(); ++i) {
        const QChar c = AKey.at(i);
        if (c != QUOTE) {
            r += c;
            continue;
        }
        if (i + 1 < AKey.size() && AKey.at(i + 1) == QUOTE) {
            r += QUOTE;
            ++i;
            continue;
        }
        return r; // the closing quote
    }
    return AKey; // no closing quote: not a quoted key after all
}

int XQZIniStrToInt(const QString &AText, int ADefault)
{
    // Decimal is tried first on the trimmed text. A decimal outside int range fails there and,
    // lacking a hex prefix, yields ADefault.
    const QString s = TrimIni(AText);
    bool ok = false;
    int v = s.toInt(&ok, 10);
    if (ok)
        return v;
    QString hex;
    bool negative = false;
    QString body = s;
    if (body.startsWith(QLatin1Char('-')) || body.startsWith(QLatin1Char('+'))) {
        negative = body.at(0) == QLatin1Char('-');
        body = body.mid(1);
    }
    // Either prefix may follow a sign: "-0x10" and "-$10" give -16, and "$FF" gives 255.
    if (body.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        hex = body.mid(2);
    else if (body.startsWith(QLatin1Char('$')))
        hex = body.mid(1);
    else
        return ADefault;
    // A sign after the prefix, as in "0x-5", or no digits at all, as in "$", gives ADefault rather
    // than being left to toULongLong.
    if (hex.isEmpty() || hex.startsWith(QLatin1Char('-')) || hex.startsWith(QLatin1Char('+')))
        return ADefault;
    // Hexadecimal values cover the full 32 bits, as "$FFFFFFFF" = -1.
    const qulonglong u = hex.toULongLong(&ok, 16);
    // "$100000000" needs 33 bits and gives ADefault; "$FFFFFFFF" fits and casts to -1.
    if (!ok || u > 0xFFFFFFFFull)
        return ADefault;
    // Negated in unsigned arithmetic: "-$80000000" is the smallest int, and
    // negating that as an int would overflow.
    const quint32 bits = static_cast<quint32>(u);
    return static_cast<int>(negative ? 0u - bits : bits);
}

// ---------------------------------------------------------------------------

TXQZCustomIniFile::~TXQZCustomIniFile() = default;

int TXQZCustomIniFile::ReadInteger(const QString &ASection, const QString &AKey, int ADefault) const
{
    // An absent key reads as the empty string, which neither parse accepts, so ADefault is
    // returned.
    return XQZIniStrToInt(ReadString(ASection, AKey, QString()), ADefault);
}

void TXQZCustomIniFile::WriteInteger(const QString &ASection, const QString &AKey, int AValue)
{
    WriteString(ASection, AKey, QString::number(AValue));
}

bool TXQZCustomIniFile::ReadBool(const QString &ASection, const QString &AKey, bool ADefault) const
{
    // Any nonzero integer reads as true; text such as "true" is not an integer and gives ADefault.
    return ReadInteger(ASection, AKey, ADefault ? 1 : 0) != 0;
}

void TXQZCustomIniFile::WriteBool(const QString &ASection, const QString &AKey, bool AValue)
{
    WriteString(ASection, AKey, AValue ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TXQZCustomIniFile::SectionExists(const QString &ASection) const
{
    // A section that exists but holds no entries reports false here.
    return !ReadSection(ASection).isEmpty();
}

void TXQZCustomIniFile::UpdateFile()
{
}

// ---------------------------------------------------------------------------

TXQZMemIniFile::TXQZMemIniFile() = default;
TXQZMemIniFile::~TXQZMemIniFile() = default;

int TXQZMemIniFile::FindSection(const QString &ASection) const
{
    // The search is linear and case-insensitive. WriteString and SetText both look a name up
    // before adding it, so the first match is the only one.
    for (int i = 0; i < FSections.size(); ++i)
        if (SameText(FSections.at(i).Name, ASection))
            return i;
    return -1;
}

int TXQZMemIniFile::FindKey(const TSection &ASection, const QString &AKey)
{
    // Keys can repeat, because SetText appends every entry line unchecked; the first match wins
    // for reads, writes and deletes.
    for (int i = 0; i < ASection.Entries.size(); ++i)
        if (SameText(ASection.Entries.at(i).Key, AKey))
            return i;
    return -1;
}

QString TXQZMemIniFile::ReadString(const QString &ASection, const QString &AKey,
                                   const QString &ADefault) const
{
    const int s = FindSection(ASection);
    if (s < 0)
        return ADefault;
    const int k = FindKey(FSections.at(s), AKey);
    return k < 0 ? ADefault : FSections.at(s).Entries.at(k).Value;
}

void TXQZMemIniFile::WriteString(const QString &ASection, const QString &AKey, const QString &AValue)
{
    // A missing section is added at the end, after all existing ones.
    int s = FindSection(ASection);
    if (s < 0) {
        FSections.append(TSection{ASection, {}});
        s = FSections.size() - 1;
    }
    TSection &sec = FSections[s];
    const int k = FindKey(sec, AKey);
    // Replacing the whole entry also takes on the caller's spelling of the key, so writing KEY
    // over key changes its case in Text.
    if (k < 0)
        sec.Entries.append(TEntry{AKey, AValue});
    else
        sec.Entries[k] = TEntry{AKey, AValue};
}

QStringList TXQZMemIniFile::ReadSection(const QString &ASection) const
{
    QStringList r;
    const int s = FindSection(ASection);
    if (s >= 0)
        for (const TEntry &e : FSections.at(s).Entries)
            r.append(e.Key);
    return r;
}

QStringList TXQZMemIniFile::ReadSections() const
{
    QStringList r;
    for (const TSection &s : FSections)
        r.append(s.Name);
    return r;
}

bool TXQZMemIniFile::ValueExists(const QString &ASection, const QString &AKey) const
{
    const int s = FindSection(ASection);
    return s >= 0 && FindKey(FSections.at(s), AKey) >= 0;
}

void TXQZMemIniFile::EraseSection(const QString &ASection)
{
    const int s = FindSection(ASection);
    if (s >= 0)
        FSections.removeAt(s);
}

void TXQZMemIniFile::DeleteKey(const QString &ASection, const QString &AKey)
{
    const int s = FindSection(ASection);
    if (s < 0)
        return;
    const int k = FindKey(FSections.at(s), AKey);
    // Only the first entry with that key is removed; a repeat left by SetText then becomes the one
    // that reads find.
    if (k >= 0)
        FSections[s].Entries.removeAt(k);
}

void TXQZMemIniFile::Clear()
{
    FSections.clear();
}

void TXQZMemIniFile::SetText(const QString &AText)
{
    Clear();
    TSection *current = nullptr;
    int pos = 0;
    const int n = AText.size();
    while (pos < n) {
        int end = pos;
        while (end < n && AText.at(end) != QLatin1Char('\r') && AText.at(end) != QLatin1Char('\n'))
            ++end;
        const QString line = TrimIni(AText.mid(pos, end - pos));
        pos = end;
        // A line ends at CR, LF or CRLF. These two steps take one CR and then one LF, so LF
        // followed by CR yields an empty line, which is skipped.
        if (pos < n && AText.at(pos) == QLatin1Char('\r'))
            ++pos;
        if (pos < n && AText.at(pos) == QLatin1Char('\n'))
            ++pos;

        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // Headers are recognised on the trimmed line, and the name is trimmed again: "[ Main ]"
        // names section Main.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // A section named twice continues the first one.
            const QString name = TrimIni(line.mid(1, line.size() - 2));
            int s = FindSection(name);
            if (s < 0) {
                FSections.append(TSection{name, {}});
                s = FSections.size() - 1;
            }
            // current is taken right after any append to FSections, so it never refers to the
            // sections as they stood before an append.
            current = &FSections[s];
            continue;
        }
        if (!current)
            continue; // entries before the first section belong to none
        const int eq = FindKeyEnd(line);
        TEntry entry;
        // Quoted keys are stored in their quoted form; unquoting is left to XQZUnquoteIniKey.
        if (eq < 0) {
            entry.Key = line; // a key without a value
        } else {
            entry.Key = TrimIni(line.left(eq));
            entry.Value = TrimIni(line.mid(eq + 1));
        }
        current->Entries.append(entry);
    }
}

QString TXQZMemIniFile::Text() const
{
    static const QString CRLF = QStringLiteral("\r\n");
    QString r;
    for (const TSection &s : FSections) {
        // Sections without entries are left out, so an empty section does not survive a round trip
        // through Text and SetText.
        if (s.Entries.isEmpty())
            continue;
        r += QLatin1Char('[') + s.Name + QLatin1Char(']') + CRLF;
        for (const TEntry &e : s.Entries)
            r += e.Key + QLatin1Char('=') + e.Value + CRLF;
        r += CRLF;
    }
    return r;
}

void TXQZMemIniFile::LoadFromBytes(const QByteArray &ABytes)
{
    // The three-byte prefix that SaveToBytes writes is skipped when present; text without it is
    // read as UTF-8 too.
    if (ABytes.startsWith("\xEF\xBB\xBF"))
        SetText(QString::fromUtf8(ABytes.constData() + 3, ABytes.size() - 3));
    else
        SetText(QString::fromUtf8(ABytes));
}

QByteArray TXQZMemIniFile::SaveToBytes() const
{
    return QByteArrayLiteral("\xEF\xBB\xBF") + Text().toUtf8();
}

void TXQZMemIniFile::LoadFromDevice(QIODevice &ADevice)
{
    if (!ADevice.isReadable())
        throw Exception(QStringLiteral("Cannot read the configuration: the stream is not open for reading"));
    const QByteArray bytes = ADevice.readAll();
    // An empty result cannot tell a failure from an empty file, so a file device's error state is
    // checked as well.
    if (auto *file = qobject_cast<QFileDevice *>(&ADevice); file && file->error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Cannot read the configuration from \"%1\": %2")
                            .arg(file->fileName(), file->errorString()));
    LoadFromBytes(bytes);
}

void TXQZMemIniFile::SaveToDevice(QIODevice &ADevice) const
{
    const QByteArray bytes = SaveToBytes();
    // A short write counts as a failure, as does -1 from an error.
    if (!ADevice.isWritable() || ADevice.write(bytes) != bytes.size())
        throw Exception(QStringLiteral("Cannot write the configuration: %1").arg(ADevice.errorString()));
}
