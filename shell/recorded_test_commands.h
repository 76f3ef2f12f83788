// The state of a test being recorded in the main window (recorded_test_commands.cpp).
#pragma once

#include "simulator/core/runner/recording_in_progress.h"

#include <QLabel>
#include <QPointer>
#include <QString>

#include <memory>

namespace formwick {

struct WindowTestRecording {
    std::unique_ptr<TestRecording> test;
    QString saveTo;         // saved here when the window closes, without a question (--record)
    QPointer<QLabel> mark;  // the mark on the face while it records
    QPointer<QLabel> checkAdded; // "Screen check N added", for a moment
    int screenChecks = 0;   // added by the user so far
};

inline constexpr const char* kRecordingMarkText = "\u25CF REC";
inline constexpr const char* kSaveRecordingQuestion = "Save the test recorded so far?";
// Before recording a definition with unsaved changes: a test names the file
// on disk, which the command line and Run Test play.
inline constexpr const char* kSaveBeforeRecordingQuestion =
    "The definition has changes that are not saved, and a recorded test plays the file saved on disk.\n"
    "Save the definition before recording?";
inline constexpr const char* kSavedAgainstUnsavedText =
    "The test was saved, but the definition it was recorded on has changes that are not saved yet.\n"
    "The test plays %1 as it is on disk, so it may fail until the definition is saved.";
inline constexpr const char* kNoFileChanged = "No data file has changed since the recording started.";
inline constexpr const char* kKeyScriptFilter = "Key scripts (*.keys)|*.keys|All Files (*.*)|*.*||";

} // namespace formwick
