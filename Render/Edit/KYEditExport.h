#pragma once

// Marks the classes and functions of the edit interface that a host program
// links against. The engine library may be built with hidden visibility;
// these stay visible whatever the default.
#define KYEDIT_EXPORT __attribute__((visibility("default")))
