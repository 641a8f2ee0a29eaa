#include "HyphenPatterns.h"

#include "BridgeCodec.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace hunspell_bridge {

namespace {

// libhyphen reads lines into a 100-byte buffer; depending on its version a
// longer line is skipped or cut into pieces that are read as lines of their
// own. Lines longer than this are left out.
constexpr size_t MAX_LINE = 98;

std::string TrimRight(std::string AText)
{
    while (!AText.empty() && static_cast<unsigned char>(AText.back()) <= ' ')
        AText.pop_back();
    return AText;
}

// The letters of a pattern as libhyphen keys its states by them: the
// characters before any "/" up to the first blank, digits left out.
std::string PatternLetters(const std::string &ALine)
{
    std::string letters;
    for (size_t i = 0; i < ALine.size() && ALine[i] != '/' &&
                       static_cast<unsigned char>(ALine[i]) > ' ' && letters.size() < MAX_LINE;
         ++i)
        if (ALine[i] < '0' || ALine[i] > '9')
            letters += ALine[i];
    return letters;
}

// "NOHYPHEN a,b,c": the sequences around which no hyphen is placed. Empty
// elements are dropped (libhyphen would search for the empty string and
// write before its buffer); a list left empty drops the line.
bool PrepareNoHyphen(const std::string &ALine, std::string &AOut)
{
    size_t p = 8;
    while (p < ALine.size() && (ALine[p] == ' ' || ALine[p] == '\t'))
        ++p;
    const std::string list = TrimRight(ALine.substr(p));
    std::string kept;
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos)
            comma = list.size();
        if (comma > start) {
            if (!kept.empty())
                kept += ',';
            kept.append(list, start, comma - start);
        }
        start = comma + 1;
    }
    if (kept.empty())
        return false;
    AOut += "NOHYPHEN " + kept + "\n";
    return true;
}

// "pattern/replacement,start,cut" (start and cut optional together). Kept
// only when every odd digit stands between two letters of the pattern, not
// next to a word-boundary dot, and start and cut stay inside the pattern.
bool PrepareReplacement(const std::string &ALine, bool AUtf8, std::string &AOut)
{
    const size_t slash = ALine.find('/');
    const std::string pattern = ALine.substr(0, slash);
    const std::string rest = ALine.substr(slash + 1);

    std::string letters;
    std::vector<char> digits(1, '0');
    for (size_t i = 0; i < pattern.size() && static_cast<unsigned char>(pattern[i]) > ' ' &&
                       letters.size() < MAX_LINE;
         ++i) {
        const char c = pattern[i];
        if (c >= '0' && c <= '9') {
            digits.back() = c;
        } else {
            letters += c;
            digits.push_back('0');
        }
    }
    if (letters.empty())
        return false;
    int characters = 0;
    for (unsigned char c : letters)
        if (!AUtf8 || (c >> 6) != 2)
            ++characters;

    std::string replacement;
    long start = 1, cut = characters;
    const size_t comma = rest.find(',');
    if (comma == std::string::npos) {
        replacement = TrimRight(rest);
    } else {
        const size_t comma2 = rest.find(',', comma + 1);
        if (comma2 == std::string::npos)
            return false;
        replacement = rest.substr(0, comma);
        start = strtol(rest.c_str() + comma + 1, nullptr, 10);
        cut = strtol(rest.c_str() + comma2 + 1, nullptr, 10);
    }
    if (replacement.empty() || replacement.find_first_of(" \t\r\n") != std::string::npos)
        return false;
    if (start < 1 || cut < 1 || start - 1 + cut > characters)
        return false;
    for (size_t k = 0; k < digits.size(); ++k) {
        if (!((digits[k] - '0') & 1))
            continue;
        if (k < 1 || k >= letters.size() || letters[k - 1] == '.' || letters[k] == '.' ||
            (AUtf8 && (static_cast<unsigned char>(letters[k]) >> 6) == 2))
            return false;
    }
    AOut += pattern.substr(0, pattern.find_first_of(" \t\r")) + "/" + replacement + "," +
            std::to_string(start) + "," + std::to_string(cut) + "\n";
    return true;
}

} // namespace

std::string PreparePatterns(const char *AData, size_t ALength, std::string &AEncoding)
{
    std::string out;
    out.reserve(ALength + 16);

    size_t p = 0;
    auto nextLine = [&](std::string &ALine) {
        const char *nl = static_cast<const char *>(memchr(AData + p, '\n', ALength - p));
        const size_t end = nl ? static_cast<size_t>(nl - AData) : ALength;
        ALine.assign(AData + p, end - p);
        p = nl ? end + 1 : ALength;
        // libhyphen handles lines as C strings: nothing after a NUL counts.
        const size_t nul = ALine.find('\0');
        if (nul != std::string::npos)
            ALine.resize(nul);
    };

    std::string line;
    nextLine(line);
    if (line.compare(0, 3, "\xEF\xBB\xBF") == 0)
        line.erase(0, 3);
    AEncoding = TrimRight(line);
    const bool utf8 = TCodec::NormaliseName(AEncoding) == "UTF-8";
    // libhyphen reads the name into 20 bytes; a longer one would spill into
    // the patterns. Only "UTF-8" matters to it.
    out += utf8 ? std::string("UTF-8") : AEncoding.substr(0, 18);
    out += '\n';

    // Pattern lines are collected per level (NEXTLEVEL starts the second,
    // another NEXTLEVEL ends what libhyphen reads). A pattern given twice
    // keeps its last form, as in libhyphen, which would leak the first.
    std::vector<std::string> lines;
    std::map<std::string, size_t> patternLine;
    int level = 0;
    while (p < ALength && level < 2) {
        nextLine(line);
        if (line.size() > MAX_LINE)
            continue;
        std::string prepared;
        bool isPattern = false;
        if (line.compare(0, 9, "NEXTLEVEL") == 0) {
            ++level;
            patternLine.clear();
            if (level < 2)
                prepared = line + "\n";
        } else if (line.empty() || line[0] == '%' || line.compare(0, 13, "LEFTHYPHENMIN") == 0 ||
                   line.compare(0, 14, "RIGHTHYPHENMIN") == 0 ||
                   line.compare(0, 21, "COMPOUNDLEFTHYPHENMIN") == 0 ||
                   line.compare(0, 22, "COMPOUNDRIGHTHYPHENMIN") == 0) {
            if (!line.empty() && line[0] == '%')
                continue; // comments do not reach libhyphen at all
            prepared = line + "\n";
            isPattern = line.empty();
        } else if (line.compare(0, 8, "NOHYPHEN") == 0) {
            PrepareNoHyphen(line, prepared);
        } else if (line.find('/') != std::string::npos) {
            isPattern = PrepareReplacement(line, utf8, prepared);
        } else {
            prepared = line + "\n";
            isPattern = true;
        }
        if (prepared.empty() || prepared.size() > MAX_LINE + 1)
            continue; // dropped, or grown too long by the rewriting
        if (isPattern) {
            const std::string key = PatternLetters(prepared);
            auto found = patternLine.find(key);
            if (found != patternLine.end())
                lines[found->second].clear();
            patternLine[key] = lines.size();
        }
        lines.push_back(std::move(prepared));
    }
    for (const auto &l : lines)
        out += l;
    return out;
}

} // namespace hunspell_bridge
