/*
 * Passes messages to the installed handler, or writes them to standard error with the title as
 * tag.
 */
#include "platform/services/message_box.h"

#include <mutex>
#include <utility>

#include "platform/services/log.h"

namespace platform {
namespace {

std::mutex gMutex;
MessageBoxHandler gHandler;

}  // namespace

void ShowMessageBox(const std::string& text, const std::string& title) {
    // The lock stays held while the handler runs, so a handler must not call back into either
    // function.
    const std::lock_guard lock(gMutex);
    if (gHandler) {
        gHandler(text, title);
    } else {
        WriteToStandardError(title, text);
    }
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    const std::lock_guard lock(gMutex);
    return std::exchange(gHandler, std::move(handler));
}

}  // namespace platform
