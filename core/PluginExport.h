#pragma once

// What the host looks up in the plug-in library; everything else stays hidden.
#define ZEV_PLUGIN_EXPORT __attribute__((visibility("default")))
