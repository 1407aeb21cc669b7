#pragma once

#include "Render/Edit/KYEditExport.h"

namespace KYEdit {

// The base of every interface class of the edit interface: an engine object
// that the host reaches through a pointer and never copies, creates or
// deletes itself; the object's owner inside the engine deletes it.
class KYEDIT_EXPORT KYZUNoneCopyable {
public:
    KYZUNoneCopyable(const KYZUNoneCopyable&) = delete;
    KYZUNoneCopyable& operator=(const KYZUNoneCopyable&) = delete;

protected:
    KYZUNoneCopyable() = default;
    virtual ~KYZUNoneCopyable() = default;
};

}  // namespace KYEdit
