#pragma once
/* Marks a plain function of the framework's bridge: C linkage, exported from the
 * program under its own name. */
#ifdef __cplusplus
#define QUILLON_EXTERN_C extern "C"
#else
#define QUILLON_EXTERN_C
#endif

#ifdef _WIN32
#define QUILLON_EXPORT QUILLON_EXTERN_C __declspec(dllexport)
#else
#define QUILLON_EXPORT QUILLON_EXTERN_C __attribute__((visibility("default")))
#endif
