#pragma once
// Facts about the device the game runs on: its system language and whether a person sits in
// front of a window (false for headless runs, where outside services that would ask the
// player answer from their settings instead).
#include <string_view>

namespace platform {

enum class SystemLanguage {
    Unknown = 0,
    English,
    Czech,
    French,
    German,
    Indonesian,
    Italian,
    Polish,
    Portuguese,
    Russian,
    Spanish,
    Vietnamese,
    Japanese,
    Chinese,
    Korean,
    Dutch,
    Turkish,
    Arabic,
    Ukrainian,
    Swedish,
    Danish,
    Finnish,
    Norwegian,
    Greek,
    Hungarian,
    Romanian,
    Thai,
    Hebrew,
};

class Device {
public:
    // The setting "device.language" when it is set (a name such as "Czech" or a locale such
    // as "cs_CZ"), else the environment's LANG; Unknown when neither names a language.
    static SystemLanguage Language();
    // "cs_CZ.UTF-8", "cs", "Czech" (any case) -> Czech; Unknown for C, POSIX and the rest.
    static SystemLanguage ParseLanguage(std::string_view localeOrName);
    static const char* LanguageName(SystemLanguage language);

    // A person plays in a window (the runner sets it); false headless and in tests.
    static bool Interactive();
    static void SetInteractive(bool interactive);
};

}  // namespace platform
