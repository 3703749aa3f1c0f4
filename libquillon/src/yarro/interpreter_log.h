#pragma once
// Log lines of the interpreter that name the operation they come from.
#include <spdlog/spdlog.h>

#define QZ_GFX_LOG(level, function, ...)                                                                              \
    spdlog::default_logger_raw()->log(spdlog::source_loc { __FILE__, __LINE__, function }, level, __VA_ARGS__)
