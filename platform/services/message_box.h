#pragma once

#include <functional>
#include <string>

namespace platform {

using MessageBoxHandler = std::function<void(const std::string& text, const std::string& title)>;

// Asks the host to show a modal message and returns at once. Any thread may call it.
void ShowMessageBox(const std::string& text, const std::string& title);

// Returns the handler that was in place. Without one, messages go to standard error.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace platform
