#pragma once
// Writes a block tree as one line: text nodes quoted (newlines as \n), code blocks
// in braces, containers as name(expression)[children].
#include "tamsel/Node.h"

#include <string>

namespace tamseltest {

std::string TreeText(const tamsel::Node& node);

} // namespace tamseltest
