/*
 * Checks the ini helpers: quoting of keys, integer parsing, and the in-memory ini file. Its saved
 * bytes must be exact, its loading lenient and its lookups blind to letter case. A rewrite must
 * keep an entry's position, and a device not opened for the needed direction must raise Exception.
 */
#include "framework/XQZExceptions.h"
#include "framework/XQZIniStore.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The UTF-8 byte-order mark, with which every saved form starts.
const QByteArray BOM("\xEF\xBB\xBF");

TEST(XQZIniKeyQuoting, QuoteAndUnquote)
{
    struct Case
    {
        QString Text;
        QString Quoted;
    };
    // Quoting encloses the text in quotes and doubles each inner quote, so say "hi" becomes "say
    // ""hi"""; an equals sign, a semicolon and :: stay as they are.
    const Case cases[] = {
        {QStringLiteral("/a/b.oxt"), QStringLiteral("\"/a/b.oxt\"")},
        {QString(), QStringLiteral("\"\"")},
        {QStringLiteral("say \"hi\""), QStringLiteral("\"say \"\"hi\"\"\"")},
        {QStringLiteral("\""), QStringLiteral("\"\"\"\"")},
        {QStringLiteral("a=b;c"), QStringLiteral("\"a=b;c\"")},
        {QStringLiteral("::Dict"), QStringLiteral("\"::Dict\"")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(XQZQuoteIniKey(c.Text), c.Quoted) << c.Text.toStdString();
        EXPECT_EQ(XQZUnquoteIniKey(c.Quoted), c.Text) << c.Quoted.toStdString();
    }
    // Keys not enclosed in quotes are used unchanged, also a quote never closed.
    EXPECT_EQ(XQZUnquoteIniKey(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(XQZUnquoteIniKey(QStringLiteral("\"open")), QStringLiteral("\"open"));
    // Here the closing quote has no opening one, so the key is used unchanged as well.
    EXPECT_EQ(XQZUnquoteIniKey(QStringLiteral("a\"b\"")), QStringLiteral("a\"b\""));
}

TEST(XQZIniStrToInt, NumbersAndNonNumbers)
{
    struct Case
    {
        const char *Text;
        int Expected;
    };
    // Blanks, a sign and hex with 0x or $ are accepted. Other text, 0x without digits and
    // 99999999999, which overflows int, give the default -9, while $FFFFFFFF fills 32 bits and
    // reads as -1.
    const Case cases[] = {{"1", 1},      {"0", 0},        {" 7 ", 7},  {"-3", -3},     {"+4", 4},
                          {"0x1F", 31},  {"$10", 16},     {"yes", -9}, {"", -9},       {"1.5", -9},
                          {"0x", -9},    {"99999999999", -9}, {"$FFFFFFFF", -1}, {"true", -9}};
    for (const Case &c : cases)
        EXPECT_EQ(XQZIniStrToInt(QString::fromLatin1(c.Text), -9), c.Expected) << c.Text;
}

TEST(XQZMemIniFile, TextFormIsExact)
{
    TXQZMemIniFile ini;
    EXPECT_EQ(ini.SaveToBytes(), BOM) << "an empty store is the byte-order mark alone";

    ini.WriteBool(QStringLiteral("Files"), QStringLiteral("\"/x/en.oxt\""), true);
    ini.WriteBool(QStringLiteral("Files"), QStringLiteral("\"/x/\u00e4.oxt\""), false);
    ini.WriteString(QStringLiteral("Empty"), QStringLiteral("k"), QStringLiteral("v"));
    // DeleteKey finds k under the spelling K and leaves Empty without entries; such a section is
    // left out of the saved bytes but is still listed by ReadSections.
    ini.DeleteKey(QStringLiteral("Empty"), QStringLiteral("K"));
    ini.WriteBool(QStringLiteral("Dictionaries"), QStringLiteral("\"id::A\""), true);

    // Each section is a header, key=value lines and a blank line, all ended by CRLF; booleans are
    // saved as 1 and 0, and the umlaut as UTF-8.
    const QByteArray expected = BOM
                                + QByteArray("[Files]\r\n\"/x/en.oxt\"=1\r\n\"/x/\xC3\xA4.oxt\"=0\r\n\r\n"
                                             "[Dictionaries]\r\n\"id::A\"=1\r\n\r\n");
    EXPECT_EQ(ini.SaveToBytes(), expected);
    EXPECT_EQ(ini.ReadSections(),
              (QStringList{QStringLiteral("Files"), QStringLiteral("Empty"), QStringLiteral("Dictionaries")}));
}

TEST(XQZMemIniFile, ReadingIsLenientAndCaseInsensitive)
{
    TXQZMemIniFile ini;
    // The entry orphan stands before any section and belongs to none. The comment line, blanks
    // around the section name, a lone CR as a break, blanks around = and a line without = are all
    // accepted, and [FILES] continues [files].
    ini.LoadFromBytes(BOM
                      + QByteArray("orphan=1\n"
                                   "; a comment\n"
                                   "  [files]  \r"
                                   "\"/p/A=B.oxt\" = 1 \r\n"
                                   "\"/p/q\"\"uote.oxt\"=0\n"
                                   "\"/p/text.oxt\"=yes\n"
                                   "novalue\n"
                                   "\n[Other]\nx=5\n"
                                   "[FILES]\n\"/p/late.oxt\"=1"));
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("files"), QStringLiteral("Other")}));
    // Entries keep their stored order; a section named twice continues the first one.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Files")),
              (QStringList{QStringLiteral("\"/p/A=B.oxt\""), QStringLiteral("\"/p/q\"\"uote.oxt\""),
                           QStringLiteral("\"/p/text.oxt\""), QStringLiteral("novalue"),
                           QStringLiteral("\"/p/late.oxt\"")}));
    // Section and key match in any letter case, and the = inside the quoted key does not end the
    // key.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("FILES"), QStringLiteral("\"/P/a=b.OXT\""), false));
    // The doubled quote stays in the stored key, and the value 0 reads as false despite the
    // default true.
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Files"), QStringLiteral("\"/p/q\"\"uote.oxt\""), true));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Files"), QStringLiteral("\"/p/text.oxt\""), false))
        << "a non-numeric value reads as false";
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Files"), QStringLiteral("novalue"), false));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Files"), QStringLiteral("orphan")));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("other"), QStringLiteral("X"), 0), 5);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Missing"), QStringLiteral("x"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST(XQZMemIniFile, WritingAnExistingKeyReplacesItInPlace)
{
    TXQZMemIniFile ini;
    ini.WriteString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("S"), QStringLiteral("b"), QStringLiteral("2"));
    ini.WriteString(QStringLiteral("s"), QStringLiteral("A"), QStringLiteral("3"));
    // Writing A into section s replaced a in its place and took the new spelling, while the
    // section kept S; Text is the saved form without the byte-order mark.
    EXPECT_EQ(ini.Text(), QStringLiteral("[S]\r\nA=3\r\nb=2\r\n\r\n"));
    ini.EraseSection(QStringLiteral("s"));
    EXPECT_TRUE(ini.Text().isEmpty());
}

