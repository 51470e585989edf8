#pragma once

namespace ZEVHost {

// Gives the application the host's look, before any widget exists. The host is a dark
// application: the Fusion style with a dark palette, as dark-themed Qt applications use.
// The plug-in's windows set only background colours and take their text colours from it.
void useHostAppearance();

} // namespace ZEVHost
