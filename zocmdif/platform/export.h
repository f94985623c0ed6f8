#pragma once

/// Marks what the library exports. Everything else is hidden.
#if !defined(_WIN32)
#define ZO_API __attribute__((visibility("default")))
#elif defined(ZO_BUILDING_LIBRARY)
#define ZO_API __declspec(dllexport)
#else
#define ZO_API __declspec(dllimport)
#endif
