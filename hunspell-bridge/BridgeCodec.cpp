/*
 * Converts words between UTF-16 and a dictionary's encoding, and maps letter case. ForName
 * normalises the encoding name, then returns a codec from a mutex-guarded cache or builds one:
 * UTF-8 needs no table, while an 8-bit encoding gets a byte-to-code-unit table filled by asking
 * iconv about each byte once, plus a sorted reverse table. Encode and Decode then use only those
 * tables or UTF-8 arithmetic. Case mapping uses a UTF-8 locale when one opens, otherwise small
 * built-in ranges.
 */
#include "BridgeCodec.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cwctype>
#include <iconv.h>
#include <locale.h>
#include <map>
#include <mutex>

namespace hunspell_bridge {

namespace {

constexpr char16_t REPLACEMENT = 0xFFFD;

// Keeps only ASCII letters and digits, lower-cased, so "ISO8859-1" becomes "iso88591" and
// "microsoft-cp1251" becomes "microsoftcp1251".
std::string AlnumLower(const std::string &AName)
{
    std::string key;
    for (unsigned char c : AName)
        if (std::isalnum(c))
            key += static_cast<char>(std::tolower(c));
    return key;
}

// Empty text is rejected, so a bare "iso8859" or "cp" with no number does not match a prefix rule.
bool AllDigits(const std::string &AText)
{
    return !AText.empty() && std::all_of(AText.begin(), AText.end(),
                                         [](unsigned char c) { return std::isdigit(c); });
}

// The case mappings come from the C.UTF-8 locale (full Unicode tables in
// glibc). Should it be missing, a small fallback covers ASCII, Latin-1,
// Latin Extended-A, Greek and Cyrillic.
locale_t Utf8Locale()
{
    // Opened once, thread-safely by static initialisation, and never freed; null when none of the
    // three locales exists.
    static const locale_t locale = [] {
        for (const char *name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
            if (locale_t l = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr)))
                return l;
        return static_cast<locale_t>(nullptr);
    }();
    return locale;
}

char32_t FallbackLower(char32_t c)
{
    // Capitals that sit 0x20 below their small letters; the exclusions are code points inside
    // these ranges with no such partner.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    // In Latin Extended-A, capitals are mostly even with the small letter at +1, but odd in the
    // two ranges below; e.g. 0x100 gives 0x101 and 0x139 gives 0x13A.
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x178) {
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddUpper ? (c & 1) : !(c & 1))
            return c + 1;
    }
    return c;
}

char32_t FallbackUpper(char32_t c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) ||
        (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) || (c >= 0x430 && c <= 0x44F))
        return c - 0x20;
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    // c-1 is the capital of c exactly when it lowers to c: 0x101 checks FallbackLower(0x100) ==
    // 0x101 and returns 0x100.
    if (c >= 0x100 && c <= 0x17F && FallbackLower(c - 1) == c)
        return c - 1;
    return c;
}

} // namespace

std::string TCodec::NormaliseName(const std::string &AName)
{
    const std::string key = AlnumLower(AName);
    if (key == "utf8")
        return "UTF-8";
    // "iso88591" gives "ISO-8859-1".
    if (key.rfind("iso8859", 0) == 0 && AllDigits(key.substr(7)))
        return "ISO-8859-" + key.substr(7);
    for (const char *prefix : {"microsoftcp", "windows", "cp"}) {
        const std::string p(prefix);
        if (key.rfind(p, 0) == 0 && AllDigits(key.substr(p.size())))
            return "CP" + key.substr(p.size());
    }
    if (key == "koi8r")
        return "KOI8-R";
    if (key == "koi8u")
        return "KOI8-U";
    if (key == "tis6202533" || key == "tis620")
        return "TIS-620";
    // Unrecognised names go back in their original spelling for iconv to judge.
    return AName;
}

std::shared_ptr<const TCodec> TCodec::ForName(const std::string &AName)
{
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const TCodec>> cache;

    // Normalising before the lookup lets every spelling of one encoding share a single cache
    // entry.
    const std::string name = NormaliseName(AName);
    std::lock_guard<std::mutex> lock(mutex);
    auto found = cache.find(name);
    if (found != cache.end())
        return found->second;

    std::shared_ptr<TCodec> codec(new TCodec);
    // A failed build is not cached, so later calls with the same unknown name try iconv_open
    // again. Cached codecs stay until process exit.
    if (name == "UTF-8")
        codec->FUtf8 = true;
    else if (!codec->BuildTable(name))
        return nullptr;
    cache.emplace(name, codec);
    return codec;
}

