/*
 * Declares a log function taking a format and variadic arguments, without including anything.
 */
#pragma once

void logInfo(const char* format, ...);
