#pragma once

#include "base/SkinImage.h"
#include "base/Twips.h"

#include <cmath>

// The seek bar's thumb. Its left edge is kept in twips as a real number, as the play position gives it,
// so that the seek sent on release is as exact as the display; the widget itself sits at the nearest pixel.
class SeekThumb : public SkinImage
{
    Q_OBJECT

public:
    using SkinImage::SkinImage;

    double leftTwips() const { return left_; }
    void setLeftTwips(double left)
    {
        left_ = left;
        move(twips::toPixels(static_cast<int>(std::lround(left))), y());
    }
    void setTopTwips(int top) { move(x(), twips::toPixels(top)); }

private:
    double left_ = 0;
};
