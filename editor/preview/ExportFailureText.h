#pragma once

#include <string>

#include <QString>

#include "Render/Edit/KYZUExportError.h"

namespace KYZUVideoEngine::Cutbench {

// The failure box's words for an export to path that the engine ended with
// the error and its detail ("<file>: <the system's words>", or the missing
// file's path): what failed, why, and what the user can do about it. The
// system's words come in brackets; an error the program does not know gets
// the plain "export again".
QString exportFailureText(KYEdit::KYZUExportError error, const std::string& detail, const QString& path);

}  // namespace KYZUVideoEngine::Cutbench
