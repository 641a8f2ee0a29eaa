#pragma once
// INI stores: sections of key/value entries behind one abstract interface,
// and the in-memory store with its text form.
//
// Text form written by TXQZMemIniFile: UTF-8 with a byte-order mark; every
// section is a line "[Name]", one line "Key=Value" per entry and an empty line;
// every line ends with CR LF; sections without entries are not written, so an
// empty store is the byte-order mark alone. Reading accepts CR LF, LF or CR
// line ends, skips a leading byte-order mark, empty lines and lines starting
// with ';', and compares section names and keys without regard to letter case.

#include "framework/XQZExport.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class QIODevice;

// Keys of stored entries are often arbitrary texts (file names, identifiers);
// they are kept in double quotes with inner double quotes doubled.
XQZ_EXPORT QString XQZQuoteIniKey(const QString &AText);
// Reverses XQZQuoteIniKey: a key starting with a double quote gives the text
// up to its matching closing quote with doubled quotes made single; any other
// key (also one whose closing quote is missing) is returned unchanged.
XQZ_EXPORT QString XQZUnquoteIniKey(const QString &AKey);

// Integer value of an entry's text: decimal with an optional sign, or
// hexadecimal written "0x1F" or "$1F"; anything else gives ADefault.
XQZ_EXPORT int XQZIniStrToInt(const QString &AText, int ADefault);

class XQZ_EXPORT TXQZCustomIniFile
{
public:
    virtual ~TXQZCustomIniFile();

    virtual QString ReadString(const QString &ASection, const QString &AKey,
                               const QString &ADefault) const = 0;
    virtual void WriteString(const QString &ASection, const QString &AKey, const QString &AValue) = 0;
    // A missing or non-numeric value reads as ADefault.
    virtual int ReadInteger(const QString &ASection, const QString &AKey, int ADefault) const;
    virtual void WriteInteger(const QString &ASection, const QString &AKey, int AValue);
    // Any non-zero integer is true; a missing or non-numeric value is ADefault.
    bool ReadBool(const QString &ASection, const QString &AKey, bool ADefault) const;
    // Writes "1" or "0".
    void WriteBool(const QString &ASection, const QString &AKey, bool AValue);

    // Keys of a section in stored order (empty when the section is missing).
    virtual QStringList ReadSection(const QString &ASection) const = 0;
    // Section names in stored order.
    virtual QStringList ReadSections() const = 0;
    virtual bool SectionExists(const QString &ASection) const;
    virtual bool ValueExists(const QString &ASection, const QString &AKey) const = 0;
    virtual void EraseSection(const QString &ASection) = 0;
    virtual void DeleteKey(const QString &ASection, const QString &AKey) = 0;
    // Makes written entries durable where the store has a backing medium;
    // raises when that fails.
    virtual void UpdateFile();
};

class XQZ_EXPORT TXQZMemIniFile : public TXQZCustomIniFile
{
public:
    TXQZMemIniFile();
    ~TXQZMemIniFile() override;

    QString ReadString(const QString &ASection, const QString &AKey,
                       const QString &ADefault) const override;
    void WriteString(const QString &ASection, const QString &AKey, const QString &AValue) override;
    QStringList ReadSection(const QString &ASection) const override;
    QStringList ReadSections() const override;
    bool ValueExists(const QString &ASection, const QString &AKey) const override;
    void EraseSection(const QString &ASection) override;
    void DeleteKey(const QString &ASection, const QString &AKey) override;

    void Clear();

    // Replaces the content by the parsed text.
    void SetText(const QString &AText);
    // The content as lines, each ended by CR LF (no byte-order mark).
    QString Text() const;

    // Replaces the content by UTF-8 bytes, a leading byte-order mark skipped.
    void LoadFromBytes(const QByteArray &ABytes);
    // The byte-order mark followed by Text() in UTF-8.
    QByteArray SaveToBytes() const;

    // Reads the rest of ADevice / writes at its current position; raise with
    // the device's error text when the device fails.
    void LoadFromDevice(QIODevice &ADevice);
    void SaveToDevice(QIODevice &ADevice) const;

private:
    struct XQZ_EXPORT TEntry
    {
        QString Key;
        QString Value;
    };
    struct XQZ_EXPORT TSection
    {
        QString Name;
        QVector<TEntry> Entries;
    };

    int FindSection(const QString &ASection) const;
    static int FindKey(const TSection &ASection, const QString &AKey);

    QVector<TSection> FSections;
};
