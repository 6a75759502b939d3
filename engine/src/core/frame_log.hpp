#pragma once
// A measuring aid for the desktop loop: with MIPOTAFU_FRAME_LOG=FILE in the environment, each
// drawn frame appends one line
//   frame draw_cpu_ms gap_ms step_cpu_ms draw_wall_ms upload_cpu_ms late_ms clock_ms wait_ms
// the main thread's CPU for drawing and presenting it, the wall time since the previous present,
// the main thread's CPU for the steps since then, the wall time of the draw and present (what it
// waited for the GPU, not what it waited for its phase), the main thread's CPU for uploading pictures and texts ahead since the
// previous present, how late the present came against the next step's due time (above 0, a
// display refreshing with the steps would have shown the previous picture again), and the
// monotonic clock at the present (CLOCK_MONOTONIC in ms: a launcher reading the same clock times
// the start to the first picture), and how long the finished picture waited for its phase
// (PresentPacer). A frame whose picture did not change is not drawn, so a gap
// spanning d frames is late by only gap - (d - 1) frames.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "eng/thread_cpu.hpp"

namespace eng {

class FrameLog {
public:
    FrameLog() {
        if (const char* path = std::getenv("MIPOTAFU_FRAME_LOG")) file_ = std::fopen(path, "w");
    }
    ~FrameLog() {
        if (file_) std::fclose(file_);
    }
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    /// The loop's steps for this frame became due `owedMs` ago; the picture is due a step later.
    void stepsDue(double owedMs, double frameMs) {
        if (!file_) return;
        const auto ahead = std::chrono::duration<double, std::milli>(frameMs - owedMs);
        pictureDue_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(ahead);
    }
    void beforeStep() {
        if (file_) stepStart_ = threadCpuMs();
    }
    void afterStep() {
        if (file_) stepCpu_ += threadCpuMs() - stepStart_;
    }
    void beforeDraw() {
        if (!file_) return;
        cpuAtStart_ = threadCpuMs();
        wallAtStart_ = std::chrono::steady_clock::now();
    }
    void afterPresent(long long frame) {
        if (!file_) return;
        const auto now = std::chrono::steady_clock::now();
        const double gap = havePresented_ ? std::chrono::duration<double, std::milli>(now - lastPresent_).count() : 0;
        std::fprintf(file_, "%lld %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f\n", frame, threadCpuMs() - cpuAtStart_, gap, stepCpu_,
                     std::chrono::duration<double, std::milli>(now - wallAtStart_).count() - waitMs_, uploadMs_,
                     std::chrono::duration<double, std::milli>(now - pictureDue_).count(),
                     std::chrono::duration<double, std::milli>(now.time_since_epoch()).count(), waitMs_);
        stepCpu_ = 0;
        uploadMs_ = 0;
        waitMs_ = 0;
        lastPresent_ = now;
        havePresented_ = true;
    }
    void waitedForPhase(double ms) {
        if (file_) waitMs_ += ms;
    }
    void beforeUploads() {
        if (file_) cpuAtUploads_ = threadCpuMs();
    }
    void afterUploads() {
        if (file_) uploadMs_ += threadCpuMs() - cpuAtUploads_;
    }

private:
    std::FILE* file_ = nullptr;
    double cpuAtStart_ = 0;
    double stepStart_ = 0;
    std::chrono::steady_clock::time_point wallAtStart_;
    double stepCpu_ = 0;
    double cpuAtUploads_ = 0;
    double uploadMs_ = 0;
    double waitMs_ = 0;
    std::chrono::steady_clock::time_point lastPresent_;
    std::chrono::steady_clock::time_point pictureDue_;
    bool havePresented_ = false;
};

}  // namespace eng
