// Preparing a hyphenation pattern file for libhyphen.
//
// libhyphen trusts its patterns: an empty NOHYPHEN element or a replacement
// pattern whose start and cut reach outside the pattern make it read and
// write outside its buffers. Pattern data here may come from any package,
// so each line is checked first and the faulty ones are left out; good
// pattern files pass unchanged in meaning.
#pragma once

#include <cstddef>
#include <string>

namespace hunspell_bridge {

// Returns the patterns as libhyphen should load them: the first line names
// the encoding (returned in AEncoding as written, without byte-order mark and
// line break; "UTF-8" in any spelling becomes exactly "UTF-8", which is what
// libhyphen recognises), every line ends with a line break, NOHYPHEN lists
// keep only their non-empty elements, replacement patterns whose
// hyphenation point, start or cut lie outside the pattern are dropped, a
// pattern given twice keeps its last form only (libhyphen would leak the
// first), and comments and what follows a second NEXTLEVEL are left out.
std::string PreparePatterns(const char *AData, size_t ALength, std::string &AEncoding);

} // namespace hunspell_bridge
