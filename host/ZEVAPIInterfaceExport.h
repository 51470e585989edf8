#pragma once

// Symbols of the host's interface library that the host and its plug-ins link against.
#if defined(ZEVAPIINTERFACE_BUILDING)
#define ZEVAPIINTERFACE_EXPORT __attribute__((visibility("default")))
#else
#define ZEVAPIINTERFACE_EXPORT
#endif
