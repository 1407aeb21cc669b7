#pragma once

#include <cstdint>

namespace KYEdit {

// The state an export reports with its progress.
enum KYZUExportVideoState : int32_t {
    KYZUExportVideoStateStart = 0,
    KYZUExportVideoStateProgress = 1,
    KYZUExportVideoStateFinish = 2,
};

}  // namespace KYEdit
