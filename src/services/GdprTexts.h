#pragma once
// The texts of the privacy settings button and the custom privacy notice, by the device's
// system language; any language without texts of its own uses English.
#include <string>

#include "platform/outside/Device.h"

struct CustomGdprTexts {
    const char* header;
    const char* accept;
    const char* consent;  // the do-not-sell switch
    // The description: lead-in, terms link label, join, privacy link label, tail.
    const char* leadIn;
    const char* termsLink;
    const char* join;
    const char* privacyLink;
    const char* tail;
};

class GdprTexts {
public:
    static constexpr const char* kLinkColor = "#E54C5D";

    static const char* PrivacyButtonLabel(platform::SystemLanguage language);
    static const CustomGdprTexts& Notice(platform::SystemLanguage language);
    // The description as rich text, both links pointing at `privacyPolicyUrl` and coloured.
    // An address that is not http or https, or that would break the markup, gives the
    // sentence without links.
    static std::string Description(platform::SystemLanguage language,
                                   const std::string& privacyPolicyUrl);
};
