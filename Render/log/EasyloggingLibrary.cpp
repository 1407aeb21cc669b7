// The easylogging++ implementation, compiled into the engine once.
#include "Render/log/EasyloggingSettings.h"

#define AUTO_INITIALIZE_EASYLOGGINGPP
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wdeprecated-copy"
#include <easylogging++.cc>
#pragma GCC diagnostic pop