TEST(XQZMemIniFile, TextRoundTripsThroughADevice)
{
    TXQZMemIniFile ini;
    ini.WriteBool(QStringLiteral("Files"), XQZQuoteIniKey(QStringLiteral("/tmp/x \"y\" = z.oxt")), true);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    buffer.write("prefix");
    ini.SaveToDevice(buffer);
    // SaveToDevice writes behind the 6 bytes already in the buffer.
    EXPECT_EQ(buffer.data(), QByteArray("prefix") + ini.SaveToBytes()) << "written at the current position";

    // Skipping the prefix makes loading start at the byte-order mark.
    buffer.seek(6);
    TXQZMemIniFile again;
    again.LoadFromDevice(buffer);
    EXPECT_EQ(again.SaveToBytes(), ini.SaveToBytes());
    // The first key unquotes back to the path with its quotes, blanks and equals sign.
    EXPECT_EQ(XQZUnquoteIniKey(again.ReadSection(QStringLiteral("Files")).value(0)),
              QStringLiteral("/tmp/x \"y\" = z.oxt"));
}

TEST(XQZMemIniFile, DeviceErrorsRaise)
{
    TXQZMemIniFile ini;
    QBuffer closed;
    // A buffer never opened can be neither read nor written, and a read-only one cannot be
    // written.
    EXPECT_THROW(ini.LoadFromDevice(closed), Exception);
    EXPECT_THROW(ini.SaveToDevice(closed), Exception);
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_THROW(ini.SaveToDevice(readOnly), Exception);
}

} // namespace
