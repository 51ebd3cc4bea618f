#include "platform/posix/Utf8CharacterType.h"

#include <langinfo.h>
#include <strings.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace platform::posix {

namespace {

struct Category {
    int id;
    const char* variable;
};

constexpr Category kCategories[] = {
    {LC_CTYPE, "LC_CTYPE"},
    {LC_NUMERIC, "LC_NUMERIC"},
    {LC_TIME, "LC_TIME"},
    {LC_COLLATE, "LC_COLLATE"},
    {LC_MONETARY, "LC_MONETARY"},
    {LC_MESSAGES, "LC_MESSAGES"},
    {LC_PAPER, "LC_PAPER"},
    {LC_NAME, "LC_NAME"},
    {LC_ADDRESS, "LC_ADDRESS"},
    {LC_TELEPHONE, "LC_TELEPHONE"},
    {LC_MEASUREMENT, "LC_MEASUREMENT"},
    {LC_IDENTIFICATION, "LC_IDENTIFICATION"},
};

bool CharacterTypeIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0);
}

// The character type's locale with its encoding and variant removed, and ".UTF-8" added.
std::string Utf8VariantOfCharacterType() {
    std::string name = std::setlocale(LC_CTYPE, nullptr);
    name = name.substr(0, name.find('.'));
    name = name.substr(0, name.find('@'));
    return name + ".UTF-8";
}

}  // namespace

void ChooseUtf8CharacterType() {
    // A name that is not installed leaves every category at "C", which is then what the process
    // has; glibc says nothing about it.
    std::setlocale(LC_ALL, "");
    if (CharacterTypeIsUtf8())
        return;
    const std::string variant = Utf8VariantOfCharacterType();
    const char* chosen = nullptr;
    for (const char* candidate : {variant.c_str(), "C.UTF-8", "C.utf8"}) {
        chosen = std::setlocale(LC_CTYPE, candidate);
        if (chosen)
            break;
    }
    if (!chosen)
        return;  // no UTF-8 locale at all: the toolkit's own warning tells the truth then
    const std::string characterType = chosen;
    // LC_ALL would override every category, so it goes, and each category is named as it is now.
    for (const Category& category : kCategories) {
        const char* current = std::setlocale(category.id, nullptr);
        setenv(category.variable, category.id == LC_CTYPE ? characterType.c_str() : current, 1);
    }
    unsetenv("LC_ALL");
}

}  // namespace platform::posix
