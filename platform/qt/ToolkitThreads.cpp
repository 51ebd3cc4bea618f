/*
 * Ends the process with exit code 1 when Qt warns that a thread could not start. The installed
 * message handler tests each message, prints the reason with any exhausted limit, and passes other
 * messages to the handler it replaced.
 */
#include "platform/qt/ToolkitThreads.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/posix/CommandName.h"
#include "platform/posix/ResourceLimits.h"
#include "platform/posix/RuntimeFolder.h"

namespace platform::qt {
namespace {

std::string& Program() {
    static std::string program;
    return program;
}

QtMessageHandler& Previous() {
    static QtMessageHandler previous = nullptr;
    return previous;
}

// The toolkit's warning ends with the system's reason in parentheses.
std::string Reason(const QString& text) {
    // Takes the last pair: "start (a) (b)" gives " (b)", its leading space ready for appending.
    const qsizetype open = text.lastIndexOf(u'(');
    const qsizetype close = text.lastIndexOf(u')');
    if (open < 0 || close < open)
        return "";
    return " (" + text.mid(open + 1, close - open - 1).toStdString() + ")";
}

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::string failure = ThreadStartFailure(type, text);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s: cannot go on: %s.\n", Program().c_str(), failure.c_str());
        posix::RemovePrivateRuntimeFolder();
        // _Exit runs no destructors or atexit handlers, so the runtime folder is removed
        // explicitly before it.
        std::_Exit(1);
    }
    Previous()(type, context, text);
}

}  // namespace

std::string ThreadStartFailure(QtMsgType type, const QString& text) {
    if (type == QtDebugMsg || type == QtInfoMsg ||
        !text.startsWith(QStringLiteral("QThread::start")))
        return "";
    const std::string limit = posix::ExhaustedLimit();
    return "the toolkit could not start a thread" + Reason(text) + (limit.empty() ? "" : ": ") +
           limit;
}

void EndWhenToolkitThreadFails(const char* commandName) {
    Program() = posix::CommandFileName(commandName);
    // Call once: a second call would store OnMessage as its own predecessor, and it would recurse
    // endlessly.
    Previous() = qInstallMessageHandler(OnMessage);
}

}  // namespace platform::qt
