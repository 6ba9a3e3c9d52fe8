#pragma once
// What the panels ask of the application object, with this build's answers when none runs.

// The platform number; 1 on this build, also when no application object runs (tests).
int panelPlatformNumber();
