#include "Peers.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace vell::bench {

namespace {

// The picture's rows in memory order, which is bottom-up: the peers' work
// does not depend on which way up it is.
cv::Mat View(const TRastrum& picture)
{
    const int height = picture.Height();
    return cv::Mat(height, picture.Width(), CV_8UC3, const_cast<std::uint8_t*>(picture.Row(height - 1)),
                   static_cast<std::size_t>(picture.LineBytes()));
}

} // namespace

bool PeersHeld() noexcept
{
    return true;
}

void PeersOnOneThread()
{
    cv::setNumThreads(1);
}

void PeerBlend(const TRastrum& a, const TRastrum& b, TRastrum& out, int position)
{
    cv::Mat target = View(out);
    cv::addWeighted(View(a), position / 100.0, View(b), (100 - position) / 100.0, 0.0, target);
}

void PeerCross(const TRastrum& source, TRastrum& out)
{
    static const cv::Mat cross = (cv::Mat_<float>(3, 3) << 0, 0.2f, 0, 0.2f, 0.2f, 0.2f, 0, 0.2f, 0);
    cv::Mat target = View(out);
    cv::filter2D(View(source), target, -1, cross);
}

} // namespace vell::bench