bool TCodec::BuildTable(const std::string &AIconvName)
{
    // UTF-32LE makes every single character come out as exactly four bytes, which the check below
    // relies on.
    iconv_t cd = iconv_open("UTF-32LE", AIconvName.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // Byte 0 is skipped because a zero entry in FDecode means unmapped.
    for (int b = 1; b < 256; ++b) {
        // Resetting before each byte keeps one byte's shift state from changing how the next is
        // read.
        iconv(cd, nullptr, nullptr, nullptr, nullptr); // reset the shift state
        char in = static_cast<char>(b);
        unsigned char out[8] = {};
        char *inPtr = &in;
        char *outPtr = reinterpret_cast<char *>(out);
        size_t inLeft = 1, outLeft = sizeof(out);
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
            inLeft != 0 || sizeof(out) - outLeft != 4)
            continue; // not a character of its own in this encoding
        const uint32_t cp = out[0] | (out[1] << 8) | (out[2] << 16) | (uint32_t(out[3]) << 24);
        // Only BMP non-surrogate values fit one char16_t, so other results leave the byte
        // unmapped.
        if (cp == 0 || cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            continue;
        FDecode[b] = static_cast<char16_t>(cp);
    }
    iconv_close(cd);

    FAsciiIdentity = true;
    for (int b = 1; b < 128; ++b)
        if (FDecode[b] != b)
            FAsciiIdentity = false;
    // Where two bytes decode to the same character, the lower byte encodes it.
    std::map<char16_t, uint8_t> encode;
    // std::map::emplace keeps the first insertion, so the lower byte wins. With ASCII identity,
    // bytes below 128 are left out because EncodeCodePoint handles them directly.
    for (int b = 1; b < 256; ++b)
        if (FDecode[b] != 0 && !(FAsciiIdentity && b < 128))
            encode.emplace(FDecode[b], static_cast<uint8_t>(b));
    // Map order makes FEncode sorted by code unit, as the lower_bound search needs.
    FEncode.assign(encode.begin(), encode.end());
    return true;
}

bool TCodec::EncodeCodePoint(char32_t ACodePoint, std::string &AOut) const
{
    // NUL, lone surrogates and values past U+10FFFF are rejected in every encoding.
    if (ACodePoint == 0 || (ACodePoint >= 0xD800 && ACodePoint <= 0xDFFF) || ACodePoint > 0x10FFFF)
        return false;
    if (FUtf8) {
        // E.g. U+00E9 gives 0xC0|0x03 and 0x80|0x29, i.e. C3 A9.
        if (ACodePoint < 0x80) {
            AOut += static_cast<char>(ACodePoint);
        } else if (ACodePoint < 0x800) {
            AOut += static_cast<char>(0xC0 | (ACodePoint >> 6));
            AOut += static_cast<char>(0x80 | (ACodePoint & 0x3F));
        } else if (ACodePoint < 0x10000) {
            AOut += static_cast<char>(0xE0 | (ACodePoint >> 12));
            AOut += static_cast<char>(0x80 | ((ACodePoint >> 6) & 0x3F));
            AOut += static_cast<char>(0x80 | (ACodePoint & 0x3F));
        } else {
            AOut += static_cast<char>(0xF0 | (ACodePoint >> 18));
            AOut += static_cast<char>(0x80 | ((ACodePoint >> 12) & 0x3F));
            AOut += static_cast<char>(0x80 | ((ACodePoint >> 6) & 0x3F));
            AOut += static_cast<char>(0x80 | (ACodePoint & 0x3F));
        }
        return true;
    }
    if (ACodePoint < 0x80 && FAsciiIdentity) {
        AOut += static_cast<char>(ACodePoint);
        return true;
    }
    // The 8-bit tables hold BMP characters only.
    if (ACodePoint > 0xFFFF)
        return false;
    const char16_t unit = static_cast<char16_t>(ACodePoint);
    auto it = std::lower_bound(FEncode.begin(), FEncode.end(), unit,
                               [](const auto &entry, char16_t u) { return entry.first < u; });
    if (it == FEncode.end() || it->first != unit)
        return false;
    AOut += static_cast<char>(it->second);
    return true;
}

bool TCodec::Encode(const char16_t *AWord, std::string &AOut) const
{
    AOut.clear();
    // A null word encodes to an empty string.
    if (!AWord)
        return true;
    // The common case first: plain ASCII, written straight into the buffer.
    if (FUtf8 || FAsciiIdentity) {
        // Counts the leading ASCII units; the fast path applies only when the whole word is ASCII,
        // otherwise encoding restarts below from the first unit with AOut still empty.
        size_t n = 0;
        while (AWord[n] && AWord[n] < 0x80)
            ++n;
        if (!AWord[n]) {
            AOut.resize(n);
            char *out = AOut.data();
            for (size_t i = 0; i < n; ++i)
                out[i] = static_cast<char>(AWord[i]);
            return true;
        }
    }
    for (const char16_t *p = AWord; *p; ++p) {
        char32_t cp = *p;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // Reading p[1] stays in bounds: at worst it is the terminating NUL, which fails this
            // test.
            if (p[1] < 0xDC00 || p[1] > 0xDFFF)
                return false; // a high surrogate without its low half
            // E.g. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return false; // a low surrogate alone
        }
        // On failure AOut keeps whatever was appended before the bad character.
        if (!EncodeCodePoint(cp, AOut))
            return false;
    }
    return true;
}

