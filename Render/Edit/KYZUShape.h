#pragma once

#include <vector>

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUAffine.h"
#include "Render/Edit/KYZUSegmentPath.h"

namespace KYEdit {

// An outline of the edit interface (a media track's mask, say): an ordered
// list of segment paths and the current one that the pen operations extend
// (always the last path when there is one). Every figure (rect, roundRect,
// ellipse, circle) starts a new path and runs down its left edge first.
// A plain value: copies are deep.
class KYEDIT_EXPORT KYZUShape {
public:
    KYZUShape();
    // The copy's current path is its last one when the source had one.
    KYZUShape(const KYZUShape& other);
    KYZUShape& operator=(const KYZUShape& other);
    ~KYZUShape();

    void clear();
    // Appends a new path and makes it current.
    void moveTo(float x, float y);
    // On the current path; nothing without one, or on an empty one.
    void lineTo(float x, float y);
    void bezierTo(float cx, float cy, float x, float y);
    void bezierTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    // Closes the current path when it has more than one point; it stays current.
    void closePath();

    void rect(float x, float y, float w, float h);
    // Corners of radius r, at most half of each side; below 0.1 a plain rect.
    void roundRect(float x, float y, float w, float h, float r);
    void ellipse(float cx, float cy, float rx, float ry);
    void circle(float cx, float cy, float r);

    void applyTransform(const KYZUAffine& transform);
    void scale(float scaleX, float scaleY);
    void translate(float dx, float dy);
    void rotate(float degrees);

    // The paths, still owned by the shape.
    std::vector<KYZUSegmentPath*> segments() const;

private:
    struct Data;
    Data* mData;
};

}  // namespace KYEdit
