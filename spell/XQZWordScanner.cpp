#include "spell/XQZWordScanner.h"

const QString &TXQZWordScanner::DefaultSeparators()
{
    static const QString SEPARATORS = QString::fromUtf16(
        // ASCII punctuation
        u"[]()<>{};.,'\"#@&*!^:-+=/\\~`%|?$_"
        // no-break space, inverted exclamation mark, guillemets, inverted question mark
        u"\u00A0\u00A1\u00AB\u00BB\u00BF"
        // en quad to zero width space (typographic spaces)
        u"\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A\u200B"
        // hyphen, non-breaking hyphen, figure dash, en dash, em dash, horizontal bar
        u"\u2010\u2011\u2012\u2013\u2014\u2015"
        // single and double curly quotes, low quotes
        u"\u2018\u2019\u201A\u201C\u201D\u201E"
        // ellipsis, narrow no-break space, single guillemets
        u"\u2026\u202F\u2039\u203A"
        // ideographic space, comma and full stop
        u"\u3000\u3001\u3002");
    return SEPARATORS;
}

TXQZWordScanner::TXQZWordScanner()
{
    SetSeparators(QString());
}

TXQZWordScanner::TXQZWordScanner(const QString &ASeparators)
{
    SetSeparators(ASeparators);
}

void TXQZWordScanner::SetSeparators(const QString &ASeparators)
{
    FSeparators = ASeparators;
    FLow.fill(false);
    for (int c = 1; c <= 32; ++c)
        FLow[std::size_t(c)] = true;
    FHigh.clear();
    for (const QChar ch : ASeparators) {
        const char16_t c = ch.unicode();
        if (c < 256)
            FLow[c] = true;
        else
            FHigh.push_back(c);
    }
    std::sort(FHigh.begin(), FHigh.end());
    FHigh.erase(std::unique(FHigh.begin(), FHigh.end()), FHigh.end());
    FHighMin = FHigh.empty() ? char16_t(0xFFFF) : FHigh.front();
    FHighMax = FHigh.empty() ? char16_t(0) : FHigh.back();
}

QList<QStringView> TXQZWordScanner::Words(QStringView AText) const
{
    QList<QStringView> words;
    ForEachWord(AText, [&](int AStart, int ACount) { words.append(AText.mid(AStart, ACount)); });
    return words;
}
