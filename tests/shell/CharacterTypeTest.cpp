// The locale the program starts the toolkit with: a UTF-8 character type whatever the environment
// names, and every other category as the environment gives it, written so that the toolkit's own
// reading of the environment finds the same.
#include <gtest/gtest.h>
#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/posix/Utf8CharacterType.h"

namespace {

const char* const kVariables[] = {
    "LANG",       "LC_ALL",       "LC_CTYPE",       "LC_NUMERIC",       "LC_TIME",
    "LC_COLLATE", "LC_MONETARY",  "LC_MESSAGES",    "LC_PAPER",         "LC_NAME",
    "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

class CharacterType : public testing::Test {
protected:
    CharacterType() {
        for (const char* name : kVariables) {
            saved[name] = Variable(name);
            unsetenv(name);
        }
    }
    ~CharacterType() override {
        for (const char* name : kVariables) {
            if (saved[name])
                setenv(name, saved[name]->c_str(), 1);
            else
                unsetenv(name);
        }
        std::setlocale(LC_ALL, "C");
    }

    std::map<std::string, std::optional<std::string>> saved;
};

TEST_F(CharacterType, IsUtf8AfterTheToolkitReadsTheEnvironment) {
    struct Case {
        const char* label;
        std::map<std::string, std::string> environment;
        std::optional<std::string> characterType;  // LC_CTYPE afterwards, unset if nullopt
        std::optional<std::string> messages;       // LC_MESSAGES afterwards
    };
    const Case cases[] = {
        {"nothing set", {}, "C.UTF-8", "C"},
        {"LC_ALL=C", {{"LC_ALL", "C"}, {"LANG", "C.UTF-8"}}, "C.UTF-8", "C"},
        {"LANG=POSIX", {{"LANG", "POSIX"}}, "C.UTF-8", "C"},
        {"only the character type is not UTF-8",
         {{"LANG", "C.UTF-8"}, {"LC_CTYPE", "C"}},
         "C.UTF-8",
         "C.UTF-8"},
        {"a locale that is not installed", {{"LANG", "xx_XX.UTF-8"}}, "C.UTF-8", "C"},
        {"already UTF-8", {{"LANG", "C.UTF-8"}}, std::nullopt, std::nullopt},
        {"LC_ALL already UTF-8", {{"LC_ALL", "C.UTF-8"}}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        for (const char* name : kVariables)
            unsetenv(name);
        for (const auto& [name, value] : c.environment)
            setenv(name.c_str(), value.c_str(), 1);
        std::setlocale(LC_ALL, "C");

        platform::posix::ChooseUtf8CharacterType();

        EXPECT_EQ(Variable("LC_CTYPE"), c.characterType) << c.label;
        EXPECT_EQ(Variable("LC_MESSAGES"), c.messages) << c.label;
        if (c.characterType) {
            EXPECT_EQ(Variable("LC_ALL"), std::nullopt) << c.label;
        }
        // What the toolkit does at its start: read the environment once more.
        std::setlocale(LC_ALL, "C");
        ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr) << c.label;
        EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8") << c.label;
    }
}

}  // namespace
