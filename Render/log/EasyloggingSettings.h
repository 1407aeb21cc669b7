#pragma once

// Build settings of the easylogging++ back end. Every file that includes
// easylogging++ includes this first, so all of them agree.
#ifndef ELPP_THREAD_SAFE
#define ELPP_THREAD_SAFE
#endif
#ifndef ELPP_NO_DEFAULT_LOG_FILE
#define ELPP_NO_DEFAULT_LOG_FILE
#endif
#ifndef ELPP_DISABLE_DEFAULT_CRASH_HANDLING
#define ELPP_DISABLE_DEFAULT_CRASH_HANDLING
#endif
#ifndef ELPP_NO_CHECK_MACROS
#define ELPP_NO_CHECK_MACROS
#endif
