/*
 * Turns a system language into the privacy button's label, the custom notice's texts and a
 * rich-text description. The public methods share one lookup in a constant table, so a call
 * changes no state. Description takes the sentence pieces of the notice, wraps the two labels in
 * link markup when the address allows it, and joins everything in a fixed order.
 */
#include "services/GdprTexts.h"

#include "platform/outside/Http.h"

namespace {

using platform::SystemLanguage;

// One row of the table. The pointers refer to string literals, which live for the whole run, so
// callers may keep them.
struct LanguageTexts {
    SystemLanguage language;
    const char* buttonLabel;
    CustomGdprTexts notice;
};

// English must stay the first row, because For falls back to it. The notice's texts follow the
// member order of CustomGdprTexts; all are plain strings, so a swapped pair would still compile.
// The spaces between the pieces belong to the pieces: a lead-in ends with one and a join has one
// on both sides. The tail is empty where the sentence ends with the privacy label.
const LanguageTexts kTexts[] = {
    {SystemLanguage::English,
     "Privacy Settings",
     {"Welcome!", "ACCEPT AND CONTINUE", "Do not sell/share/target my personal information",
      "By tapping Accept and Continue, you are confirming that you reviewed and accepted our ",
      "Terms of Use", " and ", "Privacy Policy", ""}},
    {SystemLanguage::Czech,
     "Nastavení soukromí",
     {"Zdravíme!", "PŘIJMOUT A POKRAČOVAT", "Neprodávat/sdílet/cílit na mé osobní údaje",
      "Kliknutím na tlačítko „Přijmout a pokračovat“ souhlasíte s tím, že jste si přečetli naše ",
      "Podmínky používání", " a ", "Osobní údaje", " a souhlasíte s nimi."}},
    {SystemLanguage::French,
     "Paramètres de confidentialité",
     {"Bienvenue !", "ACCEPTER ET CONTINUER",
      "Ne pas vendre/partager/cibler mes informations personnelles",
      "En touchant Accepter et continuer, vous confirmez que vous avez lu et que vous acceptez "
      "nos ",
      "conditions d’utilisation", " et notre ", "politique de confidentialité.", ""}},
    {SystemLanguage::German,
     "Datenschutzeinstellungen",
     {"Herzlich willkommen!", "AKZEPTIEREN UND FORTFAHREN",
      "Meine persönlichen Informationen nicht verkaufen/teilen/zielen",
      "Indem du auf „Akzeptieren und fortfahren“ tippst, bestätigst du, dass du unsere ",
      "Nutzungsbedingungen", " und ", "Datenschutzerklärung", " akzeptierst."}},
    {SystemLanguage::Indonesian,
     "Pengaturan Privasi",
     {"Selamat datang!", "TERIMA DAN LANJUTKAN",
      "Jangan menjual/membagikan/menarget informasi pribadi saya",
      "Dengan menekan tombol Terima dan Lanjutkan, Anda mengonfirmasi bahwa Anda telah meninjau "
      "dan menerima ",
      "Syarat Penggunaan", " dan ", "Kebijakan Privasi.", ""}},
    {SystemLanguage::Italian,
     "Impostazioni privacy",
     {"Ti diamo il benvenuto!", "ACCETTA E CONTINUA",
      "Non vendere/condividere/mirare le mie informazioni personali",
      "Toccando Accetta e Continua, confermi di aver letto e accettato le nostre ",
      "Condizioni di Utilizzo", " e ", "Normativa sulla Privacy.", ""}},
    {SystemLanguage::Polish,
     "Ustawienia prywatności",
     {"Witaj!", "ZAAKCEPTUJ I KONTYNUUJ",
      "Nie sprzedawać/dzielić się/docierać do moich danych osobowych",
      "Naciskając przycisk Zaakceptuj i kontynuuj, potwierdzasz, że znasz i wyrażasz zgodę na "
      "nasze ",
      "Warunki użytkowania", " oraz ", "Politykę prywatności.", ""}},
    {SystemLanguage::Portuguese,
     "Configurações de privacidade",
     {"Bem-vindo!", "ACEITAR E CONTINUAR",
      "Não vender/compartilhar/direcionar minhas informações pessoais",
      "Ao clicar em Aceitar e Continuar, você confirma que leu e aceitou nossos ", "Termos de Uso",
      " e ", "Política de Privacidade.", ""}},
    {SystemLanguage::Russian,
     "Настройки конфиденциальности",
     {"Добро пожаловать!", "ПРИНЯТЬ И ПРОДОЛЖИТЬ",
      "Не продавать/разглашать/нацеливать мои личные данные",
      "Нажав принять и продолжить, вы подтверждаете что ознакомились и согласились с нашими ",
      "Условиями использования", " и ", "Политикой конфиденциальности.", ""}},
    {SystemLanguage::Spanish,
     "Configuración de privacidad",
     {"¡Te damos la bienvenida!", "ACEPTAR Y CONTINUAR",
      "No vender/compartir/dirigir mi información personal",
      "Al tocar Aceptar y continuar, confirmas que leíste y aceptaste nuestros ", "Términos de uso",
      " y nuestra ", "Política de privacidad.", ""}},
    {SystemLanguage::Vietnamese,
     "Cài đặt quyền riêng tư ",
     {"Xin chào!", "CHẤP NHẬN VÀ TIẾP TỤC",
      "Không bán/chia sẻ/nhắm mục tiêu thông tin cá nhân của tôi",
      "Bằng cách nhấn vào Chấp nhận và Tiếp tục, bạn xác nhận rằng mình đã xem và chấp nhận ",
      "Điều khoản Sử dụng", " và ", "Chính sách Bảo mật", " của chúng tôi."}},
};

// The first matching row wins, so a second row for the same language would never be reached. The
// reference points into kTexts and needs no copy.
const LanguageTexts& For(SystemLanguage language) {
    for (const auto& t : kTexts)
        if (t.language == language) return t;
    return kTexts[0];
}

// An address that can sit inside <link="..."> without ending it early.
bool SafeInLink(const std::string& url) {
    if (!platform::IsWebUrl(url)) return false;
    // A quote would close the link attribute and an angle bracket could start or end a tag, so one
    // such character is enough to refuse the address.
    return url.find_first_of("\"<>") == std::string::npos;
}

}  // namespace

const char* GdprTexts::PrivacyButtonLabel(SystemLanguage language) {
    return For(language).buttonLabel;
}

const CustomGdprTexts& GdprTexts::Notice(SystemLanguage language) {
    return For(language).notice;
}

// With a refused address the English text ends in "accepted our Terms of Use and Privacy Policy"
// as plain words; with an accepted one the same two labels carry the link and the colour.
std::string GdprTexts::Description(SystemLanguage language, const std::string& privacyPolicyUrl) {
    const CustomGdprTexts& t = Notice(language);
    const bool links = SafeInLink(privacyPolicyUrl);
    // The address goes into the markup as it is, without escaping, so the check above has to come
    // first.
    auto link = [&](const char* label) {
        if (!links) return std::string(label);
        return "<link=\"" + privacyPolicyUrl + "\"><color=" + kLinkColor + ">" + label +
               "</color></link>";
    };
    return std::string(t.leadIn) + link(t.termsLink) + t.join + link(t.privacyLink) + t.tail;
}
