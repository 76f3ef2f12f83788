// A core text (UTF-8 in a std::string) as the windows show it.
#pragma once

#include <QString>

#include <string>

namespace formwick {

inline QString from_std(const std::string& text) { return QString::fromStdString(text); }

} // namespace formwick
