#pragma once
// A measuring aid for the desktop loop: with MIPOTAFU_FRAME_LOG=FILE in the environment, each
// drawn frame appends one line "frame draw_cpu_ms gap_ms upload_cpu_ms": the main thread's CPU for
// drawing and presenting it, the wall time since the previous present, and the main thread's CPU
// for uploading pictures between the previous present and this frame's draw.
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

    void beforeDraw() {
        if (file_) cpuAtStart_ = threadCpuMs();
    }
    void afterPresent(long long frame) {
        if (!file_) return;
        const auto now = std::chrono::steady_clock::now();
        const double gap = havePresented_ ? std::chrono::duration<double, std::milli>(now - lastPresent_).count() : 0;
        std::fprintf(file_, "%lld %.3f %.3f %.3f\n", frame, threadCpuMs() - cpuAtStart_, gap, uploadMs_);
        uploadMs_ = 0;
        lastPresent_ = now;
        havePresented_ = true;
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
    double cpuAtUploads_ = 0;
    double uploadMs_ = 0;
    std::chrono::steady_clock::time_point lastPresent_;
    bool havePresented_ = false;
};

}  // namespace eng
