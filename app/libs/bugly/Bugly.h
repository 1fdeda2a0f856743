#pragma once

// The crash reporter's log call. The desktop build has no crash-reporter SDK:
// a report goes to the sink set here (none by default), which the phone
// builds and the tests set.

#include <functional>
#include <string>

using BuglySink = std::function<void(int level, const std::string& tag, const std::string& text)>;

void buglyLog(int level, const std::string& tag, const std::string& text);
// An empty function removes the sink.
void setBuglySink(BuglySink sink);
