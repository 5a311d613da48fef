/*
 * Works out the system language and keeps the flag that tells whether a person is at a window. One
 * table serves both directions: from text to language in ParseLanguage, and from language to name
 * in LanguageName. Language only chooses the text to parse, the setting before the environment.
 */
#include "platform/outside/Device.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/outside/ServiceSettings.h"

namespace platform {

namespace {

struct LanguageEntry {
    const char* code;  // ISO 639-1
    const char* name;
    SystemLanguage language;
};

// Codes must be lower case, because only the input is lowered before they are compared. A language
// may have several rows, as Norwegian has with "nb" and "no"; LanguageName takes the first.
constexpr LanguageEntry kLanguages[] = {
    {"en", "English", SystemLanguage::English},
    {"cs", "Czech", SystemLanguage::Czech},
    {"fr", "French", SystemLanguage::French},
    {"de", "German", SystemLanguage::German},
    {"id", "Indonesian", SystemLanguage::Indonesian},
    {"it", "Italian", SystemLanguage::Italian},
    {"pl", "Polish", SystemLanguage::Polish},
    {"pt", "Portuguese", SystemLanguage::Portuguese},
    {"ru", "Russian", SystemLanguage::Russian},
    {"es", "Spanish", SystemLanguage::Spanish},
    {"vi", "Vietnamese", SystemLanguage::Vietnamese},
    {"ja", "Japanese", SystemLanguage::Japanese},
    {"zh", "Chinese", SystemLanguage::Chinese},
    {"ko", "Korean", SystemLanguage::Korean},
    {"nl", "Dutch", SystemLanguage::Dutch},
    {"tr", "Turkish", SystemLanguage::Turkish},
    {"ar", "Arabic", SystemLanguage::Arabic},
    {"uk", "Ukrainian", SystemLanguage::Ukrainian},
    {"sv", "Swedish", SystemLanguage::Swedish},
    {"da", "Danish", SystemLanguage::Danish},
    {"fi", "Finnish", SystemLanguage::Finnish},
    {"nb", "Norwegian", SystemLanguage::Norwegian},
    {"no", "Norwegian", SystemLanguage::Norwegian},
    {"el", "Greek", SystemLanguage::Greek},
    {"hu", "Hungarian", SystemLanguage::Hungarian},
    {"ro", "Romanian", SystemLanguage::Romanian},
    {"th", "Thai", SystemLanguage::Thai},
    {"he", "Hebrew", SystemLanguage::Hebrew},
};

bool g_interactive = false;

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// Tries whole names first, then the language code. "cs_CZ.UTF-8" becomes "cs_cz.utf-8", matches no
// name, is cut at "_" to "cs" and gives Czech.
SystemLanguage Device::ParseLanguage(std::string_view text) {
    const std::string s = Lower(text);
    for (const auto& e : kLanguages)
        if (s == Lower(e.name)) return e.language;
    // A locale: language[_territory][.codeset][@modifier].
    size_t end = s.find_first_of("_-.@");
    // Without a separator `end` is npos and substr keeps the whole text, so a plain "cs" works as
    // well.
    const std::string code = s.substr(0, end);
    for (const auto& e : kLanguages)
        if (code == e.code) return e.language;
    return SystemLanguage::Unknown;
}

const char* Device::LanguageName(SystemLanguage language) {
    for (const auto& e : kLanguages)
        if (e.language == language) return e.name;
    return "Unknown";
}

SystemLanguage Device::Language() {
    const std::string setting = ServiceSettings::GetString("device.language");
    // A setting that names no language gives Unknown; LANG is read only when the setting is empty.
    if (!setting.empty()) return ParseLanguage(setting);
    const char* lang = std::getenv("LANG");
    return lang ? ParseLanguage(lang) : SystemLanguage::Unknown;
}

bool Device::Interactive() {
    return g_interactive;
}
void Device::SetInteractive(bool interactive) {
    g_interactive = interactive;
}

}  // namespace platform
