#pragma once

#include <string>

#include "Render/Edit/KYEditExport.h"

namespace KYEdit {

// The host's say in an image or video sequence that a resource describes as
// sequence text: implemented by the host, which keeps it alive as long as
// any resource or track uses it.
class KYEDIT_EXPORT KYZUVideoSequenceDelegate {
public:
    KYZUVideoSequenceDelegate() = default;
    KYZUVideoSequenceDelegate(const KYZUVideoSequenceDelegate&) = default;
    // Copies nothing: the delegate carries no data.
    KYZUVideoSequenceDelegate& operator=(const KYZUVideoSequenceDelegate&) { return *this; }
    virtual ~KYZUVideoSequenceDelegate();

    // Before the item at path is opened, with the time within the item; true
    // with a usable path opens the item from that path.
    virtual bool preparePath(std::string& path, double itemTime) = 0;
    // The item previously open at path is left.
    virtual void releasePath(const std::string& path) = 0;
    // The sequence that used the delegate is being destroyed.
    virtual void finished() = 0;
};

}  // namespace KYEdit
