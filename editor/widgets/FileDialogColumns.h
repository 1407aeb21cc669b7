#pragma once

class QFileDialog;

namespace KYZUVideoEngine::Cutbench {

// Widens the size, type and date columns of a file dialog's detail view to
// the longest texts they can show in the system's locale (sizes up to
// "1023.99 TiB", the kinds of the files its name filters let through,
// dates with two-digit days and hours), and the dialog so that its view
// holds every column: nothing opens cut. A column the user made wider
// stays so. Call it once the dialog is set up (filters, view mode), before
// it is shown; a dialog without Qt's own widgets (a native one) is left
// alone. GUI thread.
void showColumnsWhole(QFileDialog& dialog);

}  // namespace KYZUVideoEngine::Cutbench