void TCodec::Decode(const char *AData, size_t ALength, std::u16string &AOut) const
{
    AOut.clear();
    const auto *s = reinterpret_cast<const unsigned char *>(AData);
    if (!FUtf8) {
        AOut.reserve(ALength);
        // One code unit per byte; unmapped bytes become U+FFFD.
        for (size_t i = 0; i < ALength; ++i)
            AOut += s[i] < 0x80 && FAsciiIdentity ? char16_t(s[i])
                    : FDecode[s[i]]               ? FDecode[s[i]]
                                                  : REPLACEMENT;
        return;
    }
    size_t i = 0;
    while (i < ALength) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            AOut += char16_t(c);
            ++i;
            continue;
        }
        int extra;
        char32_t cp, min;
        // The lead byte fixes how many continuation bytes follow and the smallest value allowed,
        // so overlong forms such as C0 80 (value 0, below 0x80) are rejected.
        if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; min = 0x80; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; min = 0x800; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; min = 0x10000; }
        else { AOut += REPLACEMENT; ++i; continue; }
        int n = 0;
        // Stops early at the end of the data or at a byte that is not a continuation byte.
        while (n < extra && i + 1 + n < ALength && (s[i + 1 + n] & 0xC0) == 0x80) {
            cp = (cp << 6) | (s[i + 1 + n] & 0x3F);
            ++n;
        }
        // One U+FFFD covers the lead byte and the continuation bytes read, so E2 82 followed by
        // 'A' gives U+FFFD then 'A'.
        if (n < extra || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            AOut += REPLACEMENT;
            i += 1 + n;
            continue;
        }
        AppendUtf16(cp, AOut);
        i += 1 + extra;
    }
}

bool Utf16ToCodePoints(const char16_t *AWord, std::u32string &AOut, std::vector<int> *AUnitOffsets)
{
    AOut.clear();
    if (AUnitOffsets)
        AUnitOffsets->clear();
    if (!AWord)
        return true;
    for (const char16_t *p = AWord; *p; ++p) {
        // The offset is recorded before a pair is joined, so a supplementary character's offset is
        // that of its high surrogate.
        if (AUnitOffsets)
            AUnitOffsets->push_back(static_cast<int>(p - AWord));
        char32_t cp = *p;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // On failure AOut holds the code points read before the bad unit.
            if (p[1] < 0xDC00 || p[1] > 0xDFFF)
                return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return false;
        }
        AOut += cp;
    }
    return true;
}

void AppendUtf16(char32_t ACodePoint, std::u16string &AOut)
{
    if (ACodePoint < 0x10000) {
        AOut += static_cast<char16_t>(ACodePoint);
    } else {
        // E.g. 0x1F600 becomes 0xF600, giving D800 + 0x3D = D83D and DC00 + 0x200 = DE00.
        ACodePoint -= 0x10000;
        AOut += static_cast<char16_t>(0xD800 + (ACodePoint >> 10));
        AOut += static_cast<char16_t>(0xDC00 + (ACodePoint & 0x3FF));
    }
}

char32_t ToLower(char32_t ACodePoint)
{
    // towlower_l maps one code point to one, so mappings that lengthen a string are not available
    // here.
    if (locale_t l = Utf8Locale())
        return static_cast<char32_t>(towlower_l(static_cast<wint_t>(ACodePoint), l));
    return FallbackLower(ACodePoint);
}

char32_t ToUpper(char32_t ACodePoint)
{
    if (locale_t l = Utf8Locale())
        return static_cast<char32_t>(towupper_l(static_cast<wint_t>(ACodePoint), l));
    return FallbackUpper(ACodePoint);
}

bool IsUpper(char32_t ACodePoint)
{
    // Upper case here means having a different lower-case mapping, so digits and caseless letters
    // give false.
    return ToLower(ACodePoint) != ACodePoint;
}

} // namespace hunspell_bridge
