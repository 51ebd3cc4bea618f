/*
 * Words the sentence for a failed window start and ends the process with it. EndWindowStart does
 * not return, so the sentence has to be complete before the call.
 */
#include "platform/posix/WindowStartFailure.h"

#include <cstdio>
#include <cstdlib>

#include "platform/posix/RuntimeFolder.h"
#include "platform/posix/SettingText.h"

namespace platform::posix {

std::string DisplaySetting(const char* variable) {
    const char* value = std::getenv(variable);
    // A variable set to empty text counts as not set.
    return value && *value ? Setting(variable, value) : std::string(variable) + " is not set";
}

std::string NoDisplaySentence(const std::string& program, const std::string& command,
                              const std::string& tried, const std::string& detail,
                              const char* chosenBy) {
    return program + ": cannot open a window: no display could be opened on " + tried +
           (detail.empty() ? "" : " (" + detail + ")") + ". Run it in a desktop session, or " +
           (chosenBy ? "unset " + std::string(chosenBy) + " and run it " : "") +
           "under a virtual X server: xvfb-run -a " + command;
}

void EndWindowStart(const std::string& sentence) {
    // _Exit skips RuntimeFolder's destructor, so the folder has to be removed here.
    RemovePrivateRuntimeFolder();
    std::fprintf(stderr, "%s\n", sentence.c_str());
    std::_Exit(1);
}

}  // namespace platform::posix
