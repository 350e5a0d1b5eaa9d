#pragma once

#include "picture/Rastrum.h"

namespace vell::bench {

// The peers a user might take instead: OpenCV's inexact passes over the
// same pictures, on one thread, where the build found OpenCV's development
// files (bench/effects/CMakeLists.txt). Elsewhere PeersHeld is false and
// the passes are never called.
bool PeersHeld() noexcept;
// Before the first peer pass: OpenCV's own threads off.
void PeersOnOneThread();
// Out = A x Position / 100 + B x (100 - Position) / 100, by cv::addWeighted.
void PeerBlend(const TRastrum& A, const TRastrum& B, TRastrum& Out, int Position);
// Out = the five-point cross of Source with weights 1/5, by cv::filter2D.
void PeerCross(const TRastrum& Source, TRastrum& Out);

} // namespace vell::bench
