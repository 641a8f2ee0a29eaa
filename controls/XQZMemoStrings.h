#pragma once
// The memo's text as a list of strings (its Lines property), with loading
// and saving of files and streams.
//
// The list behaves like a QStringList of the lines: an empty memo has no
// lines, a break at the very end of the text ends the last line instead of
// starting an empty one, Add appends one line and returns its index, and
// Delete removes one line. Every change is an edit of the memo (undoable).
//
// Text formats: "system" text is 8-bit text in the system encoding, written
// as it stands (no byte-order mark, no terminator). With an encoding, a
// byte-order mark is written first and every line is ended by CR LF; on
// loading, a byte-order mark chooses the encoding when none is given.
// Saving goes through QSaveFile: a failure raises and leaves an existing
// file as it was. A failed load leaves the text unchanged.

#include "framework/XQZExport.h"
#include "framework/XQZObject.h"

#include <QStringConverter>
#include <QStringList>

#include <optional>

class QIODevice;
class TXQZCustomMemo;

class XQZ_EXPORT TXQZMemoStrings : public TXQZObject
{
    Q_OBJECT

public:
    using TEncoding = std::optional<QStringConverter::Encoding>;

    explicit TXQZMemoStrings(TXQZCustomMemo *AMemo);
    ~TXQZMemoStrings() override;

    int Count() const;
    // Refuses an index outside 0 … Count - 1 with an assertion naming it.
    QString GetLine(int AIndex) const;
    void SetLine(int AIndex, const QString &AValue);
    QString Text() const;
    void SetText(const QString &AValue);

    // Inserts S as line AIndex (0 … Count).
    void Insert(int AIndex, const QString &S);
    // Appends S as the last line and returns its index.
    int Add(const QString &S);
    void Append(const QString &S) { Add(S); }
    void AddStrings(const QStringList &AStrings);
    void GetAsStrings(QStringList &AStrings) const;
    QStringList ToStringList() const;
    void Delete(int AIndex);
    void Move(int ACurIndex, int ANewIndex);
    void Exchange(int AIndex1, int AIndex2);
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    void Assign(const TXQZMemoStrings &ASource);
    void Assign(const QStringList &ASource);

    // Loading from a plain stream appends to the text instead of replacing it.
    bool AdditiveLoadFrom() const { return FAdditiveLoad; }
    void SetAdditiveLoadFrom(bool AValue) { FAdditiveLoad = AValue; }

    // --- Streams: from the device's position to its end ----------------------

    void LoadFromStream(QIODevice &AStream);
    void SaveToStream(QIODevice &AStream) const;
    // Returns the encoding of the byte-order mark found, if any.
    TEncoding LoadFromStream(QIODevice &AStream, TEncoding AEncoding);
    void SaveToStream(QIODevice &AStream, QStringConverter::Encoding AEncoding) const;
    void LoadFromStreamW(QIODevice &AStream) { LoadFromStream(AStream, QStringConverter::Utf16LE); }
    void SaveToStreamW(QIODevice &AStream) const { SaveToStream(AStream, QStringConverter::Utf16LE); }

    // --- Files ---------------------------------------------------------------

    void LoadFromFile(const QString &AFileName);
    TEncoding LoadFromFile(const QString &AFileName, TEncoding AEncoding);
    void SaveToFile(const QString &AFileName) const;
    void SaveToFile(const QString &AFileName, QStringConverter::Encoding AEncoding) const;
    void LoadFromFileW(const QString &AFileName) { LoadFromFile(AFileName, QStringConverter::Utf16LE); }
    void SaveToFileW(const QString &AFileName) const { SaveToFile(AFileName, QStringConverter::Utf16LE); }

    // The bytes the two formats make of AText.
    static QByteArray EncodeSystem(const QString &AText);
    static QByteArray EncodeLines(const QString &AText, QStringConverter::Encoding AEncoding);
    // The encoding whose byte-order mark starts ABytes, if any.
    static TEncoding DetectBom(const QByteArray &ABytes);

private:
    // Start and length (break not included) of list line AIndex, and the
    // length of its break.
    void LineRange(int AIndex, int &AStart, int &ALength, int &ABreak) const;
    void CheckIndex(int AIndex, int ACount, const char *AWhat) const;
    // The whole text replaced by a load, inside one update, view at the top.
    void LoadText(const QString &AText);

    TXQZCustomMemo *FMemo;
    bool FAdditiveLoad = false;
};
