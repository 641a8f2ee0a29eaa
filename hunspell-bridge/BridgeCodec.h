// Conversion between UTF-16 words and a dictionary's own encoding: UTF-8 or
// one of the 8-bit code pages Hunspell dictionaries use (ISO8859-x, KOI8-R,
// microsoft-cp1251 ...). The 8-bit tables are built once per encoding with
// iconv and shared; converting a word then needs no iconv call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hunspell_bridge {

class TCodec
{
public:
    // The codec for an encoding name as dictionaries write it ("UTF-8",
    // "ISO8859-1", "microsoft-cp1251", "KOI8-R" ...); null when the name is
    // unknown to iconv even after normalisation.
    static std::shared_ptr<const TCodec> ForName(const std::string &AName);

    bool IsUtf8() const { return FUtf8; }

    // UTF-16 (NUL-terminated) to the dictionary encoding. False when the word
    // holds an unpaired surrogate or a character the encoding lacks; AOut is
    // then unspecified.
    bool Encode(const char16_t *AWord, std::string &AOut) const;
    // One code point appended in the dictionary encoding; false when the
    // encoding lacks it.
    bool EncodeCodePoint(char32_t ACodePoint, std::string &AOut) const;
    // Dictionary encoding to UTF-16; bytes that do not decode become U+FFFD.
    void Decode(const char *AData, size_t ALength, std::u16string &AOut) const;

    // Normalises an encoding name to what glibc iconv accepts ("ISO8859-1" ->
    // "ISO-8859-1", "microsoft-cp1251" -> "CP1251"); "UTF-8" for every
    // spelling of UTF-8.
    static std::string NormaliseName(const std::string &AName);

private:
    TCodec() = default;
    bool BuildTable(const std::string &AIconvName);

    bool FUtf8 = false;
    bool FAsciiIdentity = false;         // bytes 1..127 are ASCII
    char16_t FDecode[256] = {};          // byte -> code unit; 0: unmapped
    std::vector<std::pair<char16_t, uint8_t>> FEncode; // sorted by code unit
};

// UTF-16 helpers shared by the spelling and hyphenation halves.
// Splits a NUL-terminated UTF-16 word into code points; false on an unpaired
// surrogate. AUnitOffsets (optional) receives the code-unit offset of each
// code point.
bool Utf16ToCodePoints(const char16_t *AWord, std::u32string &AOut,
                       std::vector<int> *AUnitOffsets = nullptr);
void AppendUtf16(char32_t ACodePoint, std::u16string &AOut);
// Simple (one to one) case mappings of the Unicode character database.
char32_t ToLower(char32_t ACodePoint);
char32_t ToUpper(char32_t ACodePoint);
bool IsUpper(char32_t ACodePoint);

} // namespace hunspell_bridge
