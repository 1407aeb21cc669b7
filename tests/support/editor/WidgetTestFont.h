#pragma once

#include <QFont>

namespace kytest {

// Makes DejaVu Sans at 12 pixels, with WenQuanYi Micro Hei for the Chinese
// texts, the application's font for the rest of the test binary, and
// returns it: widget tests then measure and paint text alike on every
// machine.
QFont useWidgetTestFont();

}  // namespace kytest
