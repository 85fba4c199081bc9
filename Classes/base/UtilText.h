#pragma once
// Localised texts and the small text helpers: money, names, numbers.
#include <cstdint>
#include <string>

#include "base/Value.h"

// The value of key for the current language (the stored "lang", default the first language),
// else in "sharedconfig", else a copy of defaultValue. The language is read on every call.
// Loads "localization.plist", then merges into its dictionaries the texts of each game of the games list
// ("texts/<game>.plist", where a game has one). False, with a log line, when the shared texts do not load.
bool util_loadTexts();
// Merges the dictionaries of one texts file into those already loaded; a key both define keeps the first
// and is logged. False, with a log line, when the file is missing or holds nothing.
bool util_mergeTexts(const std::string& file);
eng::Value util_getConfig(const std::string& key, const eng::Value& defaultValue = eng::Value::Null);
// The text of key; the key itself when no dictionary has it (logged once per key).
std::string util_getText(const std::string& key);
// Forgets which missing keys were already reported (tests).
void util_resetMissingTextKeys();

// Replaces every occurrence of pattern in text; true when at least one was replaced. An empty
// pattern changes nothing.
bool util_replace(std::string& text, const std::string& pattern, const std::string& replacement);
// 15500 -> "15,5k" with the unit texts of "k", "m" and "b".
std::string util_moneyShorten(int64_t amount);
// 1234567 -> "1.234.567".
std::string util_numberWithCommas(uint64_t amount);
// The name when it has fewer than n characters, else its first n - 2 characters and, with
// withEllipsis, "...". A new buffer the caller frees with delete[].
char* util_shortenName(const char* name, int n, bool withEllipsis);
// The same as a string.
std::string util_shortenNameString(const std::string& name, int n, bool withEllipsis);
// Trims white space at both ends; inner runs become one space, or nothing when removeAll.
void util_trimSpace(std::string& text, bool removeAll);
void util_toUpper(std::string& text);
// The leading decimal number (leading white space and a sign allowed), 0 when there is none.
int64_t util_string2Int64(const std::string& text);
// "base.plist" -> "base"; "" when the name has no extension.
std::string util_getFileNameWithoutExt(const std::string& name);
// "android v" and the version name, or empty when the platform cannot tell.
std::string util_getAppVer();
