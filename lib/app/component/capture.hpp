#pragma once
// A picture of the play for sharing: what the screen shows in the square from (0, 120) to
// (320, 440) of the content area, kept as a JPEG in the temporary directory. The stage keeps its
// handle (the file's path) in the record's `capture` field until the success panel releases it.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace app::component::capture {

inline constexpr double LEFT = 0, TOP = 120, SIZE = 320;

/// Captures the square now and returns its handle; empty (after a log line) when the picture
/// could not be made. Every capture gets a file of its own; in a window it is written over the
/// next frames (read it after eng::Native::finishCapture), and a failure to write it is logged
/// and ends the handle's life.
std::string create();
/// True while the handle names a capture that has not been released.
bool isLive(const std::string& handle);
/// Deletes the capture's file; harmless for empty, unknown or released handles.
void release(const std::string& handle);
/// Releases the record's `capture`, if it holds one, and removes the field.
void releaseIn(nlohmann::json& record);
/// Forgets every capture (files stay where they are; the temporary directory is the platform's).
void reset();

}  // namespace app::component::capture
